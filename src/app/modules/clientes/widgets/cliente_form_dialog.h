#pragma once

#include "shared/widgets/form_dialog.h"

#include <QVariantMap>

#include <optional>

class IconComboField;
class IconTextField;
class QComboBox;
class QPushButton;

// Edits one customer's data over its detail page and answers the edited values; writes nothing
// itself. Given the customer's row, it answers, after "Guardar", a map with exactly the nine
// columns nombre, telefono, email, direccion, notas (trimmed texts, "" when blank), rut_ruc,
// razon_social, giro_comercial (trimmed texts, none when blank) and tipo_contribuyente (the
// chosen type or none). "Cancelar", Escape or the window's close button answer nothing.
class ClienteFormDialog : public FormDialog {
    Q_OBJECT
public:
    explicit ClienteFormDialog(const QVariantMap &cliente, QWidget *parent = nullptr);

    // The answer once the dialog was accepted; none before and after a cancel.
    const std::optional<QVariantMap> &resultado() const { return m_resultado; }

    IconTextField *nombre() const { return m_nombre; }
    IconTextField *telefono() const { return m_telefono; }
    IconTextField *email() const { return m_email; }
    IconTextField *direccion() const { return m_direccion; }
    IconTextField *notas() const { return m_notas; }
    IconTextField *rutRuc() const { return m_rutRuc; }
    QComboBox *tipoContribuyente() const;
    IconTextField *razonSocial() const { return m_razonSocial; }
    IconTextField *giroComercial() const { return m_giroComercial; }
    QPushButton *guardarButton() const { return m_guardar; }
    QPushButton *cancelarButton() const { return m_cancelar; }

    static inline const QString kSinEspecificar = QStringLiteral("Sin especificar");

private:
    bool _validar();
    void _guardar();
    void _construirUi(const QVariantMap &cliente);

    IconTextField *m_nombre = nullptr;
    IconTextField *m_telefono = nullptr;
    IconTextField *m_email = nullptr;
    IconTextField *m_direccion = nullptr;
    IconTextField *m_notas = nullptr;
    IconTextField *m_rutRuc = nullptr;
    IconComboField *m_tipo = nullptr;
    IconTextField *m_razonSocial = nullptr;
    IconTextField *m_giroComercial = nullptr;
    QPushButton *m_guardar = nullptr;
    QPushButton *m_cancelar = nullptr;
    // The taxpayer type chosen: starts as stored, changes only when the user picks an entry.
    std::optional<QString> m_tipoElegido;
    std::optional<QVariantMap> m_resultado;
};
