#!/usr/bin/env bash
# Installs what the program needs to build and run, builds the Release program (only it) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tallyrate
exec ./build/src/app/tallyrate "$@"
