#pragma once

#include "shared/widgets/text_shade.h"

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class ThemeIcon;

// A card that groups one section of a page or a form: the theme's card surface, border and
// corners, an optional title, and a column for the section's content. Forms stack one card per
// section ("Datos del cliente", "Información fiscal") and put fields side by side with addRow.
//
//   auto *card = new SectionCard(QStringLiteral("Contacto"), this);
//   card->contentLayout()->addWidget(m_nombre);
//   card->addRow({m_telefono, m_email});    // two fields sharing the width
class SectionCard : public QFrame, public PaintedSurface {
    Q_OBJECT
public:
    explicit SectionCard(const QString &title = QString(), QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    QVBoxLayout *contentLayout() const { return m_content; }
    // Widgets side by side sharing the card's width equally, as one row of the column.
    QHBoxLayout *addRow(const QList<QWidget *> &widgets);
    QLabel *titleLabel() const { return m_title; }

    // An icon before the title; the title row then takes the accent colour and a divider closes
    // it (the sections of a long form, such as the intake's ten cards).
    void setIcon(const QString &icon);

    QColor surfaceColor() const override;

private:
    QLabel *m_title;
    QVBoxLayout *m_content;
    ThemeIcon *m_icon = nullptr;
};
