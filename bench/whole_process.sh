#!/usr/bin/env bash
# Whole-process figures of the real executable, from /usr/bin/time -v:
#   start-up: a headless run that reaches the title's start button and quits (wall time, peak memory);
#   idle: the window left on the title for 12 s under a virtual display (CPU seconds spent).
# Targets: start-up under 3 s, peak memory under 200 MB, under 1.5 CPU seconds for the idle 12 s.
# Usage: whole_process.sh QUIBBET_EXE PUBLISHER_SERVER_EXE WORK_DIR
set -euo pipefail
exe="$1"
server="$2"
work="$3"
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

if command -v xvfb-run >/dev/null 2>&1; then
    # The game as a person starts it, left on its title; then closed as a window manager would.
    xvfb-run -a sh -c "/usr/bin/time -v -o '$work/idle.txt' '$exe' --publisher-url '$url' --data-dir '$work/d2' \
        >/dev/null 2>&1 & sleep 12; pkill -TERM -x quibbet; wait"
    user=$(figure 'User time' "$work/idle.txt" | awk '{print $NF}')
    sys=$(figure 'System time' "$work/idle.txt" | awk '{print $NF}')
    cpu=$(awk "BEGIN{print $user + $sys}")
    echo "window left on the title for 12 s: ${cpu} CPU seconds (start-up and fade included)"
    awk "BEGIN{exit !($cpu < 1.5)}" || { echo "an idle window costs too much CPU"; fail=1; }
else
    echo "xvfb-run missing: idle figure skipped"
fi
exit "$fail"
