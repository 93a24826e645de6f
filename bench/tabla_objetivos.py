#!/usr/bin/env python3
"""The speed goals of the pages, measured and printed as one table.

Runs bench_paginas (one case per process, each beside a switch to an empty page of the kit in the
same process) for
one or two builds, at the benchmark size and at ten times it, with the accessibility bridge off
(offscreen, and on screen: on Xvfb, each step until its repaint has reached the X server) and with a
screen-reader client listening (bench/con_lector.sh), and prints each case as its difference
from that switch: the first open in the process and the median of the repeated runs, by the
wall clock (until drawn and, with a client, until the client had its answers) and by processor
time. The goals (offscreen and on screen alike):

- at ten times the data, bridge off: a page's first open at most 200 ms beyond the empty page's
  switch, every reopen, return and keystroke (the first letter into an empty box included) at most
  100 ms beyond it;
- at the benchmark size with a client listening: the same at most 100 ms beyond that switch.

The figures "pelado_*" of the result files are that reference switch's (before the empty page it was
the manual's index, a page of its own weight: files of such builds read smaller differences).

    bench/tabla_objetivos.py medir --build=build --nombre=despues --x1=DIR --x10=DIR [--rondas=5]
    bench/tabla_objetivos.py tabla resultados-antes.json resultados-despues.json

Whether two builds differ beyond the run-to-run noise (each case alternated between the builds on
one copy of each database, several rounds of each, then each figure's medians, their difference and
the spread of the rounds of each build):

    bench/tabla_objetivos.py alternar --build=antes=DIR_A --build=despues=DIR_B --rondas-build=5 \
        --x1=DIR --x10=DIR --solo=x1-apagado --dir=OUT
    bench/tabla_objetivos.py comparar --antes OUT/resultados-antes-*.json --despues OUT/resultados-despues-*.json

`medir` copies each database folder (DIR holds databases/quorvex.db, e.g. one made by
quorvex_generate_db with and without --scale 10) to a scratch folder first (the cases write and
undo their writes; a newer build also brings the copy up to its schema once, untimed) and writes
resultados-<nombre>.json. `tabla` prints the table of one or more result files side by side.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

AQUI = os.path.dirname(os.path.abspath(__file__))

# Cases and the goal each one is read against: "abrir" (a page's first open and its reopen) or
# "paso" (a return, a keystroke, a filter: every run).
CASOS = [
    ("tablero", "abrir"),
    ("clientes", "abrir"),
    ("equipos", "abrir"),
    ("inventario", "abrir"),
    ("dashboard", "abrir"),
    ("reportes", "abrir"),
    ("clientes_pendientes", "abrir"),
    ("equipos_pendientes", "abrir"),
    ("inventario_pendientes", "abrir"),
    ("tablero_tecla_a", "paso"),
    ("tablero_tecla_pantalla", "paso"),
    ("tablero_tecla_numero", "paso"),
    ("tablero_numero_1", "paso"),
    ("tablero_numero_2", "paso"),
    ("tablero_numero_3", "paso"),
    ("tablero_numero_4", "paso"),
    ("tablero_numero_5", "paso"),
    ("tablero_numero_6", "paso"),
    ("tablero_numero_7", "paso"),
    ("tablero_numero_8", "paso"),
    ("tablero_numero_borrar", "paso"),
    ("tablero_tecla_sin_resultado", "paso"),
    ("tablero_tecnico", "paso"),
    ("tablero_tras_ingreso", "paso"),
    ("tablero_tras_estado", "paso"),
    ("ingreso_abrir", "paso"),
    ("ingreso_cerrar", "paso"),
    ("buscar_cliente_m", "paso"),
    ("buscar_cliente_mari", "paso"),
    ("buscar_cliente_z", "paso"),
    ("buscar_cliente_0", "paso"),
    ("buscar_producto_abrir", "abrir"),
    ("buscar_producto_tecla_p", "paso"),
    ("equipo_editar_lista_clientes", "paso"),
    ("equipo_nuevo_tecla_m", "paso"),
    ("clientes_tecla_a", "paso"),
    ("clientes_tecla_maria", "paso"),
    ("equipos_tecla_a", "paso"),
    ("equipos_tecla_samsung", "paso"),
    ("inventario_tecla_a", "paso"),
    ("inventario_tecla_pantalla", "paso"),
    ("reportes_periodo_31", "paso"),
]

# "apagado": offscreen, the accessibility bridge off; "pantalla": on a real X server (Xvfb), each step
# until its repaint has reached the server, bridge off; "lector": on Xvfb with a screen-reader client.
CONFIGURACIONES = [("x10", "apagado"), ("x10", "pantalla"), ("x1", "lector"), ("x1", "pantalla"), ("x1", "apagado"),
                   ("x10", "lector")]
MODOS = {"apagado": "sin accesibilidad, fuera de pantalla", "pantalla": "en pantalla (Xvfb), sin accesibilidad",
         "lector": "con un lector de pantalla"}


def carga():
    try:
        return os.getloadavg()[0]
    except OSError:
        return float("nan")


def correr_caso(build, carpeta, caso, rondas, modo):
    binario = os.path.join(build, "bench", "paginas", "bench_paginas")
    comando = [binario, "--db-dir=" + carpeta, "--caso=" + caso, "--rondas=%d" % rondas]
    entorno = dict(os.environ)
    if modo == "lector":
        cliente = os.path.join(build, "bench", "lector_pantalla", "lector_pantalla")
        comando = [os.path.join(AQUI, "con_lector.sh"), cliente] + comando
    elif modo == "pantalla":
        comando = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"] + comando
        entorno["QT_QPA_PLATFORM"] = "xcb"
        for v in ("QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            entorno.pop(v, None)
    else:
        entorno["QT_QPA_PLATFORM"] = "offscreen"
        entorno.pop("QT_ACCESSIBILITY", None)
    salida = subprocess.run(comando, capture_output=True, text=True, env=entorno, timeout=3600)
    for linea in salida.stdout.splitlines():
        partes = linea.split("\t")
        if partes and partes[0] == caso and len(partes) >= 8:
            v = [float(x) for x in partes[1:8]]
            return {
                "pelado_primera_ms": v[0], "primera_ms": v[1], "pelado_ms": v[2], "ms": v[3],
                "pelado_cpu_ms": v[4], "cpu_ms": v[5], "accesibilidad": int(v[6]),
            }
    sys.stderr.write("%s falló:\n%s\n%s\n" % (caso, salida.stdout[-2000:], salida.stderr[-2000:]))
    return None


def casos_pedidos(args):
    return [c for c, _ in CASOS if not args.casos or c in args.casos.split(",")]


def copia_de(tmp, origen, tamano):
    copia = os.path.join(tmp, tamano)
    if not os.path.exists(copia):
        shutil.copytree(origen, copia)
        os.chmod(os.path.join(copia, "databases", "quorvex.db"), 0o644)
    return copia


def configuraciones(args, tmp):
    """The configurations asked for (--solo) whose database was given, each with the database to
    run on: a copy in `tmp`, or the given folder itself with --en-sitio."""
    for tamano, modo in CONFIGURACIONES:
        if args.solo and "%s-%s" % (tamano, modo) not in args.solo.split(","):
            continue
        origen = getattr(args, tamano)
        if not origen:
            continue
        yield tamano, modo, origen if getattr(args, "en_sitio", False) else copia_de(tmp, origen, tamano)


def medir_caso(build, copia, modo, caso, rondas):
    """One run of a case with the machine's load before and after and its wall time; None when it failed."""
    antes = carga()
    inicio = time.time()
    r = correr_caso(build, copia, caso, rondas, modo)
    if r is not None:
        r["carga"] = [antes, carga()]
        r["segundos"] = round(time.time() - inicio, 1)
    return r


