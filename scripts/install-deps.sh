#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the main job need, when missing. Each need
# is checked by what it gives (a command, a header, a file), not by dpkg's record of the package,
# so apt-get runs only when something is really absent; a held apt lock is waited for.
set -euo pipefail

# package    kind    what the package gives (kinds: command, header, file; file paths may use $arch)
requirements="
build-essential  command c++
build-essential  command make
cmake            command cmake
pkg-config       command pkg-config
libegl-dev       header  EGL/egl.h
libegl-dev       file    /usr/lib/\$arch/libEGL.so
libgl-dev        header  GL/gl.h
libgl-dev        file    /usr/lib/\$arch/libGL.so
libegl-mesa0     file    /usr/lib/\$arch/libEGL_mesa.so.0
libgl1-mesa-dri  file    /usr/lib/\$arch/dri/swrast_dri.so
libpng-dev       header  png.h
libgtest-dev     header  gtest/gtest.h
libgmock-dev     header  gmock/gmock.h
libbenchmark-dev header  benchmark/benchmark.h
apitrace         command apitrace
apitrace         command eglretrace
imagemagick      command compare
imagemagick      command convert
clang            command clang
libclang-rt-14-dev file  /usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a
libassimp-dev    header  assimp/Importer.hpp
assimp-testmodels file   /usr/share/assimp/models
libmeshoptimizer-dev header meshoptimizer.h
"

arch=$(gcc -print-multiarch 2>/dev/null || dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)

present() {  # kind what
  case $1 in
    command) command -v "$2" >/dev/null ;;
    header) command -v c++ >/dev/null && echo "#include <$2>" | c++ -E -x c++ - >/dev/null 2>&1 ;;
    file) [[ -e ${2//\$arch/$arch} ]] ;;
    *) echo "install-deps: unknown kind $1" >&2; return 1 ;;
  esac
}

missing=()
while read -r package kind what; do
  [[ -z $package ]] && continue
  if ! present "$kind" "$what" && [[ " ${missing[*]} " != *" $package "* ]]; then
    missing+=("$package")
  fi
done <<<"$requirements"
((${#missing[@]})) || exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi

# apt-get, waiting while another apt or dpkg holds its lock (up to 20 minutes)
apt() {
  local log
  log=$(mktemp)
  for ((attempt = 0; attempt < 120; ++attempt)); do
    if DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$log"; then
      rm -f "$log"
      return 0
    fi
    if ! grep -qi "lock" "$log"; then
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    ((attempt % 6)) || echo "install-deps: apt is busy, waiting for its lock"
    sleep 10
  done
  cat "$log" >&2
  rm -f "$log"
  return 1
}

echo "install-deps: installing ${missing[*]}"
apt update -qq
apt install -y -qq "${missing[@]}"
