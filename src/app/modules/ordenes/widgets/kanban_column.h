#pragma once

#include "shared/widgets/panel_frame.h"

#include <QColor>

class ActivatableListView;
class Badge;
class EmptyState;
class KanbanCardDelegate;
class KanbanColumnModel;
class QLabel;
class QStackedWidget;
struct Orden;

// One column of the order board: a fixed-width box with the state's title in its colour and the
// number of its orders, over the list of its cards (built as they scroll into view) or, without
// orders, an inbox icon and "Sin órdenes". It shows what its model holds and changes no data:
// a tapped card asks the board to open the order, a tapped chat button asks for the chat.
class KanbanColumn : public PanelFrame {
    Q_OBJECT
public:
    static constexpr int kAncho = 320;

    KanbanColumn(const QString &titulo, const QColor &color, KanbanColumnModel *modelo, QWidget *parent = nullptr);

    KanbanColumnModel *modelo() const { return m_modelo; }
    ActivatableListView *lista() const { return m_lista; }
    Badge *contador() const { return m_contador; }
    QLabel *tituloLabel() const { return m_titulo; }
    bool muestraVacio() const;

Q_SIGNALS:
    void ordenTocada(const Orden &orden);
    void chatTocado(const Orden &orden);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _actualizar();
    void _pintarTitulo();

    KanbanColumnModel *m_modelo;
    QLabel *m_titulo;
    Badge *m_contador;
    QStackedWidget *m_cuerpo;
    ActivatableListView *m_lista;
    EmptyState *m_vacio;
    QColor m_color;
};
