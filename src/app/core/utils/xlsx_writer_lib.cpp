/*
 * Loads the Excel writing library at run time and fills a table with the addresses of its
 * functions. get() runs cargar() once and keeps the outcome for the life of the process, failure
 * included: after a failed load each later call throws the same AppError without trying again.
 * cargar() goes through the candidate names in order and takes the first library that has all the
 * functions of the table; each one it passes over leaves a line in the log.
 */
#include "core/utils/xlsx_writer_lib.h"

#include "core/utils/app_error.h"
#include "core/utils/log.h"

#include <QLibrary>
#include <QStringList>

#include <optional>

namespace {

// F is deduced from the table's field, so the untyped address gets that field's exact type.
template <typename F> bool resolver(QLibrary &lib, F &funcion, const char *nombre)
{
    funcion = reinterpret_cast<F>(lib.resolve(nombre));
    return funcion != nullptr;
}

std::optional<XlsxWriterLib> cargar()
{
    // The file the build was linked against first (its versioned name on Linux), then the plain
    // name the platform completes (xlsxwriter.dll, libxlsxwriter.so).
    QStringList nombres;
#ifdef QUORVEX_XLSXWRITER_FILE
    nombres << QStringLiteral(QUORVEX_XLSXWRITER_FILE);
#endif
    nombres << QStringLiteral("xlsxwriter");
    for (const QString &nombre : std::as_const(nombres)) {
        // A loaded library stays when its QLibrary goes: the functions hold for the process's life.
        QLibrary biblioteca(nombre);
        QLibrary *lib = &biblioteca;
        if (!lib->load()) {
            Log::line(QStringLiteral("⚠️ No se pudo cargar la biblioteca de Excel ") + nombre +
                      QStringLiteral(": ") + lib->errorString());
            continue;
        }
        XlsxWriterLib f{};
        // The chain stops at the first symbol not found, which may leave the table half filled; it
        // is returned only when complete.
        const bool completa = resolver(*lib, f.workbook_new, "workbook_new") &&
                              resolver(*lib, f.workbook_add_worksheet, "workbook_add_worksheet") &&
                              resolver(*lib, f.workbook_add_format, "workbook_add_format") &&
                              resolver(*lib, f.workbook_close, "workbook_close") &&
                              resolver(*lib, f.worksheet_set_column, "worksheet_set_column") &&
                              resolver(*lib, f.worksheet_write_string, "worksheet_write_string") &&
                              resolver(*lib, f.worksheet_write_number, "worksheet_write_number") &&
                              resolver(*lib, f.format_set_bold, "format_set_bold") &&
                              resolver(*lib, f.format_set_font_color, "format_set_font_color") &&
                              resolver(*lib, f.format_set_bg_color, "format_set_bg_color") &&
                              resolver(*lib, f.format_set_align, "format_set_align") &&
                              resolver(*lib, f.lxw_strerror, "lxw_strerror");
        if (completa)
            return f;
        Log::line(QStringLiteral("⚠️ La biblioteca de Excel ") + nombre + QStringLiteral(" está incompleta"));
        lib->unload();
    }
    return std::nullopt;
}

} // namespace

const XlsxWriterLib &XlsxWriterLib::get()
{
    // The language runs a local static's initialiser once, so exports starting together on several
    // threads wait for one load.
    static const std::optional<XlsxWriterLib> lib = cargar();
    if (!lib)
        throw AppError(QStringLiteral("No se pudo cargar el componente que escribe archivos Excel"));
    return *lib;
}
