#!/usr/bin/env bash
# Idle CPU of the game in a real window: on the title, the start menu and each board (8, 16 and 36 cards)
# left waiting for a tap, the CPU time the process spends (user + system clock ticks from /proc/PID/stat)
# over a span of SECONDS, as a share of one core. Target: at most 1 % on each. The window is clicked with
# xdotool under a virtual display (xvfb-run); a screenshot of each measured screen is kept in WORK_DIR.
# Reports only: it exits 0 whatever the figures, and non-zero when it cannot measure.
# Usage: idle_cpu.sh QUIBBET_EXE PUBLISHER_SERVER_EXE WORK_DIR [SECONDS (default 30)]
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 QUIBBET_EXE PUBLISHER_SERVER_EXE WORK_DIR [SECONDS]" >&2
    exit 2
fi
exe="$(readlink -f "$1")"
server="$(readlink -f "$2")"
work="$3"
seconds="${4:-30}"
for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "idle_cpu.sh needs $tool" >&2; exit 1; }
done
rm -rf "$work"
mkdir -p "$work"
work="$(readlink -f "$work")"
# shellcheck source=scripts/lib-publisher-server.sh
. "$(dirname "$0")/../scripts/lib-publisher-server.sh"
trap 'kill "${QUIBBET_SERVER_PID:-}" 2>/dev/null || true' EXIT
quibbet_start_publisher_server "$server" "$work/server.log" || exit 1
url="$QUIBBET_SERVER_URL"

# A 900x1500 virtual screen holds the default 720x1280 phone screen at its own size, so the points below
# (device pixels of the start menu's and the boards' buttons) are window points.
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -euo pipefail
exe="$1"; url="$2"; work="$3"; seconds="$4"
"$exe" --publisher-url "$url" --data-dir "$work/data" --seed 7 >"$work/game.log" 2>&1 &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true' EXIT
# The title offers its start button once the ads are set up: the banner's line is logged then.
for _ in $(seq 1 1200); do
    grep -q "BannerAdLoadedEvent" "$work/game.log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || { echo "the game exited during start-up" >&2; exit 1; }
    sleep 0.1
done
grep -q "BannerAdLoadedEvent" "$work/game.log" || { echo "the title never came up" >&2; exit 1; }
window=""
for _ in $(seq 1 100); do
    window="$(xdotool search --name '^Quibbet$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no game window" >&2; exit 1; }
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep "${3:-3}"
}
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
measure() {
    local a b
    a="$(ticks)"
    sleep "$seconds"
    b="$(ticks)"
    if command -v import >/dev/null 2>&1; then
        import -window root "$work/$1.png" 2>/dev/null || true
    fi
    echo "$1 $a $b" >>"$work/ticks.txt"
}
sleep 3 # the title's fade
measure title
click 360 972
measure start-menu
for mode in 0 1 2; do
    case "$mode" in
    0) click 360 351 ;;
    1) click 360 606 ;;
    2) click 360 860 ;;
    esac
    measure "board-$mode"
    click 94 1088 2
done
INSIDE
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 900x1500x24" "$work/inside.sh" "$exe" "$url" "$work" "$seconds"
hz="$(getconf CLK_TCK)"
echo "idle CPU in a window over ${seconds} s each (target: at most 1 % of a core):"
while read -r name a b; do
    case "$name" in
    title) label="title" ;;
    start-menu) label="start menu" ;;
    board-0) label="8-card board" ;;
    board-1) label="16-card board" ;;
    board-2) label="36-card board" ;;
    *) label="$name" ;;
    esac
    awk -v l="$label" -v d="$((b - a))" -v hz="$hz" -v s="$seconds" \
        'BEGIN { p = d / hz / s * 100; printf "  %-14s %5.2f CPU s  %5.2f %% of a core%s\n", l, d / hz, p, (p > 1 ? "  (above target)" : "") }'
done <"$work/ticks.txt"
