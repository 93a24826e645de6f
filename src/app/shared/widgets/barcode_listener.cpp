#include "shared/widgets/barcode_listener.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {
// The gap before the first key-down of all: long enough to start a burst.
constexpr qint64 kSinTeclaPrevia = 1000;

bool esCaracter(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
} // namespace

BarcodeListener::BarcodeListener(QLineEdit *editor) : QObject(editor), m_editor(editor)
{
    m_reloj.start();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(int(kVaciarBufferMs));
    connect(m_timer, &QTimer::timeout, this, &BarcodeListener::_vaciarBuffer);
    editor->installEventFilter(this);
}

void BarcodeListener::setCronometro(Cronometro cronometro)
{
    m_cronometro = std::move(cronometro);
    m_ultimaTecla = -1;
    m_ultimoCaracter = -1;
}

qint64 BarcodeListener::ahora() const
{
    return m_cronometro ? m_cronometro() : m_reloj.elapsed();
}

bool BarcodeListener::eventFilter(QObject *watched, QEvent *event)
{
    // Looks at the key and lets it through: the editor still types it.
    if (watched == m_editor && event->type() == QEvent::KeyPress)
        _handleKeyEvent(static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

void BarcodeListener::_handleKeyEvent(const QKeyEvent *event)
{
    // A key flagged as auto-repeat is taken like any other: X11 flags the second of two equal
    // characters that a scanner types in one fast burst ("7790001112223"), and dropping it loses
    // a digit of the code. A key held down on a real keyboard is not worth that.
    const qint64 t = ahora();
    const qint64 hueco = m_ultimaTecla < 0 ? kSinTeclaPrevia : t - m_ultimaTecla;
    if (hueco > kHuecoRafagaMs)
        m_buffer.clear();
    // What the clear timer does, decided on the same clock as the gaps.
    if (!m_buffer.isEmpty() && m_ultimoCaracter >= 0 && t - m_ultimoCaracter >= kVaciarBufferMs)
        m_buffer.clear();
    m_ultimaTecla = t;

    if (event->key() == Qt::Key_Return) {
        _processBarcodeBuffer();
        return;
    }
    if (!esCaracter(event->text()))
        return; // Shift, arrows, function keys: they only count for the gap
    m_buffer += event->text();
    m_ultimoCaracter = t;
    m_timer->start();
}

void BarcodeListener::_processBarcodeBuffer()
{
    const QString codigo = m_buffer.trimmed();
    if (codigo.size() >= kLongitudMinima) {
        m_editor->setText(codigo);
        // Delivered after this key event has run its course, so the receiver may close the page.
        QMetaObject::invokeMethod(
            this, [this, codigo] { emit barcodeScanned(codigo); }, Qt::QueuedConnection);
    }
    _vaciarBuffer();
}

void BarcodeListener::_vaciarBuffer()
{
    m_buffer.clear();
    m_timer->stop();
}
