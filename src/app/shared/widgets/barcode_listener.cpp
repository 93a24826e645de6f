#include "shared/widgets/barcode_listener.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <limits>

namespace {
// The gap before the first key-down of all: long enough to start a burst.
constexpr qint64 kSinTeclaPrevia = 1000;
// X11 stamps keys with a 32-bit millisecond counter that wraps every 49.7 days.
constexpr quint64 kVueltaSello32 = quint64(1) << 32;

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
    connect(m_timer, &QTimer::timeout, this, &BarcodeListener::_alVencerElPlazo);
    editor->installEventFilter(this);
}

void BarcodeListener::setCronometro(Cronometro cronometro)
{
    m_cronometro = std::move(cronometro);
    m_ultimaTecla = {};
    m_ultimoCaracter = {};
}

qint64 BarcodeListener::ahora() const
{
    return m_cronometro ? m_cronometro() : m_reloj.elapsed();
}

qint64 BarcodeListener::entre(const Momento &antes, const Momento &despues)
{
    if (antes.sello == 0 || despues.sello == 0)
        return despues.manejo - qMax(antes.manejo, antes.fin);
    if (despues.sello >= antes.sello)
        return qint64(qMin<quint64>(despues.sello - antes.sello, quint64(std::numeric_limits<qint64>::max())));
    // An earlier stamp: a 32-bit counter that went round, else keys out of order (a new burst).
    if (antes.sello < kVueltaSello32 && despues.sello < kVueltaSello32)
        return qint64(despues.sello + kVueltaSello32 - antes.sello);
    return std::numeric_limits<qint64>::max();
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
    const Momento t{.sello = event->timestamp(), .manejo = ahora(), .tecla = ++m_teclas};
    const qint64 hueco = m_ultimaTecla.valido() ? entre(m_ultimaTecla, t) : kSinTeclaPrevia;
    if (hueco > kHuecoRafagaMs)
        m_buffer.clear();
    // What the clear timer does, decided on the same clock as the gaps.
    if (!m_buffer.isEmpty() && m_ultimoCaracter.valido() && entre(m_ultimoCaracter, t) >= kVaciarBufferMs)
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
    // Noted once the page's slots on the new text have run: a search over a large table there
    // is time the program spent, not a pause of the typing.
    disconnect(m_alTerminar);
    m_alTerminar = connect(m_editor, &QLineEdit::textChanged, this, [this, tecla = t.tecla] { _anotarFin(tecla); });
}

void BarcodeListener::_anotarFin(quint64 tecla)
{
    disconnect(m_alTerminar);
    const qint64 fin = ahora();
    if (m_ultimaTecla.tecla == tecla)
        m_ultimaTecla.fin = fin;
    if (m_ultimoCaracter.tecla == tecla) {
        m_ultimoCaracter.fin = fin;
        // The wait for the next key starts now.
        if (m_timer->isActive())
            m_timer->start();
    }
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

void BarcodeListener::_alVencerElPlazo()
{
    // The timer runs on the handling clock: after the program was held, keys typed in time may
    // still wait in the queue behind it. A stamped burst is judged by the next key's stamp.
    if (m_ultimoCaracter.sello != 0)
        return;
    _vaciarBuffer();
}

void BarcodeListener::_vaciarBuffer()
{
    m_buffer.clear();
    m_timer->stop();
}
