/*
 * Lets a technician choose a photo, or a preset icon and a colour, with a live round preview. The
 * choice lives in three members, _fotoPath, _selectedAvatarType and _selectedColor, which start
 * from the technician's stored values. The handlers for photo, icon and colour change these
 * members and then call _refrescar, which reloads the photo if needed and brings the widgets and
 * the preview into line. A readable photo wins over icon and colour in the preview. Saving stores
 * nothing itself: it copies the three values into m_respuesta and accepts.
 */
#include "modules/configuracion/widgets/avatar_selector_dialog.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_error.h"
#include "core/utils/icon_registry.h"
#include "modules/configuracion/models/avatar_config.h"
#include "modules/configuracion/widgets/avatar_widget.h"
#include "core/utils/foto_equipo_helper.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/color_swatch.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/icon_picker.h"
#include "shared/widgets/message_bar.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

constexpr int kPreview = 120;

// Matched by position with AvatarConfig::colores() in _construirColorSelector: a colour added or
// moved there needs the same change here, and this list must not be the shorter one.
const char *const kNombresColor[] = {"Azul",    "Verde", "Ámbar",  "Rojo",  "Violeta", "Rosa",
                                     "Turquesa", "Naranja", "Cian", "Índigo", "Púrpura", "Lima"};

// Holds the replacement photo chooser shared by all these dialogs. While it is empty, _pickPhoto
// opens the real file dialog.
AvatarSelectorDialog::SelectorFoto &selectorFoto()
{
    static AvatarSelectorDialog::SelectorFoto s;
    return s;
}

QString elegirFoto(QWidget *parent)
{
    return FileDialogs::openFile(parent, QStringLiteral("Subir Foto"),
                                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                        FotoEquipoHelper::filtroImagenes());
}

// The accessible name is taken from the text once, at creation; code that changes the text later
// must set the name again, as _refrescar does.
QLabel *texto(const QString &t, TextRole rol, QWidget *parent, bool apagado = false)
{
    auto *l = new QLabel(t, parent);
    l->setAccessibleName(t);
    l->setWordWrap(true);
    QuorvTheme::setTextStyle(l, rol);
    if (apagado)
        QuorvTheme::setTone(l, QStringLiteral("muted"));
    return l;
}

} // namespace

