// The gallery's sheet of the figure pieces: stat cards (with and without subtitle and action),
// accent labels, a cut label, a list that grows with its rows, a header with subtitle and its
// buttons on the title row, and a text field with its length counter.

#include "gallery.h"

#include "shared/widgets/accent_label.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/fit_list_view.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/stat_card.h"
#include "shared/widgets/text_field.h"

#include <QHBoxLayout>
#include <QStringListModel>
#include <QVBoxLayout>

using namespace Gallery;

namespace {

std::unique_ptr<QWidget> buildFiguresSheet()
{
    auto page = sheet({1100, 760});
    auto *col = static_cast<QVBoxLayout *>(page->layout());

    auto *header = new PageHeader(QStringLiteral("Reportes"), page.get());
    header->setSubtitle(QStringLiteral("Estado general de tu negocio"));
    header->addRefresh(QStringLiteral("Actualizar"));
    col->addWidget(header);

    auto *cards = new QHBoxLayout;
    cards->setSpacing(12);
    auto *activas = new StatCard(QStringLiteral("work_outline"), QColor(0x4C73E6), QStringLiteral("Órdenes Activas"));
    activas->setValue(QStringLiteral("12"));
    activas->setSubtitle(QStringLiteral("En proceso"));
    cards->addWidget(activas);
    auto *ingresos = new StatCard(QStringLiteral("attach_money"), QColor(0x8B5CF6), QStringLiteral("Ingresos Estimados"));
    ingresos->setValue(QStringLiteral("$1234"));
    ingresos->setSubtitle(QStringLiteral("Órdenes cerradas"));
    ingresos->addAction(QStringLiteral("Ver gráficas"), QStringLiteral("bar_chart"));
    cards->addWidget(ingresos);
    auto *largo = new StatCard(QStringLiteral("schedule"), QColor(0xFA5F38),
                               QStringLiteral("Un título demasiado largo para el ancho de la tarjeta"));
    largo->setValue(QStringLiteral("2.5 días"));
    cards->addWidget(largo);
    col->addLayout(cards);

    auto *acentos = new QHBoxLayout;
    for (const QColor &c : {QColor(0xEF4444), QColor(0xF59E0B), QColor(0x8B5CF6)})
        acentos->addWidget(new AccentLabel(QStringLiteral("Órdenes atrasadas"), c));
    acentos->addStretch(1);
    col->addLayout(acentos);

    auto *cortado = new ElidedLabel(QStringLiteral("Falla: no enciende después de una caída desde la mesa de trabajo, "
                                                   "la pantalla parpadea y se apaga a los pocos segundos"));
    cortado->setMaximumWidth(360);
    col->addWidget(cortado);

    auto *lista = new FitListView(page.get());
    lista->setModel(new QStringListModel({QStringLiteral("Primera fila"), QStringLiteral("Segunda fila"),
                                          QStringLiteral("Tercera fila")},
                                         lista));
    col->addWidget(lista);

    auto *nota = new TextField(QStringLiteral("Nota"), page.get(), TextField::Mode::MultiLine);
    nota->setLines(3);
    nota->setMaxLength(200, true);
    nota->setText(QStringLiteral("Llamar al proveedor de pantallas"));
    col->addWidget(nota);

    // A bound rarely met: the count shows only near it (here a pasted name cut to fit).
    auto *nombre = new TextField(QStringLiteral("Nombre"), page.get());
    nombre->setMaxLength(40, TextField::Counter::NearLimit);
    nombre->setText(QStringLiteral("María Fernanda de los Ángeles Rodríguez Pereira"));
    col->addWidget(nombre);
    col->addStretch(1);
    return page;
}

} // namespace

GALLERY_SHEET(23, QStringLiteral("figures"), buildFiguresSheet)
