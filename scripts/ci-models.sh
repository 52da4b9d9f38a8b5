#!/usr/bin/env bash
# CI: the main job renders assimp's test models, turns the camera around one of them, draws
# it in a stereo window (both eyes, and red-cyan), and refuses missing, unreadable,
# unsupported and triangle-free files with a message, a non-zero exit and no output file.
set -euo pipefail
cd "$(dirname "$0")/.."
models=/usr/share/assimp/models
render=build/bin/zeva-render
out=build/ci-models
mkdir -p "$out"

for f in OBJ/spider.obj PLY/Wuson.ply STL/Wuson.stl \
         glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb; do
  name=$(basename "$f")
  "$render" --model "$models/$f" --out "$out/$name.png"
  test -s "$out/$name.png"
done
"$render" --model "$models/OBJ/spider.obj" --frames 24 --out "$out/turn.png"
# stereo: one picture of a stereo window, both eyes side by side; they see the model apart
"$render" --model "$models/OBJ/spider.obj" --stereo --frames 4 --width 320 --height 240 \
  --out "$out/stereo.png" | tee "$out/stereo.txt"
grep -q "pictures/s" "$out/stereo.txt"
test "$(identify -format %wx%h "$out/stereo.png")" = 640x240
convert "$out/stereo.png" -crop 320x240+0+0 +repage "$out/stereo-left.png"
convert "$out/stereo.png" -crop 320x240+320+0 +repage "$out/stereo-right.png"
apart=$(compare -metric AE "$out/stereo-left.png" "$out/stereo-right.png" null: 2>&1 || true)
test "${apart%%.*}" -gt 100
"$render" --model "$models/OBJ/spider.obj" --anaglyph --width 320 --height 240 \
  --out "$out/anaglyph.png"
test "$(identify -format %wx%h "$out/anaglyph.png")" = 320x240

refuse() {
  local file=$1 reason=$2 target="$out/refused.png"
  rm -f "$target"
  if "$render" --model "$file" --out "$target" 2>"$out/refused.txt"; then
    echo "ci-models: $file was not refused" >&2
    exit 1
  fi
  test ! -e "$target"
  grep -q -- "$file" "$out/refused.txt"
  grep -q -- "$reason" "$out/refused.txt"
}
refuse "$out/no-such-file.obj" "No such file"
refuse "$models/invalid/malformed.obj" "cannot be read as a model"
refuse "$models/IRR/instancing.irr" "no triangles"
echo "ci-models: models rendered, bad files refused"
