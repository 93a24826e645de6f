// The walk over the accessibility tree and the focus chain that every page goes through (in
// tst_page_fit) finds each kind of fault it is meant to find: a small screen built from the kit
// reads clean, and the same screen with one fault planted is reported, naming the fault.
// What a screen reader is told when something happens is checked too: a save refused at a field
// takes the focus there and tells its reason as an alert, a message bar is told as one, and the
// focus comes back to the control a dialog, a busy spell or a reload took it from.
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/form_refusal.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/wizard_dialog.h"
#include "support/dialogo_archivo_prueba.h"
#include "support/recorrido_accesible.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QHelpEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QPushButton>
#include <QScrollArea>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A delegate that paints a delete icon at the right end of every row and names it in a tooltip,
// as the list delegates of the program do.
class DelegadoConBoton : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static QRect boton(const QRect &fila) { return QRect(fila.right() - 28, fila.top() + 4, 24, 24); }
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &) const override
    {
        return QSize(o.rect.width(), 32);
    }
    bool helpEvent(QHelpEvent *e, QAbstractItemView *v, const QStyleOptionViewItem &o, const QModelIndex &i) override
    {
        if (boton(o.rect).contains(e->pos())) {
            QToolTip::showText(e->globalPos(), QStringLiteral("Borrar"), v);
            return true;
        }
        return QStyledItemDelegate::helpEvent(e, v, o, i);
    }
};

// A delegate that paints its row's text and nothing else: no focus of its own.
class DelegadoPintado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        p->drawText(o.rect.adjusted(12, 0, 0, 0), Qt::AlignVCenter, i.data().toString());
    }
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &) const override
    {
        return QSize(o.rect.width(), 40);
    }
};

// A drop-down whose interface tells the label only (what a screen reader heard before): the
// entry reaches nobody on Linux.
class ComboMudo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
};

class ComboMudoAccesible : public QAccessibleWidget {
public:
    explicit ComboMudoAccesible(QWidget *w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? widget()->accessibleName() : QString();
    }
};

QAccessibleInterface *fabricaMuda(const QString &clase, QObject *o)
{
    return clase == QLatin1String("ComboMudo") ? new ComboMudoAccesible(static_cast<QWidget *>(o)) : nullptr;
}

QString foco()
{
    QWidget *w = QApplication::focusWidget();
    return w ? RecorridoAccesible::describir(w) : QStringLiteral("(nada)");
}

// What the program hands the platform's bridge, as the bridge would see it.
// (Qt hands on events only while assistive technology listens, never in a test: what the kit tells
// of itself goes through its filter, which hands it to the handler installed before it.)
struct Aviso {
    QAccessible::Event tipo;
    QAccessible::Role rol;
    QString nombre;
    QPointer<QObject> objeto;
    // Where the keyboard focus was as it was told.
    QPointer<QWidget> foco;
    QString valor;
};
QList<Aviso> g_avisos;

void anotar(QAccessibleEvent *e)
{
    QAccessibleInterface *i = e->accessibleInterface();
    g_avisos.append({e->type(), i ? i->role() : QAccessible::NoRole, i ? i->text(QAccessible::Name) : QString(),
                     e->object(), QApplication::focusWidget(), i ? i->text(QAccessible::Value) : QString()});
}

QList<Aviso> avisosDe(QAccessible::Event tipo)
{
    QList<Aviso> out;
    for (const Aviso &a : std::as_const(g_avisos))
        if (a.tipo == tipo)
            out << a;
    return out;
}

// A form as the pages build it: two fields checked when "Guardar" is pressed, the second a price.
struct Formulario {
    QWidget ventana;
    TextField *nombre = nullptr;
    TextField *precio = nullptr;
    BusyButton *guardar = nullptr;
    int guardados = 0;

    Formulario()
    {
        ventana.resize(420, 300);
        auto *col = new QVBoxLayout(&ventana);
        nombre = new TextField(QStringLiteral("Nombre del producto *"), &ventana);
        nombre->setValidator([](const QString &t) {
            return t.trimmed().isEmpty() ? QStringLiteral("El nombre es obligatorio") : QString();
        });
        precio = new TextField(QStringLiteral("Precio compra"), &ventana);
        precio->setValidator([](const QString &t) {
            bool ok = false;
            const double v = t.toDouble(&ok);
            return t.isEmpty() || (ok && v >= 0) ? QString() : QStringLiteral("Debe ser ≥ 0");
        });
        col->addWidget(nombre);
        col->addWidget(precio);
        guardar = new BusyButton(QStringLiteral("Guardar"), ButtonVariant::Filled, &ventana);
        col->addWidget(guardar);
        const auto intentar = [this] {
            bool ok = nombre->validate();
            ok = precio->validate() && ok;
            if (ok)
                ++guardados;
        };
        QObject::connect(guardar, &QPushButton::clicked, &ventana, intentar);
        QObject::connect(precio, &TextField::returnPressed, &ventana, intentar);
    }