// The 120-pixel circle: the photo when it reads, otherwise a flat fill of the chosen colour with
// the initials or the preset's icon.
class AvatarPreview : public QWidget {
public:
    explicit AvatarPreview(AvatarSelectorDialog *dialog) : QWidget(dialog), m_dialog(dialog)
    {
        // Two spare pixels on each side, 124 in all, keep the smoothed edge of the circle inside
        // the widget.
        setFixedSize(kPreview + 4, kPreview + 4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(2, 2, kPreview, kPreview);
        QPainterPath circulo;
        circulo.addEllipse(r);
        // The clip cuts photo, fill and icon to the circle; save and restore limit it to them, so
        // the ring is drawn unclipped.
        p.save();
        p.setClipPath(circulo);
        if (m_dialog->previewMuestraFoto()) {
            const QImage &foto = m_dialog->m_foto;
            // Scales the photo to cover the circle without distortion. A 400 x 200 photo becomes
            // 240 x 120, and centring it leaves 60 pixels on the left and on the right for the
            // clip to cut off.
            const QSizeF cubre = QSizeF(foto.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(r.center() - QPointF(cubre.width() / 2, cubre.height() / 2), cubre), foto);
        } else {
            p.fillRect(r, AvatarConfig::getColorByHex(m_dialog->_selectedColor));
            if (m_dialog->_selectedAvatarType == AvatarConfig::kIniciales) {
                p.setFont(AppFonts::inter(48, QFont::DemiBold));
                p.setPen(Qt::white);
                p.drawText(r, Qt::AlignCenter, m_dialog->m_tecnico.iniciales());
            } else {
                // An unknown preset id falls back to the default icon, so the circle is not left
                // without a picture.
                const std::optional<AvatarConfig> preset = AvatarConfig::getById(m_dialog->_selectedAvatarType);
                AvatarWidget::pintarIcono(p, r, preset ? preset->icono : AvatarConfig::kIconoPorDefecto, 60,
                                          devicePixelRatioF());
            }
        }
        p.restore();
        p.setPen(QPen(QuorvTheme::current().colors.divider, 3));
        p.setBrush(Qt::NoBrush);
        // Half of the 3-pixel pen falls outside the line it follows. Moving the ring in by 1.5
        // puts its outer edge exactly on the circle's edge.
        p.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
    }

private:
    AvatarSelectorDialog *m_dialog;
};

// Applies to the whole process, including dialogs already open. Passing an empty selector brings
// the file dialog back.
void AvatarSelectorDialog::setSelectorFoto(SelectorFoto selector)
{
    selectorFoto() = std::move(selector);
}

AvatarSelectorDialog::AvatarSelectorDialog(const Tecnico &tecnico, QWidget *parent)
    : FormDialog(QStringLiteral("Personalizar Avatar"), parent), m_tecnico(tecnico),
      _selectedAvatarType(tecnico.avatarType), _selectedColor(tecnico.avatarColor), _fotoPath(tecnico.fotoPath)
{
    setObjectName(QStringLiteral("avatarSelector"));
    setLeastWidth(kAncho);
    setWidthLimit(kAncho);
    setHeightCap(kAltoMaximo);
    setBandDividers(true);
    _construirHeader();
    QVBoxLayout *col = contentLayout();
    col->setSpacing(20);
    col->addWidget(_construirPreview(), 0, Qt::AlignHCenter);
    col->addWidget(_construirPhotoSection());
    auto *linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    col->addWidget(linea);
    col->addWidget(_construirAvatarSection());
    _construirFooter();
    // Must come last: it touches the photo buttons, the icon picker, the colour circles and the
    // preview, which the calls above create.
    _refrescar();
}

void AvatarSelectorDialog::_construirHeader()
{
    setTitleIcon(QStringLiteral("account_circle"));
    addCloseButton();
}

QWidget *AvatarSelectorDialog::_construirPreview()
{
    m_preview = new AvatarPreview(this);
    m_preview->setAccessibleName(QStringLiteral("Vista previa del avatar"));
    return m_preview;
}

QWidget *AvatarSelectorDialog::_construirPhotoSection()
{
    auto *caja = new QWidget(this);
    auto *col = new QVBoxLayout(caja);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(texto(QStringLiteral("Foto de Perfil"), TextRole::TitleMedium, caja));
    auto *fila = new QHBoxLayout;
    fila->setSpacing(12);
    const ThemeColors &c = QuorvTheme::current().colors;
    m_subir = new QPushButton(QStringLiteral("Subir Foto"), caja);
    m_subir->setAccessibleName(m_subir->text());
    m_subir->setIcon(IconRegistry::lucideIcon(QStringLiteral("upload"), c.onPrimary));
    QuorvTheme::setButtonVariant(m_subir, ButtonVariant::Filled);
    // Push buttons in a dialog are auto-default, so Enter could press this one; turning that off
    // keeps Enter from opening the file chooser.
    m_subir->setAutoDefault(false);
    connect(m_subir, &QPushButton::clicked, this, &AvatarSelectorDialog::_pickPhoto);
    m_quitar = new QPushButton(QStringLiteral("Quitar Foto"), caja);
    m_quitar->setAccessibleName(m_quitar->text());
    m_quitar->setIcon(IconRegistry::lucideIcon(QStringLiteral("trash-2"), c.primary));
    QuorvTheme::setButtonVariant(m_quitar, ButtonVariant::Text);
    m_quitar->setAutoDefault(false);
    // Only the path is cleared. The decoded image stays in m_foto, but previewMuestraFoto answers
    // false without a path, so the chosen icon and colour show again.
    connect(m_quitar, &QPushButton::clicked, this, [this] {
        _fotoPath.reset();
        _refrescar();
    });
    fila->addWidget(m_subir);
    fila->addWidget(m_quitar);
    fila->addStretch(1);
    col->addLayout(fila);
    m_fotoSeleccionada = texto(QString(), TextRole::BodySmall, caja, true);
    col->addWidget(m_fotoSeleccionada);
    return caja;
}

QWidget *AvatarSelectorDialog::_construirAvatarSection()
{
    auto *caja = new QWidget(this);
    auto *col = new QVBoxLayout(caja);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(texto(QStringLiteral("Avatar Prediseñado"), TextRole::TitleMedium, caja));
    col->addWidget(texto(QStringLiteral("Elige un icono y un color para tu avatar"), TextRole::BodySmall, caja, true));
    col->addSpacing(6);
    col->addWidget(texto(QStringLiteral("Icono"), TextRole::LabelLarge, caja));
    col->addWidget(_construirIconSelector());
    col->addSpacing(6);
    col->addWidget(texto(QStringLiteral("Color"), TextRole::LabelLarge, caja));
    col->addWidget(_construirColorSelector());
    return caja;
}

QWidget *AvatarSelectorDialog::_construirIconSelector()
{
    // The list keeps the order of the presets for the tiles; the hashes have no order and serve
    // for lookup by id.
    QStringList ids;
    QHash<QString, QString> nombres;
    QHash<QString, QString> iconos;
    for (const AvatarConfig &a : AvatarConfig::avatares()) {
        ids << a.id;
        nombres.insert(a.id, a.nombre);
        iconos.insert(a.id, a.icono);
    }
    // The function holds its own copy of `iconos`, so the picker can call it after this method has
    // returned.
    m_iconos = new IconPicker(
        ids, [iconos](const QString &id, const QColor &color) { return IconRegistry::lucideIcon(iconos.value(id), color); },
        this);
    m_iconos->setLook({.tile = 70, .gap = 8, .iconSize = 28, .framed = false});
    m_iconos->setIconSize(AvatarConfig::kIniciales, 24);
    m_iconos->setCaptions(nombres);
    m_iconos->setCurrent(_selectedAvatarType);
    // A tap on any tile, the marked one included, chooses the preset and removes the photo.
    for (const QString &id : ids)
        connect(m_iconos->tile(id), &QAbstractButton::clicked, this, [this, id] {
            _selectedAvatarType = id;
            _fotoPath.reset();
            _refrescar();
        });
    return m_iconos;
}

QWidget *AvatarSelectorDialog::_construirColorSelector()
{
    auto *caja = new QWidget(this);
    // The circles carry a 4-pixel halo on each side: 4 + 4 between them make the 12-pixel gap.
    auto *flujo = new FlowLayout(4, 4, caja);
    // Exclusive, so a click on one circle unmarks the previous one; _refrescar lifts this for a
    // moment to set the marks itself.
    m_grupoColores = new QButtonGroup(this);
    m_grupoColores->setExclusive(true);
    const QList<QColor> &lista = AvatarConfig::colores();
    for (int i = 0; i < lista.size(); ++i) {
        auto *s = new ColorSwatch(lista.at(i), QString::fromUtf8(kNombresColor[i]), 50, caja);
        s->setRound(true);
        s->setCheckable(true);
        m_grupoColores->addButton(s);
        flujo->addWidget(s);
        m_colores.append(s);
        // The same colorToHex text that _refrescar compares with, so the clicked circle is the one
        // that ends up marked.
        const QString hex = AvatarConfig::colorToHex(lista.at(i));
        // Unlike a tap on an icon, a colour leaves the photo in place: the preview goes on showing
        // the photo, and the new colour appears once it is removed.
        connect(s, &QAbstractButton::clicked, this, [this, hex] {
            _selectedColor = hex;
            _refrescar();
        });
    }
    return caja;
}

void AvatarSelectorDialog::_construirFooter()
{
    QPushButton *guardar = addButtons(QStringLiteral("Guardar"));
    // Drops the connections addButtons may have made from this button to the dialog. The click
    // then reaches _saveAvatar alone, which fills m_respuesta before accepting.
    disconnect(guardar, nullptr, this, nullptr);
    connect(guardar, &QPushButton::clicked, this, &AvatarSelectorDialog::_saveAvatar);
}

bool AvatarSelectorDialog::previewMuestraFoto() const
{
    // The image must belong to the path now chosen and must have been decoded. A file that cannot
    // be read leaves a null image, so the preview falls back to icon and colour while the path
    // stays chosen.
    return _fotoPath && !_fotoPath->isEmpty() && m_fotoLeida == *_fotoPath && !m_foto.isNull();
}

void AvatarSelectorDialog::_refrescar()
{
    const QString ruta = _fotoPath.value_or(QString());
    // Reads the file when the path differs from the last one read, so a change of icon or colour
    // does not decode it again. The path is remembered after a failed read too, which avoids a
    // retry on each refresh. The size is in device pixels: 120 at a ratio of 1.5 asks for 180.
    if (!ruta.isEmpty() && ruta != m_fotoLeida) {
        m_foto = AvatarWidget::leerFoto(ruta, int(kPreview * devicePixelRatioF()));
        m_fotoLeida = ruta;
    }
    // Depends on a path being set, not on the photo being readable, so a photo that no longer
    // loads can still be removed.
    m_quitar->setVisible(_fotoPath.has_value());
    m_fotoSeleccionada->setVisible(_fotoPath.has_value());
    if (_fotoPath) {
        // Takes what follows the last slash: "/fotos/yo.png" gives "yo.png". Without a slash
        // lastIndexOf gives -1, the cut starts at 0 and the whole text is kept.
        const QString nombre = _fotoPath->mid(_fotoPath->lastIndexOf(QLatin1Char('/')) + 1);
        m_fotoSeleccionada->setText(QStringLiteral("Foto seleccionada: ") + nombre);
        m_fotoSeleccionada->setAccessibleName(m_fotoSeleccionada->text());
    }
    m_iconos->setCurrent(_selectedAvatarType);
    // Exact text: a stored colour in another form (lower case) marks no circle.
    m_grupoColores->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so the old mark would
    // survive when no circle matches the stored colour. That is why the group is made
    // non-exclusive around this loop.
    for (ColorSwatch *s : m_colores)
        s->setChecked(AvatarConfig::colorToHex(s->color()) == _selectedColor);
    m_grupoColores->setExclusive(true);
    m_preview->update();
}

void AvatarSelectorDialog::_pickPhoto()
{
    QString ruta;
    try {
        ruta = selectorFoto() ? selectorFoto()(this) : elegirFoto(this);
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("Error al seleccionar foto: "), e);
        return;
    }
    // An empty path means nothing was chosen; the earlier photo, if there was one, stays.
    if (ruta.isEmpty())
        return;
    // Icon and colour are left as they were, so removing the photo returns to them.
    _fotoPath = ruta;
    _refrescar();
}

void AvatarSelectorDialog::_saveAvatar()
{
    // Filled before accept(), so whoever reacts to the acceptance finds the answer ready. The path
    // travels as an optional: no value means no photo. A photo and a preset can both be present in
    // it.
    m_respuesta = Eleccion{_fotoPath, _selectedAvatarType, _selectedColor};
    accept();
}
