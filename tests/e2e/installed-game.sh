#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed game as a person would, with no option but
# --headless --script and a home folder of its own: with only what was installed it reaches its start menu,
# and its data goes to that home folder.
# Usage: installed-game.sh CMAKE BUILD_DIR OUT_DIR
set -euo pipefail
cmake="$1"
build="$2"
out="$3"
rm -rf "$out"
mkdir -p "$out/home"
prefix="$out/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$out/install.log"
entry="$prefix/share/applications/quibbet.desktop"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
if [ ! -x "$prefix/bin/$exec_line" ]; then
    echo "the desktop entry starts \"$exec_line\", which is not in $prefix/bin" >&2
    exit 1
fi
cat >"$out/start.qs" <<'STEPS'
wait-until-active StartButton 20
tap StartButton
wait-until-active ModeBtn0 5
expect-active AlertNetwork false
STEPS
cd "$out"
status=0
env -u XDG_DATA_HOME HOME="$out/home" "$prefix/bin/quibbet" --headless --script start.qs >"$out/run.log" 2>&1 ||
    status=$?
cat "$out/run.log"
if [ "$status" -ne 0 ]; then
    echo "the installed game ended with $status" >&2
    exit 1
fi
if ! grep -qF "Content: $prefix/share/quibbet/content" "$out/run.log"; then
    echo "the installed game did not read the installed content" >&2
    exit 1
fi
if [ ! -e "$out/home/.local/share/quibbet" ]; then
    echo "the installed game kept its data somewhere other than its home folder" >&2
    exit 1
fi