def cifras_de_linea(r):
    return "primera %+8.1f  de nuevo %+8.1f  (cpu %+7.1f)  carga %.1f" % (
        r["primera_ms"] - r["pelado_primera_ms"], r["ms"] - r["pelado_ms"], r["cpu_ms"] - r["pelado_cpu_ms"],
        r["carga"][0])


def medir(args):
    resultados = {"nombre": args.nombre, "build": os.path.abspath(args.build), "casos": {}, "carga": []}
    salida = args.salida or "resultados-%s.json" % args.nombre
    if os.path.exists(salida):
        with open(salida) as f:
            resultados = json.load(f)
    casos = casos_pedidos(args)
    with tempfile.TemporaryDirectory(dir=args.tmp) as tmp:
        for tamano, modo, copia in configuraciones(args, tmp):
            for caso in casos:
                clave = "%s|%s|%s" % (tamano, modo, caso)
                if clave in resultados["casos"] and not args.repetir:
                    continue
                r = medir_caso(args.build, copia, modo, caso, args.rondas)
                if r is None:
                    continue
                resultados["casos"][clave] = r
                print("%-8s %-8s %-28s %s" % (tamano, modo, caso, cifras_de_linea(r)), flush=True)
                with open(salida, "w") as f:
                    json.dump(resultados, f, indent=1)
    return 0


