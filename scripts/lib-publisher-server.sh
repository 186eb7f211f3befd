# Shared by scripts/play, scripts/bench, bench/idle_cpu.sh and tests/e2e/run-script.sh: starts the local
# publisher server in the background and waits for its address.
# shellcheck shell=bash

# quibbet_start_publisher_server SERVER_EXE LOG [SCENARIO]
# Starts SERVER_EXE on a free port with SCENARIO (default normal), its output in LOG, and sets
# QUIBBET_SERVER_PID and QUIBBET_SERVER_URL. A busy machine may take a while to start it: the wait is up to
# a minute, ended early if the server exits. Returns 1, having printed the log, when it did not start. The
# caller stops it (kill "$QUIBBET_SERVER_PID").
quibbet_start_publisher_server() {
    local exe="$1" log="$2" scenario="${3:-normal}"
    # The log exists before the server starts: the background process may open it only after the first look.
    : >"$log"
    "$exe" --port 0 --scenario "$scenario" >>"$log" 2>&1 &
    QUIBBET_SERVER_PID=$!
    QUIBBET_SERVER_URL=""
    local _
    for _ in $(seq 1 600); do
        QUIBBET_SERVER_URL="$(sed -n 's|^listening on \(http://127\.0\.0\.1:[0-9][0-9]*\).*|\1|p' "$log" | head -n1)"
        [ -n "$QUIBBET_SERVER_URL" ] && return 0
        kill -0 "$QUIBBET_SERVER_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "the publisher server did not start:" >&2
    cat "$log" >&2
    return 1
}
