# Cross-build for 32-bit Windows (the installed kamir.dll) with Debian's
# mingw-w64: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake ...
set(MINGW_ARCH i686)
set(MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

# Doubles in SSE2 registers, not in the x87 unit, whose 80-bit intermediates
# round differently: the 32-bit engine then computes the same bits as the
# 64-bit and Linux ones. Every processor Windows 8 or later runs on has
# SSE2. Callers compiled elsewhere may pass a stack aligned to 4 bytes only,
# hence the realignment.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
