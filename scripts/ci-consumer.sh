#!/usr/bin/env bash
# An outside project uses ZEVA three ways, each built and run: from an installed prefix through
# find_package(ZEVA) and through pkg-config, and from the sources with add_subdirectory. The
# installed zeva-render renders a scene with the installed driver.
# Usage: scripts/ci-consumer.sh [BUILD_DIR]   (default build/, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
prefix=$PWD/$build/ci-prefix
work=$PWD/$build/ci-consumer
rm -rf "$prefix" "$work" && mkdir -p "$work"
jobs=$(($(nproc) < 8 ? $(nproc) : 8))

# inside another project CMAKE_SOURCE_DIR and CMAKE_BINARY_DIR are the parent's
if git grep -n -E 'CMAKE_(SOURCE|BINARY)_DIR' -- '*CMakeLists.txt' '*.cmake' >&2; then
  echo "ci-consumer: use PROJECT_SOURCE_DIR / PROJECT_BINARY_DIR (or CMAKE_CURRENT_*)" >&2
  exit 1
fi

cmake --install "$build" --prefix "$prefix" >/dev/null
# an empty entry in a library search path is the current directory
for binary in "$build"/bin/* "$prefix"/lib/*.so "$prefix"/lib/zeva/* "$prefix"/bin/*; do
  [[ -f $binary ]] || continue
  if readelf -d "$binary" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qE '\[:|::|:\]'; then
    echo "ci-consumer: $binary searches the current directory for libraries" >&2
    exit 1
  fi
done
"$prefix/bin/zeva-render" --scene dots --out "$work/installed-dots.png"

# find_package
cmake -S examples/consumer -B "$work/package" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/package" -j"$jobs" >/dev/null
"$work/package/consumer"

# pkg-config
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
driver=$(pkg-config --variable=driver zeva-reviv)
# shellcheck disable=SC2046
c++ -o "$work/consumer-pc" examples/consumer/consumer.cpp -DZEVA_DRIVER_PATH="\"$driver\"" \
  $(pkg-config --cflags --libs zeva-reviv) -Wl,-rpath,"$(pkg-config --variable=libdir zeva-reviv)"
"$work/consumer-pc"

# add_subdirectory: ZEVA's tests and benchmarks stay out of a parent's build
cmake -S examples/consumer -B "$work/subdirectory" -DZEVA_SOURCE_DIR="$PWD" >/dev/null
cmake --build "$work/subdirectory" -j"$jobs" >/dev/null
if [[ -e $work/subdirectory/zeva/bin/driver_tests ]]; then
  echo "ci-consumer: a parent project built ZEVA's tests" >&2
  exit 1
fi
"$work/subdirectory/consumer"
echo "ci-consumer: installed, found, linked and run"
