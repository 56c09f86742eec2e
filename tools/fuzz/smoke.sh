#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`: clang 14 with AddressSanitizer and UBSan) and runs each for a
# short while from its seed corpus, as a smoke test: any crash, leak or sanitizer report fails it.
#   tools/fuzz/smoke.sh [SECONDS]     default 20 s per target
# Skipped (exit 0, with a line saying so) when clang 14 or its fuzzer runtime (libclang-rt-14-dev) is
# missing. Long runs: build/fuzz/tests/fuzz/fuzz_ad_config -max_total_time=1800 CORPUS tests/fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds="${1:-20}"
if ! command -v clang++-14 >/dev/null; then
    echo "fuzz smoke: skipped (clang++-14 is not installed)"
    exit 0
fi
runtime="$(clang++-14 -print-resource-dir)/lib/linux/libclang_rt.fuzzer-$(uname -m).a"
if [ ! -f "$runtime" ]; then
    echo "fuzz smoke: skipped (no libFuzzer runtime at $runtime; install libclang-rt-14-dev)"
    exit 0
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# New inputs go to a scratch folder; the seeds in the repository stay as they are.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
echo "fuzz smoke: fuzz_ad_config for ${seconds} s"
build/fuzz/tests/fuzz/fuzz_ad_config -max_total_time="$seconds" -max_len=16384 -print_final_stats=1 \
    "$scratch" tests/fuzz/corpus > "$scratch/log" 2>&1 || { tail -n 60 "$scratch/log"; exit 1; }
grep -E "^stat::number_of_executed_units|^Done" "$scratch/log" || true