def alternar(args):
    """Every case of each configuration run once per build and round, the builds' order turning from
    case to case, all on the same copy of the database; one result file per build and round."""
    builds = []
    for b in args.build:
        nombre, _, ruta = b.partition("=")
        if not nombre or not ruta:
            sys.stderr.write("--build espera NOMBRE=CARPETA: %s\n" % b)
            return 2
        builds.append((nombre, ruta))
    os.makedirs(args.dir, exist_ok=True)
    archivos = {}
    datos = {}
    for nombre, ruta in builds:
        for r in range(1, args.rondas_build + 1):
            f = os.path.join(args.dir, "resultados-%s-%d.json" % (nombre, r))
            archivos[(nombre, r)] = f
            if os.path.exists(f):
                with open(f) as fh:
                    datos[(nombre, r)] = json.load(fh)
            else:
                datos[(nombre, r)] = {"nombre": "%s%d" % (nombre, r), "build": os.path.abspath(ruta), "casos": {},
                                      "carga": []}
    casos = casos_pedidos(args)
    giro = 0
    with tempfile.TemporaryDirectory(dir=args.tmp) as tmp:
        for tamano, modo, copia in configuraciones(args, tmp):
            for r in range(1, args.rondas_build + 1):
                for caso in casos:
                    k = giro % len(builds)
                    giro += 1
                    for nombre, ruta in builds[k:] + builds[:k]:
                        clave = "%s|%s|%s" % (tamano, modo, caso)
                        d = datos[(nombre, r)]
                        if clave in d["casos"]:
                            continue
                        res = medir_caso(ruta, copia, modo, caso, args.rondas)
                        if res is None:
                            continue
                        d["casos"][clave] = res
                        print("%-8s %-8s %-10s r%d %-28s %s" % (tamano, modo, nombre, r, caso, cifras_de_linea(res)),
                              flush=True)
                        with open(archivos[(nombre, r)], "w") as fh:
                            json.dump(d, fh, indent=1)
    return 0


def cifras(resultados, clave):
    """The case's three figures beyond the empty page's switch, one list per figure over the result files."""
    out = {"primera": [], "de nuevo": [], "cpu": []}
    for a in resultados:
        r = a["casos"].get(clave)
        if r:
            out["primera"].append(r["primera_ms"] - r["pelado_primera_ms"])
            out["de nuevo"].append(r["ms"] - r["pelado_ms"])
            out["cpu"].append(r["cpu_ms"] - r["pelado_cpu_ms"])
    return out


def veredicto(a, b):
    """"ruido" when the medians differ by no more than the larger spread of the rounds of one build
    and the rounds overlap; "límite" when within that spread but every round of one build lies beyond
    every round of the other; "fuera" beyond the spread."""
    d = statistics.median(b) - statistics.median(a)
    dispersion = max(max(a) - min(a), max(b) - min(b))
    if abs(d) > dispersion:
        return d, "fuera"
    if len(a) > 1 and len(b) > 1 and (min(b) > max(a) or max(b) < min(a)):
        return d, "límite"
    return d, "ruido"


def comparar(args):
    lados = []
    for archivos in (args.antes, args.despues):
        lado = []
        for nombre in archivos:
            with open(nombre) as f:
                lado.append(json.load(f))
        lados.append(lado)
    a_res, b_res = lados
    print("Milisegundos más que un cambio a una página vacía en el mismo proceso: mediana de las rondas (un "
          "proceso por caso y ronda), diferencia después − antes y dispersión (máx − mín) de las rondas de cada "
          "lado.")
    for tamano, modo in CONFIGURACIONES:
        filas = []
        for caso, _ in CASOS:
            clave = "%s|%s|%s" % (tamano, modo, caso)
            ca, cb = cifras(a_res, clave), cifras(b_res, clave)
            for cifra in ("primera", "de nuevo", "cpu"):
                a, b = ca[cifra], cb[cifra]
                if not a or not b:
                    continue
                d, v = veredicto(a, b)
                filas.append("| %s | %s | %+.0f | %+.0f | %+.0f | %.0f / %.0f | %d / %d | %s |" % (
                    caso, cifra, statistics.median(a), statistics.median(b), d, max(a) - min(a), max(b) - min(b),
                    len(a), len(b), v))
        if not filas:
            continue
        titulo = {"x10": "10× (1 000 000 órdenes)", "x1": "1× (100 000 órdenes)"}[tamano]
        titulo += ", " + MODOS[modo]
        print()
        print("### " + titulo)
        print()
        print("| caso | cifra | antes | después | diferencia | dispersión antes / después | rondas | veredicto |")
        print("|---|---|---|---|---|---|---|---|")
        for f in filas:
            print(f)
        prefijo = "%s|%s|" % (tamano, modo)
        partes = []
        for nombre, lado in (("antes", a_res), ("después", b_res)):
            vals = [r for x in lado for k, r in x["casos"].items() if k.startswith(prefijo)]
            if vals:
                partes.append("%s %.0f / %.0f ms" % (nombre, statistics.median(v["pelado_primera_ms"] for v in vals),
                                                    statistics.median(v["pelado_ms"] for v in vals)))
        cargas = [c for x in a_res + b_res for k, r in x["casos"].items() if k.startswith(prefijo)
                  for c in r.get("carga", [])]
        print()
        print("Cambio a una página vacía (primera / de nuevo, medianas): " + "; ".join(partes) +
              (". Carga de la máquina durante las medidas: %.0f–%.0f." % (min(cargas), max(cargas)) if cargas else ""))
    return 0


