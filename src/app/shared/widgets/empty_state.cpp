/*
 * Stacks an icon, a title, a detail line and one button in a column whose content the page
 * replaces through show and setAction. The two work apart: new texts leave the button and its
 * action as they were. The click handler is connected once and reads whichever action is held at
 * that moment, so replacing the action needs no new connection.
 */
#include "shared/widgets/empty_state.h"

#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/theme_icon.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EmptyState::EmptyState(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyState"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(8);
    // Spare height goes one part above and two below (see the last stretch): with 300 pixels left
    // over, the block starts 100 further down, above the middle.
    col->addStretch(1);
    m_icon = new ThemeIcon(QStringLiteral("inbox"), 72, ThemeColor::Muted, this);
    col->addWidget(m_icon, 0, Qt::AlignHCenter);
    col->addSpacing(8);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("emptyTitle"));
    m_title->setAccessibleDescription(QStringLiteral("estado vacío"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    QuorvTheme::setTextStyle(m_title, TextRole::TitleMedium);
    col->addWidget(m_title);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("emptyText"));
    m_text->setAccessibleDescription(QStringLiteral("estado vacío, detalle"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    QuorvTheme::setTextStyle(m_text, TextRole::BodyMedium);
    QuorvTheme::setTone(m_text, QStringLiteral("muted"));
    col->addWidget(m_text);
    col->addSpacing(8);
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("emptyAction"));
    m_button->setCursor(Qt::PointingHandCursor);
    QuorvTheme::setButtonVariant(m_button, ButtonVariant::Filled);
    m_button->hide();
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    col->addWidget(m_button, 0, Qt::AlignHCenter);
    col->addStretch(2);
}

// Only fills in the content; the widget's own visibility stays with QWidget::show and hide. An
// empty detail hides its label, so no blank line is kept for it.
void EmptyState::show(const QString &icon, const QString &title, const QString &text)
{
    m_icon->setName(icon);
    m_title->setText(title);
    m_title->setAccessibleName(title);
    m_text->setText(text);
    m_text->setAccessibleName(text);
    m_text->setVisible(!text.isEmpty());
}

void EmptyState::setIconSize(int pixelSize)
{
    m_icon->setPixelSize(pixelSize);
}

void EmptyState::setAction(const QString &label, std::function<void()> action)
{
    m_action = std::move(action);
    m_button->setText(label);
    m_button->setAccessibleName(label);
    // A label without an action, or an action without a label, keeps the button hidden.
    m_button->setVisible(!label.isEmpty() && m_action);
}

QString EmptyState::iconName() const
{
    return m_icon->name();
}
