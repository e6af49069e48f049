#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Korvel-meter needs.
# Idempotent: when everything is present it returns at once without touching apt.
set -euo pipefail

PAKKETTEN=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  portaudio19-dev libasound2-dev libjack-jackd2-dev libpulse-dev
  nlohmann-json3-dev libcli11-dev libebur128-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # clang and its runtimes (libFuzzer; its sanitizers) for scripts/fuzz.sh
  clang libclang-rt-14-dev
  jackd2 libasound2-plugins
  pipewire pipewire-alsa pipewire-pulse wireplumber pulseaudio-utils dbus sox
  xvfb xauth xdotool python3 python3-xlib
  # the meter that bench/naast_jkmeter.sh measures against
  jkmeter
  fonts-dejavu-core fonts-liberation2 locales
  librsvg2-bin dpkg-dev desktop-file-utils appstream e2fsprogs
)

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
