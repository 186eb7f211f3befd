#!/usr/bin/env bash
# Whole-process figures of the real executable, from /usr/bin/time -v:
#   start-up: a headless run that reaches the title's start button and quits (wall time, peak memory);
#   idle: the window left on the title under a virtual display, after start-up (CPU seconds in 10 s).
# Targets: start-up under 3 s, peak memory under 200 MB, under 0.2 CPU seconds for the idle 10 s.
#   first frame: process start to the first drawn frame of the title, headless (the game logs it);
#   match memory: peak resident memory of a run that plays the 36-card match to its result.
# Targets (a Release build): first frame under 150 ms, a 36-card match under 60 MB. A Debug build gets three
# times the time and twice the memory, so the same script guards the CI's Debug build too.
# Usage: whole_process.sh QUIBBET_EXE PUBLISHER_SERVER_EXE WORK_DIR [BUILD_TYPE] [VERSUS_SCRIPT]
set -euo pipefail
exe="$(readlink -f "$1")"
server="$(readlink -f "$2")"
work="$3"
build_type="${4:-Release}"
versus="${5:-}"
time_factor=1
memory_factor=1
if [ "$build_type" != "Release" ]; then
    time_factor=3
    memory_factor=2
fi
rm -rf "$work"
mkdir -p "$work"
"$server" --port 0 --scenario normal >"$work/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
url=""
for _ in $(seq 1 50); do
    url="$(sed -n 's|^listening on \(http://127\.0\.0\.1:[0-9][0-9]*\).*|\1|p' "$work/server.log" | head -n1)"
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "$url" ] || { echo "the publisher server did not start"; exit 1; }
printf 'wait-until-active StartButton 10\nquit\n' >"$work/start.qs"

figure() { grep -E "$1" "$2" | sed 's/^[[:space:]]*//'; }
fail=0

/usr/bin/time -v "$exe" --publisher-url "$url" --headless --data-dir "$work/d1" --script "$work/start.qs" >/dev/null 2>"$work/start.txt"
wall=$(figure 'Elapsed \(wall clock\)' "$work/start.txt" | awk '{print $NF}' | awk -F: '{print ($1*60)+$2}')
rss=$(figure 'Maximum resident set size' "$work/start.txt" | awk '{print $NF}')
echo "start-up to the start button: ${wall} s wall, peak memory $((rss / 1024)) MB"
awk "BEGIN{exit !($wall < 3.0)}" || { echo "start-up slower than 3 s"; fail=1; }
[ "$rss" -lt 204800 ] || { echo "peak memory above 200 MB"; fail=1; }

printf 'screenshot %s\nquit\n' "$work/first.png" >"$work/first.qs"
"$exe" --publisher-url "$url" --headless --data-dir "$work/d3" --script "$work/first.qs" >"$work/first.txt" 2>&1
first=$(sed -n 's/.*First frame drawn \([0-9]*\) ms.*/\1/p' "$work/first.txt" | head -n1)
echo "process start to the first drawn frame: ${first:-?} ms"
[ -n "$first" ] && [ "$first" -lt $((150 * time_factor)) ] || { echo "first frame too late"; fail=1; }

if [ -n "$versus" ]; then
    (cd "$work" && /usr/bin/time -v "$exe" --publisher-url "$url" --headless --seed 7 --data-dir "$work/d4" \
        --script "$versus" >/dev/null 2>"$work/versus.txt")
    vrss=$(figure 'Maximum resident set size' "$work/versus.txt" | awk '{print $NF}')
    echo "36-card match to its result: peak memory $((vrss / 1024)) MB"
    [ "$vrss" -lt $((61440 * memory_factor)) ] || { echo "36-card match uses too much memory"; fail=1; }
fi

if command -v xvfb-run >/dev/null 2>&1; then
    # The game as a person starts it, left on its title: CPU time (user + system, in clock ticks) spent
    # from 8 s after the start, when start-up and the title's fade are over, to 18 s.
    cat >"$work/idle.sh" <<IDLE
#!/bin/sh
"$exe" --publisher-url "$url" --data-dir "$work/d2" >/dev/null 2>&1 &
pid=\$!
sleep 8
a=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat)
sleep 10
b=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat)
kill -TERM \$pid
wait \$pid
echo "\$a \$b" >"$work/idle.txt"
IDLE
    chmod +x "$work/idle.sh"
    xvfb-run -a "$work/idle.sh"
    ticks=$(getconf CLK_TCK)
    cpu=$(awk -v t="$ticks" '{printf "%.2f", ($2 - $1) / t}' "$work/idle.txt")
    echo "window left on the title for 10 s after start-up: ${cpu} CPU seconds"
    awk "BEGIN{exit !($cpu < 0.2)}" || { echo "an idle window costs too much CPU"; fail=1; }
else
    echo "xvfb-run missing: idle figure skipped"
fi
exit "$fail"
