// What a listening screen reader is told when widgets are shown, hidden or renamed: a subtree shown
// or hidden at once is told by its top widget, after the switch and before anything told after it;
// a name changed on a widget nobody sees, or its focus, is not told; everything else passes as it came.
#include "shared/widgets/kit_accessibility.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

struct Aviso {
    QObject *objeto;
    QAccessible::Event tipo;
    bool operator==(const Aviso &o) const { return objeto == o.objeto && tipo == o.tipo; }
};
QList<Aviso> g_avisos;

void anotar(QAccessibleEvent *e)
{
    g_avisos.append({e->object(), e->type()});
}

} // namespace

QT_BEGIN_NAMESPACE
namespace QTest {
template <> char *toString(const Aviso &a)
{
    return qstrdup(QStringLiteral("%1/%2")
                       .arg(a.objeto ? a.objeto->objectName() : QStringLiteral("-"))
                       .arg(int(a.tipo))
                       .toUtf8()
                       .constData());
}
} // namespace QTest
QT_END_NAMESPACE

class TstAccessibilityEvents : public QObject {
    Q_OBJECT

    // The kit's filter, with Qt's delivery replaced by a recorder (the bridge is off in tests).
    QAccessible::UpdateHandler m_filtro = nullptr;

    void avisar(QObject *o, QAccessible::Event tipo)
    {
        QAccessibleEvent e(o, tipo);
        m_filtro(&e);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(anotar);
        KitAccessibility::install();
        m_filtro = QAccessible::installUpdateHandler(anotar);
        QAccessible::installUpdateHandler(m_filtro);
        QVERIFY(m_filtro && m_filtro != anotar);
    }

    void init() { g_avisos.clear(); }

    // A page and two widgets in it, shown or hidden one by one as Qt tells them (children first).
    void subtreeToldByItsTop_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("shown") << int(QAccessible::ObjectShow);
        QTest::newRow("hidden") << int(QAccessible::ObjectHide);
    }

    void subtreeToldByItsTop()
    {
        QFETCH(int, tipo);
        const auto t = QAccessible::Event(tipo);
        QWidget raiz;
        raiz.setObjectName(QStringLiteral("raiz"));
        auto *pagina = new QWidget(&raiz);
        pagina->setObjectName(QStringLiteral("pagina"));
        auto *etiqueta = new QLabel(QStringLiteral("Cliente"), pagina);
        auto *dentro = new QLabel(QStringLiteral("Nombre"), etiqueta);
        auto *suelta = new QLabel(QStringLiteral("Aparte"), &raiz);
        suelta->setObjectName(QStringLiteral("suelta"));
        avisar(dentro, t);
        avisar(etiqueta, t);
        avisar(pagina, t);
        avisar(suelta, t);
        QVERIFY(g_avisos.isEmpty());
        QTRY_COMPARE(g_avisos, (QList<Aviso>{{pagina, t}, {suelta, t}}));

        // Anything else told after them goes after them, at once.
        g_avisos.clear();
        avisar(etiqueta, t);
        avisar(pagina, QAccessible::Alert);
        QCOMPARE(g_avisos, (QList<Aviso>{{etiqueta, t}, {pagina, QAccessible::Alert}}));

        // A widget gone before the switch is over is not told of.
        g_avisos.clear();
        avisar(suelta, t);
        delete suelta;
        QTest::qWait(10);
        QVERIFY(g_avisos.isEmpty());
    }

    void namesAndFocusOfUnseenWidgetsNotTold()
    {
        QWidget raiz;
        auto *visible = new QLabel(QStringLiteral("Visible"), &raiz);
        auto *oculta = new QLabel(QStringLiteral("Oculta"), &raiz);
        oculta->hide();
        raiz.show();
        QVERIFY(QTest::qWaitForWindowExposed(&raiz));
        g_avisos.clear();
        for (const QAccessible::Event t : {QAccessible::NameChanged, QAccessible::DescriptionChanged}) {
            avisar(oculta, t);
            avisar(visible, t);
        }
        avisar(oculta, QAccessible::Focus);
        avisar(visible, QAccessible::Focus);
        QCOMPARE(g_avisos, (QList<Aviso>{{visible, QAccessible::NameChanged},
                                         {visible, QAccessible::DescriptionChanged},
                                         {visible, QAccessible::Focus}}));
    }
};

QTEST_MAIN(TstAccessibilityEvents)
#include "tst_accessibility_events.moc"
