#pragma once

#include "shared/widgets/text_shade.h"

#include <QColor>
#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;
class ThemeIcon;
class QTimer;
class QToolButton;

// One transient bar of the MessageBar overlay: its icon, its text, an optional action and, when
// it stays until dismissed, a close button. Its colour comes from the theme by `kind`
// ("default", "success", "warning", "error") or from an explicit colour ("custom").
class MessageBarItem : public QFrame, public PaintedSurface {
    Q_OBJECT
public:
    MessageBarItem(const QString &text, const QString &kind, const QColor &customColor, const QString &actionLabel,
                   std::function<void()> action, bool closable, QWidget *parent = nullptr);

    QString text() const;
    QString kind() const { return m_kind; }
    // The colour the bar was given (the theme's hue for its kind, or the explicit one).
    QColor color() const;
    // What the bar is painted in: `color()`, or its nearest shade on which the white text reads
    // (the default bar: the theme's message-bar background).
    QColor fill() const;
    QColor surfaceColor() const override { return fill(); }
    QPushButton *actionButton() const { return m_actionButton; }
    QToolButton *closeButton() const { return m_closeButton; }
    bool isDismissed() const { return m_dismissed; }
    // The kit icon before the text (MessageBar sets it from the bar's kind or the text's mark);
    // an empty name shows none.
    void setIcon(const QString &name);
    QString iconName() const;

    // Hides the bar after `ms` milliseconds.
    void startTimer(int ms);
    void dismiss();

signals:
    void dismissed();

private:
    void runAction();

    QString m_kind;
    QColor m_customColor;
    QLabel *m_text = nullptr;
    ThemeIcon *m_icon = nullptr;
    QPushButton *m_actionButton = nullptr;
    QToolButton *m_closeButton = nullptr;
    QTimer *m_timer = nullptr;
    std::function<void()> m_action;
    bool m_dismissed = false;
};
