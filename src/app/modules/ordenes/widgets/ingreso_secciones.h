#pragma once

#include "modules/ordenes/models/borrador_orden.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/theme_icon.h"
#include "shared/widgets/quorv_theme.h"

#include <QColor>

#include <functional>
#include <optional>

class ClickablePanel;
class ClienteIdField;
class EquipoSelectorWidget;
class FormDialog;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class TextField;

// The cards of the intake form ("Nueva Orden"). Each card is one section of the form: it shows
// the values of the order's draft and writes what is typed or picked there back into it; the
// page puts them in a column and saves the draft.
namespace IngresoUi {

// The colours the form gives its values and marks.
inline const QColor kVerde(0x10, 0xB9, 0x81);
inline const QColor kAmbar(0xF5, 0x9E, 0x0B);
inline const QColor kNaranja(0xF9, 0x73, 0x16);
inline const QColor kTeal(0x0D, 0x94, 0x88);

// How a section opens its dialogs: as the page's own, which keeps the one open over the form.
struct Dialogos {
    QWidget *padre = nullptr;
    std::function<void(FormDialog *)> abrir;
};

// A wrapping label in a text role, read by its text.
QLabel *etiqueta(const QString &texto, TextRole rol, QWidget *parent);
void fijarTexto(QLabel *label, const QString &texto);
// One choice of a small option sheet: an icon in its colour, a title and a subtitle.
ClickablePanel *opcion(const QString &icono, ThemeColor color, const QString &titulo, const QString &subtitulo,
                       QWidget *parent);

} // namespace IngresoUi

// "Cliente": the customer search and the picked customer's card.
class SeccionCliente : public SectionCard {
    Q_OBJECT
public:
    SeccionCliente(BorradorOrden &borrador, QWidget *parent = nullptr);
    ClienteIdField *campo() const { return m_campo; }
signals:
    void clienteCambiado(const std::optional<Cliente> &cliente);

private:
    ClienteIdField *m_campo = nullptr;
};

// "Equipo": one of the customer's registered devices or a new one.
class SeccionEquipo : public SectionCard {
    Q_OBJECT
public:
    SeccionEquipo(BorradorOrden &borrador, QWidget *parent = nullptr);
    EquipoSelectorWidget *selector() const { return m_selector; }

private:
    EquipoSelectorWidget *m_selector = nullptr;
};

// "Problema reportado": required.
class SeccionProblema : public SectionCard {
    Q_OBJECT
public:
    SeccionProblema(BorradorOrden &borrador, QWidget *parent = nullptr);
    TextField *campo() const { return m_problema; }

private:
    TextField *m_problema = nullptr;
};

// "Acceso al equipo": the PIN, or one of two boxes that exclude each other and the PIN.
class SeccionAcceso : public SectionCard {
    Q_OBJECT
public:
    SeccionAcceso(BorradorOrden &borrador, QWidget *parent = nullptr);
    TextField *campoPin() const { return m_pin; }
    QCheckBox *sinContrasena() const { return m_sinPin; }
    QCheckBox *olvidoContrasena() const { return m_olvido; }

private:
    TextField *m_pin = nullptr;
    QCheckBox *m_sinPin = nullptr;
    QCheckBox *m_olvido = nullptr;
};

// "Respaldo de datos": the three choices; what to back up only while one is required.
class SeccionRespaldo : public SectionCard {
    Q_OBJECT
public:
    SeccionRespaldo(BorradorOrden &borrador, QWidget *parent = nullptr);
    QRadioButton *opcion(const QString &clave) const;

private:
    QButtonGroup *m_respaldo = nullptr;
    TextField *m_datos = nullptr;
};

// "Presupuesto": the limit, or one of two boxes that exclude each other and the limit.
class SeccionPresupuesto : public SectionCard {
    Q_OBJECT
public:
    SeccionPresupuesto(BorradorOrden &borrador, QWidget *parent = nullptr);
    TextField *campo() const { return m_presupuesto; }
    QCheckBox *sinLimite() const { return m_sinLimite; }
    QCheckBox *soloDiagnostico() const { return m_soloDiagnostico; }

private:
    TextField *m_presupuesto = nullptr;
    QCheckBox *m_sinLimite = nullptr;
    QCheckBox *m_soloDiagnostico = nullptr;
};

// "Autorizaciones": who authorised what.
class SeccionAutorizaciones : public SectionCard {
    Q_OBJECT
public:
    SeccionAutorizaciones(BorradorOrden &borrador, QWidget *parent = nullptr);
    QRadioButton *opcion(const QString &clave) const;

private:
    QButtonGroup *m_autorizacion = nullptr;
};
