#pragma once

#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/theme_icon.h"

#include <QWidget>

class QLabel;

// A line of text with a kit icon before it, for a text that says what it is by a mark: a state
// that flips ("Los impuestos se aplicarán…" / "Los impuestos NO se aplicarán…"), a phone or an
// e-mail beside its icon. Given a text that begins with a mark ("✅ …", "☎ …"), the mark becomes
// the icon (LeadingMark) and the label shows the words; the label wraps, or with setElided keeps
// one line ending in "…" (a long address). The words are its accessible name.
//
//   auto *estado = new MarkedText(QStringLiteral("✅ Los impuestos se aplicarán"), TextRole::BodySmall, this);
//   auto *mail = new MarkedText(QString(), TextRole::BodySmall, this);
//   mail->setIcon(QStringLiteral("email"), ThemeColor::Muted);
//   mail->setText(cliente.email);
class MarkedText : public QWidget {
    Q_OBJECT
public:
    explicit MarkedText(const QString &text = QString(), TextRole role = TextRole::BodySmall,
                        QWidget *parent = nullptr, int iconSize = 16);

    // A leading mark replaces the icon; a text without one keeps the icon set before.
    void setText(const QString &text);
    QString text() const;
    void setIcon(const QString &name, ThemeColor color);
    // One line cut with "…" instead of wrapping.
    void setElided(bool elided);
    QLabel *label() const { return m_label; }
    ThemeIcon *icon() const { return m_icon; }

private:
    void prepararEtiqueta();

    TextRole m_role;
    ThemeIcon *m_icon;
    QLabel *m_label;
    QString m_text;
};
