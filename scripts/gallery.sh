#!/usr/bin/env bash
# Regenerates docs/gallery/*.png: builds the game if needed, then plays every script of
# docs/gallery/scripts/ headless at 540x960, each on a fresh data folder.
# Usage: scripts/gallery.sh [PRESET=debug] [SCRIPT...]   (script names without .script: only those)
#
# A script's "#! save" line prepares its Data.txt with savetool: "new" leaves the folder empty
# (a new player); "N" marks levels 1..N completed and level N+1 open; "L=S" then sets level L
# to state S (4-9: the wave it is on); "#! exchange N" gives N swaps (default 2).
# "#! level N" opens level N straight away.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-debug}
shift || true
build=$root/build/$preset
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
cd "$root"
[ -f "$build/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target roostmere savetool >/dev/null
game=$build/roostmere
savetool=$build/tools/savetool
out=$root/docs/gallery
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Levels 1..$1 done (3), the next open (2), the rest as a new player has them.
levels() {
    local done=$1 codes=() i
    shift
    for ((i = 1; i <= 40; i++)); do
        if ((i <= done)); then codes+=(3)
        elif ((i == done + 1)); then codes+=(2)
        else
            case $i in 7 | 14 | 18 | 24 | 27 | 30 | 33 | 36 | 38 | 39) codes+=(1) ;; *) codes+=(0) ;; esac
        fi
    done
    local set
    for set in "$@"; do codes[${set%=*} - 1]=${set#*=}; done
    local IFS=,
    echo "${codes[*]}"
}

if (($# > 0)); then
    scripts=()
    for name in "$@"; do scripts+=("$out/scripts/$name.script"); done
else
    scripts=("$out"/scripts/*.script)
fi
touch "$work/stamp"
failed=0
for script in "${scripts[@]}"; do
    name=$(basename "$script" .script)
    data=$work/$name
    mkdir -p "$data"
    save=$(sed -n 's/^#! save //p' "$script")
    level=$(sed -n 's/^#! level //p' "$script")
    exchange=$(sed -n 's/^#! exchange //p' "$script")
    if [ -n "$save" ] && [ "$save" != new ]; then
        # shellcheck disable=SC2086
        "$savetool" write "$data/Data.txt" --levels "$(levels $save)" --exchange "${exchange:-2}" >/dev/null
    fi
    args=(--headless --window 540x960 --data-dir "$data" --script "$script")
    [ -n "$level" ] && args+=(--level "$level")
    if (cd "$out" && env -u DISPLAY -u WAYLAND_DISPLAY "$game" "${args[@]}" >"$work/$name.log" 2>&1); then
        echo "gallery: $name: $(grep -c ': saved ' "$work/$name.log") shots"
    else
        echo "gallery: $name FAILED; its last lines:" >&2
        tail -n 8 "$work/$name.log" >&2
        failed=1
    fi
done
# Keep the repository small: 256 colours look the same on these flat cartoon screens.
if command -v pngquant >/dev/null; then
    # Only this run's shots: a second squeeze of an older one would change it for nothing.
    find "$out" -maxdepth 1 -name '*.png' -newer "$work/stamp" \
        -exec pngquant --quality 70-95 --speed 1 --force --ext .png {} + || true
else
    echo "gallery: pngquant is missing (scripts/setup.sh installs it); the shots stay full size" >&2
fi
exit $failed
