#!/usr/bin/env bash
# CI: the stress test of threads, devices and pictures under ThreadSanitizer, for 30 seconds.
# Mesa's and LLVM's own races are suppressed by tests/tsan.supp; any other report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-tsan -DZEVA_WERROR=ON -DZEVA_SANITIZE_THREAD=ON -DZEVA_BENCH=OFF >/dev/null
cmake --build build-tsan -j"$(nproc)" --target driver_stress
ZEVA_STRESS_SECONDS=30 TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp second_deadlock_stack=1" \
  ctest --test-dir build-tsan -R '^Stress\.' --output-on-failure
