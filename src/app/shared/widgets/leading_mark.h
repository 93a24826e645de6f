#pragma once

#include "shared/widgets/theme_icon.h"

#include <QColor>
#include <QString>

// A text that begins with a mark ("✅ Guardado", "⚠️ Código no encontrado", "☎ 099…") shows the
// mark as a kit icon beside its words: the words stay, the mark becomes the icon. Pieces that take
// texts from many places (message bars, the manual's tables) pass them through here; a page that
// builds its own label puts the icon beside it (IconHeading, ThemeIcon) and writes the words alone.
//
//   const LeadingMark m = LeadingMark::split(QStringLiteral("✅ Nota guardada"));
//   // m.icon == "check_circle", m.color == ThemeColor::Success, m.text == "Nota guardada"
struct LeadingMark {
    // The icon's name in the kit's icon registry, empty when the text begins with no known mark.
    QString icon;
    ThemeColor color = ThemeColor::Icon;
    // A colour of its own, valid for a coloured dot ("🟢 Verde" is a green dot), else invalid.
    QColor fixedColor;
    // The text without its mark and the space after it.
    QString text;

    bool hasMark() const { return !icon.isEmpty(); }

    static LeadingMark split(const QString &text);
    // Whether `text` (trimmed) begins with an emoji or a plain mark rather than a word, a digit
    // or ordinary punctuation (a list's bullet "•" is punctuation): what no visible text of the
    // program should do.
    static bool beginsWithMark(const QString &text);
    // A text with marks inside it ("un botón de lápiz (✏️) que abre…") as rich text, each mark
    // drawn as its kit icon in the line, `pixelSize` high (for a label that shows rich text); the
    // words escaped. Empty when the text holds no mark past its start.
    static QString withInlineIcons(const QString &text, int pixelSize, qreal ratio);
    // Whether `text` begins with a mark that shows as a colour emoji ("✅", "✏️", "🔒"), not as a
    // sign of the font ("✓", "→").
    static bool beginsWithColourEmoji(const QString &text);
    // The words alone: the marks inside the text and brackets left empty by them taken out.
    static QString withoutMarks(const QString &text);
};
