#!/usr/bin/env bash
# Korvel-meter side by side with jkmeter, each under a display server of its
# own, both metering the same tone bursts from one private JACK dummy server.
#
#   bench/naast_jkmeter.sh [-d SECONDS] [-w SECONDS] [-i INPUT|all] [-n RUNS]
#                          [-p PROGRAM] [-s STARTS] [-r pixman|noop] [-k] [-x COMMAND]
#
#   -d  measuring time per run (default 10)
#   -w  warm-up before measuring (default 3)
#   -i  input of Korvel-meter (default all):
#         first  the ALSA device "jack" (the first entry of the input list)
#         jack   the device "system" of the JACK host API
#         luid   as jack, with --loudness (the loudness panel and its measurement)
#         ebu    as luid, beside ebumeter (Debian's R128 meter on JACK) in
#                place of jkmeter
#         pipewire  ALSA's "pipewire" device on a private headless PipeWire,
#                whose default source is the monitor of a null sink that plays
#                the same tone bursts; jkmeter meters jack_metro on JACK as in
#                the other rows (it speaks only JACK)
#         demo   no input at all: Korvel-meter shows its demo picture; jkmeter
#                runs on JACK without a signal (idle)
#         wayland  as jack, but each meter under a headless Weston of its own:
#                Korvel-meter as a native Wayland client, jkmeter (an X
#                program) through the Xwayland of its Weston
#         xwayland  as wayland, with Korvel-meter through Xwayland too
#         zonder  as jack, with --headless: the same engine without a window
#       all is every input above
#   -n  runs per input (default 1); with more than one, a summary follows
#   -p  the program (default build/korvel-meter)
#   -s  instead of CPU: time from exec to the first frame on the X server that
#       shows the level bars, over STARTS starts (for example -s 10), median
#   -r  Weston's renderer (default pixman). pixman composites every damaged
#       rectangle on the CPU, as a desktop without a GPU does; noop, Weston's
#       headless default, draws nothing but reads every byte of each buffer a
#       client attaches (a check of the buffer's size), so its cost follows the
#       window's area and not what changed
#   -k  keep the work folder (logs) and print its path
#   -x  a command run by bash during each measurement (for a profiler), with
#       KORVEL_PID, KORVEL_XVFB_PID (its first display server), JKMETER_PID and
#       DUUR in its environment; the run waits for it.
#       Example: -x 'perf stat -p $KORVEL_PID -- sleep $DUUR'
#
# Measured from /proc over the same window for both programs: CPU of each
# program and of its display servers (Xvfb; or Weston, with its Xwayland where
# the program is an X client), as run time in ns from
# /proc/PID/task/*/schedstat, so short wake-ups count exactly; CPU of every
# thread of both meters, and memory (VmRSS at the end, VmHWM the peak). jackd
# serves both and is shown apart; in the PipeWire row so is PipeWire (its
# daemon, its PulseAudio server and WirePlumber). Each thread of Korvel-meter
# is shown with its wake-ups per second and its owner (bench/draden.sh), and
# each row with the load average at its end.
#
# Needs (Debian): jackd2 libasound2-plugins jkmeter ebumeter xvfb python3
# python3-xlib procps gdb; for the Weston rows weston xwayland qt6-wayland. The
# machine needs no sound card.
set -euo pipefail

duur=10
opwarmen=3
keuze=all
runs=1
programma=build/korvel-meter
starts=0
bewaar=0
extra=""
renderer=pixman
while getopts "d:w:i:n:p:s:r:kx:h" o; do
    case $o in
    d) duur=$OPTARG ;;
    w) opwarmen=$OPTARG ;;
    i) keuze=$OPTARG ;;
    n) runs=$OPTARG ;;
    p) programma=$OPTARG ;;
    s) starts=$OPTARG ;;
    r) renderer=$OPTARG ;;
    k) bewaar=1 ;;
    x) extra=$OPTARG ;;
    *)
        sed -n '5,45p' "$0" | sed 's/^# \{0,1\}//'
        exit 2
        ;;
    esac