    bool mostrar()
    {
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        return QTest::qWaitForWindowActive(&ventana);
    }
};

struct Pantalla {
    QWidget ventana;
    QStringListModel modelo{QStringList{QStringLiteral("Ana"), QStringLiteral("Beto")}};
    ActivatableListView *lista = nullptr;
    QPushButton *guardar = nullptr;
    QPushButton *cancelar = nullptr;
    QVBoxLayout *columna = nullptr;
    QGridLayout *botones = nullptr;
    TextField *rol = nullptr;

    // A form with a preselected drop-down, a list whose rows paint a delete icon they offer as
    // an action named with the row, and two buttons side by side.
    Pantalla()
    {
        ventana.resize(420, 360);
        columna = new QVBoxLayout(&ventana);
        auto *nombre = new TextField(QStringLiteral("Nombre"), &ventana);
        columna->addWidget(nombre);
        rol = new TextField(QStringLiteral("Rol"), &ventana, TextField::Mode::DropDown);
        rol->comboBox()->addItems({QStringLiteral("Atención"), QStringLiteral("Administrador")});
        rol->comboBox()->setCurrentIndex(1);
        columna->addWidget(rol);
        lista = new ActivatableListView(&ventana);
        lista->setAccessibleName(QStringLiteral("Usuarios"));
        lista->setItemDelegate(new DelegadoConBoton(lista));
        lista->setModel(&modelo);
        lista->setRowActions([](const QModelIndex &i) {
            return QList<RowAction>{{.text = QStringLiteral("Borrar"),
                                     .accessibleName = QStringLiteral("Borrar ") + i.data().toString(),
                                     .key = QStringLiteral("borrar")}};
        });
        columna->addWidget(lista);
        botones = new QGridLayout;
        cancelar = new QPushButton(QStringLiteral("Cancelar"), &ventana);
        guardar = new QPushButton(QStringLiteral("Guardar"), &ventana);
        botones->addWidget(cancelar, 0, 0);
        botones->addWidget(guardar, 0, 1);
        columna->addLayout(botones);
        // A card of a list built from widgets, reached by Tab by itself.
        tarjeta = new PanelFrame(PanelFrame::Look::Card, QColor(), &ventana);
        tarjeta->setMinimumHeight(32);
        tarjeta->setAccessibleName(QStringLiteral("Flex de carga"));
        tarjeta->setAccessibleDescription(QStringLiteral("Cantidad: 1, $50.00"));
        KitAccessibility::setReadable(tarjeta);
        columna->addWidget(tarjeta);
    }

    bool mostrar()
    {
        ventana.show();
        return QTest::qWaitForWindowExposed(&ventana);
    }

    PanelFrame *tarjeta = nullptr;
};

} // namespace

