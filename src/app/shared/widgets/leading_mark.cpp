/*
 * Finds marks in texts by comparing Unicode code points with one fixed table, and turns them into
 * icon data, inline pictures or nothing. A mark at the start is cut off by split; those further in
 * are drawn by withInlineIcons or dropped by withoutMarks, and both of these touch only marks that
 * show as colour pictures. The two beginsWith tests don't consult the table, so they also answer
 * for signs it doesn't hold. Code points are used because many marks take two UTF-16 units, so an
 * index into the list is not an index into the QString.
 */
#include "shared/widgets/leading_mark.h"

#include "core/theme/app_fonts.h"

#include <QBuffer>
#include <QChar>
#include <QPixmap>

namespace {

// One row of the table: `propio` is an ARGB colour that takes precedence over the theme's `color`,
// and 0 means the row has none.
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
    {U'✏', "edit", ThemeColor::Icon},
    // Coloured dots name a colour: the dot in that colour.
    {U'🟠', "circle", ThemeColor::Icon, 0xFFFF9800},   {U'🔴', "circle", ThemeColor::Icon, 0xFFF44336},
    {U'🟡', "circle", ThemeColor::Icon, 0xFFFFC107},   {U'🟣', "circle", ThemeColor::Icon, 0xFF9C27B0},
    {U'🔵', "circle", ThemeColor::Icon, 0xFF2196F3},   {U'🟤', "circle", ThemeColor::Icon, 0xFF795548},
    {U'⚫', "circle", ThemeColor::Icon, 0xFF424242},
};

// Variation selectors and the zero-width joiner that follow an emoji's first code point.
bool esModificador(char32_t c)
{
    // The last range holds the skin-tone modifiers. Callers skip these code points together with
    // the mark before them, so that no invisible leftover stays in the words: "✏️" is U+270F
    // followed by U+FE0F.
    return (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF);
}

// Null when the table doesn't hold `c`; a modifier after the mark is not looked at here.
const Marca *marcaDe(char32_t c)
{
    for (const Marca &m : kMarcas)
        if (m.codigo == c)
            return &m;
    return nullptr;
}

// A mark the fonts draw as a colour picture: a pictograph, one of the few signs shown so by
// default, or any sign followed by the emoji variation selector.
bool emojiDeColor(const QList<uint> &codigos, qsizetype i)
{
    const uint c = codigos.at(i);
    // Regional letters lie above 0x1F000, so they have to be turned away before the next test
    // would accept them as pictographs.
    if (c >= 0x1F1E6 && c <= 0x1F1FF)
        return false;
    if (c >= 0x1F000)
        return true;
    static constexpr uint kPorDefecto[] = {0x2705, 0x274C, 0x274E, 0x2B50, 0x23F3, 0x231B, 0x26AA, 0x26AB};
    for (const uint d : kPorDefecto)
        if (c == d)
            return true;
    // The same sign can go either way: "⚠" alone is a sign of the font, "⚠" followed by U+FE0F is
    // a picture. The size test keeps a sign at the very end from reading past the list.
    return i + 1 < codigos.size() && codigos.at(i + 1) == 0xFE0F;
}

} // namespace

