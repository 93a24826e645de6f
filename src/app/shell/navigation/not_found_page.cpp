/*
 * Shows the path that could not be matched under an icon and a headline, with a button back to the
 * start. The page does not navigate: the click is passed on as homeRequested, for its owner to
 * handle.
 */
#include "shell/navigation/not_found_page.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NotFoundPage::NotFoundPage(const QString &path, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("notFoundPage"));
    setProperty("themeRole", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);

    auto *col = new QVBoxLayout(this);
    col->setSpacing(12);
    col->addStretch(1);
    auto *icon = new QLabel(this);
    icon->setPixmap(MaterialIcons::pixmap(QStringLiteral("search_off"), QuorvTheme::current().colors.icon, 56));
    icon->setAlignment(Qt::AlignCenter);
    col->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("Página no encontrada"), this);
    QuorvTheme::setTextStyle(title, TextRole::HeadlineSmall);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    // The path is shown literally: as plain text, one such as /a<b>c keeps its angle brackets.
    auto *where = new QLabel(path, this);
    where->setObjectName(QStringLiteral("notFoundPath"));
    where->setTextFormat(Qt::PlainText);
    QuorvTheme::setTextStyle(where, TextRole::BodyMedium);
    where->setAlignment(Qt::AlignCenter);
    col->addWidget(where);
    col->addSpacing(8);
    m_home = new QPushButton(QStringLiteral("Volver al inicio"), this);
    m_home->setAccessibleName(m_home->text());
    QuorvTheme::setButtonVariant(m_home, ButtonVariant::Filled);
    connect(m_home, &QPushButton::clicked, this, &NotFoundPage::homeRequested);
    col->addWidget(m_home, 0, Qt::AlignHCenter);
    // Twice the stretch above the icon, so the group sits higher than the middle: 90 spare pixels
    // become 30 above and 60 below.
    col->addStretch(2);
}
