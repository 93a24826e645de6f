#!/bin/bash
# Runs a command of the program (a benchmark) with assistive technology listening: under Xvfb, in
# a D-Bus session of its own with the accessibility bus (at-spi-bus-launcher, at-spi2-registryd)
# and a screen-reader client (lector_pantalla) registered on it, Qt's accessibility bridge on.
#
#   bench/con_lector.sh [--sin-cliente] [--recorrer] <lector_pantalla> <command> [args...]
#
# --sin-cliente: the bus and the bridge without any client (the bridge then has nobody to answer).
# --recorrer: the client also reads the whole window after each burst of events (see lector_pantalla).
# Needs xvfb, dbus and at-spi2-core (the Debian packages xvfb, dbus-x11 or dbus, at-spi2-core). The
# runtime folder is a private one, so that runs beside each other do not share a bus.
set -euo pipefail

cliente=1
recorrer=()
while [[ $# -gt 0 ]]; do
    case "$1" in
    --sin-cliente) cliente=0; shift ;;
    --recorrer) recorrer=(--recorrer); shift ;;
    *) break ;;
    esac
done
if [[ $# -lt 2 ]]; then
    echo "uso: $0 [--sin-cliente] [--recorrer] <lector_pantalla> <comando> [argumentos...]" >&2
    exit 2
fi
lector="$(readlink -f "$1")"
shift

for programa in xvfb-run dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd; do
    if ! command -v "$programa" >/dev/null 2>&1; then
        echo "$0: falta $programa (paquetes xvfb, dbus, at-spi2-core)" >&2
        exit 2
    fi
done

carpeta="$(mktemp -d)"
trap 'rm -rf "$carpeta"' EXIT
export XDG_RUNTIME_DIR="$carpeta"
export QT_QPA_PLATFORM=xcb
export QT_ACCESSIBILITY=1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export LECTOR="$lector" CLIENTE="$cliente" RECORRER="${recorrer[*]:-}"

xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    bus=$!
    for _ in $(seq 50); do
        gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
            --method org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.1
    done
    /usr/libexec/at-spi2-registryd --use-gnome-session=false >/dev/null 2>&1 &
    registro=$!
    sleep 0.5
    cliente=
    if [[ "$CLIENTE" == 1 ]]; then
        "$LECTOR" $RECORRER >"$XDG_RUNTIME_DIR/lector.log" 2>&1 &
        cliente=$!
        for _ in $(seq 50); do
            grep -q escuchando "$XDG_RUNTIME_DIR/lector.log" 2>/dev/null && break
            sleep 0.1
        done
    fi
    estado=0
    "$@" || estado=$?
    if [[ -n "$cliente" ]]; then
        kill -TERM "$cliente" 2>/dev/null || true
        wait "$cliente" 2>/dev/null || true
        cat "$XDG_RUNTIME_DIR/lector.log" >&2
    fi
    kill "$registro" "$bus" 2>/dev/null || true
    exit $estado
' con_lector "$@"
