#pragma once

#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/theme_icon.h"

#include <QWidget>

class QLabel;

// An icon beside a title with an optional muted line under it: the head of a tinted box ("Cliente
// encontrado" / "Cliente #12"), the content of an option panel ("Buscar en inventario" / "Usa y
// descuenta del stock existente"), a labelled value ("Fecha estimada" / "12/3/2025").
//
//   auto *h = new IconHeading(QStringLiteral("check_circle"), ThemeColor::Success, QStringLiteral("Cliente
//   encontrado"), this); h->setSubtitle(QStringLiteral("Cliente #12"));
class IconHeading : public QWidget {
    Q_OBJECT
public:
    IconHeading(const QString &icon, ThemeColor color, const QString &title, QWidget *parent = nullptr,
                int iconSize = 24, TextRole titleRole = TextRole::TitleSmall);

    void setTitle(const QString &title);
    // An empty text hides the line.
    void setSubtitle(const QString &subtitle, TextRole role = TextRole::BodySmall, bool muted = true);
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    ThemeIcon *icon() const { return m_icon; }

private:
    ThemeIcon *m_icon;
    QLabel *m_title;
    QLabel *m_subtitle;
};
