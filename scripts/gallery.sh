#!/usr/bin/env bash
# Regenerates the gallery: builds the game if needed, then plays scripts headless, each on a
# fresh data folder, and squeezes the shots with pngquant.
#
#   scripts/gallery.sh [PRESET=debug] [SCRIPT...]
#       every script of docs/gallery/scripts/ (or only the named ones, without .script) at
#       540x960 into docs/gallery/. GALLERY_WINDOW=WxH and GALLERY_OUT=DIR play them at
#       another size into another folder, e.g. to look at them at full size:
#       GALLERY_WINDOW=1080x2400 GALLERY_OUT=/tmp/g scripts/gallery.sh
#   scripts/gallery.sh look TAG [GAME]
#       the board pictures of docs/gallery/look/scripts/ at 1080x1920 and 1080x2400, played
#       by GAME (default: this checkout's debug build) into docs/gallery/look/TAG/WxH/. GAME
#       may be an older build of the game, for before-and-after pictures.
#   scripts/gallery.sh moments TAG [GAME] [SCRIPT...]
#       the same for the moments around the board, docs/gallery/moments/scripts/ (or only
#       the named ones, without .script), into docs/gallery/moments/TAG/WxH/; a script's
#       "#! windows" line names its sizes.
#
# A script's "#! save" line prepares its Data.txt with savetool: "new" leaves the folder empty
# (a new player); "N" marks levels 1..N completed and level N+1 open; "L=S" then sets level L
# to state S (4-9: the wave it is on); "#! exchange N" gives N swaps (default 2).
# "#! level N" opens level N straight away; "#! endless LINE" writes a line of its Endless.txt;
# "#! seen N" spends the once-only shows of levels 1..N.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
cd "$root"

build_game() {
    local build=$root/build/$1
    [ -f "$build/CMakeCache.txt" ] || cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" --target roostmere savetool >/dev/null
    game=$build/roostmere
    savetool=$build/tools/savetool
}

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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# play SCRIPT WINDOW OUTDIR: one script on a fresh data folder, its shots into OUTDIR.
play() {
    local script=$1 window=$2 out=$3 name data save level exchange
    name=$(basename "$script" .script)
    data=$work/$name-$window
    mkdir -p "$data" "$out"
    save=$(sed -n 's/^#! save //p' "$script")
    level=$(sed -n 's/^#! level //p' "$script")
    exchange=$(sed -n 's/^#! exchange //p' "$script")
    if [ -n "$save" ] && [ "$save" != new ]; then
        # shellcheck disable=SC2086
        "$savetool" write "$data/Data.txt" --levels "$(levels $save)" --exchange "${exchange:-2}" >/dev/null
    fi
    # "#! seen N": the once-only shows (and the review) of levels 1..N are spent, as for a
    # player who won them in the game.
    local seen
    seen=$(sed -n 's/^#! seen //p' "$script")
    if [ -n "$seen" ]; then
        local ints="" i
        for i in 0 1 3 7 9 11 14 18 20 22 25 27 28 30 33 35 37 39; do
            ((i < seen)) && ints+="\"LevelAnimationState$i\": 1, "
        done
        ((seen >= 6)) && ints+='"hasReview": 1, '
        printf '{"format": "roostmere-prefs", "version": 1, "ints": {%s}, "floats": {}, "strings": {}}\n' \
            "${ints%, }" >"$data/prefs.json"
    fi
    # "#! endless LINE" lines make its Endless.txt; YESTERDAY in them is yesterday's day
    # number (the daily puzzle's streak counts from it).
    if grep -q '^#! endless ' "$script"; then
        local yesterday
        yesterday=$(( $(date -u -d "$(date -d yesterday +%F)" +%s) / 86400 ))
        sed -n 's/^#! endless //p' "$script" | sed "s/YESTERDAY/$yesterday/" >"$data/Endless.txt"
    fi
    local args=(--headless --window "$window" --data-dir "$data" --script "$script")
    [ -n "$level" ] && args+=(--level "$level")
    if (cd "$out" && env -u DISPLAY -u WAYLAND_DISPLAY "$game" "${args[@]}" >"$data.log" 2>&1); then
        echo "gallery: $name at $window: $(grep -c ': saved ' "$data.log") shots"
    else
        echo "gallery: $name at $window FAILED; its last lines:" >&2
        tail -n 8 "$data.log" >&2
        failed=1
    fi
}

# squeeze DIR...: this run's shots down to 256 colours, which look the same on these flat
# cartoon screens and keep the repository small.
squeeze() {
    if command -v pngquant >/dev/null; then
        # Only this run's shots: a second squeeze of an older one would change it for nothing.
        find "$@" -maxdepth 1 -name '*.png' -newer "$work/stamp" \
            -exec pngquant --quality 70-95 --speed 1 --force --ext .png {} + || true
    else
        echo "gallery: pngquant is missing (scripts/setup.sh installs it); the shots stay full size" >&2
    fi
}

touch "$work/stamp"
if [ "${1:-}" = moments ]; then
    tag=${2:?usage: scripts/gallery.sh moments TAG [GAME]}
    build_game debug
    [ -n "${3:-}" ] && game=$(realpath "$3")
    scripts=("$root"/docs/gallery/moments/scripts/*.script)
    if (($# > 3)); then
        scripts=()
        for name in "${@:4}"; do scripts+=("$root/docs/gallery/moments/scripts/$name.script"); done
    fi
    dirs=()
    for script in "${scripts[@]}"; do
        windows=$(sed -n 's/^#! windows //p' "$script")
        for window in ${windows:-1080x1920 1080x2400}; do
            out=$root/docs/gallery/moments/$tag/$window
            dirs+=("$out")
            play "$script" "$window" "$out"
        done
    done
    mapfile -t dirs < <(printf '%s\n' "${dirs[@]}" | sort -u)
    squeeze "${dirs[@]}"
    exit $failed
fi
if [ "${1:-}" = look ]; then
    tag=${2:?usage: scripts/gallery.sh look TAG [GAME]}
    build_game debug
    [ -n "${3:-}" ] && game=$(realpath "$3")
    dirs=()
    for window in 1080x1920 1080x2400; do
        out=$root/docs/gallery/look/$tag/$window
        dirs+=("$out")
        for script in "$root"/docs/gallery/look/scripts/*.script; do
            play "$script" "$window" "$out"
        done
    done
    squeeze "${dirs[@]}"
    exit $failed
fi

build_game "${1:-debug}"
shift || true
out=${GALLERY_OUT:-$root/docs/gallery}
mkdir -p "$out"
out=$(realpath "$out")
if (($# > 0)); then
    scripts=()
    for name in "$@"; do scripts+=("$root/docs/gallery/scripts/$name.script"); done
else
    scripts=("$root"/docs/gallery/scripts/*.script)
fi
for script in "${scripts[@]}"; do
    play "$script" "${GALLERY_WINDOW:-540x960}" "$out"
done
squeeze "$out"
exit $failed
