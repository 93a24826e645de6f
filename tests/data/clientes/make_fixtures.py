#!/usr/bin/python3
"""Regenerates the workbook fixtures of the customer import tests.

Run from anywhere with Debian's python3 (python3-openpyxl) and LibreOffice (soffice) installed:

    /usr/bin/python3 tests/data/clientes/make_fixtures.py

Files (the same sheet in each):
  clientes_openpyxl.xlsx     written by openpyxl: inline strings, a phone stored as a number,
                             a second sheet that the import must not read
  clientes_libreoffice.xlsx  LibreOffice's re-save of it (shared strings)
  clientes_libreoffice.xls   the same as a BIFF8 workbook (read through FreeXL)
"""
import os
import shutil
import subprocess
import tempfile

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))

HEADERS = ["Nombre Completo", "Apellido", "Celular", "E-Mail", "Domicilio", "Observaciones", "Saldo"]
ROWS = [
    ["Ana Pérez", "Pérez", "099 123 456", "ana@correo.com", "Av. Italia 1234, apto 5", 'Cliente "VIP"', 10.5],
    ["  José Ñandú  ", None, 99123457, "jose@mail.uy", None, None, 0],
    [None, "Sin nombre", "099 000 000", "nadie@correo.com", None, None, None],
    ["Ana María", "Gómez", "099 123 456", "ana.maria@correo.com", None, "segunda visita", None],
    ["Carlos", "Ruiz", None, "carlos@empresa.comercial", "Calle 8", None, None],
    ["Lucía", None, None, "lucia@correo.com", None, None, None],
    ["   ", "Blanco", "099 111 222", None, None, None, None],
    ["Marta", "Sosa", "+598 99 555 666", "MARTA@CORREO.COM", "Rambla 1", "línea 1\nlínea 2", 3],
]


def out(name):
    return os.path.join(HERE, name)


def make_openpyxl():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Clientes"
    ws.append(HEADERS)
    for row in ROWS:
        ws.append(row)
    other = wb.create_sheet("Otra hoja")
    other.append(["nombre", "telefono"])
    other.append(["No importar", "000"])
    wb.save(out("clientes_openpyxl.xlsx"))


def convert_with_libreoffice():
    with tempfile.TemporaryDirectory() as tmp:
        profile = "file://" + os.path.join(tmp, "profile")
        src = out("clientes_openpyxl.xlsx")
        for ext in ("xlsx", "xls"):
            subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless",
                            "--convert-to", ext, "--outdir", tmp, src],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shutil.copyfile(os.path.join(tmp, "clientes_openpyxl." + ext), out("clientes_libreoffice." + ext))


if __name__ == "__main__":
    make_openpyxl()
    convert_with_libreoffice()
