#include "shared/widgets/leading_mark.h"

#include <QChar>

namespace {

struct Marca {
    char32_t codigo;
    const char *icono;
    ThemeColor color;
    QRgb propio = 0;
};

// The marks the program's texts used, each with the icon that takes its place.
constexpr Marca kMarcas[] = {
    {U'✅', "check_circle", ThemeColor::Success},   {U'✓', "check_circle", ThemeColor::Success},
    {U'✔', "check_circle", ThemeColor::Success},    {U'☑', "check_circle", ThemeColor::Success},
    {U'❌', "cancel", ThemeColor::Error},            {U'✗', "cancel", ThemeColor::Error},
    {U'✘', "cancel", ThemeColor::Error},             {U'⚠', "warning_amber", ThemeColor::Error},
    {U'🚨', "report", ThemeColor::Error},            {U'💡', "lightbulb", ThemeColor::Primary},
    {U'ℹ', "info_outline", ThemeColor::Primary},     {U'ⓘ', "info_outline", ThemeColor::Primary},
    {U'🆕', "fiber_new", ThemeColor::Primary},       {U'⭐', "star", ThemeColor::Primary},
    {U'🟢', "circle", ThemeColor::Icon, 0xFF4CAF50}, {U'⚪', "radio_button_unchecked", ThemeColor::Muted},
    {U'📚', "menu_book", ThemeColor::Primary},       {U'🔧', "build", ThemeColor::Icon},
    {U'👑', "admin_panel_settings", ThemeColor::Icon}, {U'☎', "phone", ThemeColor::Muted},
    {U'✉', "email", ThemeColor::Muted},              {U'⚙', "settings", ThemeColor::Primary},
    {U'🛡', "shield", ThemeColor::Primary},          {U'💼', "work", ThemeColor::Primary},
    {U'📊', "bar_chart", ThemeColor::Primary},       {U'🖨', "print", ThemeColor::Primary},
    {U'👤', "person", ThemeColor::Primary},          {U'→', "arrow_forward", ThemeColor::Muted},
    {U'⏳', "hourglass_empty", ThemeColor::Muted},     {U'🔒', "lock", ThemeColor::Muted},
    // Coloured dots name a colour: the dot in that colour.
    {U'🟠', "circle", ThemeColor::Icon, 0xFFFF9800},   {U'🔴', "circle", ThemeColor::Icon, 0xFFF44336},
    {U'🟡', "circle", ThemeColor::Icon, 0xFFFFC107},   {U'🟣', "circle", ThemeColor::Icon, 0xFF9C27B0},
    {U'🔵', "circle", ThemeColor::Icon, 0xFF2196F3},   {U'🟤', "circle", ThemeColor::Icon, 0xFF795548},
    {U'⚫', "circle", ThemeColor::Icon, 0xFF424242},
};

// Variation selectors and the zero-width joiner that follow an emoji's first code point.
bool esModificador(char32_t c)
{
    return (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF);
}

} // namespace

LeadingMark LeadingMark::split(const QString &text)
{
    LeadingMark out;
    out.text = text;
    const QList<uint> codigos = text.toUcs4();
    if (codigos.isEmpty())
        return out;
    for (const Marca &m : kMarcas) {
        if (codigos.first() != m.codigo)
            continue;
        qsizetype fin = 1;
        while (fin < codigos.size() && esModificador(codigos.at(fin)))
            ++fin;
        // The mark's own length in UTF-16 units, then the spaces after it.
        qsizetype largo = 0;
        for (qsizetype i = 0; i < fin; ++i)
            largo += QChar::requiresSurrogates(codigos.at(i)) ? 2 : 1;
        out.icon = QString::fromLatin1(m.icono);
        out.color = m.color;
        if (m.propio)
            out.fixedColor = QColor::fromRgba(m.propio);
        out.text = text.mid(largo).trimmed();
        return out;
    }
    return out;
}

bool LeadingMark::beginsWithMark(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const char32_t c = t.toUcs4().first();
    // A country's flag (two regional letters) names the country; it is no mark.
    if (c < 0x80 || (c >= 0x1F1E6 && c <= 0x1F1FF))
        return false;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return false;
    default:
        break;
    }
    // Opening punctuation a Spanish sentence or a quotation begins with, the ellipsis, a list's
    // bullet and currency signs.
    static const QString kPuntuacion = QStringLiteral("¿¡«“‘…—–•$€£");
    return !kPuntuacion.contains(QString::fromUcs4(&c, 1));
}
