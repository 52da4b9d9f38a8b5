#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each for a bounded time from its committed seed corpus in fuzz/corpus/<target>. New
# inputs go to a scratch directory; a crash leaves its input in build-fuzz/crashes/ and fails
# the run (such an input becomes a regression case in the GoogleTest suites).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${ZEVA_FUZZ_SECONDS:-30}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZEVA_FUZZ=ON -DZEVA_BENCH=OFF >/dev/null
targets=(registry_reader ini_reader language_choice record_check)
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

mkdir -p build-fuzz/crashes
status=0
for target in "${targets[@]}"; do
  program=$(ls build-fuzz/bin/fuzz_"$target"*)
  scratch=$(mktemp -d)
  echo "fuzzing $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
      LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
      "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="build-fuzz/crashes/$target-" -print_final_stats=1 \
      "$scratch" "fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1; then
    tail -n 60 "build-fuzz/$target.log"
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^Done' "build-fuzz/$target.log" || true
  rm -rf "$scratch"
done
exit "$status"
