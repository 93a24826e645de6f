/*
 * Shows the intake's photo paths as a strip of thumbnails and reports clicks to add or remove one.
 * Paths enter through setFotos and go into the list model, which the view draws through the
 * delegate defined here. A click leaves as a signal and changes nothing by itself: the owner
 * alters its own list and calls setFotos again. _actualizar derives the header, the empty box and
 * the strip from the model's row count, so it has to run after a change to the model.
 */
#include "modules/ordenes/widgets/foto_captura_tile.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "l10n/app_localizations.h"
#include "core/utils/fotos_equipo_list_model.h"
#include "shared/widgets/foto_tile_delegate.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/theme_icon.h"
#include "shared/widgets/regional_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kTeal(0x0D, 0x94, 0x88);
const QColor kAmbar(0xF5, 0x9E, 0x0B);

// The photo tile plus its 1-based position at the bottom left and, for a file that cannot be
// drawn, "Error al cargar" under the broken-image icon.
class FotoCapturaDelegate : public FotoTileDelegate {
public:
    using FotoTileDelegate::FotoTileDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base tile goes first, so that the error text and the position lie on top of the
        // thumbnail.
        FotoTileDelegate::paint(p, option, index);
        const QRect tile = rectTile(option.rect);
        // The view hands the same painter to one item after another, so the font, pen and render
        // hint set here must be put back by restore().
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (index.data(FotosEquipoListModel::EstadoMiniaturaRole).toInt() == FotosEquipoListModel::Error) {
            p->setFont(AppFonts::inter(12, QFont::Medium));
            p->setPen(QuorvTheme::current().colors.error);
            p->drawText(QRect(tile.left(), tile.bottom() - 40, tile.width(), 18), Qt::AlignCenter,
                        QStringLiteral("Error al cargar"));
        }
        // The number comes from the row and is not stored: when the second of three photos goes,
        // the third is drawn as 2.
        const QString n = QString::number(index.row() + 1);
        // QRect::bottom() is the last row inside the rectangle, so for a 140-pixel tile starting
        // at y 0 it is 139. The badge then starts at 139 - 8 - 22 = 109 and covers rows 109 to
        // 130.
        const QRect badge(tile.left() + 8, tile.bottom() - 8 - 22, 22, 22);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(badge), 6, 6);
        p->fillPath(forma, QColor(0, 0, 0, 170));
        p->setPen(Qt::white);
        p->setFont(AppFonts::inter(12, QFont::DemiBold));
        p->drawText(badge, Qt::AlignCenter, n);
        p->restore();
    }
};

} // namespace

