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
// The gaps are those between the moments the keys were typed, as the window system stamps them,
// not between the moments the program gets to them: a code typed in one burst while the program
// was busy is still one code. A key without a stamp (0: one relayed by a screen reader's bridge,
// which drops the stamp) is timed when it is handled, and its gap counts from the moment the page
// had done with the key before it (its search run on the new text), not from when that key came:
// keys that waited behind a slow search were typed in one burst all the same.
//
//   auto *buscar = header->addSearch(QStringLiteral("Buscar órdenes..."));
//   auto *escaner = new BarcodeListener(buscar);   // owned by the editor
//   connect(escaner, &BarcodeListener::barcodeScanned, this, &Page::_onBarcodeScanned);
class BarcodeListener : public QObject {
    Q_OBJECT
public:
    // Milliseconds of a monotonic clock that times the keys without a stamp of their own; tests
    // give their own to play such bursts at chosen gaps.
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
    void _alVencerElPlazo();
    // The page has done with key `tecla` (the slots on the editor's new text have run).
    void _anotarFin(quint64 tecla);
    qint64 ahora() const;

    // When a key was typed: the window system's stamp (0 when it gave none), the moment it was
    // handled and the moment the page had done with it (-1: not known). Two keys are compared on
    // their stamps when both have one.
    struct Momento {
        quint64 sello = 0;
        qint64 manejo = -1; // -1: no key yet
        qint64 fin = -1;
        quint64 tecla = 0; // which key-down it was
        bool valido() const { return manejo >= 0; }
    };
    static qint64 entre(const Momento &antes, const Momento &despues);

    QLineEdit *m_editor;
    QString m_buffer;
    Momento m_ultimaTecla;    // previous key-down
    Momento m_ultimoCaracter; // previous character added to the buffer
    QTimer *m_timer;
    // Runs after the page's own slots on the editor's text: made again at every key-down, so it
    // is the last one connected.
    QMetaObject::Connection m_alTerminar;
    quint64 m_teclas = 0;
    Cronometro m_cronometro;
    QElapsedTimer m_reloj;
};
