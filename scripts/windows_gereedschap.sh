#!/usr/bin/env bash
# Builds, once per machine, what the Windows cross build links: Qt 6.4.2 (from Debian's own
# qt6-base source, the version of the host tools in qt6-base-dev-tools), PortAudio with WASAPI
# and its loopback devices (from ../shared/third-party), libebur128, GoogleTest and cpp-httplib's header.
# Everything lands in one prefix outside the clone, $KORVEL_WINDOWS_CACHE (default
# ~/.cache/korvel-meter-windows), reused by every later run. Each part's stamp names the flags it
# was built with: a part is built again when its flags change, and skipped when they are the same,
# so a run that was cut off resumes where it stopped; Qt, the long one, comes last.
# A fresh prefix starts from the newest prefix cache in ../shared/third-party that is there (checked
# against its sha256): the one that main at 752ba83 built, which holds every part with its stamp,
# else the older one of e19165d, whose parts get the flags they were built with. Only the parts
# whose flags differ now are then built. Without either everything is built here.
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
# The prefix caches lie beside the PortAudio snapshot.
PREFIX_TAR_752BA83="$(dirname "$PORTAUDIO_TGZ")/windows-prefix-qt6.4.2-752ba83.tar.xz"
PREFIX_TAR_752BA83_SHA=921a669fd04f8532803f8901494d431a0680cb4db8972ef40563f82da7a4ea68
PREFIX_TAR="${KORVEL_WINDOWS_PREFIX_TAR:-$HIER/../shared/third-party/windows-prefix-qt6.4.2-e19165d.tar.xz}"
PREFIX_TAR_SHA=9390eb2e529cfadf0bb0378e673432ce3011c0bc3d012c7ef5001a21c366b401
QT_WIJZIGINGEN="$HIER/cmake/windows/qt6-base-zonder-tablet.sh"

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

# The flags of each part. WDM-KS is left out of PortAudio: its entries open kernel drivers
# directly, beside the WASAPI, DirectSound and MME entries of the same devices, and every read of
# the list that the device watch triggers opens each of its filters.
PORTAUDIO_VLAGGEN=(-DBUILD_SHARED_LIBS=ON -DPA_USE_ASIO=OFF -DPA_USE_WASAPI=ON -DPA_USE_WDMKS=OFF
  -DPA_USE_WDMKS_DEVICE_INFO=OFF -DPA_USE_DS=ON -DPA_USE_WMME=ON)
EBUR128_VLAGGEN=(-DBUILD_STATIC_LIBS=OFF -DENABLE_INTERNAL_QUEUE_H=ON)
GOOGLETEST_VLAGGEN=(-DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF)
KOPPEN=(nlohmann CLI)
QT_VLAGGEN=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_sql=OFF)
# What each stamp says.
vingerafdruk_portaudio="portaudio sha256=$PORTAUDIO_SHA ${PORTAUDIO_VLAGGEN[*]}"
vingerafdruk_ebur128="libebur128 ${EBUR128_VLAGGEN[*]}"
vingerafdruk_googletest="googletest ${GOOGLETEST_VLAGGEN[*]}"
vingerafdruk_koppen="koppen ${KOPPEN[*]}"
vingerafdruk_qt="qt6-base ${QT_VLAGGEN[*]} wijzigingen=$(sha256sum "$QT_WIJZIGINGEN" | cut -c1-16)"

klaar() { [[ -f $PREFIX/.$1 && $(cat "$PREFIX/.$1") == "$2" ]]; }
stempel() { printf '%s\n' "$2" >"$PREFIX/.$1"; }

# The prefix of 752ba83, for a prefix that has none of its parts yet: its stamps came with it.
if [[ ! -f $PREFIX/.qt && -z ${KORVEL_WINDOWS_PREFIX_TAR:-} && -f $PREFIX_TAR_752BA83 ]]; then
  echo "== Windows-prefix van 752ba83 uitpakken" >&2
  echo "$PREFIX_TAR_752BA83_SHA  $PREFIX_TAR_752BA83" | sha256sum -c --quiet -
  rm -rf "$PREFIX"
  mkdir -p "$CACHE"
  tar -xJf "$PREFIX_TAR_752BA83" -C "$CACHE"
