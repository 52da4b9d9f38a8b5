#!/usr/bin/env bash
# Installs what is missing, builds the main job and renders one scene to a PNG.
# Usage: scripts/render.sh [--scene NAME] [--out FILE.png] [--width W] [--height H]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target zeva-render
args=("$@")
if ((${#args[@]} == 0)); then args=(--scene dots --out zeva.png); fi
build/bin/zeva-render "${args[@]}"
