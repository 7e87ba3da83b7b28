#!/usr/bin/env bash
# The web page's browser test (page_test.mjs), when there is a page and a browser to run it in.
#   tests/web/page_test.sh [PAGE_FOLDER]    default: build/web/page (tools/web.sh --build)
# Exits 77, which ctest counts as skipped, naming what is missing; with SQUISH_WEB_TEST=required
# (tools/test.sh, which builds the page first) a missing piece fails instead. CHROMIUM names the
# browser; by default the first chromium on PATH.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
page="${1:-$root/build/web/page}"
skip() {
  if [ "${SQUISH_WEB_TEST:-}" = required ]; then
    echo "web page test cannot run: $*" >&2
    exit 1
  fi
  echo "web page test skipped: $*"
  exit 77
}
[ -f "$page/squish.html" ] || skip "no web build in $page (tools/web.sh --build makes one)"
browser="${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
[ -n "$browser" ] && [ -x "$browser" ] || skip "no chromium on PATH (Debian: apt-get install chromium)"
command -v node >/dev/null || skip "no node (Debian: apt-get install nodejs)"
exec node "$root/tests/web/page_test.mjs" "$page" "$browser"
