#!/usr/bin/env bash
# Builds the Release programs and the Debian package (build/tallyrate_<version>_<arch>.deb) and prints
# its path. Install it with: sudo apt-get install ./build/tallyrate_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
(cd build && cpack -G DEB >/dev/null)
ls -1 "$PWD"/build/tallyrate_*.deb
