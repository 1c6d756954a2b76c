# Shared part of the mingw-w64 toolchain files. The caller sets
# MINGW_TRIPLET (i686-w64-mingw32 or x86_64-w64-mingw32).
#
# The posix thread variant of Debian's cross compilers is used: its
# libstdc++ has the complete C++20 thread library (std::thread, std::mutex,
# std::jthread); the win32 variant of GCC 12 lacks it. Its one extra
# runtime, winpthread, is linked statically like libgcc and libstdc++, so
# kamir.dll and kamir.exe need nothing beyond Windows' own DLLs.
#
# Number formatting stays that of C99 (as on Linux), not msvcrt's: the
# mingw libstdc++ headers define __USE_MINGW_ANSI_STDIO, so printf and
# snprintf come from the mingw runtime linked into the binary.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${MINGW_ARCH})

set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static: libgcc, libstdc++ and winpthread go into each binary.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
