/*
 * Builds the card with the three free-text notes on the equipment and its photo strip. Typed text
 * goes into the draft at every change, through references that need the draft to outlive the card.
 * A photo passes from the source dialog to agregarFoto, then to the draft, which may refuse it,
 * and only then to the strip. The strip is always given the draft's whole list, so the draft
 * decides what is shown.
 */
#include "modules/ordenes/widgets/seccion_documentacion.h"

#include "core/utils/app_error.h"
#include "core/utils/foto_equipo_helper.h"
#include "core/utils/log.h"
#include "modules/ordenes/widgets/foto_captura_tile.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/text_field.h"

#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

using namespace IngresoUi;

namespace {

// One picker shared by all sections, created empty on first use. While it is empty, agregarFoto
// falls back to elegirImagen.
SeccionDocumentacion::SelectorImagen &selectorImagen()
{
    static SeccionDocumentacion::SelectorImagen s;
    return s;
}

QString elegirImagen(QWidget *parent)
{
    return FileDialogs::openFile(parent, QStringLiteral("Seleccionar de galería"),
                                 QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                 FotoEquipoHelper::filtroImagenes());
}

} // namespace

void SeccionDocumentacion::setSelectorImagen(SelectorImagen selector)
{
    // Replaces the picker for sections already built too, since it is looked up at each pick. An
    // empty function brings the file dialog back.
    selectorImagen() = std::move(selector);
}

SeccionDocumentacion::SeccionDocumentacion(BorradorOrden &borrador, Dialogos dialogos, QWidget *parent)
    : SectionCard(QStringLiteral("Documentación"), parent), m_borrador(borrador), m_dialogos(std::move(dialogos))
{
    setIcon(QStringLiteral("photo_library"));
    auto campo = [this](const QString &nombre, const QString &objeto, const QString &pista, QString &valor) {
        auto *f = new TextField(nombre, this, TextField::Mode::MultiLine);
        f->setObjectName(objeto);
        f->setLines(2);
        f->setHint(pista);
        // The reference leads to the draft's own member, not to a local of the constructor, so it
        // still holds when the signal fires later.
        connect(f, &TextField::textChanged, this, [f, &valor] { valor = f->text(); });
        contentLayout()->addWidget(f);
        return f;
    };
    m_condicion = campo(QStringLiteral("Condición física"), QStringLiteral("condicionFisica"),
                        QStringLiteral("Describe el estado físico del equipo"), borrador.condicion);
    m_accesorios = campo(QStringLiteral("Accesorios"), QStringLiteral("accesorios"),
                         QStringLiteral("Ej: Cargador, funda, auriculares"), borrador.accesorios);
    m_observaciones = campo(QStringLiteral("Observaciones"), QStringLiteral("observaciones"),
                            QStringLiteral("Notas adicionales sobre el equipo"), borrador.observaciones);
    contentLayout()->addWidget(etiqueta(QStringLiteral("Fotos"), TextRole::TitleSmall, this));
    m_fotosTile = new FotoCapturaTile(BorradorOrden::kMaxFotos, this);
    connect(m_fotosTile, &FotoCapturaTile::agregarSolicitado, this, &SeccionDocumentacion::mostrarOpcionesFoto);
    connect(m_fotosTile, &FotoCapturaTile::quitarSolicitado, this, &SeccionDocumentacion::eliminarFoto);
    contentLayout()->addWidget(m_fotosTile);
}

void SeccionDocumentacion::mostrarOpcionesFoto()
{
    // With no room left in the draft the request ends here, before a dialog opens.
    if (!m_borrador.admiteFotos())
        return;
    auto *d = new FormDialog(QStringLiteral("Agregar foto"), m_dialogos.padre);
    d->setObjectName(QStringLiteral("origenFoto"));
    d->addCloseButton();
    ClickablePanel *camara =
        opcion(QStringLiteral("photo_camera"), ThemeColor::Primary, QStringLiteral("Tomar foto"), QString(), d);
    ClickablePanel *galeria = opcion(QStringLiteral("photo_library"), ThemeColor::Primary,
                                     QStringLiteral("Seleccionar de galería"), QString(), d);
    camara->setObjectName(QStringLiteral("camara"));
    galeria->setObjectName(QStringLiteral("galeria"));
    d->contentLayout()->addWidget(camara);
    d->contentLayout()->addWidget(galeria);
    // The dialog is closed first and the photo taken on the next turn of the event loop, so the
    // file picker does not open from inside this dialog's click handler. With the section as the
    // timer's context, nothing runs if it is destroyed meanwhile.
    connect(camara, &QAbstractButton::clicked, this, [this, d] {
        d->close();
        QTimer::singleShot(0, this, [this] { agregarFoto(true); });
    });
    connect(galeria, &QAbstractButton::clicked, this, [this, d] {
        d->close();
        QTimer::singleShot(0, this, [this] { agregarFoto(false); });
    });
    m_dialogos.abrir(d);
}

void SeccionDocumentacion::agregarFoto(bool camara)
{
    // Copied to a local so that the error path can use the page without reading a member after the
    // picker returns.
    QWidget *pagina = m_dialogos.padre;
    if (camara) {
        // The desktop has no camera source: the outcome is its error, as in the equipment editor.
        MessageBar::failure(pagina, QStringLiteral("Error al acceder a la cámara: "),
                            AppError(QStringLiteral("No hay ninguna cámara disponible")));
        return;
    }
    // Events may run while the picker is open and the section may be destroyed by them. The
    // guarded pointer turns null in that case, and is tested before any member is used again.
    QPointer<SeccionDocumentacion> yo(this);
    QString ruta;
    try {
        ruta = selectorImagen() ? selectorImagen()(pagina) : elegirImagen(pagina);
    } catch (const std::exception &e) {
        // Logged even when the section is gone, while the red bar is shown only if it still
        // exists.
        Log::line(QStringLiteral("Error al seleccionar imagen: ") + errorText(e));
        if (yo)
            MessageBar::error(pagina, QStringLiteral("Error al acceder a la galería"));
        return;
    }
    // The order matters: the draft is reached through a member, so the section's life is tested
    // first. A path the draft does not take ends here without a message.
    if (!yo || !m_borrador.agregarFoto(ruta))
        return;
    m_fotosTile->setFotos(m_borrador.fotos());
    // The strip only grows by a thumbnail: a reader hears what came in.
    KitAccessibility::notify(this, QStringLiteral("Foto agregada: %1 de %2")
                                       .arg(m_borrador.fotos().size())
                                       .arg(m_fotosTile->maximo()));
}

void SeccionDocumentacion::eliminarFoto(int indice)
{
    // The saving flag is tested first, so during a save the draft is not even asked to remove the
    // photo.
    if (m_guardando || !m_borrador.quitarFoto(indice))
        return;
    m_fotosTile->setFotos(m_borrador.fotos());
}
