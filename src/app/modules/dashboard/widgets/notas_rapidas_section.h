#pragma once

#include "shared/widgets/panel_frame.h"

class CircularProgress;
class ClickablePanel;
class DashboardProvider;
class EmptyState;
class FitListView;
class NotaCardDelegate;
class NotasListModel;
class QLabel;
class QPushButton;
class ThemeIcon;

// The dashboard's collapsible card of quick notes. Its header (which toggles the card) shows the
// number of pending notes and "Escribir nota"; opened, it lists the pending notes, newest first,
// then "Ver resueltas (n)" / "Ocultar resueltas (n)" over the solved ones, or "Sin notas". A note
// card opens the note dialog, marks the note solved or pending, or deletes it after asking. Every
// visit starts collapsed with the solved notes hidden. Every signed-in user may use every action
// (the holder checks the sign-in itself).
class NotasRapidasSection : public PanelFrame {
    Q_OBJECT
public:
    explicit NotasRapidasSection(DashboardProvider &provider, QWidget *parent = nullptr);

    bool expandida() const { return m_expandida; }
    void setExpandida(bool expandida);

    // What a note card's buttons do, by row of the pending or solved list.
    void editar(const QModelIndex &index);
    void alternarEstado(const QModelIndex &index);
    void eliminar(const QModelIndex &index);

    ClickablePanel *encabezado() const { return m_encabezado; }
    QLabel *contador() const { return m_contador; }
    QPushButton *escribirButton() const { return m_escribir; }
    QPushButton *resueltasButton() const { return m_verResueltas; }
    NotasListModel *pendientes() const { return m_pendientes; }
    NotasListModel *resueltas() const { return m_resueltas; }
    EmptyState *vacio() const { return m_vacio; }
    CircularProgress *cargando() const { return m_cargando; }
    NotaCardDelegate *delegado() const { return m_delegado; }

private:
    void actualizar();
    FitListView *crearLista(NotasListModel *modelo);

    DashboardProvider &m_provider;
    bool m_expandida = false;
    bool m_mostrarResueltas = false;
    ClickablePanel *m_encabezado;
    QLabel *m_contador;
    QPushButton *m_escribir;
    ThemeIcon *m_chevron;
    QWidget *m_divisor;
    QWidget *m_cuerpo;
    CircularProgress *m_cargando;
    NotasListModel *m_pendientes;
    NotasListModel *m_resueltas;
    NotaCardDelegate *m_delegado;
    FitListView *m_listaPendientes;
    QPushButton *m_verResueltas;
    FitListView *m_listaResueltas;
    EmptyState *m_vacio;
};
