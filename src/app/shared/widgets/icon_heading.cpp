/*
 * Lays out an icon beside a column of two wrapping labels, both built once in the constructor so
 * that the setters only change text and style. The subtitle starts hidden and is shown when its
 * text is not empty. Both setters also pass the text to KitAccessibility, so the spoken name
 * follows what is shown.
 */
#include "shared/widgets/icon_heading.h"

#include "shared/widgets/kit_accessibility.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

IconHeading::IconHeading(const QString &icon, ThemeColor color, const QString &title, QWidget *parent, int iconSize,
                         TextRole titleRole)
    : QWidget(parent)
{
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(12);
    m_icon = new ThemeIcon(icon, iconSize, color, this);
    fila->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setWordWrap(true);
    QuorvTheme::setTextStyle(m_title, titleRole);
    textos->addWidget(m_title);
    m_subtitle = new QLabel(this);
    m_subtitle->setWordWrap(true);
    m_subtitle->hide();
    textos->addWidget(m_subtitle);
    // Stretch 1 gives the text column the spare width, so the labels wrap in what the icon leaves.
    fila->addLayout(textos, 1);
    setTitle(title);
}

void IconHeading::setTitle(const QString &title)
{
    m_title->setText(title);
    KitAccessibility::setName(m_title, title);
}

void IconHeading::setSubtitle(const QString &subtitle, TextRole role, bool muted)
{
    m_subtitle->setText(subtitle);
    KitAccessibility::setName(m_subtitle, subtitle);
    QuorvTheme::setTextStyle(m_subtitle, role);
    QuorvTheme::setTone(m_subtitle, muted ? QStringLiteral("muted") : QString());
    m_subtitle->setVisible(!subtitle.isEmpty());
}
