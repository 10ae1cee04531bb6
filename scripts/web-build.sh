#!/usr/bin/env bash
# Builds the web game into build/web/site: index.html, roostmere.{js,wasm,data}, the manifest,
# its icons and the service worker. Serve it with scripts/web-serve.sh.
#
# The SDL stack (SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, freetype) is built with emscripten from
# Debian's own source packages, the versions installed for the desktop build, into a prefix
# under ~/.cache/roostmere-web keyed by those versions: built once per machine (about two
# minutes), then reused.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

bash scripts/setup.sh --web

# Debian's emcc runs its JavaScript tools under the machine's node: they need Debian's acorn
# and, with node 20, without node's own fetch.
export NODE_PATH=/usr/share/nodejs
if node --help 2>/dev/null | grep -q -- --no-experimental-fetch; then
  export NODE_OPTIONS="${NODE_OPTIONS:-} --no-experimental-fetch"
fi
JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# Source package and version of each library, as installed for the desktop build.
SRC_PKGS=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype)
BIN_PKGS=(libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev)
versions=()
for i in "${!SRC_PKGS[@]}"; do
  v=$(dpkg-query -W -f='${source:Version}' "${BIN_PKGS[$i]}")
  versions+=("${SRC_PKGS[$i]}=$v")
done
emver=$(dpkg-query -W -f='${Version}' emscripten)
key=$(printf '%s\n' "emscripten=$emver" "${versions[@]}" "flags=pthread-1" | sha256sum | cut -c1-16)
CACHE="$HOME/.cache/roostmere-web"
PREFIX="$CACHE/sdl-$key"

build_stack() {
  local work
  work=$(mktemp -d)
  chmod 755 "$work"  # apt fetches as its own user
  trap 'rm -rf "$work"' RETURN
  # A private apt configuration with deb-src lines for the machine's own mirrors, so
  # `apt-get source` works without touching the machine's lists.
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d"
  : >"$work/apt/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >>"$work/apt/sources.list"
  fi
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >"$work/apt/sources.list.d/$(basename "$f")"
  done
  cat >"$work/apt/apt.conf" <<EOF
Dir::Etc::SourceList "$work/apt/sources.list";
Dir::Etc::SourceParts "$work/apt/sources.list.d";
Dir::State::Lists "$work/apt/lists";
Dir::Cache "$work/apt/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
EOF
  export APT_CONFIG="$work/apt/apt.conf"
  echo "web-build: fetching ${versions[*]}"
  apt-get update -qq
  (cd "$work" && apt-get source -qq "${versions[@]}" >/dev/null)
  unset APT_CONFIG

  # Built in place (its files name their own folder); VERSIONS, written last, marks it whole.
  local stage="$PREFIX"
  rm -rf "$stage"
  mkdir -p "$stage"
  local flags="-O2 -pthread"
  local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage"
    -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags")
  export EM_PKG_CONFIG_PATH="$stage/lib/pkgconfig"
  one() {  # one(folder glob, cmake options...)
    local dir
    dir=$(find "$work" -maxdepth 1 -type d -name "$1" | head -n1)
    shift
    echo "web-build: building $(basename "$dir")"
    emcmake cmake -S "$dir" -B "$dir/_build" "${common[@]}" "$@" >"$dir/_build.log" 2>&1 ||
      { tail -n 40 "$dir/_build.log"; return 1; }
    cmake --build "$dir/_build" -j "$JOBS" >>"$dir/_build.log" 2>&1 &&
      cmake --install "$dir/_build" >>"$dir/_build.log" 2>&1 ||
      { tail -n 40 "$dir/_build.log"; return 1; }
  }
  one 'freetype-*' -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  one 'libsdl2-2*' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON
  one 'libsdl2-image-*' -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF
  one 'libsdl2-mixer-*' -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_DEPS_SHARED=OFF
  one 'libsdl2-ttf-*' -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
  # The JSON library is headers only: the desktop's copy, where the toolchain looks.
  mkdir -p "$stage/include" "$stage/share/cmake"
  cp -r /usr/include/nlohmann "$stage/include/"
  cp -r /usr/share/cmake/nlohmann_json "$stage/share/cmake/"
  # The add-on libraries install no pkg-config files for emscripten; the game finds them so.
  local v
  for lib in SDL2_image SDL2_mixer SDL2_ttf; do
    v=$(sed -n 's/.*PACKAGE_VERSION "\([0-9.]*\)".*/\1/p' "$stage/lib/cmake/$lib/${lib}ConfigVersion.cmake" | head -n1)
    {
      echo "prefix=$stage"
      echo 'libdir=${prefix}/lib'
      echo 'includedir=${prefix}/include'
      echo "Name: $lib"
      echo "Description: $lib for the web build"
      echo "Version: ${v:-0}"
      echo "Requires: sdl2"
      [ "$lib" = SDL2_ttf ] && echo "Requires.private: freetype2"
      echo "Libs: -L\${libdir} -l$lib"
      echo "Cflags: -I\${includedir}/SDL2"
    } >"$stage/lib/pkgconfig/$lib.pc"
  done
  printf '%s\n' "emscripten=$emver" "${versions[@]}" >"$stage/VERSIONS"
}

if [ ! -f "$PREFIX/VERSIONS" ]; then
  build_stack
else
  echo "web-build: SDL stack from $PREFIX"
fi

export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
cmake --preset web -DROOSTMERE_WEB_PREFIX="$PREFIX" >/dev/null
cmake --build --preset web -j "$JOBS"
echo "web-build: site in $ROOT/build/web/site"
