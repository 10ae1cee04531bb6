#!/usr/bin/env bash
# The endless kill test under its old name: scripts/killtest.sh --endless [KILLS] [PRESET] [SEED].
exec "$(dirname "$0")/killtest.sh" --endless "$@"
