#!/usr/bin/env bash
# Serves the built web game (scripts/web-build.sh) on this machine with the headers it needs:
#   bash scripts/web-serve.sh [--port N] [DIR]
set -euo pipefail
exec python3 "$(dirname "$0")/web-serve.py" "$@"
