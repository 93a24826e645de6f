#pragma once

#include "core/records/foto_equipo.h"

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QStringList>
#include <optional>

// The photos of one device for the photo grids and strips: stored photos (rows of fotos_equipos)
// or pictures picked in the editor and not stored yet (records without id). Each row gets a
// square thumbnail, cropped to fill, decoded on a worker thread; until it arrives the row reports
// Cargando, and a file that cannot be read reports Error (the view shows a broken-image tile).
class FotosEquipoListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        IdRole = Qt::UserRole + 1,
        EquipoIdRole,
        RutaRole,
        // QDateTime, or nothing for a picked picture.
        FechaCapturaRole,
        // The thumbnail (QImage), null until it is ready; DecorationRole answers the same.
        MiniaturaRole,
        EstadoMiniaturaRole,
    };
    enum EstadoMiniatura { Cargando, Lista, Error };
    Q_ENUM(EstadoMiniatura)

    static constexpr int kLadoMiniaturaInicial = 256;

    explicit FotosEquipoListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // DisplayRole: the file's name.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Edge of the square thumbnails in pixels; a change decodes them again.
    int ladoMiniatura() const { return m_lado; }
    void setLadoMiniatura(int lado);

    // Replaces the rows; thumbnails of paths already shown are kept (a reload decodes nothing new).
    void setFotos(const QList<FotoEquipo> &fotos);
    // Appends picked pictures, in order; the same path may appear more than once.
    void agregarRutas(const QStringList &rutas);
    bool quitarFila(int fila);
    void limpiar();

    QList<FotoEquipo> fotos() const;
    QStringList rutas() const;
    std::optional<FotoEquipo> fotoEn(int fila) const;

private:
    struct Elemento {
        FotoEquipo foto;
        quint64 ficha = 0;
        QImage miniatura;
        EstadoMiniatura estado = Cargando;
    };
    Elemento _nuevoElemento(const FotoEquipo &foto);
    void _cargarMiniatura(const Elemento &elemento);

    QList<Elemento> m_elementos;
    int m_lado = kLadoMiniaturaInicial;
    quint64 m_siguienteFicha = 1;
};
