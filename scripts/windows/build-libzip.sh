#!/usr/bin/env bash
# build-libzip.sh PREFIX WORK-FOLDER: zlib and libzip for 64-bit Windows
# (MinGW-w64, static libraries), from Debian's own source packages of the
# versions installed here, installed into PREFIX; the sources are unpacked and
# built in WORK-FOLDER. scripts/windows/check.sh runs it once per libzip
# version (windows_library) and keeps PREFIX in its cache beside the Windows
# Qt. The Word report reads and writes its documents through libzip; static
# libraries put both inside the programs, so the installer needs no DLL.
# Needs Debian's source archives (scripts/windows/deps.sh --source).
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: build-libzip.sh PREFIX WORK-FOLDER" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mkdir -p "$1" "$2"
prefix=$(cd "$1" && pwd)
work=$(cd "$2" && pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake

zipver=$(dpkg-query -W -f='${source:Version}' libzip-dev)
zver=$(dpkg-query -W -f='${source:Version}' zlib1g-dev)
cd "$work"
echo "Fetching Debian's zlib $zver and libzip $zipver sources"
apt-get source -q "zlib=$zver" "libzip=$zipver" >fetch.log 2>&1 || {
  cat fetch.log >&2
  echo "build-libzip.sh: no source packages; scripts/windows/deps.sh --source enables them" >&2
  exit 1
}
zsrc=$(find . -maxdepth 1 -type d -name 'zlib-*' | head -1)
zipsrc=$(find . -maxdepth 1 -type d -name 'libzip-*' | head -1)
[ -n "$zsrc" ] && [ -n "$zipsrc" ] || { echo "The source packages did not unpack." >&2; exit 1; }

echo "Building zlib for Windows"
cmake -S "$zsrc" -B zlib-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" >zlib.log 2>&1 || { tail -40 zlib.log >&2; exit 1; }
# Only the static library (Debian's source also lacks the DLL's resource file).
nice -n 10 cmake --build zlib-build --target zlibstatic -j 2 >>zlib.log 2>&1 || { tail -40 zlib.log >&2; exit 1; }
mkdir -p "$prefix/lib" "$prefix/include"
cp zlib-build/libzlibstatic.a "$prefix/lib/libz.a"
cp zlib-build/zconf.h "$zsrc/zlib.h" "$prefix/include/"

echo "Building libzip for Windows"
cmake -S "$zipsrc" -B libzip-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
  -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF \
  -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
  >libzip.log 2>&1 || { tail -40 libzip.log >&2; exit 1; }
nice -n 10 cmake --build libzip-build -j 2 >>libzip.log 2>&1 || { tail -40 libzip.log >&2; exit 1; }
cmake --install libzip-build >>libzip.log 2>&1
[ -f "$prefix/lib/libzip.a" ] || { echo "libzip did not install its static library." >&2; exit 1; }
