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
# The log exists before the server starts: the background process may open it only after the first look.
: >"$out/server.log"
"$server" --port 0 --scenario "${scenario:-normal}" >>"$out/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
# A busy machine may take a while to start the server: up to a minute, ended early if the server exits.
url=""
for _ in $(seq 1 600); do
    url="$(sed -n 's|^listening on \(http://127\.0\.0\.1:[0-9][0-9]*\).*|\1|p' "$out/server.log" | head -n1)"
    [ -n "$url" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$url" ]; then
    echo "the publisher server did not start:" >&2
    cat "$out/server.log" >&2
    exit 1
fi
cd "$out"
# shellcheck disable=SC2086
"$exe" --headless --data-dir "$out/data" --seed 7 --publisher-url "$url" $options --script "$script"
while read -r what file; do
    if { [ "$what" = absent ] && [ -e "$file" ]; } || { [ "$what" = present ] && [ ! -e "$file" ]; }; then
        echo "after exit: $file $what / not so" >&2
        exit 1
    fi
done < <(sed -n 's/^# after-exit:[[:space:]]*//p' "$script")