done
case $keuze in
first | jack | luid | ebu | pipewire | demo | wayland | xwayland | zonder) ingangen=("$keuze") ;;
all) ingangen=(first jack luid ebu pipewire demo wayland xwayland zonder) ;;
*)
    echo "unknown input: $keuze (first|jack|luid|ebu|pipewire|demo|wayland|xwayland|zonder|all)" >&2
    exit 2
    ;;
esac
case $renderer in
pixman | noop) ;;
*)
    echo "unknown renderer: $renderer (pixman|noop)" >&2
    exit 2
    ;;
esac

for nodig in jackd:jackd2 jack_metro:jackd2 jack_lsp:jackd2 jack_connect:jackd2 jack_wait:jackd2 jkmeter:jkmeter \
    ebumeter:ebumeter gdb:gdb Xvfb:xvfb /usr/bin/python3:python3; do
    command -v "${nodig%%:*}" >/dev/null || {
        echo "missing: ${nodig%%:*} (apt-get install ${nodig##*:})" >&2
        exit 1
    }
done
if [[ " ${ingangen[*]} " == *"wayland "* ]]; then
    for nodig in weston:weston Xwayland:xwayland; do
        command -v "${nodig%%:*}" >/dev/null || {
            echo "missing: ${nodig%%:*} (apt-get install ${nodig##*:})" >&2
            exit 1
        }
    done
    compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null || {
        echo "missing: Qt's Wayland platform plugin (apt-get install qt6-wayland)" >&2
        exit 1
    }
fi
/usr/bin/python3 -c "import Xlib.ext.damage" 2>/dev/null || {
    echo "missing: python3-xlib (apt-get install python3-xlib)" >&2
    exit 1
}
[[ -x $programma ]] || {
    echo "no program at $programma (build it first)" >&2
    exit 1
}

werk=$(mktemp -d /tmp/korvel-bench.XXXXXX)
server=korvel-bench-$$
# Every JACK client of this script, the two meters included, meets only this
# server, and none may start a server of its own.
export JACK_DEFAULT_SERVER=$server JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1
unset JACK_PROMISCUOUS_SERVER

# The program runs as a copy in a folder of its own: it reads and writes its
# settings file beside the executable, and that must not be the build's.
mkdir -p "$werk/prog"
cp "$programma" "$werk/prog/korvel-meter"
korvel=$werk/prog/korvel-meter

