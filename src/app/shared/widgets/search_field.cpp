/*
 * Draws a magnifier by hand over a line edit and adds a trailing action that empties it. The
 * magnifier takes its colour from the current theme at each paint, while the clear icon is a
 * stored picture that has to be made again when the palette changes.
 */
#include "shared/widgets/search_field.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"

#include <QAction>
#include <QEvent>
#include <QPainter>

namespace {
// The theme's field padding is 16 pixels; the text starts after the icon and a 8-pixel gap.
constexpr int kIconInset = 14;
} // namespace

SearchField::SearchField(const QString &hint, QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setProperty("leadingIcon", true);
    m_clear = addAction(QIcon(), QLineEdit::TrailingPosition);
    m_clear->setText(QStringLiteral("Limpiar búsqueda"));
    m_clear->setToolTip(m_clear->text());
    m_clear->setVisible(false);
    paintClearIcon();
    connect(m_clear, &QAction::triggered, this, [this] {
        clear();
        setFocus(Qt::OtherFocusReason);
    });
    // Also covers text set by code and the clear action itself, whose clear() hides its own button
    // through this signal.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &t) { m_clear->setVisible(!t.isEmpty()); });
}

QRect SearchField::iconRect() const
{
    // Centred vertically: in a field 40 pixels high the icon starts at y = 10.
    return {kIconInset, (height() - kIconSize) / 2, kIconSize, kIconSize};
}

void SearchField::paintEvent(QPaintEvent *event)
{
    // The field is painted first, so that its fill doesn't cover the icon.
    QLineEdit::paintEvent(event);
    QPainter p(this);
    const QColor color = hasFocus() ? QuorvTheme::current().colors.primary : QuorvTheme::current().colors.icon;
    p.drawPixmap(iconRect(), MaterialIcons::pixmap(QStringLiteral("search"), color, kIconSize, devicePixelRatioF()));
}

void SearchField::paintClearIcon()
{
    m_clear->setIcon(MaterialIcons::icon(QStringLiteral("close"), QuorvTheme::current().colors.icon, 20));
}

void SearchField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        paintClearIcon();
    QLineEdit::changeEvent(event);
}
