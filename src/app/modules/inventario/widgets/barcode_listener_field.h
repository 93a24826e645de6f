#pragma once

#include "shared/widgets/text_field.h"

#include <QElapsedTimer>

#include <functional>

class QAction;
class QKeyEvent;
class QTimer;

// A text field that also takes the input of a USB barcode scanner working as a keyboard. Such a
// scanner types the code in a fast burst and ends it with Enter; the field collects the characters
// whose key-downs follow each other within 50 ms, and when Enter closes a burst of at least four
// characters (blanks at both ends trimmed) it puts the code into the field and emits
// barcodeScanned(). Every key still reaches the editor, so typing by hand works as usual.
//
// Own look: the field's label and hint, a barcode-scanner icon in front (setPrefixIcon changes or
// removes it) and an optional trailing action. Screens with a search look of their own replace the
// icon and add their clear action:
//
//   auto *buscar = new BarcodeListenerField(this);
//   buscar->setHint(QStringLiteral("Buscar órdenes..."));
//   buscar->setPrefixIcon(QStringLiteral("search"));
//   connect(buscar, &BarcodeListenerField::barcodeScanned, this, &Page::_onBarcodeScanned);
class BarcodeListenerField : public TextField {
    Q_OBJECT
public:
    // Milliseconds of a monotonic clock; tests give their own to play bursts at chosen gaps.
    using Clock = std::function<qint64()>;

    static constexpr qint64 kHuecoRafagaMs = 50;   // a longer gap starts a new burst
    static constexpr qint64 kVaciarBufferMs = 200; // the burst is dropped after this long without a character
    static constexpr int kLongitudMinima = 4;      // the shortest code accepted

    explicit BarcodeListenerField(QWidget *parent = nullptr);

    // A Material icon name in front of the text; empty for none. "qr_code_scanner" by default.
    void setPrefixIcon(const QString &name);
    QString prefixIcon() const { return m_prefixIcon; }
    // A button behind the text (icon and accessible text); answers its action to connect to.
    QAction *setSuffixAction(const QString &icon, const QString &text);
    QAction *suffixAction() const { return m_suffix; }

    // Takes the keyboard focus the first time the field is shown.
    void setAutofocus(bool autofocus) { m_autofocus = autofocus; }

    void setClock(Clock clock);
    // The characters of the burst being collected.
    QString buffer() const { return m_buffer; }

signals:
    // Emitted from the event loop after the key has been delivered (the receiver may close the
    // page), with the field's text already set to the code.
    void barcodeScanned(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _handleKeyEvent(const QKeyEvent *event);
    void _processBarcodeBuffer();
    void _vaciarBuffer();
    void pintarIconos();
    qint64 ahora() const;

    QString m_buffer;
    qint64 m_ultimaTecla = -1;    // previous key-down, -1 before the first
    qint64 m_ultimoCaracter = -1; // previous character added to the buffer
    QTimer *m_timer = nullptr;
    Clock m_clock;
    QElapsedTimer m_reloj;
    QString m_prefixIcon = QStringLiteral("qr_code_scanner");
    QString m_suffixIcon;
    QAction *m_prefix = nullptr;
    QAction *m_suffix = nullptr;
    bool m_autofocus = false;
    bool m_yaMostrado = false;
};
