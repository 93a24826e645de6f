#!/usr/bin/env bash
# Builds the screenshot tool and saves PNG screenshots of the program's pages (both themes) in the
# folder given: splash, login, first-run pages, the shell with every module, the customer pages and
# the steps of the customer import, the equipment list, detail tabs, photo viewer and editor (with its
# customer list open), the inventory list and grid, the product editor and each step of the product
# import, the order
# board, intake, detail and preview, the dashboard, the reports page and its charts, the settings and users pages, not-found and
# error pages, the update dialog, the manual's index and topic pages. Runs offscreen, on a seeded
# temporary database; nothing outside that folder is touched.
#   tools/screenshots/take_screenshots.sh /tmp/shots [name-filter] [--size=900x650 | --sizes=all]
# The manual's own pictures (light theme, 1280 x 800, under their asset names):
#   tools/screenshots/take_screenshots.sh src/assets/manual --manual-assets
# Each manual picture where the reader meets it (its page around it, light beside dark):
#   tools/screenshots/take_screenshots.sh /tmp/paginas --manual-pages
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "uso: $0 <carpeta-de-salida> [filtro]" >&2
  exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${QUORVEX_BUILD_DIR:-$here/build}"
[ -f "$build/build.ninja" ] || cmake -S "$here" -B "$build" -G Ninja
cmake --build "$build" --target screenshots
mkdir -p "$1"
QT_QPA_PLATFORM=offscreen "$build/tools/screenshots/screenshots" "$@"
