#include "bestand/systeemfout.h"

#include <cerrno>

std::string systeemfout_tekst(int fout)
{
    switch (fout) {
    case 0: // a failure that left no number
        return "reden onbekend";
    case ENOENT:
        return "bestaat niet";
    case EACCES:
    case EPERM:
        return "geen toegang";
    case ENOTDIR:
        return "een deel van het pad is geen map";
    case EISDIR:
        return "is een map";
    case ENAMETOOLONG:
        return "naam te lang";
    case ELOOP:
        return "te veel symbolische koppelingen";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "schijf vol";
    case EROFS:
        return "alleen-lezen schijf";
    case EFBIG:
        return "bestand te groot";
    case EMFILE:
    case ENFILE:
        return "te veel open bestanden";
    case ENOMEM:
        return "te weinig geheugen";
    case EIO:
        return "lees- of schrijffout van het apparaat";
    case EBUSY:
    case ETXTBSY:
        return "in gebruik";
    case ENXIO:
    case ENODEV:
        return "geen gewoon bestand (FIFO of apparaat)";
    case EINVAL:
        return "ongeldige naam";
    case EEXIST:
        return "bestaat al";
    case EXDEV:
        return "op een andere schijf";
    default:
        return "systeemfout " + std::to_string(fout);
    }
}
