#!/usr/bin/env bash
# The only edits made to Qt's source for Korvel-meter for Windows, applied to Debian's source
# package qt6-base 6.4.2+dfsg-10 (`apt-get source qt6-base=6.4.2+dfsg-10` on Debian 12, or
# https://snapshot.debian.org/package/qt6-base/6.4.2%2Bdfsg-10/):
#   bash qt6-base-zonder-tablet.sh QT6-BASE-SOURCE-FOLDER
# Debian's source leaves out Wacom's Wintab headers (not free), which the Windows platform
# plugin's tablet support includes. That support is compiled out of the plugins alone (the
# meter takes no pen input): every `QT_CONFIG(tabletevent)` in the windows plugin's sources reads
# `0`, and the windows and direct2d plugins (the Direct2D plugin builds the same sources) leave
# their tablet sources out. The rest of Qt keeps its configuration. Only files that still need
# an edit are touched, so running it again changes nothing.
set -euo pipefail
PLUGINS="$1/src/plugins/platforms"
{ grep -l 'QT_CONFIG(tabletevent)' "$PLUGINS"/windows/*.cpp "$PLUGINS"/windows/*.h || true; } |
  xargs -r sed -i 's/QT_CONFIG(tabletevent)/0/'
{ grep -l 'CONDITION QT_FEATURE_tabletevent' "$PLUGINS"/{windows,direct2d}/CMakeLists.txt || true; } |
  xargs -r sed -i 's/CONDITION QT_FEATURE_tabletevent/CONDITION OFF/'
