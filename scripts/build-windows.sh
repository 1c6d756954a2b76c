#!/usr/bin/env bash
# Cross-builds the engine kamir.dll, the console program kamir.exe and the
# import program kamir-import.exe for 32-bit Windows (build-mingw-i686/bin,
# the form users install) and 64-bit Windows (build-mingw-x86_64/bin, the
# form wine runs here), then checks each binary with objdump: both DLLs
# export KAMIR@8, KAMIR, KAMIR_STATUS, KAMIR_MESSAGE and KAMIR_SUMMARY, and
# all of them import nothing beyond Windows' own DLLs and kamir.dll.
# Installs Debian's mingw-w64 cross compilers when missing (needs root).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --windows

# DLLs every Windows installation has (case-insensitive), plus our own.
system_dll='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|ws2_32|ntdll|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+|kamir)\.dll$'
failed=0

check_imports() {
  local file=$1 arch=$2 dll
  echo "$file imports:"
  while read -r dll; do
    if [[ ${dll,,} =~ $system_dll ]]; then
      echo "  $dll"
    else
      echo "  $dll   <- not a Windows system DLL"
      failed=1
    fi
  done < <("$arch-w64-mingw32-objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
}

for arch in i686 x86_64; do
  dir=build-mingw-$arch
  # -O2 as in the Linux build (GCC 12's -O3 gives false -Wrestrict warnings).
  toolchain=()
  [ -f "$dir/CMakeCache.txt" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-$arch.cmake)
  cmake -S . -B "$dir" "${toolchain[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DKAMIR_BUILD_TESTS=OFF -DKAMIR_BUILD_FRONTEND=OFF -DKAMIR_BUILD_BENCH=OFF
  cmake --build "$dir" -j"${JOBS:-$(nproc)}"
  for f in "$dir/bin/kamir.dll" "$dir/bin/kamir.exe" "$dir/bin/kamir-import.exe"; do
    [ -f "$f" ] || { echo "build-windows: $f missing"; failed=1; continue; }
    check_imports "$f" "$arch"
  done
done

# Both DLLs answer to the header's names and to the decorated one that the
# front end looks up.
for arch in i686 x86_64; do
  dll=build-mingw-$arch/bin/kamir.dll
  [ -f "$dll" ] || continue
  exports=$("$arch-w64-mingw32-objdump" -p "$dll" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p')
  echo "$dll exports:" $exports
  for name in 'KAMIR@8' KAMIR KAMIR_STATUS KAMIR_MESSAGE KAMIR_SUMMARY; do
    grep -qx "$name" <<<"$exports" || { echo "build-windows: $dll does not export $name"; failed=1; }
  done
done

if [ "$failed" -ne 0 ]; then
  echo "build-windows: FAILED"
  exit 1
fi
echo "build-windows: kamir.dll and kamir.exe built and checked for i686 and x86_64"
