// Avatars on a real database: how a user's avatar is drawn (photo, initials, preset icon on the
// colour's gradient), the chooser's choices, and "Mi Perfil" storing what the chooser answers on
// the signed-in row only.
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/configuracion/models/avatar_config.h"
#include "modules/configuracion/widgets/avatar_selector_dialog.h"
#include "modules/configuracion/widgets/avatar_widget.h"
#include "modules/configuracion/widgets/seccion_perfil_widget.h"
#include "shared/widgets/color_swatch.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/icon_picker.h"
#include "shared/widgets/message_bar_item.h"
#include "support/sesion_prueba.h"
#include "support/ui_router_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

namespace {

// Returns every column as one map, so comparing two calls catches a change anywhere in the row.
// first() needs the row to exist, so pass only ids that Perfil created.
QVariantMap fila(qint64 id)
{
    return SQLiteService::database().rawQuery(QStringLiteral("SELECT * FROM tecnicos WHERE id = ?"), {id}).first();
}

// A small picture file of one colour.
QString fotoDe(const QTemporaryDir &dir, const QString &nombre, const QColor &color)
{
    // RGB32 has no alpha, so every pixel is opaque. The picture is wider than it is tall, unlike
    // the round avatar it gets drawn into.
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(color);
    const QString ruta = dir.filePath(nombre);
    // save() gets no format and picks it from the file name's suffix, so "retrato.png" and
    // "nueva.jpg" become a PNG and a JPEG.
    img.save(ruta);
    return ruta;
}

QImage captura(QWidget *w)
{
    // QImage equality also compares the format, so fixing it here leaves only the drawn pixels to
    // decide whether two captures match.
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// A point inside the circle of an 80-pixel avatar, clear of the centred initials or icon.
QColor fondo(const QImage &img)
{
    // Reads column 14, row 42. That column lies left of the 22 to 61 window which blancosAlCentro
    // counts, so the two probes never overlap.
    return QColor(img.pixel(2 + 12, 2 + 40));
}

// Compares hue only, so a gradient may be lighter or darker than its base colour and still match.
// The drawn pixel goes first, because only the first argument's saturation is checked.
bool mismoTono(const QColor &a, const QColor &b)
{
    // Hue is an angle, so the shorter way round counts: 355 against 5 gives 350 here, then
    // min(350, 10) = 10, a match.
    const int d = qAbs(a.hslHue() - b.hslHue());
    // A grey or white pixel reports hue -1, which is only 1 away from red at 0. The saturation
    // floor stops such a pixel from passing as red.
    return qMin(d, 360 - d) <= 12 && a.hslSaturation() > 120;
}

// White pixels in the middle of the circle (the initials or the icon).
int blancosAlCentro(const QImage &img)
{
    // Counts over a 40 by 40 window, 1600 pixels, so the callers' threshold of more than 30 asks
    // for about two per cent of white.
    int n = 0;
    for (int y = 22; y < 62; ++y)
        for (int x = 22; x < 62; ++x) {
            const QColor c(img.pixel(x, y));
            // The condition adds 1 or 0. Each channel must exceed 235, which keeps near-white
            // pixels and leaves out edge pixels that blend strongly with the background.
            n += c.red() > 235 && c.green() > 235 && c.blue() > 235;
        }
    return n;
}

// A signed-in "Mi Perfil" for one test: two technicians in the database, Ana logged in and the
// section as the current page. Members are destroyed in reverse order, so f, which holds the stack
// that owns w, goes last.
struct Perfil {
    UiRouterFixture f;
    QTemporaryDir dir;
    qint64 ana = 0;
    qint64 luis = 0;
    QString foto;
    SeccionPerfilWidget *w = nullptr;

    explicit Perfil(bool conFoto = false, const QString &color = QStringLiteral("#3B82F6"))
    {
        f.providers.configuracion();
        ana = SesionPrueba::tecnico(QStringLiteral("Ana Gómez"), QStringLiteral("2222"));
        luis = SesionPrueba::tecnico(QStringLiteral("Luis"), QStringLiteral("3333"));
        // The file is written even when conFoto is false; only the row decides whether Ana has a
        // photo.
        foto = fotoDe(dir, QStringLiteral("retrato.png"), QColor(200, 30, 30));
        // Runs before the login and before the section is built, so both start from this row. An
        // empty QVariant binds NULL, meaning no photo. avatar_type is left alone, and the tests
        // count on it being "initials".
        SQLiteService::database().execute(QStringLiteral("UPDATE tecnicos SET foto_path = ?, avatar_color = ? WHERE id = ?"),
                                          {conFoto ? QVariant(foto) : QVariant(), color, ana});
        AuthService::instance().login(QStringLiteral("Ana Gómez"), QStringLiteral("2222"));
        w = new SeccionPerfilWidget(&f.stack);
        f.stack.addWidget(w);
        f.stack.setCurrentWidget(w);
    }

    // Clicks the middle of the avatar and hands back the chooser while it is still open, so the
    // test can drive it. Null means either that no dialog appeared or that it was never exposed;
    // callers check before using it.
    AvatarSelectorDialog *abrir()
    {
        QTest::mouseClick(w->avatar(), Qt::LeftButton, {}, QPoint(40, 40));
        AvatarSelectorDialog *d = w->dialogoAvatar();
        if (d && !QTest::qWaitForWindowExposed(d))
            return nullptr;
        return d;
    }
};

// Finds a circle by exact text, so the hex must be spelled as colorToHex writes it, with capitals
// as in the test tables. Null means no circle has that colour.
ColorSwatch *circulo(AvatarSelectorDialog *d, const QString &hex)
{
    for (ColorSwatch *s : d->colores())
        if (AvatarConfig::colorToHex(s->color()) == hex)
            return s;
    return nullptr;
}

// Gives a list rather than a single colour, so that no mark at all and two marks at once both show
// up as a mismatch.
QStringList marcados(AvatarSelectorDialog *d)
{
    QStringList out;
    for (ColorSwatch *s : d->colores())
        if (s->isChecked())
            out << AvatarConfig::colorToHex(s->color());
    return out;
}

} // namespace

// Each database test builds its own Perfil. What outlives a test is static: the signed-in user in
// AuthService, replaced by the next Perfil's login, and the photo picker, reset in cleanup().
class TstAvatarSelector : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sends the standard paths to Qt's test locations, so the run stays away from the user's
        // own application data.
        QStandardPaths::setTestModeEnabled(true);
        // Only the exact value "dark" selects the dark theme; an unset variable or other text
        // gives the light one.
        const bool oscuro = qEnvironmentVariable("QUORVEX_TEST_THEME") == QLatin1String("dark");
        QuorvTheme::apply(oscuro ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme());
    }

    // Runs after each data row, also after a failed one, so a fake picker from one row cannot
    // answer in the next.
    void cleanup() { AvatarSelectorDialog::setSelectorFoto({}); }

    // What the circle shows, and on which colour.
    void avatarDibujado_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("foto"); // "", "roja" (a readable file) or "borrada"
        // The accessible description expected from the widget: the initials, the preset's name, or
        // "Foto".
        QTest::addColumn<QString>("muestra");
        QTest::addColumn<QColor>("fondo");
        QTest::newRow("new user: initials on blue") << "Ana Gómez" << "initials" << "#3B82F6" << "" << "AG"
                                                    << QColor(0x3B82F6);
        QTest::newRow("one word: one letter") << "Ana" << "initials" << "#3B82F6" << "" << "A" << QColor(0x3B82F6);
        // The initials are capitalised as well as cut: "ana maría gómez" gives "AM", not "am" or
        // "AMG".
        QTest::newRow("three words: first two") << "ana maría gómez" << "initials" << "#10B981" << "" << "AM"
                                                << QColor(0x10B981);
        QTest::newRow("lightning on pink") << "Ana" << "icon_zap" << "#EC4899" << "" << "Rayo" << QColor(0xEC4899);
        QTest::newRow("lower-case colour") << "Ana" << "initials" << "#3b82f6" << "" << "A" << QColor(0x3B82F6);
        QTest::newRow("unknown preset: a person") << "Ana" << "icon_gato" << "#8B5CF6" << "" << "Usuario"
                                                  << QColor(0x8B5CF6);
        // Text that is no colour falls back to the blue #3B82F6 rather than to black or
        // transparent.
        QTest::newRow("colour that does not parse") << "Ana" << "initials" << "azul" << "" << "A" << QColor(0x3B82F6);
        QTest::newRow("photo wins") << "Ana" << "icon_zap" << "#EC4899" << "roja" << "Foto" << QColor(200, 30, 30);
        // The type is icon_zap, yet a missing file leads to initials and not to the lightning. The
        // row's own pink is still used.
        QTest::newRow("deleted photo: initials") << "Ana Gómez" << "icon_zap" << "#EC4899" << "borrada" << "AG"
                                                 << QColor(0xEC4899);
    }
    void avatarDibujado()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, tipo);
        QFETCH(QString, color);
        QFETCH(QString, foto);
        QFETCH(QString, muestra);
        QFETCH(QColor, fondo);
        QTemporaryDir dir;
        // Fields not named here keep their defaults, so fotoPath stays empty unless the block
        // below fills it.
        Tecnico t{.nombre = nombre, .avatarType = tipo, .avatarColor = color};
        if (!foto.isEmpty()) {
            // The deleted case writes the file first and then removes it, so its path differs from
            // the readable one only in having nothing behind it.
            t.fotoPath = fotoDe(dir, QStringLiteral("foto.png"), QColor(200, 30, 30));
            if (foto == QLatin1String("borrada"))
                QVERIFY(QFile::remove(*t.fotoPath));
        }
        // The size must stay 80: fondo() and blancosAlCentro() read fixed pixel positions meant
        // for it.
        AvatarWidget w(t, 80);
        QCOMPARE(w.accessibleDescription(), muestra);
        const QImage img = captura(&w);
        // The leading :: is needed because the fetched column fondo hides the helper of the same
        // name.
        QVERIFY2(mismoTono(::fondo(img), fondo), qPrintable(::fondo(img).name()));
        // Initials and icons are white; a photo has none.
        if (foto == QLatin1String("roja"))
            QCOMPARE(blancosAlCentro(img), 0);
        else
            QVERIFY(blancosAlCentro(img) > 30);
        // A deleted photo draws exactly what the initials avatar draws.
        if (foto == QLatin1String("borrada")) {
            // Same name and colour, but no photo and the initials type. An exact image match then
            // proves that nothing of the lost photo or the lightning is left.
            Tecnico sinFoto = t;
            sinFoto.fotoPath.reset();
            sinFoto.avatarType = AvatarConfig::kIniciales;
            AvatarWidget iniciales(sinFoto, 80);
            QCOMPARE(img, captura(&iniciales));
        }
    }

    // The profile's avatar is a button: Enter, Space, a click and a screen reader's press open the
    // chooser; an avatar that only shows is no Tab stop and nothing to press.
    void avatarEditableEsUnBoton_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Space") << "espacio";
        QTest::newRow("click") << "clic";
        QTest::newRow("screen reader") << "lector";
    }
    void avatarEditableEsUnBoton()
    {
        QFETCH(QString, como);
        QWidget ventana;
        auto *w = new AvatarWidget(Tecnico{.nombre = QStringLiteral("Ana Paz")}, 80, &ventana);
        w->setEditable(true);
        ventana.resize(200, 200);
        ventana.show();
        ventana.activateWindow();
        // Keyboard focus needs an active window, so the test waits for it before calling setFocus.
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        // The same interface is asked again after setEditable(false), so its name has to follow
        // the widget's current state: first the action, then the person.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Personalizar Avatar"));
        // Tests the Tab bit alone, since a policy such as StrongFocus includes click focus too.
        QVERIFY(w->focusPolicy() & Qt::TabFocus);
        QSignalSpy clics(w, &QAbstractButton::clicked);
        w->setFocus(Qt::TabFocusReason);
        if (como == QLatin1String("enter"))
            QTest::keyClick(w, Qt::Key_Return);
        else if (como == QLatin1String("espacio"))
            QTest::keyClick(w, Qt::Key_Space);
        else if (como == QLatin1String("clic"))
            QTest::mouseClick(w, Qt::LeftButton);
        else
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Polls, because the click may only arrive once the event loop has run. The count must be
        // exactly one for each way of pressing.
        QTRY_COMPARE(clics.count(), 1);

        // Turns the same widget back into a plain picture; the spy stays attached, so the count of
        // 1 above is the baseline.
        w->setEditable(false);
        QVERIFY(!(w->focusPolicy() & Qt::TabFocus));
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Ana Paz"));
        // A click where it stands (through the window, as the pointer's is) does not reach it.
        QTest::mouseClick(ventana.windowHandle(), Qt::LeftButton, {}, w->geometry().center());
        // An absent signal cannot be polled for, so this gives a late click time to arrive before
        // the count is checked again.
        QTest::qWait(50);
        QCOMPARE(clics.count(), 1);
    }

    // Every preset draws a real icon of its own, different from the others.
    void presetsDibujanIconos()
    {
        QList<QImage> vistos;
        for (const AvatarConfig &a : AvatarConfig::avatares()) {
            if (a.id == AvatarConfig::kIniciales)
                continue;
            // Name and colour are the same for every preset, so two equal captures can only mean
            // the same icon was drawn twice.
            Tecnico t{.nombre = QStringLiteral("Ana"), .avatarType = a.id};
            AvatarWidget w(t, 80);
            const QImage img = captura(&w);
            QVERIFY2(blancosAlCentro(img) > 30, qPrintable(a.id));
            // contains() compares whole images, so each preset is checked against all those drawn
            // before it.
            QVERIFY2(!vistos.contains(img), qPrintable(a.id));
            vistos << img;
        }
    }

    // The chooser's answer for each way of leaving it, and what "Mi Perfil" stores.
    void elegirYGuardar_data()
    {
        QTest::addColumn<bool>("conFoto");
        QTest::addColumn<QStringList>("pasos"); // "icono:<id>", "color:<hex>", "quitar", "subir"
        QTest::addColumn<QString>("salida");    // "Guardar", "Cancelar", "cerrar"
        // An empty value means nothing may be stored; the tipo and color columns are then not
        // looked at.
        QTest::addColumn<QString>("foto");      // "ninguna", "la de antes", "la nueva"
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("color");
        QTest::newRow("lightning and pink") << false << QStringList{"icono:icon_zap", "color:#EC4899"} << "Guardar"
                                            << "ninguna" << "icon_zap" << "#EC4899";
        QTest::newRow("a preset removes the photo") << true << QStringList{"icono:icon_star"} << "Guardar" << "ninguna"
                                                    << "icon_star" << "#3B82F6";
        // Ana's type is initials already, so the click leaves the type as it was, but it must
        // still drop the photo.
        QTest::newRow("initials tile removes the photo too")
            << true << QStringList{"icono:initials"} << "Guardar" << "ninguna" << "initials" << "#3B82F6";
        QTest::newRow("a colour keeps the photo") << true << QStringList{"color:#F59E0B"} << "Guardar" << "la de antes"
                                                  << "initials" << "#F59E0B";
        QTest::newRow("remove photo") << true << QStringList{"quitar"} << "Guardar" << "ninguna" << "initials"
                                      << "#3B82F6";
        // The upload comes after the preset. The photo is shown, while icon_cpu is still stored as
        // the type underneath it.
        QTest::newRow("upload a photo") << false << QStringList{"icono:icon_cpu", "subir"} << "Guardar" << "la nueva"
                                        << "icon_cpu" << "#3B82F6";
        QTest::newRow("cancel after changes") << true << QStringList{"icono:icon_zap", "color:#EC4899"} << "Cancelar"
                                              << "" << "" << "";
        QTest::newRow("close button") << false << QStringList{"color:#EC4899"} << "cerrar" << "" << "" << "";
    }
    void elegirYGuardar()
    {
        QFETCH(bool, conFoto);
        QFETCH(QStringList, pasos);
        QFETCH(QString, salida);
        QFETCH(QString, foto);
        QFETCH(QString, tipo);
        QFETCH(QString, color);
        Perfil p(conFoto);
        const QString nueva = fotoDe(p.dir, QStringLiteral("nueva.jpg"), Qt::darkGreen);
        // The lambda keeps its own copy of the path, because the picker stays installed until
        // cleanup(), after this function's locals are gone.
        AvatarSelectorDialog::setSelectorFoto([nueva](QWidget *) { return nueva; });
        // Taken before the chooser opens, so that opening it counts as part of what must not alter
        // the row.
        const QVariantMap antes = fila(p.ana);
        AvatarSelectorDialog *d = p.abrir();
        QVERIFY(d);
        QCOMPARE(d->width(), AvatarSelectorDialog::kAncho);
        QVERIFY(d->height() <= AvatarSelectorDialog::kAltoMaximo);
        QCOMPARE(d->quitarFotoButton()->isVisible(), conFoto);
        QCOMPARE(d->previewMuestraFoto(), conFoto);
        if (conFoto)
            QCOMPARE(d->fotoSeleccionadaLabel()->text(), QStringLiteral("Foto seleccionada: retrato.png"));
        QCOMPARE(d->iconos()->markedKeys(), QStringList{QStringLiteral("initials")});
        QCOMPARE(marcados(d), QStringList{QStringLiteral("#3B82F6")});

        for (const QString &paso : pasos) {
            if (paso.startsWith(QStringLiteral("icono:"))) {
                // Both prefixes, "icono:" and "color:", are six characters long, so mid(6) leaves
                // "icon_zap" or "#EC4899".
                const QString id = paso.mid(6);
                QTest::mouseClick(d->iconos()->tile(id), Qt::LeftButton);
                QCOMPARE(d->iconos()->markedKeys(), QStringList{id});
                // A preset removes the photo: the generated preview, no "Quitar Foto".
                QVERIFY(!d->fotoPath());
                QVERIFY(!d->quitarFotoButton()->isVisible());
                QVERIFY(!d->previewMuestraFoto());
            } else if (paso.startsWith(QStringLiteral("color:"))) {
                const QString hex = paso.mid(6);
                // Read just before the click, since earlier steps may have changed it. A colour
                // must leave the photo choice as it is, whether there is one or not.
                const std::optional<QString> fotoAntes = d->fotoPath();
                QTest::mouseClick(circulo(d, hex), Qt::LeftButton);
                QCOMPARE(marcados(d), QStringList{hex});
                QCOMPARE(d->fotoPath(), fotoAntes);
            } else if (paso == QLatin1String("quitar")) {
                d->quitarFotoButton()->click();
                QVERIFY(!d->quitarFotoButton()->isVisible());
                QVERIFY(!d->fotoSeleccionadaLabel()->isVisible());
            } else if (paso == QLatin1String("subir")) {
                d->subirFotoButton()->click();
                QCOMPARE(d->fotoSeleccionadaLabel()->text(), QStringLiteral("Foto seleccionada: nueva.jpg"));
                QVERIFY(d->quitarFotoButton()->isVisible());
                QVERIFY(d->previewMuestraFoto());
            }
        }

        if (salida == QLatin1String("Guardar"))
            d->confirmButton()->click();
        else if (salida == QLatin1String("Cancelar"))
            d->cancelButton()->click();
        else
            d->closeButton()->click();
        // Waits until the section no longer holds a dialog, so the row is read after the answer
        // has been handled.
        QTRY_VERIFY(!p.w->dialogoAvatar());

        const QVariantMap despues = fila(p.ana);
        if (foto.isEmpty()) {
            // Compares whole rows, so a cancelled or closed chooser may not touch any column, and
            // no message may appear either.
            QCOMPARE(despues, antes);
            QVERIFY(p.f.bars().isEmpty());
            return;
        }
        // The newest message is the last one. With an empty list value(-1) gives an empty string,
        // so the test fails with a readable mismatch and no crash.
        QCOMPARE(p.f.bars().value(p.f.bars().size() - 1), QStringLiteral("Avatar actualizado correctamente"));
        if (foto == QLatin1String("ninguna"))
            QVERIFY(despues.value("foto_path").isNull());
        else
            QCOMPARE(despues.value("foto_path").toString(), foto == QLatin1String("la nueva") ? nueva : p.foto);
        QCOMPARE(despues.value("avatar_type").toString(), tipo);
        QCOMPARE(despues.value("avatar_color").toString(), color);
        // Only the avatar changed; the signed-in record and the drawn avatar follow.
        QCOMPARE(despues.value("nombre"), antes.value("nombre"));
        // The save must leave the PIN alone, or changing an avatar could lock the user out.
        QCOMPARE(despues.value("pin_hash"), antes.value("pin_hash"));
        QCOMPARE(fila(p.luis).value("avatar_type").toString(), QStringLiteral("initials"));
        // The row alone is not enough: the session's record and the section's own avatar hold the
        // data too, and each must show the new choice.
        QCOMPARE(AuthService::instance().tecnicoActual()->avatarType, tipo);
        QCOMPARE(p.w->avatar()->tecnico().avatarColor, color);
        QCOMPARE(p.w->avatar()->tecnico().fotoPath.has_value(), foto != QLatin1String("ninguna"));
    }

    void colorEnMinusculasNoMarcaCirculo()
    {
        // The stored text is the same blue as a circle's, but in lower case. Marking goes by
        // spelling, so no circle is checked.
        Perfil p(false, QStringLiteral("#3b82f6"));
        AvatarSelectorDialog *d = p.abrir();
        QVERIFY(d);
        QVERIFY(marcados(d).isEmpty());
        QCOMPARE(d->selectedColor(), QStringLiteral("#3b82f6"));
        // Saving unchanged keeps the stored text as it is.
        d->confirmButton()->click();
        // Confirming without a click must send the original text back, not the capitalised form of
        // the same colour.
        QTRY_VERIFY(!p.w->dialogoAvatar());
        QCOMPARE(fila(p.ana).value("avatar_color").toString(), QStringLiteral("#3b82f6"));
    }

    // What the picker raised shows as what it is: a refusal alone, orange; a failure red after the
    // dialog's words, its detail in the log only when it is no text of ours.
    void errorDelSelectorDeFotos_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tipo");
        // All three rows raise the same words, so only the exception's type can explain the
        // different text and kind of bar.
        QTest::newRow("fallo con su texto") << "AppError" << "Error al seleccionar foto: Permiso denegado" << "error";
        QTest::newRow("fallo ajeno") << "runtime_error" << "Error al seleccionar foto: Ocurrió un error inesperado."
                                     << "error";
        QTest::newRow("negativa") << "InputRefusal" << "Permiso denegado" << "warning";
    }
    void errorDelSelectorDeFotos()
    {
        QFETCH(QString, clase);
        QFETCH(QString, texto);
        QFETCH(QString, tipo);
        // Ana starts with a photo, so a picker that fails or is cancelled has something to lose if
        // the dialog clears its choice.
        Perfil p(true);
        // The return type has to be spelled out: every path throws, so the compiler would
        // otherwise deduce void.
        AvatarSelectorDialog::setSelectorFoto([clase](QWidget *) -> QString {
            if (clase == "AppError")
                throw AppError(QStringLiteral("Permiso denegado"));
            if (clase == "InputRefusal")
                throw InputRefusal(QStringLiteral("Permiso denegado"));
            throw std::runtime_error("Permiso denegado");
        });
        AvatarSelectorDialog *d = p.abrir();
        QVERIFY(d);
        d->subirFotoButton()->click();
        // The bars are looked up in the dialog itself, as it stays open after the error; the
        // saving tests read the page's bars instead.
        QCOMPARE(textosBarras(d).value(textosBarras(d).size() - 1), texto);
        QCOMPARE(ultimaBarra(d)->kind(), tipo);
        QCOMPARE(d->fotoPath(), std::optional<QString>(p.foto));
        // A cancelled picker changes nothing either.
        AvatarSelectorDialog::setSelectorFoto([](QWidget *) { return QString(); });
        // The picker was swapped while the dialog is open, so it has to be looked up at each
        // click. An empty path stands for a cancelled choice.
        d->subirFotoButton()->click();
        QCOMPARE(d->fotoPath(), std::optional<QString>(p.foto));
        d->reject();
    }

    // The chooser answered for Ana, but Luis signed in meanwhile: the write is refused and
    // neither row changes.
    void otroUsuarioEsRechazado()
    {
        Perfil p;
        AvatarSelectorDialog *d = p.abrir();
        QVERIFY(d);
        QTest::mouseClick(d->iconos()->tile(QStringLiteral("icon_zap")), Qt::LeftButton);
        // Both rows are copied before Luis signs in, so neither his login nor the refused save may
        // change anything in them.
        const QVariantMap anaAntes = fila(p.ana);
        const QVariantMap luisAntes = fila(p.luis);
        // Replaces the signed-in user while Ana's chooser is still open. The login must succeed,
        // or the save would be a normal one by Ana.
        QVERIFY(AuthService::instance().login(QStringLiteral("Luis"), QStringLiteral("3333")).has_value());
        d->confirmButton()->click();
        QTRY_VERIFY(!p.w->dialogoAvatar());
        // A refusal of what was asked, not a failure: its sentence alone.
        QCOMPARE(p.f.bars().value(p.f.bars().size() - 1), QStringLiteral("No puedes actualizar otro técnico"));
        QCOMPARE(fila(p.ana), anaAntes);
        QCOMPARE(fila(p.luis), luisAntes);
        // Luis's record in memory must not take Ana's icon_zap either, even though the database
        // refused nothing visible in it.
        QCOMPARE(AuthService::instance().tecnicoActual()->avatarType, QStringLiteral("initials"));
    }
};

QTEST_MAIN(TstAvatarSelector)
#include "tst_avatar_selector.moc"