fi
# The prefix of e19165d, for a prefix that has none of its parts yet. Its stamps were empty; they
# get the flags that e19165d built each part with (its Qt with the same edits as the script that
# makes them now). It holds no libebur128.
if [[ ! -f $PREFIX/.qt && -f $PREFIX_TAR ]]; then
  echo "== Windows-prefix van e19165d uitpakken" >&2
  echo "$PREFIX_TAR_SHA  $PREFIX_TAR" | sha256sum -c --quiet -
  rm -rf "$PREFIX"
  mkdir -p "$CACHE"
  tar -xJf "$PREFIX_TAR" -C "$CACHE"
  stempel portaudio "portaudio sha256=$PORTAUDIO_SHA -DBUILD_SHARED_LIBS=ON -DPA_USE_ASIO=OFF -DPA_USE_WASAPI=ON -DPA_USE_WDMKS=ON -DPA_USE_DS=ON -DPA_USE_WMME=ON"
  stempel googletest "googletest -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF"
  stempel koppen "koppen nlohmann CLI"
  stempel qt "qt6-base -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF -DFEATURE_vulkan=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_jpeg=OFF -DFEATURE_sql=OFF wijzigingen=$(sha256sum "$QT_WIJZIGINGEN" | cut -c1-16)"
fi
mkdir -p "$PREFIX" "$WERK"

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

if ! klaar portaudio "$vingerafdruk_portaudio"; then
  echo "== PortAudio (WASAPI, loopback) voor Windows bouwen" >&2
  echo "$PORTAUDIO_SHA  $PORTAUDIO_TGZ" | sha256sum -c --quiet -
  rm -rf "$WERK/portaudio"
  mkdir -p "$WERK/portaudio"
  tar -xzf "$PORTAUDIO_TGZ" -C "$WERK/portaudio" --strip-components=1
  bouw_in_prefix "$WERK/portaudio" "$WERK/portaudio-bouw" "${PORTAUDIO_VLAGGEN[@]}"
  stempel portaudio "$vingerafdruk_portaudio"
fi

if ! klaar ebur128 "$vingerafdruk_ebur128"; then
  echo "== libebur128 voor Windows bouwen" >&2
  EBRON=$(bron_van_debian libebur128) || exit 1
  bouw_in_prefix "$EBRON" "$WERK/ebur128" "${EBUR128_VLAGGEN[@]}"
  stempel ebur128 "$vingerafdruk_ebur128"
fi

if ! klaar googletest "$vingerafdruk_googletest"; then
  echo "== GoogleTest voor Windows bouwen" >&2
  bouw_in_prefix /usr/src/googletest "$WERK/googletest" "${GOOGLETEST_VLAGGEN[@]}"
  stempel googletest "$vingerafdruk_googletest"
fi

if ! klaar koppen "$vingerafdruk_koppen"; then
  # The header-only libraries come from their Debian packages; copied, since the cross
  # compiler must never see the build machine's /usr/include.
  mkdir -p "$PREFIX/include"
  for kop in "${KOPPEN[@]}"; do cp -r "/usr/include/$kop" "$PREFIX/include/"; done
  stempel koppen "$vingerafdruk_koppen"
fi

if ! klaar httplib "header"; then
  # The HTTP client of the metrics endpoint's tests: Debian's package builds cpp-httplib as a library for
  # Linux; its source holds the single header that upstream ships, which the cross build takes.
  HTTPLIB=$(bron_van_debian cpp-httplib) || exit 1
  mkdir -p "$PREFIX/include"
  cp "$HTTPLIB/httplib.h" "$PREFIX/include/"
  stempel httplib "header"
fi

# Further libraries for Windows come here, before Qt, each built by a script of its own with one
# line: bash "$HIER/scripts/windows_LIBRARY.sh". It finds PREFIX, WERK and TOOLCHAIN in its
# environment and klaar, stempel, bouw_in_prefix and bron_van_debian as functions, and stamps its
# part with its own flags as the parts above do.
export PREFIX WERK TOOLCHAIN SUDO
export -f klaar stempel bouw_in_prefix bron_van_debian
bash "$HIER/scripts/windows_sndfile.sh"

if ! klaar qt "$vingerafdruk_qt"; then
  echo "== Qt 6 voor Windows bouwen (eenmalig, ongeveer 45 minuten)" >&2
  QTBRON=$(bron_van_debian qt6-base) || exit 1
  # The edits to Qt's source (the Windows platform plugins without tablet support), shipped
  # with the program as the LGPL asks; see that script.
  bash "$QT_WIJZIGINGEN" "$QTBRON"
  # A build that was cut off goes on where it stopped.
  cmake -S "$QTBRON" -B "$WERK/qt" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" "${QT_VLAGGEN[@]}" >"$WERK/qt-configure.log" 2>&1 ||
    { tail -n 40 "$WERK/qt-configure.log" >&2; exit 1; }
  cmake --build "$WERK/qt" >"$WERK/qt-build.log" 2>&1 || { tail -n 40 "$WERK/qt-build.log" >&2; exit 1; }
  cmake --install "$WERK/qt" >/dev/null
  rm -rf "$WERK/qt"
  stempel qt "$vingerafdruk_qt"
fi

echo "$PREFIX"
