#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QTimer;

// The scanner half of BarcodeListenerField, for a line edit that a page already has (the search
// box of a list page's header): watches the editor's key-downs and recognises the fast bursts of a
// USB barcode scanner working as a keyboard. Characters whose key-downs follow each other within
// 50 ms form a burst; 200 ms without a character drop it; the main Enter closes it, and a burst of
// at least four characters (blanks at both ends trimmed) becomes the editor's text and is emitted
// as barcodeScanned(). Every key-down counts, also one flagged as auto-repeat (a scanner's burst
// of equal characters arrives so). It never swallows a key: the editor types as usual.
//
//   auto *buscar = header->addSearch(QStringLiteral("Buscar órdenes..."));
//   auto *escaner = new BarcodeListener(buscar);   // owned by the editor
//   connect(escaner, &BarcodeListener::barcodeScanned, this, &Page::_onBarcodeScanned);
class BarcodeListener : public QObject {
    Q_OBJECT
public:
    // Milliseconds of a monotonic clock; tests give their own to play bursts at chosen gaps.
    using Cronometro = std::function<qint64()>;

    static constexpr qint64 kHuecoRafagaMs = 50;   // a longer gap starts a new burst
    static constexpr qint64 kVaciarBufferMs = 200; // the burst is dropped after this long without a character
    static constexpr int kLongitudMinima = 4;      // the shortest code accepted

    explicit BarcodeListener(QLineEdit *editor);

    QLineEdit *editor() const { return m_editor; }
    void setCronometro(Cronometro cronometro);
    // The characters of the burst being collected.
    QString buffer() const { return m_buffer; }

signals:
    // Emitted from the event loop after the key has been delivered (the receiver may close the
    // page), with the editor's text already set to the code.
    void barcodeScanned(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _handleKeyEvent(const QKeyEvent *event);
    void _processBarcodeBuffer();
    void _vaciarBuffer();
    qint64 ahora() const;

    QLineEdit *m_editor;
    QString m_buffer;
    qint64 m_ultimaTecla = -1;    // previous key-down, -1 before the first
    qint64 m_ultimoCaracter = -1; // previous character added to the buffer
    QTimer *m_timer;
    Cronometro m_cronometro;
    QElapsedTimer m_reloj;
};
