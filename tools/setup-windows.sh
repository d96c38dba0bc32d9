#!/usr/bin/env bash
# Installs what the Windows cross-build needs, apart from the Linux set-up so
# that `make test` stays quick: Debian's mingw-w64 (posix threads), zlib for
# it, Wine for the smoke test, and simdjson, cpp-httplib and libzip built for
# Windows from Debian's own source packages (the same versions as on Linux),
# and GoogleTest for the tests.
# The built libraries are kept under $ORBELA_WIN_CACHE (default
# ~/.cache/orbela-win) and built only once. Prints the prefix on the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

. tools/apt-missing.sh
install_missing_packages g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 \
  dpkg-dev cmake make python3 nlohmann-json3-dev

cache=${ORBELA_WIN_CACHE:-$HOME/.cache/orbela-win}
prefix=$cache/prefix
jobs=${JOBS:-2}
mkdir -p "$cache/src" "$prefix"

# `apt-get source` needs source lines; add them for the same suites once.
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding Debian source package lines"
  sudo_if_needed tee /etc/apt/sources.list.d/orbela-deb-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  sudo_if_needed apt-get update -qq
fi

# Fetches and unpacks a Debian source package (its patches applied); echoes the folder.
fetch_source() {
  local pkg=$1
  local dir
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$cache/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) ||
      { echo "apt-get source $pkg failed" >&2; exit 1; }
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$pkg-*" | head -1)
  fi
  echo "$dir"
}

# Configures, builds and installs one library into the prefix, once.
build_library() {
  local name=$1 pkg=$2
  shift 2
  local stamp=$prefix/.built-$name
  [ -f "$stamp" ] && return 0
  local src
  src=$(fetch_source "$pkg")
  echo "Building $name for Windows from $(basename "$src")"
  rm -rf "$cache/build-$name"
  cmake -S "$src" -B "$cache/build-$name" -DCMAKE_TOOLCHAIN_FILE="$root/tools/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$cache/build-$name.log" 2>&1 ||
    { tail -30 "$cache/build-$name.log" >&2; exit 1; }
  cmake --build "$cache/build-$name" -j"$jobs" >>"$cache/build-$name.log" 2>&1 ||
    { tail -30 "$cache/build-$name.log" >&2; exit 1; }
  cmake --install "$cache/build-$name" >>"$cache/build-$name.log" 2>&1
  rm -rf "$cache/build-$name"
  touch "$stamp"
}

build_library simdjson simdjson -DSIMDJSON_DEVELOPER_MODE=OFF -DSIMDJSON_ENABLE_THREADS=ON
build_library libzip libzip -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
  -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
  -DENABLE_WINDOWS_CRYPTO=ON -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_DOC=OFF
# The compiled form, as on Linux; no HTTPS in the Windows build yet.
build_library cpp-httplib cpp-httplib -DHTTPLIB_COMPILE=ON -DHTTPLIB_REQUIRE_OPENSSL=OFF \
  -DHTTPLIB_USE_OPENSSL_IF_AVAILABLE=OFF -DHTTPLIB_USE_BROTLI_IF_AVAILABLE=OFF \
  -DHTTPLIB_REQUIRE_ZLIB=ON

# GoogleTest for the C++ tests of the Windows build (`make windows-test`).
build_library googletest googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF

# nlohmann-json is headers only: the Linux package's headers serve as they are.
mkdir -p "$prefix/include"
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
echo "$prefix"