LeadingMark LeadingMark::split(const QString &text)
{
    LeadingMark out;
    // Without a known mark the caller gets its text back exactly as given, outer spaces included;
    // only a text with a mark is trimmed.
    out.text = text;
    const QList<uint> codigos = text.toUcs4();
    if (codigos.isEmpty())
        return out;
    for (const Marca &m : kMarcas) {
        if (codigos.first() != m.codigo)
            continue;
        qsizetype fin = 1;
        // Worked through for "⚠️ Código": the mark and its selector give `fin` 2, each is one
        // UTF-16 unit so `largo` is 2, and the rest is trimmed to "Código". For "🚨 Alto" `fin` is
        // 1 but `largo` is 2, as that code point needs a surrogate pair.
        while (fin < codigos.size() && esModificador(codigos.at(fin)))
            ++fin;
        // The mark's own length in UTF-16 units, then the spaces after it.
        qsizetype largo = 0;
        for (qsizetype i = 0; i < fin; ++i)
            largo += QChar::requiresSurrogates(codigos.at(i)) ? 2 : 1;
        out.icon = QString::fromLatin1(m.icono);
        out.color = m.color;
        // Left invalid otherwise, which tells the caller to use the theme colour.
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
    // ASCII is ruled out as a whole by the next test, so "(" or "#" at the start is not taken for
    // a mark.
    const char32_t c = t.toUcs4().first();
    // A country's flag (two regional letters) names the country; it is no mark.
    if (c < 0x80 || (c >= 0x1F1E6 && c <= 0x1F1FF))
        return false;
    // Letters and numbers of every script begin ordinary words. What is left, symbols and
    // punctuation, counts as a mark unless the list below names it: "→" is a mark, "«" is not.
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

// Words gather in `palabras` and are flushed to `out`, escaped, whenever an icon interrupts them.
// A mark stays in the words when it is the first code point, when it shows as a plain sign of the
// font, or when the table has no icon for it.
QString LeadingMark::withInlineIcons(const QString &text, int pixelSize, qreal ratio)
{
    const QList<uint> codigos = text.toUcs4();
    QString out;
    QString palabras;
    bool hay = false;
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        const Marca *m = i > 0 && emojiDeColor(codigos, i) ? marcaDe(codigos.at(i)) : nullptr;
        if (!m) {
            const char32_t c = codigos.at(i);
            palabras += QString::fromUcs4(&c, 1);
            continue;
        }
        // Moves past the modifiers, which would otherwise be added to the words as invisible
        // characters after the picture.
        while (i + 1 < codigos.size() && esModificador(codigos.at(i + 1)))
            ++i;
        hay = true;
        // Escaped before the tag is appended, so that a "<" in the text stays text while the tag
        // stays markup.
        out += palabras.toHtmlEscaped();
        palabras.clear();
        // The colour is painted into the picture, so a text already returned keeps it; to show
        // another one the text must be built again.
        const QColor color = m->propio ? QColor::fromRgba(m->propio) : ThemeIcon::resolve(m->color);
        const QPixmap icono = MaterialIcons::pixmap(QString::fromLatin1(m->icono), color, pixelSize, ratio);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        icono.save(&buffer, "PNG");
        // `ratio` affects the pixmap only, while the tag gives the size as `pixelSize`. Base64 has
        // no "%", so the second arg() finds nothing to replace inside the picture's data.
        out += QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%2\" style=\"vertical-align: middle\">")
                   .arg(QString::fromLatin1(png.toBase64()))
                   .arg(pixelSize);
    }
    // Empty tells the caller that nothing was drawn, so that it can go on with the plain text.
    if (!hay)
        return QString();
    return out + palabras.toHtmlEscaped();
}

bool LeadingMark::beginsWithColourEmoji(const QString &text)
{
    const QList<uint> codigos = text.trimmed().toUcs4();
    return !codigos.isEmpty() && emojiDeColor(codigos, 0);
}

QString LeadingMark::withoutMarks(const QString &text)
{
    QString out;
    const QList<uint> codigos = text.toUcs4();
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        // Plain signs such as "→" stay, as part of the wording; modifiers go wherever they stand.
        if ((marcaDe(codigos.at(i)) && emojiDeColor(codigos, i)) || esModificador(codigos.at(i)))
            continue;
        const char32_t c = codigos.at(i);
        out += QString::fromUcs4(&c, 1);
    }
    // "lápiz (✏️) que abre" is "lápiz () que abre" by now and becomes "lápiz que abre". The form
    // with the space goes first, so that no space is left before a comma or full stop;
    // simplified() then closes double gaps left by other marks.
    out.replace(QStringLiteral(" ()"), QString());
    out.replace(QStringLiteral("()"), QString());
    return out.simplified();
}
