# Cross build of the host, the driver and their Windows tests as 32-bit Windows programs with
# mingw-w64's posix-threads compiler; the C and C++ runtimes are linked statically into each
# module, so a module needs no DLL beyond the system's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZEVA_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEVA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEVA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEVA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZEVA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# x87 arithmetic would round differently from the Linux build's SSE arithmetic; M_PI and its
# kin come with _USE_MATH_DEFINES, as glibc gives them by default.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -D_USE_MATH_DEFINES")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -D_USE_MATH_DEFINES")
set(ZEVA_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${ZEVA_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${ZEVA_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${ZEVA_STATIC_RUNTIME}")
