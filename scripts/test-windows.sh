#!/usr/bin/env bash
# Builds the 32-bit Windows DLLs and programs into build-windows/ with mingw-w64 and runs the
# Windows tests under Wine on a fresh prefix and a virtual X display. Installs what is missing.
# The scene comparison needs the Linux build's zeva-render in build/ (built here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

packages=(
  g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
  wine wine32:i386 wine64 xvfb xauth libgl1-mesa-dri:i386 libglx-mesa0:i386
  googletest python3 locales
)
installed=$(dpkg-query -W -f='${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null | grep -c '^ii' || true)
if ((installed < ${#packages[@]})); then
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  dpkg --print-foreign-architectures | grep -qx i386 || "${sudo_cmd[@]}" dpkg --add-architecture i386
  echo "test-windows: installing the cross compiler, Wine and Xvfb"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${packages[@]}"
fi

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake \
  -DZEVA_WERROR=ON -DZEVA_BENCH=OFF >/dev/null
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
cmake --build build-windows -j"$jobs"

# the Linux pictures the Windows ones are compared with
if [[ ! -x build/bin/zeva-render ]]; then
  bash scripts/install-deps.sh
  cmake -S . -B build -DZEVA_WERROR=ON >/dev/null
  cmake --build build -j"$jobs" --target zeva-render
fi

# Wine takes the user's language from the Unix locale, which glibc must know: German is compiled
# into a private locale directory for the test of the user language.
mkdir -p build-windows/locales
if [[ ! -d build-windows/locales/de_DE.UTF-8 ]]; then
  localedef -i de_DE -f UTF-8 build-windows/locales/de_DE.UTF-8
fi
export LOCPATH="$root/build-windows/locales"

# a fresh prefix: no crash dialog, windows not managed by the (absent) window manager
export WINEPREFIX="$root/build-windows/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# the prefix is made without a display; the tests then run on a new server under Xvfb
wineserver -p
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
wineserver -k

xvfb-run -a -s "-screen 0 1280x1024x24" bash tests/windows/run.sh "$root"
