#pragma once

#include "shell/navigation/module_page.h"

#include <QList>
#include <QPointer>

class ContentStates;
class IconButton;
class QLabel;
class QPushButton;
class PlainScrollArea;
class QStackedWidget;
class QVBoxLayout;
class SeccionColapsable;

// The settings page (route "/configuracion"). Opening it (and its reload button, and
// "Reintentar") reloads the settings holder's caches; then it shows one scrolling column of
// collapsible sections, all closed: "Mi Perfil" for every signed-in user; "Taller", "Órdenes",
// "Pagos" and "Sistema" for users who may see the settings (administrators always); and, between
// "Órdenes" and "Pagos", the "Usuarios" card that opens the users page, for administrators only.
//
// Every section is built anew after each load (unsaved edits are dropped) and starts its own
// loading then, also while closed. What each section may change is decided by the section and,
// again, by the operation it calls.
class ConfiguracionPage : public ModulePage {
    Q_OBJECT
public:
    enum class Vista { Cargando, Error, Secciones };

    explicit ConfiguracionPage(QWidget *parent = nullptr);

    // _cargarConfiguracion: shows the loading view at once and loads from the event loop.
    void reload() override;

    Vista vista() const;
    bool isLoading() const { return m_cargando; }
    QString errorText() const { return m_error; }
    IconButton *reloadButton() const { return m_recargar; }
    QPushButton *retryButton() const;
    ContentStates *estados() const { return m_cuerpo; }
    // The sections shown, top to bottom (the users card included, as a navigation card).
    QList<SeccionColapsable *> secciones() const;
    // The shown section or card with that title; null when it is not shown.
    SeccionColapsable *seccion(const QString &titulo) const;

private:
    void _cargarConfiguracion();
    void _terminarCarga();
    void _construirSecciones();
    QWidget *_construirAppBar();
    QWidget *_columnaOrdenes();
    QWidget *_columnaPagos();
    QWidget *_encabezado(const QString &icono, const QString &titulo, const QString &nota, QWidget *parent);

    // --- Slots of the users and profile work: each answers a placeholder until then ---
    QWidget *_crearSeccionPerfil();
    QWidget *_crearGestorTiposEquipo();
    QWidget *_crearGestorEstados();
    QWidget *_crearGestorMetodosPago();
    void _abrirUsuarios();

    bool m_cargando = true;
    QString m_error;
    IconButton *m_recargar = nullptr;
    ContentStates *m_cuerpo = nullptr;
    PlainScrollArea *m_scroll = nullptr;
    QPointer<QWidget> m_lista;
    QList<QPointer<SeccionColapsable>> m_secciones;
    int m_generacion = 0;
};
