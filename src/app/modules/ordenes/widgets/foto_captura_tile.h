#pragma once

#include <QStringList>
#include <QWidget>

class Badge;
class FotosEquipoListModel;
class PanelFrame;
class QListView;
class QPushButton;

// The photos of an intake: a header with the count against the maximum ("2/6", amber at the
// limit) and "Agregar" while there is room, then either an empty box or a strip of 140-pixel
// thumbnails, each with its position and a × that asks to remove it. It only shows the files it is
// given; the form adds and removes (agregarSolicitado, quitarSolicitado).
class FotoCapturaTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLado = 140;

    explicit FotoCapturaTile(int maximo, QWidget *parent = nullptr);

    void setFotos(const QStringList &rutas);
    QStringList fotos() const;
    int maximo() const { return m_maximo; }

    Badge *contador() const { return m_contador; }
    QPushButton *botonAgregar() const { return m_agregar; }
    PanelFrame *vacio() const { return m_vacio; }
    QListView *tira() const { return m_tira; }
    FotosEquipoListModel *modelo() const { return m_modelo; }

Q_SIGNALS:
    void agregarSolicitado();
    void quitarSolicitado(int indice);

private:
    void _actualizar();

    int m_maximo;
    Badge *m_contador;
    QPushButton *m_agregar;
    PanelFrame *m_vacio;
    QListView *m_tira;
    FotosEquipoListModel *m_modelo;
};