class TstAccessibilityWalk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Before the kit's filter, which hands on to the handler it finds.
        QAccessible::installUpdateHandler(anotar);
        KitAccessibility::install();
        QAccessible::installFactory(fabricaMuda);
    }

    void init() { g_avisos.clear(); }

    // Nuevo Producto with "12,5" as purchase price: the save is refused, the focus goes to that
    // field and its reason is told as an alert of a notification (Linux readers: its showing),
    // after the focus, so that it is what the reader says last.
    void refusedSaveIsHeard_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("Space on Guardar") << "espacio";
        QTest::newRow("again, the reason already on screen") << "otra vez";
        QTest::newRow("Enter in the field") << "enter";
    }

    void refusedSaveIsHeard()
    {
        QFETCH(QString, como);
        Formulario f;
        f.nombre->setText(QStringLiteral("Pantalla LCD iPhone 12"));
        f.precio->setText(QStringLiteral("12,5"));
        QVERIFY(f.mostrar());
        if (como == QLatin1String("otra vez")) {
            f.guardar->setFocus();
            QTest::keyClick(f.guardar, Qt::Key_Space);
            QTRY_VERIFY(f.precio->lineEdit()->hasFocus());
            QVERIFY(f.precio->messageLabel()->isVisible());
            QTest::qWait(20);
            g_avisos.clear();
        }
        if (como == QLatin1String("enter")) {
            f.precio->lineEdit()->setFocus();
            f.nombre->setText(QString());
            QTest::keyClick(f.precio->lineEdit(), Qt::Key_Return);
        } else {
            f.guardar->setFocus();
            QVERIFY(f.guardar->hasFocus());
            QTest::keyClick(f.guardar, Qt::Key_Space);
        }
        QCOMPARE(f.guardados, 0);
        // The first field refused on the screen takes the focus.
        TextField *primero = como == QLatin1String("enter") ? f.nombre : f.precio;
        const QString motivo =
            como == QLatin1String("enter") ? QStringLiteral("El nombre es obligatorio") : QStringLiteral("Debe ser ≥ 0");
        QTRY_VERIFY2(primero->lineEdit()->hasFocus(),
                     qPrintable(foco()));
        QTRY_VERIFY(!avisosDe(QAccessible::Alert).isEmpty());
        const QList<Aviso> alertas = avisosDe(QAccessible::Alert);
        QCOMPARE(alertas.size(), 1);
        QCOMPARE(alertas.first().nombre, motivo);
        QCOMPARE(alertas.first().rol, QAccessible::Notification);
        QCOMPARE(alertas.first().objeto.data(), primero->messageLabel());
        QCOMPARE(alertas.first().foco.data(), primero->lineEdit());
        // The bridge on Linux carries no alert: the notification shows (again) for it, once the
        // focus is on the field.
        bool mostrada = false;
        for (const Aviso &a : avisosDe(QAccessible::ObjectShow))
            mostrada = mostrada || (a.objeto == primero->messageLabel() && a.foco == primero->lineEdit() &&
                                    a.rol == QAccessible::Notification && a.nombre == motivo);
        QVERIFY(mostrada);
        // The field still tells its reason as its description, for a reader that reads it again.
        QCOMPARE(primero->lineEdit()->accessibleDescription(), motivo);
    }

    // A lookup with nothing chosen, above the form's fields, that shows no message of its own: a
    // save refused without its choice takes the focus there (also when a field below refused
    // too), and the bar that says why is told after the focus moved.
    void aMissingChoiceTakesTheFocusFirst_data()
    {
        QTest::addColumn<bool>("conCampoRechazado");
        QTest::newRow("only the choice missing") << false;
        QTest::newRow("a field below refused too") << true;
    }

    void aMissingChoiceTakesTheFocusFirst()
    {
        QFETCH(bool, conCampoRechazado);
        Formulario f;
        auto *cliente = new TextField(QStringLiteral("Buscar cliente"), &f.ventana);
        static_cast<QVBoxLayout *>(f.ventana.layout())->insertWidget(0, cliente);
        const QString motivo = QStringLiteral("Debés seleccionar un cliente");
        // Nothing is ever chosen in it.
        QObject::connect(f.guardar, &QPushButton::clicked, &f.ventana, [&f, cliente, motivo] {
            FormRefusal::noteMissing(cliente, MessageBar::warning(&f.ventana, motivo));
        });
        f.nombre->setText(conCampoRechazado ? QString() : QStringLiteral("Pantalla"));
        QVERIFY(f.mostrar());
        f.guardar->setFocus();
        QTest::keyClick(f.guardar, Qt::Key_Space);
        QTRY_VERIFY2(cliente->lineEdit()->hasFocus(), qPrintable(foco()));
        QCOMPARE(f.nombre->hasError(), conCampoRechazado);
        const QList<Aviso> alertas = avisosDe(QAccessible::Alert);
        QVERIFY(!alertas.isEmpty());
        QCOMPARE(alertas.last().nombre, motivo);
        QCOMPARE(alertas.last().rol, QAccessible::Notification);
        QCOMPARE(alertas.last().foco.data(), cliente->lineEdit());
    }

    // A form that saves moves nothing and says nothing.
    void acceptedSaveLeavesTheFocus()
    {
        Formulario f;
        f.nombre->setText(QStringLiteral("Pantalla"));
        f.precio->setText(QStringLiteral("12.5"));
        QVERIFY(f.mostrar());
        f.guardar->setFocus();
        QTest::keyClick(f.guardar, Qt::Key_Space);
        QCOMPARE(f.guardados, 1);
        QTest::qWait(20);
        QVERIFY(f.guardar->hasFocus());
        QVERIFY(avisosDe(QAccessible::Alert).isEmpty());
    }

    // Success and failure alike: the bar is a notification named by its text, shown and alerted.
    void messageBarIsHeard_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("success") << int(MessageBar::Kind::Success) << "Configuración guardada exitosamente";
        QTest::newRow("failure") << int(MessageBar::Kind::Error) << "Error al crear cliente: Ocurrió un error inesperado.";
        QTest::newRow("warning") << int(MessageBar::Kind::Warning) << "No hay datos suficientes para mostrar la gráfica";
    }

    void messageBarIsHeard()
    {
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        Formulario f;
        QVERIFY(f.mostrar());
        MessageBarItem *barra = MessageBar::show(&f.ventana, texto, {.kind = MessageBar::Kind(tipo)});
        QVERIFY(barra);
        const QList<Aviso> alertas = avisosDe(QAccessible::Alert);
        QCOMPARE(alertas.size(), 1);
        QCOMPARE(alertas.first().objeto.data(), barra);
        QCOMPARE(alertas.first().rol, QAccessible::Notification);
        QCOMPARE(alertas.first().nombre, texto);
        // What shows is the notification itself (its showing is what a reader on Linux speaks).
        QVERIFY(barra->isVisible());
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(barra);
        QVERIFY(i);
        QCOMPARE(i->role(), QAccessible::Notification);
        QCOMPARE(i->text(QAccessible::Name), texto);
    }

    // A change the screen shows only as a line gone (a part removed from a list of cards): the
    // focus goes to the card that took its place, never to that card's remove button, and the
    // removal is told as a notification after the focus. A change made from a dialog is told once
    // the dialog has closed and given the focus back.
    void aRemovalIsHeardAfterTheFocus_data()
    {
        QTest::addColumn<bool>("desdeDialogo");
        QTest::newRow("Space on the row's remove button") << false;
        QTest::newRow("from a dialog over the window") << true;
    }

    void aRemovalIsHeardAfterTheFocus()
    {
        QFETCH(bool, desdeDialogo);
        QWidget ventana;
        ventana.resize(420, 300);
        auto *col = new QVBoxLayout(&ventana);
        auto *agregar = new QPushButton(QStringLiteral("Agregar repuesto"), &ventana);
        col->addWidget(agregar);
        QList<PanelFrame *> tarjetas;
        QList<IconButton *> quitar;
        for (const QString &nombre : {QStringLiteral("Flex de carga"), QStringLiteral("Pantalla Fénix X2")}) {
            auto *t = new PanelFrame(PanelFrame::Look::Card, QColor(), &ventana);
            t->setAccessibleName(nombre);
            KitAccessibility::setReadable(t);
            auto *fila = new QHBoxLayout(t);
            auto *b = new IconButton(QStringLiteral("delete"), QStringLiteral("Quitar repuesto ") + nombre, t);
            fila->addStretch(1);
            fila->addWidget(b);
            col->addWidget(t);
            tarjetas << t;
            quitar << b;
        }
        // As the intake's list does it: the card goes, the next one takes the focus, it is told.
        QObject::connect(quitar.first(), &QToolButton::clicked, &ventana, [&] {
            tarjetas.first()->deleteLater();
            tarjetas.first()->hide();
            tarjetas.last()->setFocus(Qt::TabFocusReason);
            KitAccessibility::notify(&ventana, QStringLiteral("Repuesto quitado: Flex de carga"));
        });
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        QPointer<FormDialog> d;
        if (desdeDialogo) {
            agregar->setFocus();
            d = new FormDialog(QStringLiteral("Repuesto externo"), &ventana);
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->contentLayout()->addWidget(new TextField(QStringLiteral("Nombre del repuesto *"), d));
            d->addButtons(QStringLiteral("Agregar"));
            d->open();
            QTRY_VERIFY(d->isActiveWindow());
            g_avisos.clear();
            KitAccessibility::notify(&ventana, QStringLiteral("Repuesto agregado: Tornillo"));
            QTest::qWait(50);
            // Not while the dialog holds the keyboard: the focus coming back would cut it short.
            QVERIFY(avisosDe(QAccessible::Alert).isEmpty());
            d->accept();
            QTRY_VERIFY(!d);
            QApplication::setActiveWindow(&ventana);
            QTRY_VERIFY(!avisosDe(QAccessible::Alert).isEmpty());
            const Aviso a = avisosDe(QAccessible::Alert).constFirst();
            QCOMPARE(a.nombre, QStringLiteral("Repuesto agregado: Tornillo"));
            QCOMPARE(a.rol, QAccessible::Notification);
            QCOMPARE(a.foco.data(), agregar);
            return;
        }
        quitar.first()->setFocus(Qt::TabFocusReason);
        g_avisos.clear();
        QTest::keyClick(quitar.first(), Qt::Key_Space);
        QTRY_VERIFY(!avisosDe(QAccessible::Alert).isEmpty());
        QCOMPARE(QApplication::focusWidget(), tarjetas.last());
        QCOMPARE(QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name),
                 QStringLiteral("Pantalla Fénix X2"));
        const QList<Aviso> alertas = avisosDe(QAccessible::Alert);
        QCOMPARE(alertas.size(), 1);
        QCOMPARE(alertas.first().nombre, QStringLiteral("Repuesto quitado: Flex de carga"));
        QCOMPARE(alertas.first().rol, QAccessible::Notification);
        QCOMPARE(alertas.first().foco.data(), tarjetas.last());
        // Readers on Linux hear it as a notification showing; nothing shows on screen for it.
        bool mostrada = false;
        for (const Aviso &a : avisosDe(QAccessible::ObjectShow))
            mostrada = mostrada || (a.rol == QAccessible::Notification && a.nombre == alertas.first().nombre);
        QVERIFY(mostrada);
        auto *voz = qobject_cast<QWidget *>(alertas.first().objeto.data());
        QVERIFY(voz && voz->isVisible() && voz->width() * voz->height() <= 1);
    }

    // A drop-down's entry chosen with the keyboard (Alt+Down, Down, Enter) is what the focus
    // coming back to it carries: a reader speaks the focus, and the old entry would be heard.
    // Escape keeps the entry it had.
    void aDropDownChosenByKeyboardIsHeard_data()
    {
        QTest::addColumn<bool>("elegir");
        QTest::addColumn<QString>("oido");
        QTest::newRow("Alt+Down, Down, Enter") << true << "Técnico";
        QTest::newRow("Alt+Down, Down, Escape") << false << "Encargado";
    }

    void aDropDownChosenByKeyboardIsHeard()
    {
        QFETCH(bool, elegir);
        QFETCH(QString, oido);
        QWidget ventana;
        ventana.resize(360, 200);
        auto *col = new QVBoxLayout(&ventana);
        auto *nombre = new TextField(QStringLiteral("Nombre"), &ventana);
        col->addWidget(nombre);
        auto *rol = new TextField(QStringLiteral("Rol"), &ventana, TextField::Mode::DropDown);
        rol->comboBox()->addItems({QStringLiteral("Encargado"), QStringLiteral("Técnico")});
        col->addWidget(rol);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        // Qt tells its own focus events only while a reader listens.
        QAccessible::setActive(true);
        const auto apagar = qScopeGuard([] { QAccessible::setActive(false); });
        QComboBox *combo = rol->comboBox();
        combo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(combo->hasFocus());
        QTest::qWait(20);
        g_avisos.clear();
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), elegir ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(!combo->view()->isVisible());
        QTRY_VERIFY(combo->hasFocus());
        QTest::qWait(50);
        QCOMPARE(combo->currentText(), oido);
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(combo);
        QCOMPARE(i->text(QAccessible::Value), oido);
        // Every focus the drop-down was told to have since the list closed carries the entry.
        QList<Aviso> focos;
        for (const Aviso &a : avisosDe(QAccessible::Focus))
            if (a.objeto == combo)
                focos << a;
        QVERIFY2(!focos.isEmpty(), "the focus coming back to the drop-down is told");
        for (const Aviso &a : focos) {
            QCOMPARE(a.valor, oido);
            QVERIFY(a.nombre == oido || a.nombre == QStringLiteral("Rol"));
        }
    }

    // The focus comes back to the control it was taken from: a dialog opened from it (also one
    // whose answer opened a second dialog), its own busy spell, its page reloading.
    void focusComesBack_data()
    {
        QTest::addColumn<QString>("que");
        QTest::newRow("a dialog closed") << "dialogo";
        QTest::newRow("a dialog whose choice opened another") << "encadenado";
        QTest::newRow("disabled while its work ran") << "ocupado";
        QTest::newRow("its content reloaded") << "recarga";
    }

    void focusComesBack()
    {
        QFETCH(QString, que);
        QWidget ventana;
        ventana.resize(480, 360);
        auto *col = new QVBoxLayout(&ventana);
        auto *ayuda = new QPushButton(QStringLiteral("Ayuda"), &ventana);
        col->addWidget(ayuda);
        auto *estados = new ContentStates(&ventana);
        auto *contenido = new QWidget;
        auto *cc = new QVBoxLayout(contenido);
        auto *abrir = new QPushButton(QStringLiteral("Agregar repuesto"), contenido);
        auto *otro = new QPushButton(QStringLiteral("Restaurar"), contenido);
        auto *casilla = new QCheckBox(QStringLiteral("Backups Automáticos"), contenido);
        cc->addWidget(abrir);
        cc->addWidget(otro);
        cc->addWidget(casilla);
        estados->setContent(contenido);
        estados->showContent();
        col->addWidget(estados);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        abrir->setFocus();
        QVERIFY(abrir->hasFocus());

        const auto dialogo = [&](const QString &titulo) {
            auto *d = new FormDialog(titulo, &ventana);
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->contentLayout()->addWidget(new TextField(QStringLiteral("Nombre"), d));
            d->addButtons(QStringLiteral("Aceptar"));
            d->open();
            return d;
        };
        if (que == QLatin1String("dialogo") || que == QLatin1String("encadenado")) {
            QPointer<FormDialog> d = dialogo(QStringLiteral("¿Cómo querés agregar el repuesto?"));
            QTRY_VERIFY(d->isActiveWindow());
            if (que == QLatin1String("encadenado")) {
                // The choice closes the first dialog and opens the second once it has gone.
                QPointer<FormDialog> segundo;
                d->close();
                QTimer::singleShot(0, &ventana, [&] { segundo = dialogo(QStringLiteral("Repuesto externo")); });
                QTRY_VERIFY(segundo && segundo->isActiveWindow());
                d = segundo;
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!d);
            // The window manager hands the window the keyboard again (offscreen, the test does).
            QApplication::setActiveWindow(&ventana);
        } else if (que == QLatin1String("ocupado")) {
            // The button and its neighbour are disabled while the work runs: Qt passes the
            // focus on to the check box, where it would stay.
            abrir->setEnabled(false);
            otro->setEnabled(false);
            QVERIFY(!abrir->hasFocus());
            QTest::qWait(20);
            abrir->setEnabled(true);
            otro->setEnabled(true);
        } else {
            estados->showLoading();
            QVERIFY(!abrir->hasFocus());
            QTest::qWait(20);
            estados->showContent();
        }
        QTRY_VERIFY2(abrir->hasFocus(), qPrintable(foco()));
    }

    // Unless the user moved the focus meanwhile.
    void focusMovedMeanwhileStays()
    {
        QWidget ventana;
        auto *col = new QVBoxLayout(&ventana);
        auto *boton = new QPushButton(QStringLiteral("Crear Backup"), &ventana);
        auto *a = new QPushButton(QStringLiteral("Primero"), &ventana);
        auto *b = new QPushButton(QStringLiteral("Segundo"), &ventana);
        col->addWidget(boton);
        col->addWidget(a);
        col->addWidget(b);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        boton->setFocus();
        boton->setEnabled(false);
        QTRY_VERIFY(a->hasFocus());
        QTest::keyClick(a, Qt::Key_Tab);
        QVERIFY(b->hasFocus());
        boton->setEnabled(true);
        QTest::qWait(20);
        QVERIFY(b->hasFocus());
    }

    // A menu opens with its first entry active; the current row of a list with the focus shows
    // the ring.
    void menuAndRowShowWhereTheKeysAct()
    {
        QWidget ventana;
        ventana.resize(360, 240);
        auto *col = new QVBoxLayout(&ventana);
        auto *opciones = new QToolButton(&ventana);
        opciones->setText(QStringLiteral("Opciones"));
        auto *menu = new QMenu(opciones);
        QAction *exportar = menu->addAction(QStringLiteral("Exportar clientes"));
        menu->addAction(QStringLiteral("Importar clientes"));
        opciones->setMenu(menu);
        opciones->setPopupMode(QToolButton::InstantPopup);
        col->addWidget(opciones);
        QStringListModel modelo{QStringList{QStringLiteral("Ana"), QStringLiteral("Beto")}};
        auto *lista = new ActivatableListView(&ventana);
        lista->setItemDelegate(new DelegadoPintado(lista));
        lista->setModel(&modelo);
        col->addWidget(lista);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));

        opciones->setFocus();
        // The menu waits in a loop of its own while it is open.
        QAction *activa = nullptr;
        bool abierto = false;
        QTimer::singleShot(50, menu, [&] {
            abierto = menu->isVisible();
            activa = menu->activeAction();
            menu->close();
        });
        QTest::keyClick(opciones, Qt::Key_Space);
        QTRY_VERIFY(abierto);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(activa, exportar);

        // A delegate that paints its rows and nothing of the focus, as the program's cards.
        lista->setCurrentIndex(modelo.index(1, 0));
        const QRect fila = lista->visualRect(modelo.index(1, 0));
        const auto borde = [&] {
            const QImage img = lista->viewport()->grab().toImage();
            const qreal dpr = img.devicePixelRatio();
            return img.pixelColor(int((fila.left() + fila.width() / 2) * dpr), int((fila.top() + 1) * dpr));
        };
        QVERIFY(!lista->hasFocus());
        const QColor sinFoco = borde();
        lista->setFocus();
        QVERIFY(lista->hasFocus());
        QTRY_VERIFY(borde() != sinFoco);
        opciones->setFocus();
        QTRY_COMPARE(borde(), sinFoco);
    }

    // A wizard's step reached through the file dialog starts on its first field, whenever the
    // window system hands the wizard the keyboard back (as the dialog closes, before the dialog's
    // window is gone, or only once the step shows; the file read meanwhile with the button that
    // opened the dialog disabled): the wizard is the active window again, and Tab goes on from
    // its first field. Several times over.
    void wizardStepAfterAFileDialogHasTheFocus_data()
    {
        QTest::addColumn<bool>("alCerrarse");
        QTest::newRow("given back as the dialog closes") << true;
        QTest::newRow("given back once the step shows") << false;
    }

    void wizardStepAfterAFileDialogHasTheFocus()
    {
        QFETCH(bool, alCerrarse);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QTemporaryDir dir;
        QFile archivo(dir.filePath(QStringLiteral("datos.csv")));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write("Nombre\r\nAna\r\n");
        archivo.close();
        QWidget ventana;
        ventana.resize(900, 700);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        for (int vez = 0; vez < 3; ++vez) {
            auto *w = new WizardDialog(QStringLiteral("Importar"), QStringLiteral("Desde Excel"),
                                       QStringLiteral("file_upload"), {QStringLiteral("Archivo"), QStringLiteral("Mapeo")},
                                       &ventana);
            const std::unique_ptr<WizardDialog> borrar(w);
            auto *paso = new QWidget;
            auto *fila = new QVBoxLayout(paso);
            auto *elegir = new QPushButton(QStringLiteral("Seleccionar archivo"), paso);
            fila->addWidget(elegir);
            w->addStep(paso);
            auto *mapeo = new QWidget;
            auto *filas = new QVBoxLayout(mapeo);
            filas->addWidget(new QPushButton(QStringLiteral("¿Ayuda?"), mapeo));
            auto *nombre = new QComboBox(mapeo);
            nombre->setAccessibleName(QStringLiteral("Nombre"));
            nombre->addItems({QStringLiteral("Nombre"), QStringLiteral("Teléfono")});
            filas->addWidget(nombre);
            w->addStep(mapeo);
            // As an import does: the file is read off the UI thread, its button disabled meanwhile.
            QObject::connect(elegir, &QPushButton::clicked, w, [w, elegir, &dir] {
                const QString ruta = FileDialogs::openFile(w, QStringLiteral("Seleccionar archivo"), dir.path());
                if (ruta.isEmpty())
                    return;
                elegir->setEnabled(false);
                w->setBusy(true);
                QTimer::singleShot(30, w, [w, elegir] {
                    w->setBusy(false);
                    elegir->setEnabled(true);
                    w->setStep(1);
                });
            });
            w->open();
            QApplication::setActiveWindow(w);
            QVERIFY(QTest::qWaitForWindowActive(w));
            QCOMPARE(QApplication::focusWidget(), elegir);
            const QPointer<WizardDialog> vivo(w);
            responderDialogoArchivo(archivo.fileName(), [vivo, alCerrarse](QFileDialog *) {
                if (alCerrarse && vivo)
                    QApplication::setActiveWindow(vivo);
            });
            QTest::keyClick(elegir, Qt::Key_Space);
            QTRY_COMPARE(w->step(), 1);
            QTRY_VERIFY(!w->isBusy());
            if (!alCerrarse)
                QApplication::setActiveWindow(w);
            QTRY_VERIFY(w->isActiveWindow());
            QTRY_VERIFY2(nombre->hasFocus(), qPrintable(foco()));
            QTest::keyClick(nombre, Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget() != nombre &&
                         w->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(foco()));
            w->reject();
        }
    }

    // A pad of keys is a group named by what it enters, said as the focus enters it; a count the
    // screen shows by marks only is told as a notification each time it changes (the same text
    // again included), without taking room, and the screen still reads clean.
    void aNamedGroupAndAToldCount()
    {
        QWidget ventana;
        ventana.resize(320, 360);
        auto *col = new QVBoxLayout(&ventana);
        auto *circulos = new QWidget(&ventana);
        circulos->setAccessibleName(QStringLiteral("PIN"));
        circulos->setFixedSize(120, 20);
        col->addWidget(circulos);
        auto *pad = new QWidget(&ventana);
        auto *teclas = new QGridLayout(pad);
        for (int i = 0; i < 3; ++i)
            teclas->addWidget(new QPushButton(QString::number(i + 1), pad), 0, i);
        KitAccessibility::setGroup(pad);
        KitAccessibility::setName(pad, QStringLiteral("PIN de Ana"));
        col->addWidget(pad);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        QVERIFY(QTest::qWaitForWindowActive(&ventana));

        QAccessibleInterface *grupo = QAccessible::queryAccessibleInterface(pad);
        QCOMPARE(grupo->role(), QAccessible::Grouping);
        QCOMPARE(grupo->text(QAccessible::Name), QStringLiteral("PIN de Ana"));
        QCOMPARE(grupo->childCount(), 3);
        QCOMPARE(grupo->child(0)->text(QAccessible::Name), QStringLiteral("1"));

        g_avisos.clear();
        for (const char *texto : {"1 de 4 dígitos", "0 de 4 dígitos", "0 de 4 dígitos"})
            KitAccessibility::tell(circulos, QString::fromUtf8(texto));
        QStringList dichos;
        for (const Aviso &a : avisosDe(QAccessible::Alert)) {
            QCOMPARE(a.rol, QAccessible::Notification);
            dichos << a.nombre;
        }
        QCOMPARE(dichos, (QStringList{"1 de 4 dígitos", "0 de 4 dígitos", "0 de 4 dígitos"}));
        QCOMPARE(avisosDe(QAccessible::ObjectShow).size(), 3);
        QVERIFY(circulos->childrenRect().isEmpty());
        const QStringList faltas = RecorridoAccesible::faltas(&ventana);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        // Hidden, nothing is told.
        circulos->hide();
        g_avisos.clear();
        KitAccessibility::tell(circulos, QStringLiteral("1 de 4 dígitos"));
        QVERIFY(avisosDe(QAccessible::Alert).isEmpty());
    }

    void aCleanScreenReadsClean()
    {
        Pantalla p;
        QVERIFY(p.mostrar());
        // The card reads as what it says.
        QAccessibleInterface *tarjeta = QAccessible::queryAccessibleInterface(p.tarjeta);
        QCOMPARE(tarjeta->role(), QAccessible::StaticText);
        QCOMPARE(tarjeta->text(QAccessible::Name), QStringLiteral("Flex de carga"));
        QCOMPARE(tarjeta->text(QAccessible::Description), QStringLiteral("Cantidad: 1, $50.00"));
        QVERIFY(p.tarjeta->focusPolicy() & Qt::TabFocus);
        const QStringList faltas = RecorridoAccesible::faltas(&p.ventana);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    }

    void eachPlantedFaultIsFound_data()
    {
        QTest::addColumn<QString>("falta");
        QTest::addColumn<QString>("dice");
        QTest::newRow("a button without a name") << "sin nombre"
                                                 << "a Tab stop without an accessible name";
        QTest::newRow("a scroll area as a nameless Tab stop") << "area"
                                                              << "a scroll area is a Tab stop without a name";
        QTest::newRow("a focusable piece without an action") << "relleno"
                                                             << "takes the focus but offers no action";
        QTest::newRow("a repeated name") << "repetido"
                                         << "2 Tab stops share the name \"Editar\"";
        QTest::newRow("a drop-down that hides its entry") << "desplegable mudo"
                                                          << "does not tell its entry \"Administrador\"";
        QTest::newRow("a drop-down without its label") << "desplegable sin etiqueta"
                                                       << "a drop-down without a labelled-by relation";
        QTest::newRow("a painted action the row does not offer") << "accion pintada"
                                                                 << "paints \"Borrar\" but offers no such";
        QTest::newRow("row actions without their row") << "accion sin fila"
                                                       << "2 rows share the action \"Borrar\"";
        QTest::newRow("Tab against the screen's order") << "orden"
                                                        << "Tab goes from";
        QTest::newRow("a Tab trap") << "trampa"
                                    << "Tab never leaves it";
    }

    void eachPlantedFaultIsFound()
    {
        QFETCH(QString, falta);
        QFETCH(QString, dice);
        Pantalla p;
        if (falta == QLatin1String("sin nombre")) {
            auto *b = new QToolButton(&p.ventana);
            b->setIcon(QIcon(QPixmap(16, 16)));
            b->setFocusPolicy(Qt::StrongFocus);
            p.botones->addWidget(b, 0, 2);
        } else if (falta == QLatin1String("area")) {
            auto *area = new QScrollArea(&p.ventana);
            area->setFocusPolicy(Qt::StrongFocus);
            area->setWidget(new QWidget);
            p.columna->addWidget(area);
        } else if (falta == QLatin1String("relleno")) {
            auto *avatar = new QWidget(&p.ventana);
            avatar->setFocusPolicy(Qt::StrongFocus);
            avatar->setAccessibleName(QStringLiteral("Ana"));
            avatar->setFixedSize(40, 40);
            p.botones->addWidget(avatar, 0, 2);
        } else if (falta == QLatin1String("repetido")) {
            p.botones->addWidget(new QPushButton(QStringLiteral("Editar"), &p.ventana), 1, 0);
            p.botones->addWidget(new QPushButton(QStringLiteral("Editar"), &p.ventana), 1, 1);
        } else if (falta == QLatin1String("desplegable mudo")) {
            auto *mudo = new ComboMudo(&p.ventana);
            mudo->setAccessibleName(QStringLiteral("País"));
            mudo->addItems({QStringLiteral("Uruguay"), QStringLiteral("Administrador")});
            mudo->setCurrentIndex(1);
            p.columna->addWidget(mudo);
        } else if (falta == QLatin1String("desplegable sin etiqueta")) {
            auto *suelto = new QComboBox(&p.ventana);
            suelto->setAccessibleName(QStringLiteral("Moneda"));
            suelto->addItems({QStringLiteral("Peso"), QStringLiteral("Dólar")});
            p.columna->addWidget(suelto);
        } else if (falta == QLatin1String("accion pintada")) {
            p.lista->setRowActions({});
        } else if (falta == QLatin1String("accion sin fila")) {
            p.lista->setRowActions([](const QModelIndex &) {
                return QList<RowAction>{{.text = QStringLiteral("Borrar"), .accessibleName = QStringLiteral("Borrar")}};
            });
        } else if (falta == QLatin1String("orden")) {
            QWidget::setTabOrder(p.guardar, p.cancelar);
        } else if (falta == QLatin1String("trampa")) {
            // A text box that takes Tab as a character.
            auto *notas = new QPlainTextEdit(&p.ventana);
            notas->setAccessibleName(QStringLiteral("Notas"));
            p.columna->addWidget(notas);
            QWidget::setTabOrder(p.lista, notas);
        }
        QVERIFY(p.mostrar());
        const QStringList faltas = RecorridoAccesible::faltas(&p.ventana);
        QVERIFY2(faltas.filter(dice).size() >= 1,
                 qPrintable(QStringLiteral("expected \"%1\" among:\n%2").arg(dice, faltas.join(QLatin1Char('\n')))));
    }
};

QTEST_MAIN(TstAccessibilityWalk)
#include "tst_accessibility_walk.moc"