eigen=()  # the servers this script started, stopped in reverse order
meters=() # the two meters of the current run
stop() {
    local p
    for p in "$@"; do
        kill -TERM "$p" 2>/dev/null || true
    done
    for p in "$@"; do
        # A process that ignores SIGTERM for 5 s gets SIGKILL; jackd never
        # does, so its registry entry is always cleaned up.
        for _ in $(seq 50); do
            kill -0 "$p" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
}
opruimen() {
    local i
    ((${#meters[@]})) && stop "${meters[@]}"
    for ((i = ${#eigen[@]} - 1; i >= 0; i--)); do
        stop "${eigen[i]}"
    done
    if [[ -n ${pw:-} ]]; then bash "$pw_steun" stop "$pw"; fi
    if ((bewaar)); then echo "logs in $werk"; else rm -rf "$werk"; fi
}
trap opruimen EXIT
trap 'exit 130' INT TERM

# An X server on the first free display; sets xvfb_pid and xvfb_nr.
start_xvfb() {
    local nr_bestand=$werk/xvfb-$1.nr
    : >"$nr_bestand"
    Xvfb -displayfd 5 -screen 0 1600x900x24 -nolisten tcp 5>"$nr_bestand" >"$werk/xvfb-$1.log" 2>&1 &
    xvfb_pid=$!
    eigen+=("$xvfb_pid")
    for _ in $(seq 100); do
        [[ -s $nr_bestand ]] && break
        sleep 0.05
    done
    [[ -s $nr_bestand ]] || {
        echo "Xvfb did not start" >&2
        exit 1
    }
    xvfb_nr=$(head -1 "$nr_bestand")
}

# A headless Weston in a runtime folder of its own: start_weston NAME [--xwayland].
# Sets weston_pid, weston_map (its XDG_RUNTIME_DIR) and weston_socket; with
# --xwayland also weston_dpy, the X display whose first client starts Xwayland.
start_weston() {
    local naam=$1
    shift
    weston_map=$werk/wl-$naam
    weston_socket=wl-$naam
    mkdir -m 700 -p "$weston_map"
    local renderer_optie=()
    [[ $renderer == pixman ]] && renderer_optie=(--use-pixman)
    XDG_RUNTIME_DIR=$weston_map weston --backend=headless-backend.so "${renderer_optie[@]}" --socket="$weston_socket" \
        --width=1600 --height=1000 --idle-time=0 "$@" >"$werk/weston-$naam.log" 2>&1 &
    weston_pid=$!
    eigen+=("$weston_pid")
    weston_dpy=""
    for _ in $(seq 100); do
        if [[ -S $weston_map/$weston_socket ]]; then
            [[ " $* " != *" --xwayland "* ]] && return 0
            weston_dpy=$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$werk/weston-$naam.log" | head -1)
            [[ -n $weston_dpy ]] && return 0
        fi
        sleep 0.05
    done
    echo "weston did not start, see $werk/weston-$naam.log" >&2
    bewaar=1
    exit 1
}

# The display servers of one meter in the current row, as PIDs: its Xvfb, or
# its Weston and, where Weston started one for an X client, that Xwayland.
servers_van() { # korvel|jkmeter
    local w
    case $ingang:$1 in
    wayland:korvel) echo "$weston_k" ;;
    xwayland:korvel) w=$weston_kx ;;
    *wayland:jkmeter) w=$weston_j ;;
    *:korvel) echo "$xvfb_k" ;;
    *:jkmeter) echo "$xvfb_j" ;;
    esac
    if [[ -n ${w:-} ]]; then echo "$w $(pgrep -P "$w" -x Xwayland | tr '\n' ' ')"; fi
}

jackd -n "$server" --no-realtime -d dummy -r 48000 -p 256 -C 2 -P 2 >"$werk/jackd.log" 2>&1 &
jackd_pid=$!
eigen+=("$jackd_pid")
# jack_wait's own limit does not always hold: with the shared memory of an
# earlier, killed server left behind it was seen waiting for good.
timeout 20 jack_wait -w -t 10 -s "$server" >/dev/null 2>&1 || {
    echo "jackd did not start, see $werk/jackd.log" >&2
    bewaar=1
    exit 1
}
jack_metro -n metro -b 200 -f 1000 -A 0.6 -D 150 >"$werk/metro.log" 2>&1 &
eigen+=("$!")

start_xvfb korvel
xvfb_k=$xvfb_pid dpy_k=$xvfb_nr
start_xvfb jkmeter
xvfb_j=$xvfb_pid dpy_j=$xvfb_nr
if [[ " ${ingangen[*]} " == *"wayland "* ]]; then
    start_weston jkmeter --xwayland
    weston_j=$weston_pid dpy_jw=$weston_dpy
fi
if [[ " ${ingangen[*]} " == *" wayland "* ]]; then
    start_weston korvel
    weston_k=$weston_pid wl_map_k=$weston_map wl_socket_k=$weston_socket
fi
if [[ " ${ingangen[*]} " == *" xwayland "* ]]; then
    start_weston korvel-x --xwayland
    weston_kx=$weston_pid dpy_kx=$weston_dpy
fi

wacht_op_poort() { # PATTERN: waits until a port matching it exists
    for _ in $(seq 100); do
        jack_lsp 2>/dev/null | grep -qE "$1" && return 0
        sleep 0.05
    done
    echo "no JACK port matching $1" >&2
    return 1
}
wacht_op_poort '^metro:'
metro_poort=$(jack_lsp | grep -E '^metro:' | head -1)

# The input list of the program, as it sees it with this server running.
"$korvel" --list >"$werk/lijst.txt" 2>/dev/null || true
index_van() { # NAME HOST-API [LIST]
    awk -v naam="$1" -v host="$2" '{ sub(/^ +/, ""); split($0, f, /  +/); if (f[2] == naam && f[3] == host) { print f[1]; exit } }' \
        "${3:-$werk/lijst.txt}"
}

# The PipeWire row: a private headless PipeWire whose default source is the
# monitor of its null sink, into which paplay plays tone bursts shaped like
# jack_metro's (1 kHz, amplitude 0.6, 150 ms on, 150 ms off), over and over.
pw_omgeving=()
pw_steun=$(dirname "$0")/../tests/steun/pipewire.sh
if [[ " ${ingangen[*]} " == *" pipewire "* ]]; then
    for nodig in pipewire:pipewire pactl:pulseaudio-utils paplay:pulseaudio-utils sox:sox dbus-daemon:dbus; do
        command -v "${nodig%%:*}" >/dev/null || {
            echo "missing: ${nodig%%:*} (apt-get install ${nodig##*:})" >&2
            exit 1
        }
    done
    pw=$werk/pw
    bash "$pw_steun" start "$pw"
    pw_omgeving=(XDG_RUNTIME_DIR="$pw" DBUS_SESSION_BUS_ADDRESS="unix:path=$pw/bus" XDG_CONFIG_HOME="$pw/config"
        XDG_STATE_HOME="$pw/state")
    # pipewire.sh waits for the monitor source; the choice is still retried
    # until the server reports it, as a node's first moments may refuse it.
    for _ in $(seq 100); do
        env "${pw_omgeving[@]}" pactl set-default-source auto_null.monitor 2>/dev/null || true
        [[ $(env "${pw_omgeving[@]}" pactl get-default-source) == auto_null.monitor ]] && break
        sleep 0.05
    done
    [[ $(env "${pw_omgeving[@]}" pactl get-default-source) == auto_null.monitor ]] || {
        echo "the private PipeWire does not take auto_null.monitor as its default source" >&2
        exit 1
    }
    sox -n -r 48000 -c 2 -b 16 "$werk/stoot.wav" synth 0.15 sine 1000 vol 0.6 pad 0 0.15
    sox "$werk/stoot.wav" "$werk/stoten.wav" repeat 199
    (while env "${pw_omgeving[@]}" paplay "$werk/stoten.wav"; do :; done) >/dev/null 2>&1 &
    eigen+=("$!")
    env "${pw_omgeving[@]}" "$korvel" --list >"$werk/lijst-pw.txt" 2>/dev/null || true
fi

# How Korvel-meter runs on INPUT: sets korvel_omgeving (environment),
# korvel_args and korvel_omschrijving.
korvel_opdracht() {
    local index=""
    korvel_omgeving=(DISPLAY=":$dpy_k")
    korvel_args=()
    case $1 in
    first)
        index=$(index_van jack ALSA)
        korvel_omschrijving="device $index: jack (ALSA)"
        ;;
    jack | luid | ebu | wayland | xwayland | zonder)
        index=$(index_van system "JACK Audio Connection Kit")
        korvel_omschrijving="device $index: system (JACK)"
        case $1 in
        wayland)
            korvel_omgeving=(XDG_RUNTIME_DIR="$wl_map_k" WAYLAND_DISPLAY="$wl_socket_k" QT_QPA_PLATFORM=wayland)
            korvel_omschrijving+=", native Wayland on Weston ($renderer)"
            ;;
        xwayland)
            korvel_omgeving=(DISPLAY=":$dpy_kx" QT_QPA_PLATFORM=xcb)
            korvel_omschrijving+=", Xwayland on Weston ($renderer)"
            ;;
        esac
        ;;
    pipewire)
        index=$(index_van pipewire ALSA "$werk/lijst-pw.txt")
        korvel_omgeving+=("${pw_omgeving[@]}")
        korvel_omschrijving="device $index: pipewire (ALSA), headless PipeWire"
        ;;
    demo)
        # A JACK server name that does not exist: neither the JACK host API
        # nor ALSA's "jack" device finds a server, and on a machine without a
        # sound card PortAudio initialises and lists no input. (An empty
        # ALSA_CONFIG_PATH instead trips an assertion in PortAudio 19.6.)
        korvel_omgeving+=(JACK_DEFAULT_SERVER="korvel-bench-geen-$$")
        korvel_omschrijving="demo picture, no input"
        return 0
        ;;
    esac
    [[ -n $index ]] || {
        echo "input $1 not in the list:" >&2
        cat "$werk/lijst.txt" >&2
        exit 1
    }
    korvel_args=(--device "$index")
    if [[ $1 == luid || $1 == ebu ]]; then
        korvel_args+=(--loudness)
        korvel_omschrijving+=", --loudness"
    fi
    if [[ $1 == zonder ]]; then
        korvel_args+=(--headless)
        korvel_omschrijving+=", --headless (no window)"
    fi
}

