#include "modules/inventario/widgets/barcode_listener_field.h"

#include "core/theme/app_fonts.h"
#include "core/theme/quorv_theme.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {
// The gap before the first key-down of all: long enough to start a burst.
constexpr qint64 kSinTeclaPrevia = 1000;
constexpr int kIcono = 20;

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

BarcodeListenerField::BarcodeListenerField(QWidget *parent) : TextField(QString(), parent)
{
    m_reloj.start();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(int(kVaciarBufferMs));
    connect(m_timer, &QTimer::timeout, this, &BarcodeListenerField::_vaciarBuffer);
    setPrefixIcon(m_prefixIcon);
}

void BarcodeListenerField::setPrefixIcon(const QString &name)
{
    m_prefixIcon = name;
    if (name.isEmpty()) {
        delete m_prefix;
        m_prefix = nullptr;
        return;
    }
    if (!m_prefix)
        m_prefix = lineEdit()->addAction(QIcon(), QLineEdit::LeadingPosition);
    pintarIconos();
}

QAction *BarcodeListenerField::setSuffixAction(const QString &icon, const QString &text)
{
    if (!m_suffix)
        m_suffix = lineEdit()->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_suffixIcon = icon;
    m_suffix->setText(text);
    m_suffix->setToolTip(text);
    pintarIconos();
    return m_suffix;
}

void BarcodeListenerField::setClock(Clock clock)
{
    m_clock = std::move(clock);
    m_ultimaTecla = -1;
    m_ultimoCaracter = -1;
}

qint64 BarcodeListenerField::ahora() const
{
    return m_clock ? m_clock() : m_reloj.elapsed();
}

bool BarcodeListenerField::eventFilter(QObject *watched, QEvent *event)
{
    // Looks at the key and lets it through: the editor still types it.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress)
        _handleKeyEvent(static_cast<QKeyEvent *>(event));
    return TextField::eventFilter(watched, event);
}

void BarcodeListenerField::_handleKeyEvent(const QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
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

void BarcodeListenerField::_processBarcodeBuffer()
{
    const QString codigo = m_buffer.trimmed();
    if (codigo.size() >= kLongitudMinima) {
        setText(codigo);
        // Delivered after this key event has run its course, so the receiver may close the page.
        QMetaObject::invokeMethod(
            this, [this, codigo] { emit barcodeScanned(codigo); }, Qt::QueuedConnection);
    }
    _vaciarBuffer();
}

void BarcodeListenerField::_vaciarBuffer()
{
    m_buffer.clear();
    m_timer->stop();
}

void BarcodeListenerField::showEvent(QShowEvent *event)
{
    TextField::showEvent(event);
    if (m_autofocus && !m_yaMostrado)
        QTimer::singleShot(0, lineEdit(), [edit = lineEdit()] { edit->setFocus(Qt::OtherFocusReason); });
    m_yaMostrado = true;
}

void BarcodeListenerField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        pintarIconos();
    TextField::changeEvent(event);
}

void BarcodeListenerField::pintarIconos()
{
    const QColor color = QuorvTheme::current().colors.icon;
    if (m_prefix)
        m_prefix->setIcon(MaterialIcons::icon(m_prefixIcon, color, kIcono));
    if (m_suffix)
        m_suffix->setIcon(MaterialIcons::icon(m_suffixIcon, color, kIcono));
}
