#pragma once

#include "shared/widgets/panel_frame.h"

class ElidedLabel;
class QLabel;
class QPushButton;
class ThemeIcon;

// One figure on a card (the dashboard's indicators, the reports' summary): the icon on a small
// square tinted with the card's accent colour and the title (muted, cut with "…") on the first
// line, the value in large bold type under them, an optional muted subtitle, and optionally a
// full-width outlined button in the accent colour at the bottom. Accent texts take the shade of
// the accent that reads on the card in either theme. The value is the value label's accessible
// name; its description is the card's title.
//
//   auto *activas = new StatCard(QStringLiteral("work_outline"), QColor(0x4C73E6), QStringLiteral("Órdenes Activas"));
//   activas->setValue(QStringLiteral("12"));
//   activas->setSubtitle(QStringLiteral("En proceso"));
//   connect(card->addAction(QStringLiteral("Ver gráficas"), QStringLiteral("bar_chart")), &QPushButton::clicked, ...);
class StatCard : public PanelFrame {
    Q_OBJECT
public:
    StatCard(const QString &icon, const QColor &accent, const QString &title, QWidget *parent = nullptr);

    QColor accent() const { return m_accent; }
    void setValue(const QString &value);
    QString value() const;
    // Empty hides it.
    void setSubtitle(const QString &subtitle);
    // The button at the foot; its accessible name carries the card's title ("Ver gráficas:
    // Órdenes Abiertas"), since several cards may show the same label.
    QPushButton *addAction(const QString &label, const QString &icon);

    ElidedLabel *titleLabel() const { return m_title; }
    QLabel *valueLabel() const { return m_value; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QPushButton *actionButton() const { return m_action; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyAccent();

    QColor m_accent;
    QString m_icon;
    QString m_actionIcon;
    ThemeIcon *m_iconWidget;
    ElidedLabel *m_title;
    QLabel *m_value;
    QLabel *m_subtitle;
    QPushButton *m_action = nullptr;
};
