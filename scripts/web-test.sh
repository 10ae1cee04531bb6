#!/usr/bin/env bash
# Runs the browser tests (web/tests, node's test runner driving Debian's Chromium through
# playwright-core) against build/web/site; build it first with scripts/web-build.sh. The
# native first frame to compare with comes from build/release (or build/debug).
#   bash scripts/web-test.sh [--test-name-pattern=RE]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
if [ ! -f build/web/site/index.html ]; then
  echo "web-test: no site in build/web/site; run scripts/web-build.sh" >&2
  exit 1
fi
# One browser at a time: each test starts its own, and they share the machine's cores.
cd web/tests
exec node --test --test-concurrency=1 "$@"
