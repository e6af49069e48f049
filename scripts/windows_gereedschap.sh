#!/usr/bin/env bash
# Builds, once per machine, what the Windows cross build links: Qt 6.4.2 (from Debian's own
# qt6-base source, the version of the host tools in qt6-base-dev-tools), PortAudio with WASAPI
# and its loopback devices (from ../shared/third-party), libebur128, GoogleTest and cpp-httplib's header.
# Everything lands in one prefix outside the clone, $KORVEL_WINDOWS_CACHE (default
# ~/.cache/korvel-meter-windows), reused by every later run. Each part is skipped when its
# stamp is there, so a run that was cut off resumes where it stopped; Qt, the long one, comes last.
# Prints the prefix on its last line.
set -euo pipefail
HIER="$(cd "$(dirname "$0")/.." && pwd)"
THUIS="${HOME:-$(getent passwd "$(id -un)" | cut -d: -f6)}"
CACHE="${KORVEL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$THUIS/.cache}/korvel-meter-windows}"
PREFIX="$CACHE/prefix"
WERK="$CACHE/werk"
TOOLCHAIN="$HIER/cmake/mingw-w64.cmake"
PORTAUDIO_TGZ="${KORVEL_PORTAUDIO_TGZ:-$HIER/../shared/third-party/portaudio-375345a.tar.gz}"
PORTAUDIO_SHA=e47c86eeecd67b47c5b801b8a14cb1ee437369c92f577d173468fb8f762cd245
mkdir -p "$PREFIX" "$WERK"

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

bron_van_debian() { # package -> unpacked source folder under $WERK/bron
  local pakket=$1
  mkdir -p "$WERK/bron"
  local map
  map=$(find "$WERK/bron" -maxdepth 1 -type d -name "$pakket-*" | head -n1)
  if [[ -z $map ]]; then
    if ! grep -rqs "^Types:.*deb-src" /etc/apt/sources.list.d/ && ! grep -qs "^deb-src" /etc/apt/sources.list; then
      printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" \
        "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
        $SUDO tee /etc/apt/sources.list.d/korvel-bron.sources >/dev/null
      $SUDO apt-get update -qq
    fi
    # The upstream tarball is all a cross build needs: when the mirror lacks Debian's own
    # part of the source package, the verified tarball that did arrive is unpacked.
    (cd "$WERK/bron" && apt-get source -qq "$pakket" >/dev/null) || true
    map=$(find "$WERK/bron" -maxdepth 1 -type d -name "$pakket-*" | head -n1)
    if [[ -z $map ]]; then
      local tarbal
      tarbal=$(ls "$WERK/bron/$pakket"_*.orig.tar.* 2>/dev/null | head -n1)
      [[ -n $tarbal ]] || { echo "geen bron voor $pakket" >&2; return 1; }
      map="$WERK/bron/$pakket-upstream"
      mkdir -p "$map"
      tar -xf "$tarbal" -C "$map" --strip-components=1
    fi
  fi
  echo "$map"
}

klaar() { [[ -f $PREFIX/.$1 ]]; }
stempel() { touch "$PREFIX/.$1"; }

# A small CMake library, built for Windows into the prefix: bouw_in_prefix SOURCE BUILD [OPTION...]
bouw_in_prefix() {
  local bron=$1 bouw=$2
  shift 2
  rm -rf "$bouw"
  cmake -S "$bron" -B "$bouw" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$bouw" >/dev/null
  cmake --install "$bouw" >/dev/null
}

if ! klaar portaudio; then
  echo "== PortAudio (WASAPI, loopback) voor Windows bouwen" >&2
  echo "$PORTAUDIO_SHA  $PORTAUDIO_TGZ" | sha256sum -c --quiet -
  rm -rf "$WERK/portaudio"
  mkdir -p "$WERK/portaudio"
  tar -xzf "$PORTAUDIO_TGZ" -C "$WERK/portaudio" --strip-components=1
  bouw_in_prefix "$WERK/portaudio" "$WERK/portaudio-bouw" -DBUILD_SHARED_LIBS=ON -DPA_USE_ASIO=OFF \
    -DPA_USE_WASAPI=ON -DPA_USE_WDMKS=ON -DPA_USE_DS=ON -DPA_USE_WMME=ON
  stempel portaudio
fi

if ! klaar ebur128; then
  echo "== libebur128 voor Windows bouwen" >&2
  EBRON=$(bron_van_debian libebur128) || exit 1
  bouw_in_prefix "$EBRON" "$WERK/ebur128" -DBUILD_STATIC_LIBS=OFF -DENABLE_INTERNAL_QUEUE_H=ON
  stempel ebur128
fi

if ! klaar googletest; then
  echo "== GoogleTest voor Windows bouwen" >&2
  bouw_in_prefix /usr/src/googletest "$WERK/googletest" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
  stempel googletest
fi

if ! klaar koppen; then
  # The header-only libraries come from their Debian packages; copied, since the cross
  # compiler must never see the build machine's /usr/include.
  mkdir -p "$PREFIX/include"
  cp -r /usr/include/nlohmann /usr/include/CLI "$PREFIX/include/"
  stempel koppen
fi

if ! klaar httplib; then
  # The metrics endpoint's HTTP server: Debian's package builds cpp-httplib as a library for
  # Linux; its source holds the single header that upstream ships, which the cross build takes.
  HTTPLIB=$(bron_van_debian cpp-httplib) || exit 1
  mkdir -p "$PREFIX/include"
  cp "$HTTPLIB/httplib.h" "$PREFIX/include/"
  stempel httplib
fi

if ! klaar qt; then
  echo "== Qt 6 voor Windows bouwen (eenmalig, ongeveer 45 minuten)" >&2
  QTBRON=$(bron_van_debian qt6-base) || exit 1
  # Debian's source leaves out Wacom's Wintab headers (not free), which the
  # windows plugin's tablet support includes: that support is compiled out of
  # the plugins alone (the meter takes no pen input), so the rest of Qt keeps
  # its configuration and a build that was cut off keeps its work. The
  # Direct2D plugin builds the same sources.
  PLUGINS="$QTBRON/src/plugins/platforms"
  # Only files that still need it are touched, so a resumed build recompiles nothing.
  { grep -l 'QT_CONFIG(tabletevent)' "$PLUGINS"/windows/*.cpp "$PLUGINS"/windows/*.h || true; } |
    xargs -r sed -i 's/QT_CONFIG(tabletevent)/0/'
  { grep -l 'CONDITION QT_FEATURE_tabletevent' "$PLUGINS"/{windows,direct2d}/CMakeLists.txt || true; } |
    xargs -r sed -i 's/CONDITION QT_FEATURE_tabletevent/CONDITION OFF/'
  # A build that was cut off goes on where it stopped.
  cmake -S "$QTBRON" -B "$WERK/qt" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_sql=OFF >"$WERK/qt-configure.log" 2>&1 ||
    { tail -n 40 "$WERK/qt-configure.log" >&2; exit 1; }
  cmake --build "$WERK/qt" >"$WERK/qt-build.log" 2>&1 || { tail -n 40 "$WERK/qt-build.log" >&2; exit 1; }
  cmake --install "$WERK/qt" >/dev/null
  rm -rf "$WERK/qt"
  stempel qt
fi

echo "$PREFIX"