# Connects the tone bursts to every input port of the client that appears
# besides the ones listed in $1 (a regular expression of client names).
verbind_nieuwe_client() {
    local bekend=$1 poorten=""
    for _ in $(seq 100); do
        poorten=$(jack_lsp -p 2>/dev/null | awk -v bekend="$bekend" '
            /^[^ \t]/ { poort = $0; next }
            /properties:/ && /input/ { split(poort, d, ":"); if (d[1] !~ bekend) print poort }')
        [[ -n $poorten ]] && break
        sleep 0.05
    done
    [[ -n $poorten ]] || {
        echo "Korvel-meter made no JACK input port" >&2
        return 1
    }
    local p
    while read -r p; do
        jack_connect "$metro_poort" "$p" 2>/dev/null || true
    done <<<"$poorten"
}

# CPU run time in ns and wake-ups (voluntary context switches) of every
# thread of PID: lines "TID NS NAME WAKEUPS".
threads() {
    local t
    for t in /proc/"$1"/task/*; do
        [[ -r $t/schedstat ]] || continue
        printf '%s %s %s %s\n' "${t##*/}" "$(cut -d' ' -f1 "$t/schedstat" 2>/dev/null)" \
            "$(tr ' ' '_' <"$t/comm" 2>/dev/null)" \
            "$(awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "$t/status" 2>/dev/null)"
    done
}
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
geheugen() { # PID FIELD: kB
    awk -v v="$2:" '$1 == v { print $2 }' /proc/"$1"/status
}

