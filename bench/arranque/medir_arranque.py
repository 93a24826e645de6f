#!/usr/bin/env python3
"""Start-up of the program beside a one-label Qt program, in the same run.

Starts the program (build/quorvex) and the reference (build/bench/arranque/quorvex_una_etiqueta)
alternately, ROUNDS times each, and measures for every start:
- the time from the start of the process to its first frame drawn (both write it through
  core/utils/medida_arranque.h when QUORVEX_MEDIR_ARRANQUE names a file);
- the resident memory (VmRSS) once the program's login page is up (ESPERA seconds after the
  start: the splash decides after 6 s), the reference's at the same moment.
Cases: "nueva" (no database file: created on the first start; the first-run welcome page comes
instead of the login) and, with --db, a copy of that database (the login page).
Prints medians and ratios. Run under an X server (xvfb-run -a) with QT_QPA_PLATFORM=xcb, or
offscreen.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile, time


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def una_vez(programa, carpeta, espera, env_base):
    marca = os.path.join(carpeta, "medida.txt")
    if os.path.exists(marca):
        os.remove(marca)
    env = dict(env_base)
    env["QUORVEX_MEDIR_ARRANQUE"] = marca
    t0 = time.monotonic_ns()
    p = subprocess.Popen([programa], cwd=carpeta, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    dibujo = None
    limite = time.monotonic() + 60
    while dibujo is None and time.monotonic() < limite:
        try:
            with open(marca) as f:
                for line in f:
                    if line.startswith("dibujo "):
                        dibujo = int(line.split()[1])
        except FileNotFoundError:
            pass
        if dibujo is None:
            time.sleep(0.002)
    resto = t0 / 1e9 + espera - time.monotonic()
    if resto > 0:
        time.sleep(resto)
    mem = rss_kib(p.pid)
    p.terminate()
    try:
        p.wait(10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    if dibujo is None:
        raise SystemExit(f"{programa}: no first frame within 60 s")
    return (dibujo - t0) / 1e6, mem / 1024.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--rondas", type=int, default=7)
    ap.add_argument("--espera", type=float, default=7.5)
    ap.add_argument("--db", help="a quorvex.db to start on (copied; never written)")
    args = ap.parse_args()
    programa = os.path.abspath(os.path.join(args.build, "quorvex"))
    referencia = os.path.abspath(os.path.join(args.build, "bench/arranque/quorvex_una_etiqueta"))
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "xcb")
    casos = [("nueva", None)] + ([("base", args.db)] if args.db else [])
    print(f"platform {env['QT_QPA_PLATFORM']}, {args.rondas} rondas alternadas, carga {os.getloadavg()}")
    for nombre, db in casos:
        ref_t, ref_m, app_t, app_m = [], [], [], []
        with tempfile.TemporaryDirectory() as tmp:
            carpeta_ref = os.path.join(tmp, "ref")
            os.makedirs(carpeta_ref)
            base_copia = None
            if db:
                base_copia = os.path.join(tmp, "copia.db")
                shutil.copyfile(db, base_copia)
            for r in range(args.rondas):
                t, m = una_vez(referencia, carpeta_ref, args.espera, env)
                ref_t.append(t); ref_m.append(m)
                carpeta = os.path.join(tmp, f"app{r}")
                os.makedirs(os.path.join(carpeta, "databases"))
                if base_copia:
                    # A hard link would share the file between rounds; each start gets its copy.
                    shutil.copyfile(base_copia, os.path.join(carpeta, "databases", "quorvex.db"))
                t, m = una_vez(programa, carpeta, args.espera, env)
                app_t.append(t); app_m.append(m)
                shutil.rmtree(carpeta)
        mt, mm = statistics.median(app_t), statistics.median(app_m)
        rt, rm = statistics.median(ref_t), statistics.median(ref_m)
        print(f"{nombre}: primer dibujo {mt:.0f} ms vs {rt:.0f} ms = {mt / rt:.2f}x; "
              f"memoria {mm:.1f} vs {rm:.1f} MiB = {mm / rm:.2f}x")
        print(f"  programa ms {[round(x) for x in app_t]} MiB {[round(x, 1) for x in app_m]}")
        print(f"  referencia ms {[round(x) for x in ref_t]} MiB {[round(x, 1) for x in ref_m]}")
    print(f"carga al final {os.getloadavg()}")


if __name__ == "__main__":
    sys.exit(main())
