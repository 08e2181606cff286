#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang in build-fuzz/ and runs each for SECONDS
# (default 60), seeded from tests/fixtures/ (files whose extension names the harness: fuzz_cdb takes
# *.cdb and *.cdi, fuzz_ini takes *.ini) and from fuzz/seeds/<name>/. Exits non-zero when a harness
# finds a crash, a leak or a hang; the input that did it is kept in build-fuzz/artifacts/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi
compiler=${FUZZ_CXX:-clang++-14}
if ! command -v "$compiler" >/dev/null; then
    echo "$compiler not found: run scripts/deps.sh" >&2
    exit 2
fi

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
cmake --build build-fuzz -j2

status=0
shopt -s nullglob
for harness in build-fuzz/fuzz_*; do
    [[ -f $harness && -x $harness ]] || continue
    name=$(basename "$harness")
    kind=${name#fuzz_}
    corpus=build-fuzz/corpus/$name
    seeds=build-fuzz/seeds/$name
    artifacts=build-fuzz/artifacts/$name
    mkdir -p "$corpus" "$artifacts"
    rm -rf "$seeds"
    mkdir -p "$seeds"
    case $kind in
    cdb) fixtures=(tests/fixtures/*.cdb tests/fixtures/*.cdi) ;;
    *) fixtures=(tests/fixtures/*."$kind") ;;
    esac
    for seed in "${fixtures[@]}" fuzz/seeds/"$kind"/*; do
        [[ -f $seed ]] && cp "$seed" "$seeds/"
    done
    echo "== $name: ${seconds}s"
    if ! "./$harness" "$corpus" "$seeds" -max_total_time="$seconds" -max_len=1048576 -timeout=30 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 2>"build-fuzz/$name.log"; then
        echo "!! $name failed; see build-fuzz/$name.log and $artifacts/" >&2
        tail -n 40 "build-fuzz/$name.log" >&2
        status=1
    else
        grep -E '^(stat::number_of_executed_units|Done )' "build-fuzz/$name.log" || true
    fi
done
exit $status