// The maximum is fixed for the life of the widget. The constructor ends with _actualizar, which
// touches the badge, the button, the empty box, the strip and the model, so all of them must exist
// by then.
FotoCapturaTile::FotoCapturaTile(int maximo, QWidget *parent) : QWidget(parent), m_maximo(maximo)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);

    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    cabecera->addWidget(new ThemeIcon(QStringLiteral("photo_camera"), 20, ThemeColor::Primary, this));
    auto *titulo = new QLabel(QStringLiteral("Fotos del equipo"), this);
    titulo->setAccessibleName(titulo->text());
    QuorvTheme::setTextStyle(titulo, TextRole::TitleSmall);
    cabecera->addWidget(titulo);
    m_contador = new Badge(QString(), QStringLiteral("Fotos"), this);
    cabecera->addWidget(m_contador, 0, Qt::AlignVCenter);
    cabecera->addStretch(1);
    m_agregar = new QPushButton(QStringLiteral("Agregar"), this);
    m_agregar->setObjectName(QStringLiteral("agregarFoto"));
    // Beside "Agregar repuesto" a reader needs to hear what this one adds.
    m_agregar->setAccessibleName(QStringLiteral("Agregar foto"));
    m_agregar->setIcon(MaterialIcons::icon(QStringLiteral("add_a_photo"), kTeal, 18));
    QuorvTheme::setButtonVariant(m_agregar, ButtonVariant::Text);
    // The click is passed on as a signal. The tile opens no file or camera, and the count changes
    // when the owner calls setFotos.
    connect(m_agregar, &QPushButton::clicked, this, &FotoCapturaTile::agregarSolicitado);
    cabecera->addWidget(m_agregar);
    col->addLayout(cabecera);

    m_vacio = new PanelFrame(PanelFrame::Look::Card, QColor(), this);
    m_vacio->setFixedHeight(kLado);
    auto *cv = new QVBoxLayout(m_vacio);
    cv->setSpacing(4);
    cv->addStretch(1);
    cv->addWidget(new ThemeIcon(QStringLiteral("photo_camera"), 36, ThemeColor::Muted, m_vacio), 0, Qt::AlignHCenter);
    auto *sinFotos = new QLabel(QStringLiteral("Sin fotos registradas"), m_vacio);
    sinFotos->setAccessibleName(sinFotos->text());
    sinFotos->setAlignment(Qt::AlignCenter);
    QuorvTheme::setTextStyle(sinFotos, TextRole::BodyMedium);
    cv->addWidget(sinFotos);
    auto *toca = new QLabel(m_vacio);
    // The label is created without text. The callback sets the accessible name from the text just
    // assigned, so the two stay equal when the wording changes.
    RegionalTexts::follow(toca, [toca] {
        toca->setText(AppLocalizations::of().tapAddToCapture());
        toca->setAccessibleName(toca->text());
    });
    toca->setAlignment(Qt::AlignCenter);
    QuorvTheme::setTextStyle(toca, TextRole::BodySmall);
    QuorvTheme::setTone(toca, QStringLiteral("muted"));
    cv->addWidget(toca);
    cv->addStretch(1);
    col->addWidget(m_vacio);

    m_modelo = new FotosEquipoListModel(this);
    // Thumbnails are asked for at 280 pixels for a 140-pixel tile, which gives one image pixel per
    // screen pixel at a display scale of 200 %.
    m_modelo->setLadoMiniatura(kLado * 2);
    auto *delegado = new FotoCapturaDelegate({.icono = QStringLiteral("close"),
                                              .fondo = QColor(0, 0, 0, 170),
                                              .diametro = 26,
                                              .nombre = QStringLiteral("Quitar foto")},
                                             this);
    delegado->setLado(kLado);
    delegado->setRadio(12);
    m_tira = new QListView(this);
    m_tira->setObjectName(QStringLiteral("tiraFotosOrden"));
    m_tira->setAccessibleName(QStringLiteral("Fotos del equipo"));
    m_tira->setModel(m_modelo);
    m_tira->setItemDelegate(delegado);
    // Left to right without wrapping keeps the photos in one row that scrolls sideways, so the
    // height can be fixed below.
    m_tira->setFlow(QListView::LeftToRight);
    m_tira->setWrapping(false);
    m_tira->setSpacing(6); // 12 between thumbnails
    m_tira->setUniformItemSizes(true);
    m_tira->setFrameShape(QFrame::NoFrame);
    m_tira->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tira->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tira->setSelectionMode(QAbstractItemView::NoSelection);
    m_tira->viewport()->setAutoFillBackground(false);
    // 140 for the tile, 12 for the spacing of 6 above and below it, and 10 more make 162. A
    // horizontal scroll bar takes its room from inside this height.
    m_tira->setFixedHeight(kLado + 12 + 10);
    // The row is sent as it stands at the click, so the receiver must use it against the list last
    // given to setFotos.
    connect(delegado, &FotoTileDelegate::botonPulsado, this,
            [this](const QModelIndex &i) { emit quitarSolicitado(i.row()); });
    col->addWidget(m_tira);
    _actualizar();
}

void FotoCapturaTile::setFotos(const QStringList &rutas)
{
    // The comparison includes the order, so the same paths in another order rebuild the strip. An
    // equal list leaves the model untouched instead of clearing and refilling it.
    if (rutas == m_modelo->rutas())
        return;
    m_modelo->limpiar();
    m_modelo->agregarRutas(rutas);
    _actualizar();
}

// The model holds the one copy of the list in this widget, so there is no second list to keep in
// step.
QStringList FotoCapturaTile::fotos() const
{
    return m_modelo->rutas();
}

void FotoCapturaTile::_actualizar()
{
    const int n = m_modelo->rowCount();
    // Using >= also treats a list over the limit as full, because setFotos does not check the
    // maximum. With a maximum of 6, six rows give "6/6" in amber and hide the button, while five
    // give "5/6" in teal and show it.
    const bool lleno = n >= m_maximo;
    m_contador->setText(QStringLiteral("%1/%2").arg(n).arg(m_maximo));
    m_contador->setColor(lleno ? kAmbar : kTeal);
    m_agregar->setVisible(!lleno);
    m_vacio->setVisible(n == 0);
    m_tira->setVisible(n > 0);
}
