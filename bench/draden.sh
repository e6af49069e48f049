#!/usr/bin/env bash
# The threads of a running Korvel-meter (or of a sound server), who owns each,
# and how often each wakes.
#
#   bench/draden.sh meet PID [SECONDS]   the table over SECONDS (default 10)
#   bench/draden.sh eigenaren PID        "TID owner" per thread, nothing else
#
# Wake-ups are the thread's voluntary context switches (each is a sleep that
# ended in a wake-up), CPU its run time from /proc/PID/task/TID/schedstat.
# The owner comes from the thread's name where the program names it, and
# otherwise from one look at its stack (gdb attaches once, after the
# measurement, for about a second).
set -euo pipefail

# "TID NS WAKEUPS NAME" per thread of PID.
stand() {
    local t
    for t in /proc/"$1"/task/*; do
        [[ -r $t/schedstat ]] || continue
        printf '%s %s %s %s\n' "${t##*/}" "$(cut -d' ' -f1 "$t/schedstat" 2>/dev/null)" \
            "$(awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "$t/status" 2>/dev/null)" \
            "$(tr ' ' '_' <"$t/comm" 2>/dev/null)"
    done
}

# The owner of each thread of PID: "TID owner".
eigenaren() {
    local pid=$1 stapels
    stapels=$(timeout 20 gdb -p "$pid" -batch -nx -ex 'set pagination off' -ex 'thread apply all bt 40' 2>/dev/null ||
        true)
    awk -v pid="$pid" -v stapels="$stapels" '
        BEGIN {
            n = split(stapels, regels, "\n")
            for (i = 1; i <= n; i++) {
                if (match(regels[i], /^Thread [0-9]+ \(Thread 0x[0-9a-f]+ \(LWP [0-9]+\)/)) {
                    s = regels[i]; sub(/.*\(LWP /, "", s); sub(/\).*/, "", s); tid = s
                } else if (tid != "") stapel[tid] = stapel[tid] " " regels[i]
            }
        }
        function wie(tid, naam,   s, n, f, i, g) {
            s = stapel[tid]
            if (tid == pid) return "our cycle (GUI thread: display cycle, status)"
            if (naam == "pulse-wacht") return "device watch, PulseAudio side (libpulse main loop, ours)"
            if (naam == "jack-wacht" || s ~ /Jackwacht/) return "device watch, JACK side (inotify, ours)"
            if (naam == "jack-volger" || s ~ /JackVolger::volg/) return "loopback follower on JACK (ours)"
            # At rest a JACK client thread shows libjack alone: whose client it
            # is (PortAudio JACK host API, ALSA jack plugin) the rows tell apart.
            if (s ~ /JackClient|Jack::|libjack/) {
                if (s ~ /snd_pcm_jack|pcm_jack/) return "JACK client of ALSA jack plugin"
                return "libjack thread (PortAudio JACK host API or ALSA jack plugin)"
            }
            if (s ~ /PaAlsa|CallbackThreadFunc/) return "PortAudio'\''s ALSA thread"
            if (s ~ /PaPulseAudio/) return "PortAudio'\''s PulseAudio host API"
            if (naam == "threaded-ml") {
                if (s ~ /pcm_pulse|snd_pcm_pulse/) return "libpulse main loop of ALSA'\''s pulse plugin"
                return "libpulse main loop (PortAudio'\''s PulseAudio host API or ALSA'\''s pulse plugin)"
            }
            if (s ~ /libpipewire|pw_data_loop|pw_loop_iterate/) return "PipeWire client thread (ALSA'\''s pipewire plugin)"
            if (naam ~ /^QXcb/) return "Qt: X connection reader"
            if (naam ~ /^QDBus/) return "Qt: D-Bus connection"
            if (naam ~ /^Q/) return "Qt: " naam
            if (s ~ /analyse|Luidheid|luidheid/) return "ours: " naam
            # The first function of the thread itself, below the C library start.
            n = split(s, f, / #[0-9]+ +(0x[0-9a-f]+ in )?/)
            for (i = n; i > 1; i--) { g = f[i]; sub(/ .*/, "", g); if (g !~ /^(start_thread|clone|clone3|\?\?)$/) break }
            return "? " naam " (" g ")"
        }
        { print $1, wie($1, $4) }' <(stand "$pid")
}

meet() {
    local pid=$1 duur=${2:-10} t0 t1
    stand "$pid" >/tmp/draden.$$.voor
    t0=$(date +%s%N)
    sleep "$duur"
    stand "$pid" >/tmp/draden.$$.na
    t1=$(date +%s%N)
    eigenaren "$pid" >/tmp/draden.$$.wie
    printf '%-8s %-16s %9s %7s  %s\n' TID name "wake-ups/s" "CPU %" owner
    awk -v ns=$((t1 - t0)) '
        FILENAME ~ /voor$/ { c[$1] = $2; w[$1] = $3; next }
        FILENAME ~ /wie$/ { t = $1; $1 = ""; wie[t] = substr($0, 2); next }
        {
            dc = $2 - ($1 in c ? c[$1] : 0); dw = $3 - ($1 in w ? w[$1] : 0)
            printf "%-8s %-16s %9.1f %7.2f  %s\n", $1, $4, dw * 1e9 / ns, 100 * dc / ns, wie[$1]
        }' /tmp/draden.$$.voor /tmp/draden.$$.wie /tmp/draden.$$.na | sort -k3 -rn
    rm -f /tmp/draden.$$.*
    echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
}

case ${1:-} in
meet) meet "$2" "${3:-10}" ;;
eigenaren) eigenaren "$2" ;;
*)
    sed -n '5,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
