#!/usr/bin/env bash
# Traces every scene of zeva-render with apitrace as a user types it (no preload), checks that the
# traced picture equals the untraced one pixel for pixel, and that the trace replays headless to
# the same pixels: each SwapBuffers ends one frame per eye, whose snapshot is that eye's picture.
# Every scene is traced on the plain board and on the board whose extensions the platform emulates.
# Usage: scripts/ci-trace.sh [BUILD_DIR]   (default build/, zeva-render already built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
render=$build/bin/zeva-render
work=$build/ci-trace
rm -rf "$work" && mkdir -p "$work"
for tool in apitrace eglretrace compare convert identify; do
  command -v "$tool" >/dev/null || { echo "ci-trace: $tool is missing" >&2; exit 1; }
done

# number of pixels that differ between two pictures, colour only
differing() { compare -metric AE -alpha off "$1" "$2" null: 2>&1 || true; }

failed=0
check() {  # scene board
  local scene=$1 board=$2 name=$1-$2
  local plain=$work/$name.png traced=$work/$name-traced.png trace=$work/$name.trace
  "$render" --scene "$scene" --board "$board" --out "$plain" >/dev/null
  if ! apitrace trace --api egl -o "$trace" "$render" --scene "$scene" --board "$board" \
    --out "$traced" >"$work/$name-trace.log" 2>&1; then
    echo "$name: tracing failed"
    cat "$work/$name-trace.log"
    return 1
  fi
  local d ok=0
  d=$(differing "$plain" "$traced")
  [[ $d == 0 ]] || { echo "$name: traced picture differs in $d pixels"; ok=1; }

  WAFFLE_PLATFORM=surfaceless_egl eglretrace --headless -s "$work/$name-frame-" "$trace" \
    >"$work/$name-replay.log" 2>&1 || { echo "$name: replay failed"; return 1; }
  local frames
  mapfile -t frames < <(ls "$work/$name-frame-"*.png 2>/dev/null)
  ((${#frames[@]})) || { echo "$name: the replay took no snapshot"; return 1; }
  local frame_width eyes
  frame_width=$(identify -format %w "${frames[0]}")
  eyes=$(($(identify -format %w "$plain") / frame_width))
  ((${#frames[@]} >= eyes)) || { echo "$name: ${#frames[@]} frames for $eyes eyes"; return 1; }
  for ((eye = 0; eye < eyes; ++eye)); do
    convert "$plain" -crop "${frame_width}x+$((eye * frame_width))+0" +repage "$work/$name-eye$eye.png"
    d=$(differing "$work/$name-eye$eye.png" "${frames[${#frames[@]} - eyes + eye]}")
    [[ $d == 0 ]] || { echo "$name: replayed eye $eye differs in $d pixels"; ok=1; }
  done
  ((ok)) || echo "$name: traced and replayed pictures equal (${#frames[@]} frames)"
  return $ok
}

for scene in $("$render" --list | awk '{print $1}'); do
  for board in plain emulated; do
    check "$scene" "$board" || failed=1
  done
done
exit $failed
