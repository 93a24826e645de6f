#!/usr/bin/env bash
# Installs what a Debian 12 machine is missing, builds, then starts the program ("run")
# or runs the whole test suite ("test"). Safe to run again: only missing packages are installed.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-run}"

packages=(
  # build
  build-essential cmake ninja-build pkg-config git
  # Qt 6 and the native libraries
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev qt6-pdf-dev libqt6opengl6-dev libxkbcommon-dev
  libgl-dev libsqlite3-dev libzint-dev libxlsxwriter-dev libminizip-dev libfreexl-dev
  # minizip's headers include zlib.h, which its -dev package does not pull in
  zlib1g-dev
  libbenchmark-dev
  # fonts the program and its PDFs use
  fonts-inter fonts-roboto fonts-roboto-unhinted fonts-material-design-icons-iconfont
  # the emoji some settings texts begin with ("📱 Tipos de Equipo"), as Windows shows them
  fonts-noto-color-emoji
  # tests: PDF, barcode and spreadsheet checks, and a virtual display for screenshots
  poppler-utils zbar-tools libreoffice-calc-nogui python3-openpyxl xvfb xauth
  # tests: stored dates read in zones with daylight saving time
  tzdata
  # benchmarks: the sqlite3 shell runs the same statements beside each list load
  sqlite3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build="$here/build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel

case "$mode" in
  run)
    mkdir -p "$here/run"
    cd "$here/run"
    exec "$build/quorvex"
    ;;
  test)
    cd "$build"
    exec ctest --output-on-failure --parallel "$(nproc)"
    ;;
  *)
    echo "uso: $0 [run|test]" >&2
    exit 2
    ;;
esac
