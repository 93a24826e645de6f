#include "modules/inventario/widgets/barcode_listener_field.h"

#include "core/theme/app_fonts.h"
#include "core/theme/quorv_theme.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {
constexpr int kIcono = 20;
} // namespace

BarcodeListenerField::BarcodeListenerField(QWidget *parent) : TextField(QString(), parent)
{
    m_listener = new BarcodeListener(lineEdit());
    connect(m_listener, &BarcodeListener::barcodeScanned, this, &BarcodeListenerField::barcodeScanned);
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
