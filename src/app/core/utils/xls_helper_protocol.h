#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// What the .xls reading helper (a program of ours that runs FreeXL in its own process) writes to
// its standard output, and the program reads back. UTF-8 lines:
//
//   QXLS 1                      first line
//   S<name>                     one per sheet, in the workbook's order
//   C<row> <column> <kind><v>   one per cell of the sheet asked for (zero-based position)
//   E<reason>[ <code>]          the workbook cannot be read (then nothing more)
//   Z                           last line of a complete answer
//
// Kinds: s text, i whole number, f real (shortest round-trip), b boolean (0 or 1), D date
// (yyyy-MM-dd), T date and time in UTC (yyyy-MM-ddTHH:mm:ss.zzz), h time (HH:mm:ss.zzz). Texts
// and names escape "\" as "\\", LF as "\n", CR as "\r".
//
// Arguments: FILE SHEET MAXROWS (SHEET -1 asks for the sheet names only; MAXROWS -1 for every row).
namespace XlsHelperProtocol {

inline constexpr char kHeader[] = "QXLS 1";

// Why the helper could not read a workbook.
enum class Reason : char {
    NotFound = 'f',
    Memory = 'm',
    NotBiff = 'n',
    NoWorkbook = 'w',
    BadStrings = 's',
    Charset = 'c',
    Crafted = 'x',
    Password = 'p',
    Other = 'o',
};

inline QByteArray escape(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    if (!utf8.contains('\\') && !utf8.contains('\n') && !utf8.contains('\r'))
        return utf8;
    QByteArray out;
    out.reserve(utf8.size() + 8);
    for (const char c : utf8) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// The text of an escaped field; false for an unknown escape or invalid UTF-8.
inline bool unescape(QByteArrayView field, QString *text)
{
    QByteArray raw;
    if (field.contains('\\')) {
        raw.reserve(field.size());
        for (qsizetype i = 0; i < field.size(); ++i) {
            const char c = field[i];
            if (c != '\\') {
                raw += c;
                continue;
            }
            if (++i >= field.size())
                return false;
            switch (field[i]) {
            case '\\':
                raw += '\\';
                break;
            case 'n':
                raw += '\n';
                break;
            case 'r':
                raw += '\r';
                break;
            default:
                return false;
            }
        }
        field = raw;
    }
    if (!QUtf8StringView(field).isValidUtf8())
        return false;
    *text = QString::fromUtf8(field);
    return true;
}

} // namespace XlsHelperProtocol
