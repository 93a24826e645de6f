#pragma once

#include <xlsxwriter.h>

// The XLSX writer library's functions the exports call, loaded on the first export instead of
// at start: the library brings the system's cryptography library with it, some 1.6 MB of memory
// from the first frame on for a feature most sessions never use. The declarations come from the
// library's own header, so every call keeps its exact type.
struct XlsxWriterLib {
    decltype(&::workbook_new) workbook_new;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_font_color) format_set_font_color;
    decltype(&::format_set_bg_color) format_set_bg_color;
    decltype(&::format_set_align) format_set_align;
    decltype(&::lxw_strerror) lxw_strerror;

    // Loads the library once (thread-safe; exports run off the UI thread); raises AppError with a
    // sentence for the user when it is missing or lacks one of the functions.
    static const XlsxWriterLib &get();
};
