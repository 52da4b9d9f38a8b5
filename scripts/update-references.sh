#!/usr/bin/env bash
# Renews the reference picture of every scene (tests/pictures/references/NAME.png) from the
# current zeva-render, and the gallery (docs/gallery.md) that shows them. Run it when a change of
# a scene's picture is meant, look at the pictures, and commit them with the change.
# The pictures are compared in CTest (label pixels) within the tolerance stated in
# tests/pictures/CMakeLists.txt.
# Usage: scripts/update-references.sh [BUILD_DIR]   (default build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
references=tests/pictures/references
gallery=docs/gallery.md

if [[ ! -f $build/CMakeCache.txt ]]; then cmake -S . -B "$build" >/dev/null; fi
cmake --build "$build" -j"$(($(nproc) < 8 ? $(nproc) : 8))" --target zeva-render
render=$build/bin/zeva-render

mkdir -p "$references"
rm -f "$references"/*.png
{
  echo "# Gallery"
  echo
  echo "Every scene of \`zeva-render\` at its default size, as drawn through the host and the"
  echo "driver on Mesa's llvmpipe. These pictures are the references the tests compare each scene"
  echo "with; \`scripts/update-references.sh\` renders them anew and writes this page."
  while read -r scene description; do
    "$render" --scene "$scene" --out "$references/$scene.png" >/dev/null
    echo
    echo "## $scene"
    echo
    echo "$description"
    echo
    echo "![$scene](../$references/$scene.png)"
  done < <("$render" --list)
} >"$gallery.new"
mv "$gallery.new" "$gallery"
cmake "$build" >/dev/null  # the tests pick up added or removed references
echo "update-references: $(ls "$references" | wc -l) references and $gallery renewed"
