#pragma once

#include "core/records/estado_orden_config.h"

#include <QColor>
#include <QList>
#include <QWidget>

class CircularProgress;
class FormDialog;
class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QVBoxLayout;
class TextField;

// The custom order states of the "Órdenes" section: the five fixed states as read-only chips and
// the workshop's own states as cards that can be added, edited, dragged by their handle into a new
// place and deleted (the row is only deactivated). It shows the settings holder's cache and
// follows its changes; every write goes through the holder, which checks the rights again.
class EstadoOrdenManager : public QWidget {
    Q_OBJECT
public:
    // The twelve colours a custom state can take, in the order offered.
    static const QList<QColor> &colores();
    // "#" and six upper-case hexadecimal digits.
    static QString _colorToHex(const QColor &color);
    // An unreadable text reads as blue (#2196F3).
    static QColor _parseColor(const QString &texto);

    explicit EstadoOrdenManager(QWidget *parent = nullptr);

    bool isLoading() const { return m_cargando; }
    QPushButton *botonAgregar() const { return m_agregar; }
    // The cards shown, in list order (each carries the state's id as property "estadoId").
    QList<QWidget *> tarjetas() const;

    // Moves the state at `desde` to `hasta` and stores every position (what a drop does).
    void _reordenarEstados(int desde, int hasta);
    // The dialogs; each answers the dialog it opened (shown, not modal-blocking) for tests.
    FormDialog *_mostrarDialogoNuevoEstado();
    FormDialog *_mostrarDialogoEditarEstado(const EstadoOrdenConfig &estado);
    FormDialog *_confirmarEliminarEstado(const EstadoOrdenConfig &estado);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _moverEstado(int desde, int hasta, qint64 id, const QString &boton);
    void _devolverFoco();
    void _cargarEstados();
    void _construir();
    QWidget *_construirEstadoCard(const EstadoOrdenConfig &estado, int fila, QWidget *parent);
    // The colour grid of the dialogs; the chosen colour is held as the group's checked button.
    QWidget *_selectorColor(const QString &elegido, QButtonGroup *grupo, QWidget *parent);
    int _filaEnPosicion(int yGlobal) const;

    bool m_cargando = false;
    bool m_construyendo = false;
    bool m_puedeCrear = false;
    bool m_puedeEditar = false;
    bool m_puedeEliminar = false;
    QVBoxLayout *m_columna;
    QWidget *m_contenido = nullptr;
    QWidget *m_lista = nullptr;
    QPushButton *m_agregar = nullptr;
    std::pair<qint64, QString> m_focoTrasMover{-1, QString()};
};
