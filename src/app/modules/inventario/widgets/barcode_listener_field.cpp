/*
 * Joins a text field to a BarcodeListener on its own line edit, passes the listener's scan signal
 * on as its own, and can take the focus on its first show.
 */
#include "modules/inventario/widgets/barcode_listener_field.h"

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

void BarcodeListenerField::showEvent(QShowEvent *event)
{
    TextField::showEvent(event);
    // The zero timer sets the focus once control is back in the event loop; with the editor as
    // context, nothing runs if it is destroyed first.
    if (m_autofocus && !m_yaMostrado)
        QTimer::singleShot(0, lineEdit(), [edit = lineEdit()] { edit->setFocus(Qt::OtherFocusReason); });
    m_yaMostrado = true;
}
