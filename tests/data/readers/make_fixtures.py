#!/usr/bin/python3
"""Regenerates the spreadsheet fixtures of the tabular reader tests.

Run from anywhere with Debian's python3 (python3-openpyxl) and LibreOffice (soffice) installed:

    /usr/bin/python3 tests/data/readers/make_fixtures.py

Files:
  openpyxl_tipos.xlsx     openpyxl: inline strings, numbers, booleans, dates, gaps, formulas
                          without cached results, three sheets
  libreoffice_tipos.xlsx  LibreOffice's re-save of the above: shared strings, cached formula results
  libreoffice_tipos.xls   the same as a BIFF8 workbook (FreeXL)
  libreoffice_tipos.csv   the first sheet as LibreOffice writes CSV (LF line ends)
  a_mano.xlsx             hand-written parts: rich and phonetic strings, cells and rows without
                          references, prefixed namespace, escapes, str/e/d cell types, custom
                          date formats, absolute relationship targets, sheet order differing
                          from part names, a styled empty cell
  fecha_1904.xlsx         hand-written workbook in the 1904 date system
  excel_bom_crlf.csv      UTF-8 with byte-order mark, CR LF line ends, quoted fields
"""
import datetime
import os
import shutil
import subprocess
import tempfile
import zipfile

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))


def out(name):
    return os.path.join(HERE, name)


def make_openpyxl():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Clientes"
    ws.append(["nombre", "telefono", "monto", "activo", "fecha", "hora", "fecha_hora", "total"])
    ws.append(["Ana", "099 123 456", 12, True, datetime.date(2024, 3, 15), datetime.time(10, 30, 15),
               datetime.datetime(2024, 3, 15, 10, 30, 0), "=C2*2"])
    ws.append(["José Ñandú", "007", 12.5, False, None, None, None, "=C3*2"])
    ws["A4"] = "solo A"
    ws["C4"] = "solo C"
    ws["A6"] = "  con blancos  "
    ws["B6"] = -3
    ws["C6"] = 0.1
    ws["D6"] = "línea 1\nlínea 2"
    ws["E6"] = 1234567890123
    ws2 = wb.create_sheet("Segunda")
    ws2["A1"] = "otra hoja"
    ws2["B2"] = 2
    ws3 = wb.create_sheet("Fórmulas")
    ws3["A1"] = '="texto "&1'
    ws3["B1"] = "=DATE(2024,3,15)"
    ws3["B1"].number_format = "dd/mm/yyyy"
    ws3["C1"] = "=1/0"
    ws3["D1"] = "=1=1"
    ws3["E1"] = '=LEN("abcd")'
    ws3["F1"] = '=""'
    wb.save(out("openpyxl_tipos.xlsx"))


def convert_with_libreoffice():
    with tempfile.TemporaryDirectory() as tmp:
        profile = "file://" + os.path.join(tmp, "profile")
        src = out("openpyxl_tipos.xlsx")
        for target, ext in (("xlsx", "xlsx"), ("xls", "xls"),
                            ('csv:Text - txt - csv (StarCalc):44,34,76,1', "csv")):
            subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless",
                            "--convert-to", target, "--outdir", tmp, src],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shutil.copyfile(os.path.join(tmp, "openpyxl_tipos." + ext), out("libreoffice_tipos." + ext))


CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
</Types>"""

ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""

REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def write_package(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text.encode("utf-8"))


def make_a_mano():
    workbook = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="%s">
<x:sheets>
<x:sheet name="Primera" sheetId="7" r:id="rId9"/>
<x:sheet name="Oculta" sheetId="3" state="hidden" r:id="rId8"/>
</x:sheets>
</x:workbook>""" % REL.rstrip("/")
    rels = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId8" Type="%sworksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId9" Type="%sworksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId2" Type="%ssharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId3" Type="%sstyles" Target="styles.xml"/>
