#!/usr/bin/env bash
# Runs one script against the real executable, headless, in its own data folder, with a local publisher
# server answering for the run. Lines in the script may add:
#   # options: --screen 1080x2340 --lang ja     (command-line options of the game)
#   # scenario: maintenance                     (the server's scenario; default normal)
#   # after-exit: absent data/cache/x.png       (checked once the game has exited: absent|present FILE,
#                                               relative to OUT_DIR)
# "@E2E_DIR@" in the options stands for this script's folder (for --config files kept next to it).
# Usage: run-script.sh QUIBBET_EXE PUBLISHER_SERVER_EXE SCRIPT OUT_DIR
set -euo pipefail
exe="$1"
server="$2"
script="$3"
out="$4"
rm -rf "$out"
mkdir -p "$out"
options="$(sed -n 's/^# options:[[:space:]]*//p' "$script" | tr '\n' ' ')"
options="${options//@E2E_DIR@/$(cd "$(dirname "$script")" && pwd)}"
scenario="$(sed -n 's/^# scenario:[[:space:]]*//p' "$script" | head -n1)"
# shellcheck source=scripts/lib-publisher-server.sh
. "$(dirname "$0")/../../scripts/lib-publisher-server.sh"
trap 'kill "${QUIBBET_SERVER_PID:-}" 2>/dev/null || true' EXIT
quibbet_start_publisher_server "$server" "$out/server.log" "${scenario:-normal}" || exit 1
url="$QUIBBET_SERVER_URL"
cd "$out"
# shellcheck disable=SC2086
"$exe" --headless --data-dir "$out/data" --seed 7 --publisher-url "$url" $options --script "$script"
while read -r what file; do
    if { [ "$what" = absent ] && [ -e "$file" ]; } || { [ "$what" = present ] && [ ! -e "$file" ]; }; then
        echo "after exit: $file $what / not so" >&2
        exit 1
    fi
done < <(sed -n 's/^# after-exit:[[:space:]]*//p' "$script")
