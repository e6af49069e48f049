#!/usr/bin/env bash
# Builds Korvel-meter for Windows on this Debian machine and tests it under
# Wine: installs the cross toolchain, builds the toolchain cache once per
# machine (Qt takes the better part of an hour the first time; see
# scripts/windows_gereedschap.sh), then the program and its tests in
# build-windows/, runs the tests, and makes the zip and the installer.
# build-windows/ is then a program folder: korvel-meter.exe starts from it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh windows

begin=$SECONDS
PREFIX=$(bash scripts/windows_gereedschap.sh | tail -n 1)
echo "toolchain cache: $PREFIX ($((SECONDS - begin)) s)"

# -O2: GCC 12 at -O3 warns falsely of overlapping copies inside std::string (its bug 105329).
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
  -DKORVEL_WINDOWS_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  ${KORVEL_PORTAUDIO_TGZ:+-DKORVEL_PORTAUDIO_TGZ="$KORVEL_PORTAUDIO_TGZ"} >/dev/null
cmake --build build-windows
ctest --test-dir build-windows --output-on-failure
(cd build-windows && cpack >/dev/null && ls -l korvel-meter-*-windows-x64.*)
