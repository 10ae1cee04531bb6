#!/usr/bin/env bash
# The Debian package on a clean machine: builds it (release, cpack -G DEB), bootstraps a
# minimal Debian 12 root in a temporary folder (mmdebstrap, minbase), installs the package
# there with apt-get so that its Depends are resolved from Debian's archive alone, and runs
# the installed game inside: --help, a headless screenshot of the start screen, and the
# autoplay from a fresh start to the ending. Needs root (chroot, a /proc mount) and Debian's
# mirror, so .ci/run does not run it.
#   sudo bash scripts/deb-check.sh [SHOT.png]   (default: build/release/deb-check-start.png)
# DEB_CHECK_MIRROR picks the mirror (default: mmdebstrap's, deb.debian.org).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
shot="${1:-$ROOT/build/release/deb-check-start.png}"
if [ "$(id -u)" -ne 0 ]; then
  echo "deb-check: needs root (it bootstraps and enters a Debian root)" >&2
  exit 1
fi
started=$SECONDS
bash scripts/setup.sh --deb
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release --target roostmere >/dev/null
rm -f build/release/roostmere_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/roostmere_*.deb)
echo "deb-check: $deb ($(du -k "$deb" | cut -f1) KB)"
dpkg-deb -f "$deb" Depends | sed 's/^/deb-check: Depends: /'

work=$(mktemp -d)
root="$work/root"
cleanup() {
  if mountpoint -q "$root/proc" 2>/dev/null; then umount "$root/proc"; fi
  rm -rf "$work"
}
trap cleanup EXIT
echo "deb-check: bootstrapping Debian 12 (bookworm, minbase) in $root"
mmdebstrap --quiet --variant=minbase bookworm "$root" ${DEB_CHECK_MIRROR:+"$DEB_CHECK_MIRROR"}
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
# A clean environment inside: nothing of this machine's but the package.
inside() {
  env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home DEBIAN_FRONTEND=noninteractive \
    chroot "$root" bash -euo pipefail -c "$1"
}
inside "apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/$(basename "$deb") >/dev/null"
inside 'dpkg-query -W -f="deb-check: installed \${Package} \${Version}\n" roostmere'

inside 'roostmere --help >/tmp/help.txt; head -n 1 /tmp/help.txt' | sed 's/^/deb-check: --help: /'
inside 'cd /tmp && roostmere --headless --window 540x960 --screenshot /tmp/start.png --at 3 >/tmp/shot.log 2>&1 ||
        { cat /tmp/shot.log; exit 1; }
        grep -q "assets from /usr/share/roostmere/assets" /tmp/shot.log ||
        { echo "deb-check: the game did not read its installed assets"; cat /tmp/shot.log; exit 1; }
        ! grep "\[error\]" /tmp/shot.log'
mkdir -p "$(dirname "$shot")"
cp "$root/tmp/start.png" "$shot"
echo "deb-check: the start screen drawn by the installed game: $shot"
inside 'cd /tmp && roostmere --headless --window 216x384 --autoplay --speed 40 >/tmp/autoplay.log 2>&1 ||
        { grep autoplay /tmp/autoplay.log | tail -n 20; exit 1; }
        grep "autoplay: the ending has played" /tmp/autoplay.log' | sed 's/^\[info\] /deb-check: /'
echo "deb-check: passed in $((SECONDS - started)) s"
