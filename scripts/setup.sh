#!/usr/bin/env bash
# Installs every Debian package Roostmere needs to build, run and test.
# Idempotent: when everything is present it only runs dpkg-query and exits.
# --web adds the web build's toolchain (emscripten, binaryen), the browser its tests drive
# (chromium), what `apt-get source` needs to unpack the SDL stack, and the npm test driver.
# --deb adds what scripts/deb-check.sh bootstraps a clean Debian root with (mmdebstrap).
set -euo pipefail
cd "$(dirname "$0")/.."

WEB=0
DEB=0
for arg in "$@"; do
  case "$arg" in
    --web) WEB=1 ;;
    --deb) DEB=1 ;;
    *) echo "setup: unknown option '$arg' (known: --web, --deb)" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  fonts-comfortaa fonts-dejavu-core
  xvfb xauth
  pngquant
)
if [ "$WEB" -eq 1 ]; then
  PACKAGES+=(emscripten binaryen chromium dpkg-dev brotli)
  # A machine may carry its own node with npm inside; Debian's npm only where none is.
  if ! command -v npm >/dev/null; then PACKAGES+=(npm); fi
fi
if [ "$DEB" -eq 1 ]; then
  PACKAGES+=(mmdebstrap)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver, pinned in web/tests/package-lock.json. playwright-core downloads
# no browser of its own: the tests drive Debian's chromium.
if [ "$WEB" -eq 1 ] && [ ! -d web/tests/node_modules/playwright-core ]; then
  echo "setup: installing the browser test driver (npm ci in web/tests)"
  (cd web/tests && npm ci --no-audit --no-fund --loglevel=error)
fi
