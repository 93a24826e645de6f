/*
 * Builds a centred column with an icon, a headline, the error text it is given and a retry button.
 * It does no database work itself: a click only leaves as retryRequested, and whoever holds the
 * page must connect to that signal and act on it.
 */
#include "shell/navigation/database_error_page.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DatabaseErrorPage::DatabaseErrorPage(const QString &errorText, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("databaseErrorPage"));
    setProperty("themeRole", QStringLiteral("page"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the page's fill would be missing.
    setAttribute(Qt::WA_StyledBackground);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(48, 24, 48, 24);
    col->setSpacing(12);
    col->addStretch(1);
    auto *icon = new QLabel(this);
    icon->setPixmap(MaterialIcons::pixmap(QStringLiteral("error_outline"), QuorvTheme::current().colors.error, 56));
    icon->setAlignment(Qt::AlignCenter);
    col->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("No se pudo leer la base de datos"), this);
    QuorvTheme::setTextStyle(title, TextRole::HeadlineSmall);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    auto *detail = new QLabel(errorText, this);
    detail->setObjectName(QStringLiteral("databaseErrorText"));
    // Without this, QLabel guesses the format, and an error text holding something like <b> could
    // be rendered as markup.
    detail->setTextFormat(Qt::PlainText);
    detail->setWordWrap(true);
    detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detail->setAlignment(Qt::AlignCenter);
    QuorvTheme::setTextStyle(detail, TextRole::BodyMedium);
    col->addWidget(detail);
    col->addSpacing(8);
    m_retry = new QPushButton(QStringLiteral("Reintentar"), this);
    m_retry->setAccessibleName(m_retry->text());
    QuorvTheme::setButtonVariant(m_retry, ButtonVariant::Filled);
    connect(m_retry, &QPushButton::clicked, this, &DatabaseErrorPage::retryRequested);
    col->addWidget(m_retry, 0, Qt::AlignHCenter);
    // Spare height splits 1 : 2 with the first stretch: of 300 spare pixels, 100 go above and 200
    // below.
    col->addStretch(2);
}
