# Shared by scripts/play and scripts/test: installs the Debian packages that are missing.
# shellcheck shell=bash

quibbet_install() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local runner=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            runner=(sudo)
        else
            echo "These Debian packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
            echo "Install them with: apt-get install ${missing[*]}" >&2
            exit 1
        fi
    fi
    if ! "${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; then
        "${runner[@]}" apt-get update || true
        if ! "${runner[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; then
            echo "Could not install: ${missing[*]} (try: apt-get install ${missing[*]})" >&2
            exit 1
        fi
    fi
}

QUIBBET_BUILD_PACKAGES=(cmake make g++ pkg-config nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libasound2-dev libpng-dev libcpp-httplib-dev
    pngquant ca-certificates)
QUIBBET_TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xauth xclip strace python3)
