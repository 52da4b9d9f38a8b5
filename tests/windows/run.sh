#!/usr/bin/env bash
# The Windows tests, run by scripts/test-windows.sh on its Wine prefix under a virtual display:
# the host tests, the driver's tests on the real system, and every scene of zeva-render.exe
# against the Linux build's picture.
# usage: tests/windows/run.sh REPOSITORY
set -uo pipefail
root=$1
bin="$root/build-windows/bin"
pictures="$root/build-windows/pictures"
mkdir -p "$pictures"
wineserver -p
passed=0 failed=0
check() {  # name command...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
  fi
}

cd "$bin" || exit 1
check host_tests timeout 300 wine host_tests.exe
check windows_tests timeout 300 wine windows_tests.exe
# Left to the Linux build: what needs the buffer-region extension, which only the Linux platform
# emulates, and what needs a pixel format Wine's list lacks (swap copy, stereo, destination alpha,
# a list of the test's own).
linux_only=(
  '*RegionImageTest.*' '*RegionCaptureTest.*' '*TwoBoardsRegionTest.*'
  EstablishTest.ChoosesThePixelFormatByScore EstablishTest.DefaultListGivesASwapCopyFormatWithStencil
  EstablishTest.DepthBitsFollowTheBufferWhenItHasFewer
  EstablishTest.StereoIsOnOnlyWhenRequestedAndTheFormatHasIt
  ExtensionTest.SwapHintWithSwapCopyTurnsBackingStoreOn ExtensionTest.TokensSetTheirFlags
  PictureTest.SwapHintRectangleIsInclusive CaptureWithAlphaTest.RedAndBlueBytesAreExchanged
  TwoBoardsTest.ASwapCopyDeviceKeepsItsSwapHintAfterAnExchangeDevicesEstablish
)
filter=$(IFS=:; echo "-${linux_only[*]}")
check driver_tests timeout 300 wine driver_tests.exe --gtest_filter="$filter"
check "windows_tests in German" env LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 timeout 120 \
  wine windows_tests.exe --gtest_filter='StartUpUserLanguage.*'

# Identical pictures for the scene without texels or rounding ties; the others may differ in up
# to 1 % of their pixels (i386 Mesa through GLX against amd64 Mesa through EGL, mingw's maths).
# Wine offers no stereo format: the stereo scene is drawn mono and only has to be drawn.
for scene in $("$root/build/bin/zeva-render" --list | awk '{print $1}'); do
  linux="$pictures/$scene-linux.png" windows="$pictures/$scene-windows.png"
  check "zeva-render.exe --scene $scene" timeout 120 wine zeva-render.exe --scene "$scene" --out "$windows" --repeat 2
  "$root/build/bin/zeva-render" --scene "$scene" --out "$linux" >/dev/null
  case $scene in
    dots) tolerance=0 ;;
    stereo) continue ;;
    *) tolerance=0.01 ;;
  esac
  echo -n "$scene: "
  check "scene $scene against Linux" python3 "$root/tests/windows/compare_pictures.py" \
    "$linux" "$windows" "$tolerance"
done
check "stereo scene drawn mono" python3 "$root/tests/windows/compare_pictures.py" --drawn \
  "$pictures/stereo-windows.png"

wineserver -k
echo "windows: $passed passed, $failed failed"
((failed == 0))
