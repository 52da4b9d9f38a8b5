#!/usr/bin/env bash
# Traces every scene of zeva-render with apitrace as a user types it (no preload), checks that the
# traced picture equals the untraced one pixel for pixel, and that the trace replays headless to
# the same pixels: each SwapBuffers ends one frame per eye, whose snapshot is that eye's picture.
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
for scene in $("$render" --list | awk '{print $1}'); do
  plain=$work/$scene.png traced=$work/$scene-traced.png trace=$work/$scene.trace
  "$render" --scene "$scene" --out "$plain" >/dev/null
  apitrace trace --api egl -o "$trace" "$render" --scene "$scene" --out "$traced" \
    >"$work/$scene-trace.log" 2>&1 || { echo "$scene: tracing failed"; cat "$work/$scene-trace.log"; failed=1; continue; }
  d=$(differing "$plain" "$traced")
  [[ $d == 0 ]] || { echo "$scene: traced picture differs in $d pixels"; failed=1; }

  WAFFLE_PLATFORM=surfaceless_egl eglretrace --headless -s "$work/$scene-frame-" "$trace" \
    >"$work/$scene-replay.log" 2>&1 || { echo "$scene: replay failed"; failed=1; continue; }
  mapfile -t frames < <(ls "$work/$scene-frame-"*.png 2>/dev/null)
  if ((${#frames[@]} == 0)); then echo "$scene: the replay took no snapshot"; failed=1; continue; fi
  frame_width=$(identify -format %w "${frames[0]}")
  eyes=$(($(identify -format %w "$plain") / frame_width))
  ((${#frames[@]} >= eyes)) || { echo "$scene: ${#frames[@]} frames for $eyes eyes"; failed=1; continue; }
  for ((eye = 0; eye < eyes; ++eye)); do
    snapshot=${frames[${#frames[@]} - eyes + eye]}
    convert "$plain" -crop "${frame_width}x+$((eye * frame_width))+0" +repage "$work/$scene-eye$eye.png"
    d=$(differing "$work/$scene-eye$eye.png" "$snapshot")
    [[ $d == 0 ]] || { echo "$scene: replayed eye $eye differs in $d pixels"; failed=1; }
  done
  echo "$scene: traced and replayed pictures equal (${#frames[@]} frames)"
done
exit $failed
