#include "ui/pictogram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "settings/mappen.h"

QIcon programma_pictogram()
{
    const QString naam = QString::fromLatin1(PROGRAMMA_ID);
    QIcon eigen;
    if (const auto gedeeld = gedeelde_map(); !gedeeld.empty()) {
        // One bitmap per size, in icons/hicolor/16x16/apps and the like.
        const QDir hicolor(QFile(gedeeld / "icons" / "hicolor").fileName());
        for (const QString& maat : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString png = hicolor.filePath(maat + "/apps/" + naam + ".png");
            if (QFileInfo::exists(png)) eigen.addFile(png);
        }
    }
    return QIcon::fromTheme(naam, eigen);
}
