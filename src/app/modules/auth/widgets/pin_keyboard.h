#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

// One key of the PIN pad: an 80 × 80 tile with rounded corners, a large bold digit or an icon.
// A real button, so keyboards and screen readers reach it; icon keys carry their label as the
// accessible name and tooltip.
class PinKey : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 80;

    // A digit key shows `text`; an icon key (`icon` set) shows the Material glyph and has `text`
    // as its accessible name and tooltip.
    PinKey(const QString &text, const QString &icon = QString(), QWidget *parent = nullptr);

    QString iconName() const { return m_icon; }
    QSize sizeHint() const override { return {kSize, kSize}; }
    // Whether the key shows its keyboard focus ring.
    bool focusRingShown() const { return hasFocus() && m_focusByKeyboard; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QString m_icon;
    bool m_hover = false;
    // The focus ring marks keyboard navigation only, not the key a tap or the page focused.
    bool m_focusByKeyboard = false;
};

// The on-screen digit pad: "1" "2" "3" / "4" "5" "6" / "7" "8" "9" / clear, "0", backspace.
class PinKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit PinKeyboard(QWidget *parent = nullptr);

    static constexpr int kSpacing = 12;
    // Between the keys on a short window.
    static constexpr int kCompactSpacing = 8;
    void setSpacing(int spacing);

    // The key with that label: "0".."9", "Limpiar" or "Borrar".
    PinKey *key(const QString &label) const;
    QList<PinKey *> keys() const { return m_keys; }

Q_SIGNALS:
    void digitPressed(const QString &digit);
    void backspacePressed();
    void clearPressed();

private:
    QList<PinKey *> m_keys;
};
