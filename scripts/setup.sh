#!/usr/bin/env bash
# Installs the Debian packages Korvel-meter needs, in one of two sets:
#   bouwen  building, packaging and running the program (scripts/start.sh);
#   testen  that, and what the tests, the fuzzers and the benchmarks use
#           (scripts/test.sh; the default);
#   windows that, and the Windows cross build with its tests under Wine
#           (scripts/windows.sh).
# Idempotent: when everything is present it returns at once without touching apt.
set -euo pipefail

BOUWEN=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libxcb1-dev
  # a Wayland surface of its own for what changes every cycle: the toolkit's
  # connection is reached through its platform interface (a private header)
  qt6-base-private-dev libwayland-dev
  # the audio systems that PortAudio, built from its snapshot by the build
  # itself (cmake/portaudio.cmake), speaks to
  libasound2-dev libjack-jackd2-dev libpulse-dev
  # applies the patch of PortAudio's JACK host API (cmake/portaudio/)
  patch
  nlohmann-json3-dev libcli11-dev libebur128-dev
  # the decoders of --analyse: libsndfile for PCM and FLAC, FFmpeg's
  # libraries for the other formats and containers, and for network streams
  libsndfile1-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  # the icon's bitmaps (drawn at build time) and the Debian package
  librsvg2-bin dpkg-dev
  fonts-dejavu-core fonts-liberation2
)

TESTEN=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # clang and its runtimes (libFuzzer; its sanitizers) for scripts/fuzz.sh
  clang libclang-rt-14-dev
  jackd2 libasound2-plugins
  pipewire pipewire-alsa pipewire-pulse wireplumber pulseaudio-utils dbus sox
  xvfb xauth xdotool x11-utils python3 python3-xlib
  # the meter that bench/naast_jkmeter.sh measures against, the debugger that
  # names a thread's owner, and its Wayland rows: a headless compositor,
  # Xwayland and Qt's Wayland platform plugin
  jkmeter gdb weston xwayland qt6-wayland
  # the file meters bench/naast_analyse.sh measures --analyse against
  ffmpeg bs1770gain loudgain ebumeter time
  # the streaming server the stream input's tests feed with ffmpeg
  icecast2
  locales desktop-file-utils appstream lintian e2fsprogs
  # the HTTP client the metrics endpoint's tests scrape with
  libcpp-httplib-dev
  # the metrics endpoint against the engine stations run, and its bench's load
  prometheus prometheus-alertmanager python3-yaml apache2-utils curl
)

# The Windows cross build (scripts/windows.sh): its compiler, Wine as the
# tests' runner, NSIS for the installer, and Qt's host tools.
WINDOWS=(g++-mingw-w64-x86-64-posix wine64 nsis qt6-base-dev-tools
  # the icon packed for the executable, and its resources read back by the tests
  icoutils python3-pefile)

case "${1:-testen}" in
  bouwen) PAKKETTEN=("${BOUWEN[@]}") ;;
  testen) PAKKETTEN=("${BOUWEN[@]}" "${TESTEN[@]}") ;;
  windows) PAKKETTEN=("${BOUWEN[@]}" "${TESTEN[@]}" "${WINDOWS[@]}") ;;
  *)
    echo "gebruik: $0 [bouwen|testen|windows]" >&2
    exit 2
    ;;
esac

ontbreekt=()
for p in "${PAKKETTEN[@]}"; do
  [[ $p == *- ]] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || ontbreekt+=("$p")
done

if ((${#ontbreekt[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
echo "installing: ${ontbreekt[*]}"
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to enable real-time priority; answer it up front.
echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${ontbreekt[@]}"
