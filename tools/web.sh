#!/usr/bin/env bash
# Installs what is missing (tools/setup.sh --web), builds the web page (the `web` preset) and
# serves it on this machine, printing the address to open.
#   tools/web.sh                 build, then serve build/web/page until Ctrl-C
#   tools/web.sh --build         build only
#   tools/web.sh --figures       build, then print the page's compressed size and its time to the first
#                                frame in headless Chromium (tests/web/page_figures.mjs)
#   tools/web.sh --port N        serve on port N (default: the first free one from 8000)
#   tools/web.sh --host ADDRESS  listen on ADDRESS (default 127.0.0.1; 0.0.0.0 lets a phone on the
#                                same network open the page at http://<this machine's address>:PORT/)
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=false
figures=false
port=""
host=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build_only=true ;;
    --figures) figures=true ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --host) host="${2:?--host needs an address}"; shift ;;
    *) echo "web: unknown option $1 (try --build, --figures, --port N or --host ADDRESS)" >&2; exit 2 ;;
  esac
  shift
done

tools/setup.sh --web
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
page=build/web/page
echo "web: built $page/squish.html ($(du -ch $page/squish.{html,js,wasm,data} | tail -1 | cut -f1) in all)"
if $figures; then
  browser="${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
  [ -n "$browser" ] || { echo "web: --figures needs chromium on PATH (or CHROMIUM=...)" >&2; exit 1; }
  exec node tests/web/page_figures.mjs "$page" "$browser"
fi
$build_only && exit 0

# The first port from 8000 on that nobody listens on, unless one was asked for.
if [ -z "$port" ]; then
  port=$(python3 - "$host" <<'PY'
import socket, sys
for candidate in range(8000, 8100):
    with socket.socket() as s:
        try:
            s.bind((sys.argv[1], candidate))
        except OSError:
            continue
        print(candidate)
        break
PY
)
  [ -n "$port" ] || { echo "web: no free port between 8000 and 8099" >&2; exit 1; }
fi
shown=$host
[ "$host" = 0.0.0.0 ] && shown=$(hostname -I 2>/dev/null | cut -d' ' -f1)
echo "web: open http://${shown:-localhost}:$port/squish.html (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind "$host" --directory "$page"