# Wake-ups per second of a group, over the measurement.
wekken() {
    awk -v ns=$((t1 - t0)) 'NR == FNR { v[$1] = $4; next } { w += $4 - ($1 in v ? v[$1] : 0) }
        END { printf "(%.0f wake-ups/s)", w * 1e9 / ns }' "$werk/voor.$1" "$werk/na.$1"
}

# One run: both meters, warm-up, measurement; prints the table and appends
# "input ratio korvel-sum jk-sum korvel-rss jk-rss" to $werk/samenvatting.
meet() {
    local ingang=$1 run=$2
    korvel_opdracht "$ingang"
    (cd "$werk/prog" && exec env "${korvel_omgeving[@]}" ./korvel-meter "${korvel_args[@]}" >>"$werk/korvel.log" 2>&1) &
    local korvel_pid=$!
    local jk_dpy=$dpy_j
    [[ $ingang == *wayland ]] && jk_dpy=$dpy_jw
    local jk_naam=jkmeter
    if [[ $ingang == ebu ]]; then
        jk_naam=ebumeter
        (exec env DISPLAY=":$jk_dpy" ebumeter -name jkbench >>"$werk/ebumeter.log" 2>&1) &
    else
        (exec env DISPLAY=":$jk_dpy" jkmeter -s "$server" -name jkbench >>"$werk/jkmeter.log" 2>&1) &
    fi
    local jk_pid=$!
    meters=("$korvel_pid" "$jk_pid")
    wacht_op_poort '^jkbench:'
    sleep 0.3 # its other ports
    if [[ $ingang != demo ]]; then
        local jk_poort
        for jk_poort in $(jack_lsp -p | awk '/^jkbench:/ { p = $0; next } /properties:/ && /input/ && p { print p } { p = "" }'); do
            jack_connect "$metro_poort" "$jk_poort"
        done
        if [[ $ingang != pipewire ]]; then verbind_nieuwe_client '^(system|metro|jkbench)$'; fi
    fi
    sleep "$opwarmen"

    # Measured groups: 0 Korvel-meter, 1 its display servers, 2 jkmeter,
    # 3 its display servers, 4 jackd, 5 PipeWire (in its row).
    local pw_pids=""
    [[ $ingang == pipewire ]] && pw_pids=$(cat "$pw"/{pipewire,pipewire-pulse,wireplumber}.pid | tr '\n' ' ')
    local groepen=("$korvel_pid" "$(servers_van korvel)" "$jk_pid" "$(servers_van jkmeter)" "$jackd_pid" "$pw_pids") p i
    meting() { # FILE-SUFFIX
        for i in "${!groepen[@]}"; do
            for p in ${groepen[i]}; do threads "$p"; done >"$werk/$1.$i"
        done
    }
    meting voor
    local t0 t1 extra_pid="" servers_k=(${groepen[1]})
    if [[ -n $extra ]]; then
        KORVEL_PID=$korvel_pid KORVEL_XVFB_PID=${servers_k[0]} JKMETER_PID=$jk_pid DUUR=$duur bash -c "$extra" &
        extra_pid=$!
    fi
    t0=$(date +%s%N)
    sleep "$duur"
    [[ -n $extra_pid ]] && wait "$extra_pid"
    meting na
    t1=$(date +%s%N)
    bash "$(dirname "$0")/draden.sh" eigenaren "$korvel_pid" >"$werk/eigenaren" 2>/dev/null || : >"$werk/eigenaren"
    local rss_k hwm_k rss_j hwm_j
    rss_k=$(geheugen "$korvel_pid" VmRSS)
    hwm_k=$(geheugen "$korvel_pid" VmHWM)
    rss_j=$(geheugen "$jk_pid" VmRSS)
    hwm_j=$(geheugen "$jk_pid" VmHWM)
    stop "${meters[@]}"
    meters=()

    # CPU % of one group: threads present at both ends count their
    # difference, threads born during the run all of their time.
    procent() {
        awk -v ns=$((t1 - t0)) 'NR == FNR { voor[$1] = $2; next } { tot += $2 - ($1 in voor ? voor[$1] : 0) }
            END { printf "%.2f", 100 * tot / ns }' "$werk/voor.$1" "$werk/na.$1"
    }
    local c_k x_k c_j x_j c_jackd c_pw
    c_pw=$(procent 5)
    c_k=$(procent 0)
    x_k=$(procent 1)
    c_j=$(procent 2)
    x_j=$(procent 3)
    c_jackd=$(procent 4)
    local s_k s_j verhouding
    s_k=$(awk -v a="$c_k" -v b="$x_k" 'BEGIN { printf "%.2f", a + b }')
    s_j=$(awk -v a="$c_j" -v b="$x_j" 'BEGIN { printf "%.2f", a + b }')
    verhouding=$(awk -v a="$s_k" -v b="$s_j" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')

    local server_naam="Xvfb %"
    [[ $ingang == *wayland ]] && server_naam="Weston+Xw %"
    echo
    echo "== input $ingang ($korvel_omschrijving), run $run: ${duur} s after ${opwarmen} s warm-up, load $(cut -d' ' -f1-3 /proc/loadavg)"
    printf '%-22s %9s %11s %9s %9s %9s\n' "" "CPU %" "$server_naam" "sum %" "RSS MiB" "peak MiB"
    printf '%-22s %9s %11s %9s %9.1f %9.1f\n' korvel-meter "$c_k" "$x_k" "$s_k" "$(mib "$rss_k")" "$(mib "$hwm_k")"
    printf '%-22s %9s %11s %9s %9.1f %9.1f\n' "$jk_naam$([[ $ingang == demo ]] && echo ' (idle)')" "$c_j" "$x_j" "$s_j" \
        "$(mib "$rss_j")" "$(mib "$hwm_j")"
    printf '%-22s %31s\n' "ratio korvel / jk" "$verhouding"
    printf '%-22s %9s %s\n' "jackd (both)" "$c_jackd" "$(wekken 4)"
    [[ $ingang == pipewire ]] && printf '%-22s %9s %s\n' "PipeWire (korvel)" "$c_pw" "$(wekken 5)"
    per_thread() { # GROUP TITLE [OWNERS]
        echo "$2 per thread (CPU %, wake-ups/s):"
        awk -v ns=$((t1 - t0)) 'FILENAME ~ /eigenaren$/ { t = $1; $1 = ""; wie[t] = substr($0, 2); next }
            FILENAME ~ /voor/ { voor[$1] = $2; wvoor[$1] = $4; next }
            { d = $2 - ($1 in voor ? voor[$1] : 0); w = $4 - ($1 in wvoor ? wvoor[$1] : 0)
              printf "  %-8s %-16s %6.2f %% %8.1f /s  %s\n", $1, $3, 100 * d / ns, w * 1e9 / ns, wie[$1] }' \
            ${3:+"$3"} "$werk/voor.$1" "$werk/na.$1" | sort -k3 -rn
    }
    per_thread 0 korvel-meter "$werk/eigenaren"
    per_thread 2 "$jk_naam"
    per_thread 4 jackd
    [[ $ingang == pipewire ]] && per_thread 5 PipeWire
    echo "$ingang $verhouding $s_k $s_j $((rss_k / 1024)) $((rss_j / 1024))" >>"$werk/samenvatting"
}

# Time from exec to the first frame that shows the level bars, seen from the
# X server: DAMAGE on every new top-level window, and on each report a look
# at the window's pixels for the unlit segment colours (#2a1602, #330705).
cat >"$werk/eerste_beeld.py" <<'PY'
import os, select, subprocess, sys, time
from Xlib import X, display
from Xlib.ext import damage

UIT = (bytes([0x02, 0x16, 0x2a]), bytes([0x05, 0x07, 0x33]))  # BGR in a 24-bit ZPixmap

d = display.Display()
if not d.has_extension("DAMAGE"):
    sys.exit("the X server has no DAMAGE extension")
d.damage_query_version()
notify = d.extension_event.DamageNotify
root = d.screen().root
root.change_attributes(event_mask=X.SubstructureNotifyMask)
d.sync()

t0 = time.monotonic()
proc = subprocess.Popen(sys.argv[1:])
kaart = verf = None
gemapt = set()
try:
    while True:
        while not d.pending_events():
            if not select.select([d], [], [], max(0.0, t0 + 15 - time.monotonic()))[0]:
                sys.exit("no level bars within 15 s")
        e = d.next_event()
        nu = time.monotonic()
        if e.type == X.CreateNotify:
            e.window.damage_create(damage.DamageReportNonEmpty)
        elif e.type == X.MapNotify:
            gemapt.add(e.window.id)
            kaart = kaart or nu
        elif e.type == notify and e.drawable.id in gemapt:
            d.damage_subtract(e.damage)
            verf = verf or nu
            g = e.drawable_geometry
            beeld = e.drawable.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
            if sum(beeld.count(k) for k in UIT) > 200:
                print("%.1f %.1f %.1f" % ((kaart - t0) * 1e3, (verf - t0) * 1e3, (nu - t0) * 1e3))
                break
finally:
    proc.terminate()
    proc.wait()
PY

# The same for a native Wayland client, seen from the compositor's side: a
# Weston of its own logs every request (WAYLAND_DEBUG=server) into LOG. Times
# the client's first configured toplevel and the first commit of a buffer to
# that surface that shows the bars; the last two columns are one moment.
cat >"$werk/eerste_beeld_wayland.py" <<'PY'
import re, subprocess, sys, time

log = open(sys.argv[1], errors="replace")
log.seek(0, 2)
toplevel = re.compile(r"xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\)")
# Where the level bars and the readouts have surfaces of their own
# (subsurfaces of the window's), the frame shows the bars once each has
# committed a buffer and the window has committed after that.
deel = re.compile(r"\.get_subsurface\(new id wl_subsurface@\d+, wl_surface@(\d+), wl_surface@(\d+)\)")
t0 = time.monotonic()
proc = subprocess.Popen(sys.argv[2:])
oppervlak = None
gekoppeld = configure = None
lagen = {}  # subsurface -> [attached, committed with a buffer]
try:
    while time.monotonic() < t0 + 15:
        regel = log.readline()
        if not regel:
            time.sleep(0.0005)
            continue
        nu = time.monotonic()
        m = toplevel.search(regel)
        if m and oppervlak is None:
            oppervlak = m.group(1)
            continue
        elif oppervlak is None:
            continue
        d = deel.search(regel)
        if d and d.group(2) == oppervlak:
            lagen[d.group(1)] = [False, False]
            continue
        for laag, staat in lagen.items():
            if ("wl_surface@%s.attach(wl_buffer@" % laag) in regel:
                staat[0] = True
            elif ("wl_surface@%s.commit()" % laag) in regel and staat[0]:
                staat[1] = True
        if "xdg_surface@" in regel and ".ack_configure(" in regel and configure is None:
            configure = nu
        elif ("wl_surface@%s.attach(wl_buffer@" % oppervlak) in regel:
            gekoppeld = True
        elif ("wl_surface@%s.commit()" % oppervlak) in regel and gekoppeld and configure and \
                all(staat[1] for staat in lagen.values()):
            ms = (nu - t0) * 1e3
            print("%.1f %.1f %.1f" % ((configure - t0) * 1e3, ms, ms))
            break
    else:
        sys.exit("no frame within 15 s")
finally:
    proc.terminate()
    proc.wait()
PY

starttijden() {
    local ingang=$1 i meter=("$werk/eerste_beeld.py")
    if [[ $ingang == wayland ]]; then
        WAYLAND_DEBUG=server start_weston korvel-start
        wl_map_k=$weston_map wl_socket_k=$weston_socket
        meter=("$werk/eerste_beeld_wayland.py" "$werk/weston-korvel-start.log")
    fi
    : >"$werk/starts"
    for ((i = 0; i < starts; i++)); do
        korvel_opdracht "$ingang"
        (cd "$werk/prog" && env "${korvel_omgeving[@]}" /usr/bin/python3 "${meter[@]}" \
            ./korvel-meter "${korvel_args[@]}" >>"$werk/starts" 2>>"$werk/korvel.log")
        sleep 0.5
    done
    echo
    echo "== start to first frame with level bars, input $ingang ($korvel_omschrijving), $starts starts (ms)"
    printf '%10s %12s %12s\n' "$([[ $ingang == wayland ]] && echo configured || echo mapped)" "first frame" "level bars"
    awk '{ printf "%10s %12s %12s\n", $1, $2, $3 }' "$werk/starts"
    sort -n -k3 "$werk/starts" | awk '{ v[NR] = $3 } END { if (NR) printf "median level bars: %.1f ms (min %.1f, max %.1f)\n",
        (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }'
}

echo "Korvel-meter: $programma; jkmeter $(dpkg-query -W -f='${Version}' jkmeter 2>/dev/null); JACK dummy 48000 Hz / 256;" \
    "signal: jack_metro -b 200 -f 1000 -A 0.6 -D 150; $(nproc) CPUs"
if ((starts > 0)); then
    for ingang in "${ingangen[@]}"; do starttijden "$ingang"; done
    exit 0
fi

for ingang in "${ingangen[@]}"; do
    for ((r = 1; r <= runs; r++)); do meet "$ingang" "$r"; done
done

if ((runs > 1 || ${#ingangen[@]} > 1)); then
    echo
    echo "== summary (sum = program + its display servers, CPU % of one core; medians of the runs)"
    printf '%-9s %4s %8s %8s %8s %12s  %s\n' input runs "korvel" "jk" "ratio" "RSS MiB k/j" "ratios of the runs, sorted"
    for ingang in "${ingangen[@]}"; do
        awk -v i="$ingang" '
            function mediaan(v, n,   a, b, t) {
                for (a = 2; a <= n; a++) for (b = a; b > 1 && v[b - 1] > v[b]; b--) { t = v[b]; v[b] = v[b - 1]; v[b - 1] = t }
                return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            }
            $1 == i { n++; r[n] = $2; k[n] = $3; j[n] = $4; rk[n] = $5; rj[n] = $6 }
            END {
                if (!n) exit
                mk = mediaan(k, n); mj = mediaan(j, n); mrk = mediaan(rk, n); mrj = mediaan(rj, n)
                m = mediaan(r, n)
                for (a = 1; a <= n; a++) lijst = lijst " " r[a]
                printf "%-9s %4d %8.2f %8.2f %8.2f %6d/%-5d %s\n", i, n, mk, mj, m, mrk, mrj, lijst
            }' "$werk/samenvatting"
    done
fi
