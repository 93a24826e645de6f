#include "shell/navigation/placeholder_page.h"

#include "shared/widgets/quorv_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &title, RoutePresentation presentation, const QString &moduleKey,
                                 QWidget *parent)
    : ModulePage(moduleKey, parent), m_title(title)
{
    setObjectName(QStringLiteral("placeholderPage"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(32, 24, 32, 24);
    col->setSpacing(12);

    // With NoTransition this block is skipped: m_close stays null and no default focus widget is
    // set, so callers of closeButton() must allow for null.
    if (presentation != RoutePresentation::NoTransition) {
        const bool dialog = presentation == RoutePresentation::FullscreenDialog;
        m_close = new QPushButton(dialog ? QStringLiteral("Cerrar") : QStringLiteral("Volver"), this);
        m_close->setAccessibleName(m_close->text());
        QuorvTheme::setButtonVariant(m_close, ButtonVariant::Text);
        connect(m_close, &QPushButton::clicked, this, [this] { closePage(); });
        auto *bar = new QHBoxLayout;
        bar->addWidget(m_close);
        bar->addStretch(1);
        col->addLayout(bar);
        setDefaultFocusWidget(m_close);
    }

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("placeholderTitle"));
    QuorvTheme::setTextStyle(heading, TextRole::HeadlineSmall);
    col->addWidget(heading);
    auto *note = new QLabel(QStringLiteral("Esta página todavía no está disponible."), this);
    QuorvTheme::setTextStyle(note, TextRole::BodyMedium);
    col->addWidget(note);
    // Takes the spare height, which keeps the texts at the top.
    col->addStretch(1);
}
