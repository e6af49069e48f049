"""What the Windows executable carries, read from its PE resources: the icon
Qt's windows take (IDI_ICON1) in every size from 16 to 256 pixels, the version
information Explorer shows, and a manifest that asks for the invoker's rights
and Windows 10 and 11 and paths past 260 characters, and leaves the DPI awareness to Qt (which sets
per-monitor v2 itself; a manifest that sets it too makes Qt's own call fail).
The executable is a window program, so that no console flashes when it starts
from the Start menu; korvel-meter.com beside it is the console program that
the command line finds.
Arguments: the executable, the version it should carry, korvel-meter.com."""
import struct
import sys
import xml.etree.ElementTree as ET

import pefile

EXE, VERSIE, COM = sys.argv[1], sys.argv[2], sys.argv[3]
fouten = []


def verwacht(waar, tekst):
    if not waar:
        fouten.append(tekst)


pe = pefile.PE(EXE)
GUI, CONSOLE = pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"], pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"]
verwacht(pe.OPTIONAL_HEADER.Subsystem == GUI, f"{EXE}: subsystem {pe.OPTIONAL_HEADER.Subsystem}, not the window's")
com = pefile.PE(COM, fast_load=True)
verwacht(com.OPTIONAL_HEADER.Subsystem == CONSOLE, f"{COM}: subsystem {com.OPTIONAL_HEADER.Subsystem}, not the console's")
bronnen = {e.id: e for e in pe.DIRECTORY_ENTRY_RESOURCE.entries}


def gegevens(soort, naam=None):
    """The bytes of the first resource of a type, by name when given."""
    if soort not in bronnen:
        return None
    for item in bronnen[soort].directory.entries:
        if naam is not None and str(item.name) != naam:
            continue
        taal = item.directory.entries[0]
        return pe.get_data(taal.data.struct.OffsetToData, taal.data.struct.Size)
    return None


groep = gegevens(pefile.RESOURCE_TYPE["RT_GROUP_ICON"], "IDI_ICON1")
verwacht(groep is not None, "no icon group IDI_ICON1")
if groep is not None:
    _, _, aantal = struct.unpack_from("<HHH", groep)
    # A width of 0 stands for 256.
    maten = sorted((groep[6 + 14 * i] or 256) for i in range(aantal))
    for maat in (16, 24, 32, 48, 256):
        verwacht(maat in maten, f"icon lacks {maat} px: {maten}")

tekst = {}
for info in getattr(pe, "FileInfo", [[]])[0]:
    for tabel in getattr(info, "StringTable", []):
        tekst.update({k.decode(): v.decode() for k, v in tabel.entries.items()})
verwacht(tekst.get("ProductName") == "Korvel-meter", f"product name: {tekst}")
verwacht(tekst.get("ProductVersion") == VERSIE and tekst.get("FileVersion") == VERSIE, f"version: {tekst}")
verwacht(bool(tekst.get("FileDescription")) and "2026" in tekst.get("LegalCopyright", ""),
         f"description or copyright: {tekst}")
vaste = pe.VS_FIXEDFILEINFO[0]
delen = [int(d) for d in VERSIE.split(".")] + [0]
verwacht((vaste.ProductVersionMS, vaste.ProductVersionLS) == (delen[0] << 16 | delen[1], delen[2] << 16 | delen[3]),
         "fixed product version differs from the text")

manifest = gegevens(pefile.RESOURCE_TYPE["RT_MANIFEST"])
verwacht(manifest is not None, "no manifest")
if manifest is not None:
    boom = ET.fromstring(manifest)
    waarden = {el.tag.split("}")[1]: (el.text or "").strip() for el in boom.iter()}
    niveau = [el.get("level") for el in boom.iter() if el.tag.endswith("requestedExecutionLevel")]
    os_ids = [el.get("Id") for el in boom.iter() if el.tag.endswith("supportedOS")]
    verwacht("dpiAwareness" not in waarden and "dpiAware" not in waarden, f"DPI awareness set: {waarden}")
    verwacht(niveau == ["asInvoker"], f"execution level: {niveau}")
    verwacht("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in os_ids, f"Windows 10 and 11 not named: {os_ids}")
    verwacht(waarden.get("longPathAware") == "true", f"not long-path aware: {waarden}")

for f in fouten:
    print("FOUT:", f)
sys.exit(1 if fouten else 0)
