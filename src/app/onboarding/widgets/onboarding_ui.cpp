/*
 * Lays out an empty page and makes the labels and buttons that go into it, styled through
 * QuorvTheme. A page calls frame() first and then adds what the other functions answer to
 * Frame::column. Those functions set a parent but touch no layout, so placement and gaps stay with
 * the page.
 */
#include "onboarding/widgets/onboarding_ui.h"

#include "shared/widgets/quorv_theme.h"
#include "onboarding/widgets/onboarding_header.h"
#include "shared/widgets/centered_page_column.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace OnboardingUi {

// Meant to run once for a page, since a widget holds one layout and Qt refuses a second.
Frame frame(QWidget *page, bool withHeader)
{
    page->setProperty("themeRole", QStringLiteral("page"));
    // A plain QWidget subclass does not paint a style sheet background unless this attribute is
    // set.
    page->setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Frame f;
    if (withHeader) {
        f.header = new OnboardingHeader(page);
        outer->addWidget(f.header);
    }
    f.scroll = new CenteredPageColumn(page);
    f.scroll->setPageMargins(true);
    // Stretch 1 gives the column all the height the header leaves.
    outer->addWidget(f.scroll, 1);
    f.column = f.scroll->columnLayout();
    f.column->setSpacing(0);
    return f;
}

QLabel *title(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QuorvTheme::setTextStyle(label, TextRole::HeadlineMedium);
    return label;
}

QLabel *subtitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QuorvTheme::setTextStyle(label, TextRole::BodyLarge);
    QuorvTheme::setTone(label, QStringLiteral("muted"));
    return label;
}

QPushButton *primaryButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    QuorvTheme::setButtonVariant(button, ButtonVariant::Filled);
    // Fills the column's width when added without an alignment; the height follows the size hint
    // but is at least 52 px.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(52);
    return button;
}

QPushButton *mutedTextButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    QuorvTheme::setButtonVariant(button, ButtonVariant::Text);
    QuorvTheme::setTone(button, QStringLiteral("muted"));
    return button;
}

} // namespace OnboardingUi
