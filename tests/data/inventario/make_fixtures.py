#!/usr/bin/python3
"""Regenerates the spreadsheet fixtures of the product import tests.

Run from anywhere with Debian's python3 (python3-openpyxl) and LibreOffice (soffice) installed:

    /usr/bin/python3 tests/data/inventario/make_fixtures.py

Files (one price list, as other programs write it):
  catalogo_openpyxl.xlsx      openpyxl: a title row, an empty row, then the table; inline strings,
                              integer, real, text and date cells, good rows and rows with bad data
  catalogo_libreoffice.xlsx   LibreOffice's re-save of the above (shared strings)
  catalogo_libreoffice.xls    the same as a BIFF8 workbook
  catalogo_libreoffice.csv    the same as LibreOffice writes CSV (UTF-8, LF line ends)
  conteo_libreoffice.xlsx     a stock count saved by LibreOffice: name, code and quantity only (no
                              prices), three codes of the import template and one unknown code
"""
import datetime
import os
import shutil
import subprocess
import tempfile

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))

HEADERS = ["Artículo", "Código", "Stock", "Precio compra", "Precio venta", "Ubicación", "Observaciones"]

# Data rows, numbered from the header row (1 is the first one below it).
ROWS = [
    # 1: updates the stored product CAB-01
    ["Cable HDMI 2m", "CAB-01", 15, 3.5, 9.9, "Estante A1", "Actualiza el guardado"],
    # 2: numeric code, whole real as stock, no purchase price
    ["Memoria RAM 8GB", 7, 12.0, None, 45, None, None],
    # 3: text code with zeros in front, negative stock, prices as text
    ["Disco SSD 480GB", "007", -3, "28.50", "70", "B1", None],
    # 4: stock with a fraction
    ["Pasta térmica", "PT-1", 12.5, 1, 5, None, None],
    # 5: stock with a unit
    ["Fuente 500W", "FU-5", "12 uds", 20, 35, None, None],
    # 6: purchase price "1.000": the point is the decimal separator, so it reads 1
    ["Teclado USB", "TE-1", 4, "1.000", 20, None, None],
    # 7: sale price with a decimal comma
    ["Mouse óptico", "MO-1", 4, 2, "12,5", None, None],
    # 8: an empty row
    [None, None, None, None, None, None, None],
    # 9: a name of blanks only
    ["   ", "BL-1", 1, 1, 1, None, None],
    # 10: the code of row 1 again
    ["Cable HDMI copia", "CAB-01", 1, 1, 1, None, None],
    # 11: a date as stock
    ["Cargador 65W", "CA-1", datetime.date(2024, 3, 15), 1, 10, None, None],
    # 12: no code, no stock
    ["Batería genérica", None, None, None, 15.75, "C2", None],
]


def out(name):
    return os.path.join(HERE, name)


def make_openpyxl():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Precios"
    ws["A1"] = "Lista de precios"
    ws.append([])
    ws.append(HEADERS)
    for r, row in enumerate(ROWS, start=4):
        for c, value in enumerate(row, start=1):
            if value is not None:
                ws.cell(row=r, column=c, value=value)
    ws["C14"].number_format = "dd/mm/yyyy"
    wb.save(out("catalogo_openpyxl.xlsx"))


def convert_with_libreoffice():
    with tempfile.TemporaryDirectory() as tmp:
        profile = "file://" + os.path.join(tmp, "profile")
        src = out("catalogo_openpyxl.xlsx")
        for target, ext in (("xlsx", "xlsx"), ("xls", "xls"),
                            ('csv:Text - txt - csv (StarCalc):44,34,76,1', "csv")):
            subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless",
                            "--convert-to", target, "--outdir", tmp, src],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shutil.copyfile(os.path.join(tmp, "catalogo_openpyxl." + ext), out("catalogo_libreoffice." + ext))


# A stock count: the template's three products with new quantities, and a code nobody stores.
CONTEO = [
    ["Producto", "Código", "Cantidad"],
    ["Cable HDMI 2m", "CAB-HDMI-2M", 25],
    ["Memoria RAM DDR4 8GB", "RAM-DDR4-8G", 0],
    ["Cargador sin precio", "NUEVO-1", 4],
    ["Disco SSD 480GB", "SSD-480", 7],
]


def make_conteo():
    with tempfile.TemporaryDirectory() as tmp:
        wb = openpyxl.Workbook()
        ws = wb.active
        ws.title = "Conteo"
        for row in CONTEO:
            ws.append(row)
        src = os.path.join(tmp, "conteo.xlsx")
        wb.save(src)
        outdir = os.path.join(tmp, "out")
        profile = "file://" + os.path.join(tmp, "profile")
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless",
                        "--convert-to", "xlsx", "--outdir", outdir, src],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.copyfile(os.path.join(outdir, "conteo.xlsx"), out("conteo_libreoffice.xlsx"))


if __name__ == "__main__":
    make_openpyxl()
    convert_with_libreoffice()
    make_conteo()
