#!/usr/bin/env bash
# Cross-builds the engine kamir.dll, the console program kamir.exe, the
# import program kamir-import.exe and the front end KamirWin.exe for 32-bit
# Windows (build-mingw-i686/bin, the form users install) and 64-bit Windows
# (build-mingw-x86_64/bin, the form wine runs here), then checks each binary
# with objdump: both DLLs export KAMIR@8, KAMIR, KAMIR_STATUS, KAMIR_MESSAGE
# and KAMIR_SUMMARY, and all of them import nothing beyond Windows' own DLLs;
# only kamir.exe imports kamir.dll (the front end loads it at run time).
# Installs Debian's mingw-w64 cross compilers when missing (needs root).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --windows

# DLLs every Windows installation has (case-insensitive).
system_dll='kernel32|user32|gdi32|advapi32|shell32|comdlg32|comctl32|ole32|oleaut32|ws2_32|ntdll|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+'
failed=0

# check_imports FILE ARCH ALLOWED: every imported DLL must match ALLOWED.
check_imports() {
  local file=$1 arch=$2 allowed="^($3)\.dll$" dll
  echo "$file imports:"
  while read -r dll; do
    if [[ ${dll,,} =~ $allowed ]]; then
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
    -DKAMIR_BUILD_TESTS=OFF -DKAMIR_BUILD_FRONTEND=OFF -DKAMIR_BUILD_BENCH=OFF \
    -DKAMIR_BUILD_WIN32_FRONTEND=ON
  cmake --build "$dir" -j"${JOBS:-$(nproc)}"
  for f in kamir.dll kamir.exe kamir-import.exe KamirWin.exe; do
    [ -f "$dir/bin/$f" ] || { echo "build-windows: $dir/bin/$f missing"; failed=1; continue; }
    allowed=$system_dll
    [ "$f" != kamir.exe ] || allowed="$system_dll|kamir"
    check_imports "$dir/bin/$f" "$arch" "$allowed"
  done

  # Both DLLs answer to the header's names and to the decorated one that
  # the front end looks up.
  exports=$("$arch-w64-mingw32-objdump" -p "$dir/bin/kamir.dll" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p')
  echo "$dir/bin/kamir.dll exports:" $exports
  for name in 'KAMIR@8' KAMIR KAMIR_STATUS KAMIR_MESSAGE KAMIR_SUMMARY; do
    grep -qx "$name" <<<"$exports" || { echo "build-windows: $dir/bin/kamir.dll does not export $name"; failed=1; }
  done
  # It is a program for the Windows user interface, not for the console.
  subsystem=$("$arch-w64-mingw32-objdump" -p "$dir/bin/KamirWin.exe" | sed -n 's/^Subsystem[[:space:]]*//p')
  echo "$dir/bin/KamirWin.exe subsystem: $subsystem"
  [[ $subsystem == *"Windows GUI"* ]] || { echo "build-windows: KamirWin.exe is no GUI program"; failed=1; }
done

if [ "$failed" -ne 0 ]; then
  echo "build-windows: FAILED"
  exit 1
fi
echo "build-windows: kamir.dll, kamir.exe, kamir-import.exe and KamirWin.exe built and checked for i686 and x86_64"
