#!/usr/bin/env bash
# The web page's browser test (page_test.mjs), when there is a page and a browser to run it in.
#   tests/web/page_test.sh [PAGE_FOLDER]    default: build/web/page (tools/web.sh --build)
# Exits 77, which ctest counts as skipped, naming what is missing. CHROMIUM names the browser;
# by default the first chromium on PATH.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
page="${1:-$root/build/web/page}"
skip() { echo "web page test skipped: $*"; exit 77; }
[ -f "$page/squish.html" ] || skip "no web build in $page (tools/web.sh --build makes one)"
browser="${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
[ -n "$browser" ] && [ -x "$browser" ] || skip "no chromium on PATH (Debian: apt-get install chromium)"
command -v node >/dev/null || skip "no node (Debian: apt-get install nodejs)"
node --experimental-websocket -e 'if (typeof WebSocket !== "function") process.exit(1)' 2>/dev/null ||
  skip "this node has no WebSocket (needs node 20.10 or later)"
exec node --no-warnings --experimental-websocket "$root/tests/web/page_test.mjs" "$page" "$browser"
