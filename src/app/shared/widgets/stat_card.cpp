/*
 * Lays out one figure from top to bottom: tinted icon square with title, value, subtitle, a
 * stretch and a button made on demand. The shades derived from the accent are set in applyAccent,
 * which runs at the end of construction, when the button is created and at each palette change. It
 * has to run again because the icon pictures and the button's own style sheet hold fixed colours
 * that a new theme would leave as they were.
 */
#include "shared/widgets/stat_card.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/theme_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 24;
} // namespace

StatCard::StatCard(const QString &icon, const QColor &accent, const QString &title, QWidget *parent)
    : PanelFrame(Look::Card, QColor(), parent), m_accent(accent), m_icon(icon)
{
    setObjectName(QStringLiteral("statCard"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(8);

    auto *first = new QHBoxLayout;
    first->setSpacing(12);
    auto *square = new PanelFrame(Look::Tint, accent, this);
    square->setRadius(8);
    auto *squareLayout = new QHBoxLayout(square);
    squareLayout->setContentsMargins(8, 8, 8, 8);
    m_iconWidget = new ThemeIcon(icon, kIconSize, ThemeColor::Icon, square);
    squareLayout->addWidget(m_iconWidget);
    first->addWidget(square, 0, Qt::AlignVCenter);
    m_title = new ElidedLabel(title, this);
    m_title->setObjectName(QStringLiteral("statTitle"));
    QuorvTheme::setTextStyle(m_title, TextRole::TitleSmall);
    QuorvTheme::setTone(m_title, QStringLiteral("muted"));
    first->addWidget(m_title, 1, Qt::AlignVCenter);
    col->addLayout(first);

    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("statValue"));
    // The label's text is a bare figure, so the title tells assistive tools what it measures.
    m_value->setAccessibleDescription(title);
    QuorvTheme::setTextStyle(m_value, TextRole::HeadlineLarge);
    col->addWidget(m_value);

    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("statSubtitle"));
    m_subtitle->setWordWrap(true);
    QuorvTheme::setTextStyle(m_subtitle, TextRole::BodySmall);
    QuorvTheme::setTone(m_subtitle, QStringLiteral("muted"));
    // Stays hidden until setSubtitle brings text; a hidden label takes no room in the column.
    m_subtitle->hide();
    col->addWidget(m_subtitle);
    // Takes the spare height, so a button appended later by addAction sits at the foot even when
    // the card is stretched.
    col->addStretch(1);
    applyAccent();
}

void StatCard::setValue(const QString &value)
{
    m_value->setText(value);
    KitAccessibility::setName(m_value, value);
}

QString StatCard::value() const
{
    return m_value->text();
}

void StatCard::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    KitAccessibility::setName(m_subtitle, subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

// Creates the button on the first call only; later calls return the same one and ignore their
// label and icon. Its accessible name uses the title's full text, which the label on screen may
// show cut.
QPushButton *StatCard::addAction(const QString &label, const QString &icon)
{
    if (!m_action) {
        m_action = new QPushButton(label, this);
        m_action->setObjectName(QStringLiteral("statAction"));
        // Cards stand side by side with the same button: each is named with its card's title.
        m_action->setAccessibleName(label + QStringLiteral(": ") + m_title->fullText());
        m_action->setCursor(Qt::PointingHandCursor);
        QuorvTheme::setButtonVariant(m_action, ButtonVariant::Outlined);
        m_actionIcon = icon;
        static_cast<QVBoxLayout *>(layout())->addWidget(m_action);
        // Needed again here, since the run in the constructor found no button to colour;
        // m_actionIcon has to be set before it.
        applyAccent();
    }
    return m_action;
}

void StatCard::changeEvent(QEvent *event)
{
    PanelFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyAccent();
}

void StatCard::applyAccent()
{
    const ThemeColors &c = QuorvTheme::current().colors;
    // The accent as icon and text: the shade of it that reads on the card.
    const QColor ink = ColorContrast::readableOn(m_accent, c.cardBackground);
    // The icon is held to the kLargeText threshold, not to the default one used for `ink`, so the
    // two shades may differ.
    m_iconWidget->setPicture(MaterialIcons::pixmap(m_icon, ColorContrast::readableOn(m_accent, c.cardBackground,
                                                                                      ColorContrast::kLargeText),
                                                   kIconSize, devicePixelRatioF()));
    if (m_action) {
        m_action->setIcon(MaterialIcons::icon(m_actionIcon, ink, 18));
        // One arg call fills both places: an ink of #4c73e6 gives that colour to the text and the
        // border.
        m_action->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(ink.name()));
    }
}