<Relationship Id="rId4" Type="%shyperlink" Target="https://example.invalid/" TargetMode="External"/>
</Relationships>""" % (REL, REL, REL, REL, REL)
    strings = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3">
<si><t>Código</t></si>
<si><r><rPr><b/></rPr><t>Rojo </t></r><r><t xml:space="preserve">y negro</t></r><rPh sb="0" eb="1"><t>fonética</t></rPh></si>
<si><t>antes_x000D_después_x005F_x</t></si>
</sst>"""
    # Cell formats: 0 general, 1 custom d/m/yyyy with a locale, 2 [h]:mm (a duration),
    # 3 percent, 4 text in quotes only, 5 built-in 22 (date and time), 6 custom h:mm AM/PM
    styles = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="4">
<numFmt numFmtId="170" formatCode="[$-409]d/m/yyyy"/>
<numFmt numFmtId="171" formatCode="[h]:mm"/>
<numFmt numFmtId="172" formatCode="&quot;Día &quot;0"/>
<numFmt numFmtId="173" formatCode="h:mm AM/PM"/>
</numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="7">
<xf numFmtId="0"/><xf numFmtId="170"/><xf numFmtId="171"/><xf numFmtId="10"/><xf numFmtId="172"/><xf numFmtId="22"/><xf numFmtId="173"/>
</cellXfs>
</styleSheet>"""
    first = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>
<row r="3"><c t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c><c t="str"><f>A1&amp;"x"</f><v>Códigox</v></c><c t="e"><f>1/0</f><v>#DIV/0!</v></c><c t="d"><v>2024-02-29T08:15:00</v></c></row>
<row><c s="1"><v>45366</v></c><c s="2"><v>1.5</v></c><c s="3"><v>0.25</v></c><c s="4"><v>7</v></c><c s="5"><v>45366.75</v></c><c s="6"><v>0.5</v></c></row>
<row r="5"><c r="B5" t="b"><v>1</v></c><c r="C5"><v>1E3</v></c><c r="D5"><v>-0.5</v></c><c r="H5" s="1"/></row>
</sheetData>
</worksheet>"""
    hidden = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="2"><c r="B2"><v>42</v></c></row></sheetData></worksheet>"""
    write_package(out("a_mano.xlsx"), [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", ROOT_RELS),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", rels),
        ("xl/sharedStrings.xml", strings),
        ("xl/styles.xml", styles),
        ("xl/worksheets/sheet1.xml", hidden),
        ("xl/worksheets/sheet2.xml", first),
    ])


def make_1904():
    workbook = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="%s">
<workbookPr date1904="1"/><sheets><sheet name="Hoja1" sheetId="1" r:id="rId1"/></sheets></workbook>""" % REL.rstrip("/")
    rels = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="%sworksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="%sstyles" Target="styles.xml"/>
</Relationships>""" % (REL, REL)
    styles = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>"""
    sheet = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" s="1"><v>0</v></c><c r="B1" s="1"><v>43904</v></c></row></sheetData></worksheet>"""
    write_package(out("fecha_1904.xlsx"), [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", ROOT_RELS),
        ("xl/workbook.xml", workbook),
        ("xl/_rels/workbook.xml.rels", rels),
        ("xl/styles.xml", styles),
        ("xl/worksheets/sheet1.xml", sheet),
    ])


def make_csv():
    records = [["nombre", "notas", "telefono"],
               ["Ana", 'dijo "hola", y se fue', "099 123"],
               ["Luis", "línea 1\r\nlínea 2", "007"],
               ["", "", ""]]

    def field(f):
        if any(c in f for c in ',"\r\n'):
            return '"' + f.replace('"', '""') + '"'
        return f
    text = "\r\n".join(",".join(field(f) for f in r) for r in records) + "\r\n"
    with open(out("excel_bom_crlf.csv"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + text.encode("utf-8"))


if __name__ == "__main__":
    make_openpyxl()
    convert_with_libreoffice()
    make_a_mano()
    make_1904()
    make_csv()
