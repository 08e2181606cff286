#!/usr/bin/env bash
# Installs what is missing, builds Release and the AddressSanitizer + UndefinedBehaviorSanitizer
# variant, runs every test of both headless, then each fuzz harness briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYRATE_WERROR=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"
# The Debian package: validators, contents, installation, and the installed program's first run.
bash scripts/check_package.sh build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALLYRATE_SANITIZE=ON -DTALLYRATE_WERROR=ON \
    -DTALLYRATE_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

# A short bounded run of every fuzz harness (scripts/fuzz.sh SECONDS runs them longer).
bash scripts/fuzz.sh 20
