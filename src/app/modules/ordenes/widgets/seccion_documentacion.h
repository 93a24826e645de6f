#pragma once

#include "modules/ordenes/widgets/ingreso_secciones.h"

class FotoCapturaTile;

// "Documentación" of the intake form: the physical condition, accessories and notes, and up to
// BorradorOrden::kMaxFotos photos picked from the gallery (the desktop has no camera). The photos
// stay files in the draft until the save encodes them.
class SeccionDocumentacion : public SectionCard {
    Q_OBJECT
public:
    // The picture picker of "Seleccionar de galería": a file path, empty when cancelled. A file
    // dialog unless a test sets its own.
    using SelectorImagen = std::function<QString(QWidget *parent)>;
    static void setSelectorImagen(SelectorImagen selector);

    SeccionDocumentacion(BorradorOrden &borrador, IngresoUi::Dialogos dialogos, QWidget *parent = nullptr);

    TextField *campoCondicion() const { return m_condicion; }
    TextField *campoAccesorios() const { return m_accesorios; }
    TextField *campoObservaciones() const { return m_observaciones; }
    FotoCapturaTile *fotosTile() const { return m_fotosTile; }

    // "Agregar foto": camera or gallery.
    void mostrarOpcionesFoto();
    void agregarFoto(bool camara);
    void eliminarFoto(int indice);
    // While the form saves, its photos stay as they are.
    void setGuardando(bool guardando) { m_guardando = guardando; }

private:
    BorradorOrden &m_borrador;
    IngresoUi::Dialogos m_dialogos;
    bool m_guardando = false;
    TextField *m_condicion = nullptr;
    TextField *m_accesorios = nullptr;
    TextField *m_observaciones = nullptr;
    FotoCapturaTile *m_fotosTile = nullptr;
};
