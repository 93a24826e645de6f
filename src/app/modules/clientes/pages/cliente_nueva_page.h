#pragma once

#include "shell/navigation/module_page.h"
#include "shared/widgets/form_snapshot.h"

#include <optional>

class BusyButton;
class ClickablePanel;
class IconButton;
class QToolButton;
class ThemeIcon;
class IconTextField;
class QComboBox;
class QLabel;

// Registers a new customer (route "/clientes/nuevo", a full-screen dialog page): name (required),
// phone, e-mail, address and notes, and in a collapsible fiscal section the tax identifier, the
// taxpayer type, the business name and the line of business. "Guardar" inserts one `clientes` row
// (trimmed texts; blank fiscal texts and no type stored as NULL) and closes the page; × closes it
// without writing. Creating needs the signed-in user's right to create customers.
class ClienteNuevaPage : public ModulePage {
    Q_OBJECT
public:
    explicit ClienteNuevaPage(QWidget *parent = nullptr);

    void reload() override {}

    bool isSaving() const { return m_guardando; }
    bool isFiscalOpen() const { return m_fiscalAbierta; }
    void setFiscalOpen(bool abierta);

    QToolButton *closeButton() const { return m_cerrar; }
    // The close control: with typed input it asks the discard question first.
    void cerrar();
    bool hasUnsavedChanges() const override { return m_inicial.differs(this); }
    BusyButton *saveButton() const { return m_guardar; }
    IconTextField *nombre() const { return m_nombre; }
    IconTextField *telefono() const { return m_telefono; }
    IconTextField *email() const { return m_email; }
    IconTextField *direccion() const { return m_direccion; }
    IconTextField *notas() const { return m_notas; }
    ClickablePanel *fiscalHeader() const { return m_cabeceraFiscal; }
    QWidget *fiscalBody() const { return m_cuerpoFiscal; }
    IconTextField *rutRuc() const { return m_rutRuc; }
    QComboBox *tipoContribuyente() const { return m_tipo; }
    IconTextField *razonSocial() const { return m_razonSocial; }
    IconTextField *giroComercial() const { return m_giroComercial; }

private:
    bool _validar();
    void _guardar();
    QWidget *_construirSeccionFiscal(QWidget *parent);

    bool m_guardando = false;
    bool m_fiscalAbierta = false;
    FormSnapshot m_inicial;

    QToolButton *m_cerrar = nullptr;
    BusyButton *m_guardar = nullptr;
    IconTextField *m_nombre = nullptr;
    IconTextField *m_telefono = nullptr;
    IconTextField *m_email = nullptr;
    IconTextField *m_direccion = nullptr;
    IconTextField *m_notas = nullptr;
    ClickablePanel *m_cabeceraFiscal = nullptr;
    ThemeIcon *m_flechaFiscal = nullptr;
    QWidget *m_cuerpoFiscal = nullptr;
    IconTextField *m_rutRuc = nullptr;
    QComboBox *m_tipo = nullptr;
    IconTextField *m_razonSocial = nullptr;
    IconTextField *m_giroComercial = nullptr;
};
