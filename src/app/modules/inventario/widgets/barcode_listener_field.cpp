#include "modules/inventario/widgets/barcode_listener_field.h"

#include "shared/widgets/icon_button.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>

BarcodeListenerField::BarcodeListenerField(QWidget *parent) : TextField(QString(), parent)
{
    m_listener = new BarcodeListener(lineEdit());
    connect(m_listener, &BarcodeListener::barcodeScanned, this, &BarcodeListenerField::barcodeScanned);
    setPrefixIcon(m_prefixIcon);
}

void BarcodeListenerField::setPrefixIcon(const QString &name)
{
    m_prefixIcon = name;
    setLeadingIcon(name);
}

QAction *BarcodeListenerField::setSuffixAction(const QString &icon, const QString &text)
{
    if (!m_suffix) {
        m_suffix = new QAction(this);
        m_suffixButton = new IconButton(icon, text, this, QColor(), 20);
        connect(m_suffixButton, &QToolButton::clicked, m_suffix, &QAction::trigger);
        addTrailingWidget(m_suffixButton);
    }
    m_suffix->setText(text);
    m_suffix->setToolTip(text);
    m_suffixButton->setIconName(icon);
    m_suffixButton->setToolTip(text);
    m_suffixButton->setAccessibleName(text);
    return m_suffix;
}

void BarcodeListenerField::showEvent(QShowEvent *event)
{
    TextField::showEvent(event);
    if (m_autofocus && !m_yaMostrado)
        QTimer::singleShot(0, lineEdit(), [edit = lineEdit()] { edit->setFocus(Qt::OtherFocusReason); });
    m_yaMostrado = true;
}
