#!/usr/bin/env bash
# libsndfile for Windows, for --analyse: cross-built with MinGW from Debian's source packages
# with the codecs it reads through (libogg, libvorbis, FLAC, Opus, mpg123 for MP3, and LAME,
# which libsndfile's MPEG support links as well). The codecs are static and go into
# libsndfile's own DLL, which the program loads: a DLL, so that a user can replace it, as the
# LGPL of libsndfile, mpg123 and LAME asks. Called by scripts/windows_gereedschap.sh, which exports PREFIX, WERK,
# TOOLCHAIN and SUDO and the functions klaar, stempel, bouw_in_prefix and bron_van_debian.
# Each part's stamp names its flags, so a changed flag rebuilds that part alone.
set -euo pipefail
MINGW=x86_64-w64-mingw32

STATISCH=(-DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF)
OGG_VLAGGEN=("${STATISCH[@]}" -DINSTALL_DOCS=OFF)
VORBIS_VLAGGEN=("${STATISCH[@]}")
# MinGW's static runtime has no libssp by default: without the stack protector.
FLAC_VLAGGEN=("${STATISCH[@]}" -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF
  -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF)
# Opus 1.3.1's release tarball lacks part of its CMake build; its configure is complete.
# Its configure asks for _FORTIFY_SOURCE, whose checked copies MinGW keeps in libssp.
OPUS_VLAGGEN=(--host=$MINGW --disable-shared --enable-static --disable-doc --disable-extra-programs
  --disable-stack-protector "CFLAGS=-O2 -D_FORTIFY_SOURCE=0")
MPG123_VLAGGEN=("${STATISCH[@]}" -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF)
LAME_VLAGGEN=(--host=$MINGW --disable-shared --enable-static --disable-frontend --disable-gtktest --disable-decoder)
# FLAC__NO_DLL: FLAC's headers otherwise name the functions of its DLL. The static mpg123
# calls Windows's path functions (shlwapi), which its find module does not name.
SNDFILE_VLAGGEN=(-DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF -DCMAKE_C_FLAGS=-DFLAC__NO_DLL
  "-DCMAKE_C_STANDARD_LIBRARIES=-lshlwapi -lkernel32 -luser32 -ladvapi32" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON
  -DENABLE_CPACK=OFF -DENABLE_PACKAGE_CONFIG=ON -DINSTALL_MANPAGES=OFF -DBUILD_REGTEST=OFF)

# One part: deel cmake|configure STAMP PACKAGE SOURCE-SUBFOLDER FLAGS...
deel() {
  local soort=$1 stempel_naam=$2 pakket=$3 sub=$4
  shift 4
  local vingerafdruk="$pakket $*"
  klaar "$stempel_naam" "$vingerafdruk" && return 0
  echo "== $pakket voor Windows bouwen" >&2
  local bron
  bron=$(bron_van_debian "$pakket") || exit 1
  if [[ $soort == cmake ]]; then
    # The prefix is searched as the toolchain searches it, below its find root.
    bouw_in_prefix "$bron/$sub" "$WERK/$stempel_naam" -DKORVEL_WINDOWS_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" "$@"
  else
    # Built in a copy of the source, with its times, so make does not run autotools again.
    rm -rf "${WERK:?}/$stempel_naam"
    cp -a "$bron/$sub" "$WERK/$stempel_naam"
    (cd "$WERK/$stempel_naam" && CC=$MINGW-gcc-posix ./configure --prefix="$PREFIX" "$@" >/dev/null &&
      make -j2 >/dev/null && make install >/dev/null)
  fi
  stempel "$stempel_naam" "$vingerafdruk"
}

deel cmake ogg libogg . "${OGG_VLAGGEN[@]}"
deel cmake vorbis libvorbis . "${VORBIS_VLAGGEN[@]}"
deel cmake flac flac . "${FLAC_VLAGGEN[@]}"
deel configure opus opus . "${OPUS_VLAGGEN[@]}"
deel cmake mpg123 mpg123 ports/cmake "${MPG123_VLAGGEN[@]}"
deel configure lame lame . "${LAME_VLAGGEN[@]}"

deel cmake sndfile libsndfile . "${SNDFILE_VLAGGEN[@]}"

# libsndfile's package asks for its codecs through its own find modules (static libraries
# name their dependencies), which its install leaves out: they go beside its package file.
vingerafdruk_zoek="libsndfile zoekmodules Opus mp3lame"
if ! klaar sndfile-zoekmodules "$vingerafdruk_zoek"; then
  SBRON=$(bron_van_debian libsndfile) || exit 1
  cp "$SBRON"/cmake/Find{Opus,mp3lame}.cmake "$PREFIX/lib/cmake/SndFile/"
  stempel sndfile-zoekmodules "$vingerafdruk_zoek"
fi
