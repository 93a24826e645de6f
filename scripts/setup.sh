#!/usr/bin/env bash
# Installs what a Debian 12 machine is missing, builds, then starts the program ("run")
# or runs the whole test suite ("test"). "sanitize" builds a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs the whole test suite there.
# "fuzz" instead builds the fuzz targets of the file readers with clang into build-fuzz/ and runs
# each (or those named after "fuzz") for QUORVEX_FUZZ_SECONDS (300 by default), keeping its
# corpus in build-fuzz/corpus/ and what it finds in build-fuzz/findings/.
# Safe to run again: only missing packages are installed.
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
  # Qt's own Spanish texts (file and print dialogs, standard buttons), loaded at start
  qt6-translations-l10n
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

if [ "$mode" = fuzz ]; then
  # clang and its libFuzzer runtime
  packages+=(clang libclang-rt-14-dev)
fi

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

if [ "$mode" = fuzz ]; then
  fuzz="$here/build-fuzz"
  targets=(fuzz_csv fuzz_xlsx fuzz_backup fuzz_xls_helper fuzz_xls_answer)
  # Only some: ./scripts/setup.sh fuzz fuzz_xlsx fuzz_csv
  [ $# -gt 1 ] && targets=("${@:2}")
  cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_FUZZ=ON \
    -DQUORVEX_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  cmake --build "$fuzz" --parallel --target "${targets[@]}"
  data="$here/tests/data"
  # FreeXL crashes and leaks on crafted files (that is why it runs in a helper process of its
  # own); its target goes on past them, each saved in findings/ to look at.
  declare -A options=(
    [fuzz_xls_helper]="-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 -detect_leaks=0"
  )
  declare -A seeds=(
    [fuzz_csv]="$data/readers $data/clientes $data/inventario"
    [fuzz_xlsx]="$data/readers $data/clientes $data/inventario"
    [fuzz_backup]="$here/fuzz/seeds/backup"
    [fuzz_xls_helper]="$data/readers $data/clientes"
    [fuzz_xls_answer]="$here/fuzz/seeds/xls_answer"
  )
  status=0
  for t in "${targets[@]}"; do
    corpus="$fuzz/corpus/$t"
    mkdir -p "$corpus" "$fuzz/findings/$t"
    echo "== $t"
    # shellcheck disable=SC2086
    "$fuzz/fuzz/$t" -max_total_time="${QUORVEX_FUZZ_SECONDS:-300}" -timeout=20 -rss_limit_mb=3072 \
      -artifact_prefix="$fuzz/findings/$t/" -print_final_stats=1 ${options[$t]:-} "$corpus" ${seeds[$t]} ||
      status=1
  done
  exit "$status"
fi

case "$mode" in
  run|test)
    build="$here/build"
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    ;;
  sanitize)
    build="$here/build-asan"
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEX_SANITIZE=ON \
          -DQUORVEX_BUILD_BENCH=OFF
    ;;
  *)
    echo "uso: $0 [run|test|sanitize|fuzz]" >&2
    exit 2
    ;;
esac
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
  sanitize)
    # Every finding fails its test. The leak checker skips only FreeXL, which leaks on its own
    # error paths when it reads a damaged .xls file, and Qt PDF (scripts/lsan.supp says why).
    export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
    cd "$build"
    exec ctest --output-on-failure --parallel "$(nproc)"
    ;;
esac
