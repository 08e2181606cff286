#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs; does nothing when all are present.
#   deps.sh           everything: what the program needs to run, to build, and to test
#   deps.sh --build   what it needs to run and to build (scripts/run.sh)
#   deps.sh --run     only what the built program needs to run (Qt's runtime libraries, xcb, fonts)
set -euo pipefail
run_packages=(
    libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6charts6 libqt6svg6 qt6-qpa-plugins libxcb1
    fonts-liberation2
)
# qt6-charts-dev needs Qt's OpenGL development files, which Debian 12's package does not pull in.
build_packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libgl-dev libxcb1-dev
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    g++-mingw-w64-x86-64-posix
    xvfb xauth xdotool poppler-utils
    dpkg-dev desktop-file-utils appstream
)
case "${1:-}" in
--run) packages=("${run_packages[@]}") ;;
--build) packages=("${run_packages[@]}" "${build_packages[@]}") ;;
"") packages=("${run_packages[@]}" "${build_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [--run | --build]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
