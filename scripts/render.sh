#!/usr/bin/env bash
# Installs what is missing, builds the main job and renders a model file or a scene to a PNG.
# Usage: scripts/render.sh [--model FILE | --scene NAME] [--out FILE.png] [--width W] [--height H]
#                          [--frames N] [--stereo]
# Without arguments it renders assimp's engine test model to zeva.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target zeva-render
args=("$@")
engine=/usr/share/assimp/models/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb
if ((${#args[@]} == 0)); then args=(--model "$engine" --out zeva.png); fi
build/bin/zeva-render "${args[@]}"
