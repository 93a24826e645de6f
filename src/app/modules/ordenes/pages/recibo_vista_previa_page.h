#pragma once

#include "core/navigation/module_page.h"
#include "modules/configuracion/models/taller_config.h"
#include "shared/models/orden.h"

#include <QImage>
#include <QList>

class ContentStates;
class QVBoxLayout;

// The intake receipt of a just-saved order on screen, page by page (the A4 PDF of the receipt
// service, at most 700 pixels wide, over white), with "Imprimir" in its top bar. Opened from the
// intake form's receipt prompt over the screen the form returns to; closing it returns there.
class ReciboVistaPreviaPage : public ModulePage {
    Q_OBJECT
public:
    static constexpr int kAnchoMaximo = 700;

    ReciboVistaPreviaPage(const Orden &orden, const TallerConfig &taller, QWidget *parent = nullptr);

    void recargar() override;

    ContentStates *cuerpo() const { return m_cuerpo; }
    // The pages shown, as drawn.
    const QList<QImage> &paginas() const { return m_paginas; }
    void _imprimir();

Q_SIGNALS:
    // After the pages are drawn (or the build failed).
    void vistaLista();

private:
    void _mostrarPaginas(const QList<QImage> &paginas);

    Orden m_orden;
    TallerConfig m_taller;
    ContentStates *m_cuerpo = nullptr;
    QVBoxLayout *m_columna = nullptr;
    QList<QImage> m_paginas;
};
