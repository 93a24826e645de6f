// The walk over the accessibility tree and the focus chain that every page goes through (in
// tst_page_fit) finds each kind of fault it is meant to find: a small screen built from the kit
// reads clean, and the same screen with one fault planted is reported, naming the fault.
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/text_field.h"
#include "support/recorrido_accesible.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringListModel>
#include <QStyledItemDelegate>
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
    }

    bool mostrar()
    {
        ventana.show();
        return QTest::qWaitForWindowExposed(&ventana);
    }
};

} // namespace

class TstAccessibilityWalk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        KitAccessibility::install();
        QAccessible::installFactory(fabricaMuda);
    }

    void aCleanScreenReadsClean()
    {
        Pantalla p;
        QVERIFY(p.mostrar());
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