def tabla(args):
    archivos = []
    for nombre in args.archivos:
        with open(nombre) as f:
            archivos.append(json.load(f))
    objetivo = {("x10", "apagado", "abrir"): (200, 100), ("x10", "apagado", "paso"): (100, 100),
                ("x10", "pantalla", "abrir"): (200, 100), ("x10", "pantalla", "paso"): (100, 100),
                ("x1", "lector", "abrir"): (100, 100), ("x1", "lector", "paso"): (100, 100)}
    print("Milisegundos más que un cambio a una página vacía en el mismo proceso: primera vez / de nuevo "
          "(mediana), por reloj (y por CPU del programa).")
    for tamano, modo in CONFIGURACIONES:
        titulo = {"x10": "10× (1 000 000 órdenes)", "x1": "1× (100 000 órdenes)"}[tamano]
        titulo += ", " + MODOS[modo]
        filas = []
        for caso, tipo in CASOS:
            celdas = []
            for a in archivos:
                r = a["casos"].get("%s|%s|%s" % (tamano, modo, caso))
                if not r:
                    celdas.append("—")
                    continue
                p = r["primera_ms"] - r["pelado_primera_ms"]
                n = r["ms"] - r["pelado_ms"]
                pc = r["cpu_ms"] - r["pelado_cpu_ms"]
                celdas.append("%+.0f / %+.0f (%+.0f)" % (p, n, pc))
            meta = objetivo.get((tamano, modo, tipo))
            if all(c == "—" for c in celdas):
                continue
            filas.append((caso, celdas, "≤ %d / ≤ %d" % meta if meta else ""))
        if not filas:
            continue
        print()
        print("### " + titulo)
        print()
        print("| caso | " + " | ".join(a["nombre"] for a in archivos) + " | objetivo |")
        print("|---|" + "---|" * len(archivos) + "---|")
        for caso, celdas, meta in filas:
            print("| %s | %s | %s |" % (caso, " | ".join(celdas), meta))
        # The empty page's switch itself, for scale.
        pelados = []
        for a in archivos:
            vals = [r for k, r in a["casos"].items() if k.startswith("%s|%s|" % (tamano, modo))]
            if vals:
                pelados.append("%s: %.0f / %.0f ms" % (a["nombre"], statistics.median(v["pelado_primera_ms"] for v in vals),
                                                       statistics.median(v["pelado_ms"] for v in vals)))
        cargas = [c for a in archivos for k, r in a["casos"].items() if k.startswith("%s|%s|" % (tamano, modo))
                  for c in r.get("carga", [])]
        print()
        print("Cambio a una página vacía (primera / de nuevo, medianas): " + "; ".join(pelados) +
              (". Carga de la máquina durante las medidas: %.0f–%.0f." % (min(cargas), max(cargas)) if cargas else ""))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="orden", required=True)
    m = sub.add_parser("medir")
    m.add_argument("--build", required=True)
    m.add_argument("--nombre", required=True)
    m.add_argument("--x1")
    m.add_argument("--x10")
    m.add_argument("--rondas", type=int, default=5)
    m.add_argument("--casos")
    m.add_argument("--solo", help="configuraciones, p. ej. x10-apagado,x10-pantalla,x1-lector")
    m.add_argument("--salida")
    m.add_argument("--tmp")
    m.add_argument("--repetir", action="store_true")
    t = sub.add_parser("tabla")
    t.add_argument("archivos", nargs="+")
    al = sub.add_parser("alternar")
    al.add_argument("--build", action="append", required=True, help="NOMBRE=CARPETA, dos o más veces")
    al.add_argument("--rondas-build", type=int, default=3)
    al.add_argument("--x1")
    al.add_argument("--x10")
    al.add_argument("--rondas", type=int, default=5)
    al.add_argument("--casos")
    al.add_argument("--solo", help="configuraciones, p. ej. x10-apagado,x1-lector")
    al.add_argument("--dir", required=True)
    al.add_argument("--tmp")
    al.add_argument("--en-sitio", action="store_true",
                    help="las carpetas ya son copias de trabajo: se usan tal cual, sin otra copia (la de 10× pesa)")
    c = sub.add_parser("comparar")
    c.add_argument("--antes", nargs="+", required=True)
    c.add_argument("--despues", nargs="+", required=True)
    args = parser.parse_args()
    return {"medir": medir, "tabla": tabla, "alternar": alternar, "comparar": comparar}[args.orden](args)


if __name__ == "__main__":
    sys.exit(main())
