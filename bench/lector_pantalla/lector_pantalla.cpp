// A small screen-reader client for the benchmarks: it listens on the accessibility bus (AT-SPI)
// and asks the program what a screen reader asks when something happens on screen, so that a
// benchmark run beside it measures the program answering a listener:
//
//   lector_pantalla [--recorrer] [--segundos=N]
//
// - a change of focus, of the active row of a list or of the window: the object's name, role,
//   states, description, attributes, relations and place among its siblings, every ancestor's
//   name and role up to the window, and for a row the list's number of children and the rows it
//   shows (their names);
// - a change of a name (a counter, a title), a text typed into a field, children coming or going:
//   the new name, the field's text, the container's number of children;
// - with --recorrer, once things have been quiet for 50 ms after a burst of events, the whole active
//   window as a reviewing screen reader reads it: every object's name, role, states and number of
//   children, at most 200 children of one object (the rows on screen of a list).
//
// With LECTOR_VALORES set it also listens to values changing (a drop-down's entry).
// With LECTOR_DETALLAR set it also prints each event as it comes (the moment on the monotonic
// clock in ms, type, detail, object and its name), to see what a step makes a reader hear.
//
// It runs until it is killed (or for N seconds) and then prints what it asked. The benchmarks
// start it under a session bus with the accessibility bus up; see the README (Benchmarks).
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QHash>
#include <QElapsedTimer>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// The monotonic clock in ms, the same in every process of the machine.
long long msMonotonos()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

const QString kAccesible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kPropiedades = QStringLiteral("org.freedesktop.DBus.Properties");

// An object of the program on the accessibility bus.
struct Objeto {
    QString servicio;
    QString ruta;
    bool valido() const { return !servicio.isEmpty() && !ruta.isEmpty() && ruta != QLatin1String("/org/a11y/atspi/null"); }
};

// The (so) reference AT-SPI hands back for objects.
Objeto leerReferencia(const QVariant &v)
{
    Objeto o;
    if (!v.canConvert<QDBusArgument>())
        return o;
    const QDBusArgument arg = v.value<QDBusArgument>();
    arg.beginStructure();
    QDBusObjectPath ruta;
    arg >> o.servicio >> ruta;
    arg.endStructure();
    o.ruta = ruta.path();
    return o;
}

QList<Objeto> leerReferencias(const QVariant &v)
{
    QList<Objeto> lista;
    if (!v.canConvert<QDBusArgument>())
        return lista;
    const QDBusArgument arg = v.value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        Objeto o;
        QDBusObjectPath ruta;
        arg.beginStructure();
        arg >> o.servicio >> ruta;
        arg.endStructure();
        o.ruta = ruta.path();
        lista.append(o);
    }
    arg.endArray();
    return lista;
}

} // namespace

class Lector : public QObject {
    Q_OBJECT
public:
    Lector(QDBusConnection bus, bool recorrer) : m_bus(std::move(bus)), m_recorrer(recorrer)
    {
        m_calma.setSingleShot(true);
        m_calma.setInterval(50);
        connect(&m_calma, &QTimer::timeout, this, [this] { recorrerVentana(); });
    }

    void escuchar()
    {
        // What a screen reader registers for.
        QStringList eventos{QStringLiteral("focus:"),
                                  QStringLiteral("object:state-changed:focused"),
                                  QStringLiteral("object:state-changed:selected"),
                                  QStringLiteral("object:state-changed:showing"),
                                  QStringLiteral("object:active-descendant-changed"),
                                  QStringLiteral("object:children-changed"),
                                  QStringLiteral("object:property-change:accessible-name"),
                                  QStringLiteral("object:property-change:accessible-description"),
                                  QStringLiteral("object:text-changed"),
                                  QStringLiteral("object:text-caret-moved"),
                                  QStringLiteral("object:selection-changed"),
                                  QStringLiteral("window:activate"),
                                  QStringLiteral("window:create")};
        // With LECTOR_VALORES also a control's value (a drop-down's entry), as readers that speak
        // it register: the bridge sends a drop-down's change only to a client that asked for it.
        if (qEnvironmentVariableIsSet("LECTOR_VALORES"))
            eventos << QStringLiteral("object:value-changed") << QStringLiteral("object:property-change:accessible-value");
        QDBusInterface registro(QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
                                QStringLiteral("org.a11y.atspi.Registry"), m_bus);
        for (const QString &e : eventos) {
            QDBusMessage r = registro.call(QStringLiteral("RegisterEvent"), e, QStringList(), QString());
            if (r.type() == QDBusMessage::ErrorMessage)
                registro.call(QStringLiteral("RegisterEvent"), e); // older registries take the event alone
        }
        for (const char *interfaz : {"org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Focus",
                                     "org.a11y.atspi.Event.Window"})
            m_bus.connect(QString(), QString(), QString::fromLatin1(interfaz), QString(), this,
                          SLOT(alEvento(QDBusMessage)));
    }

    void informe() const
    {
        std::printf("lector_pantalla: %lld eventos, %lld preguntas, %lld recorridos (%lld objetos)\n",
                    static_cast<long long>(m_eventos), static_cast<long long>(m_preguntas),
                    static_cast<long long>(m_recorridos), static_cast<long long>(m_objetosRecorridos));
        for (auto it = m_porTipo.cbegin(); it != m_porTipo.cend(); ++it)
            std::printf("  %s: %lld\n", qPrintable(it.key()), static_cast<long long>(it.value()));
        std::fflush(stdout);
    }

private Q_SLOTS:
    void alEvento(const QDBusMessage &m);

private:

    // The object's role and name as a client library keeps them (libatspi asks once and keeps
    // them until the object says its name changed).
    void rolYNombre(const Objeto &o)
    {
        const QString clave = o.servicio + o.ruta;
        if (!m_roles.contains(clave)) {
            llamar(o, kAccesible, QStringLiteral("GetRole"));
            m_roles.insert(clave);
        }
        if (!m_nombres.contains(clave)) {
            propiedad(o, QStringLiteral("Name"));
            m_nombres.insert(clave);
        }
    }

    QDBusMessage preguntarPropiedad(const Objeto &o, const QString &nombre)
    {
        ++m_preguntas;
        QDBusMessage m = QDBusMessage::createMethodCall(o.servicio, o.ruta, kPropiedades, QStringLiteral("Get"));
        m << kAccesible << nombre;
        return m_bus.call(m, QDBus::Block, 2000);
    }

    static bool respondida(const QDBusMessage &r)
    {
        return r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty();
    }

    QVariant propiedad(const Objeto &o, const QString &nombre)
    {
        const QDBusMessage r = preguntarPropiedad(o, nombre);
        return respondida(r) ? r.arguments().first().value<QDBusVariant>().variant() : QVariant();
    }

    // The name in quotes, or why there is none: an object already gone answers an error, not an
    // empty name.
    QString nombreDetallado(const Objeto &o)
    {
        const QDBusMessage r = preguntarPropiedad(o, QStringLiteral("Name"));
        if (!respondida(r))
            return QStringLiteral("(sin respuesta: %1)").arg(r.errorName());
        return QLatin1Char('"') + r.arguments().first().value<QDBusVariant>().variant().toString() + QLatin1Char('"');
    }

    QVariant llamar(const Objeto &o, const QString &interfaz, const QString &metodo, const QVariantList &args = {})
    {
        ++m_preguntas;
        QDBusMessage m = QDBusMessage::createMethodCall(o.servicio, o.ruta, interfaz, metodo);
        m.setArguments(args);
        const QDBusMessage r = m_bus.call(m, QDBus::Block, 2000);
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
            return {};
        return r.arguments().first();
    }

    // What is said of one object.
    void leer(const Objeto &o, bool completo)
    {
        rolYNombre(o);
        llamar(o, kAccesible, QStringLiteral("GetState"));
        if (completo) {
            propiedad(o, QStringLiteral("Description"));
            llamar(o, kAccesible, QStringLiteral("GetAttributes"));
            llamar(o, kAccesible, QStringLiteral("GetRelationSet"));
            llamar(o, kAccesible, QStringLiteral("GetIndexInParent"));
        }
    }

    // The object with everything around it a screen reader speaks when it gets the focus.
    void leerFoco(const Objeto &o)
    {
        leer(o, true);
        m_ventana = o;
        Objeto padre = leerReferencia(propiedad(o, QStringLiteral("Parent")));
        bool primero = true;
        for (int nivel = 0; padre.valido() && nivel < 40; ++nivel) {
            rolYNombre(padre);
            m_ventana = padre;
            if (primero) {
                // Its place among its siblings ("3 de 12") and the rows a list shows.
                const int hijos = propiedad(padre, QStringLiteral("ChildCount")).toInt();
                const QList<Objeto> filas = leerReferencias(llamar(padre, kAccesible, QStringLiteral("GetChildren")));
                if (hijos <= 200)
                    for (const Objeto &f : filas)
                        rolYNombre(f);
                primero = false;
            }
            const Objeto siguiente = leerReferencia(propiedad(padre, QStringLiteral("Parent")));
            if (siguiente.ruta == padre.ruta || siguiente.ruta == QLatin1String("/org/a11y/atspi/accessible/root"))
                break;
            padre = siguiente;
        }
    }

    void recorrerVentana()
    {
        if (!m_recorrer || !m_ventana.valido())
            return;
        ++m_recorridos;
        QList<Objeto> pendientes{m_ventana};
        QSet<QString> vistos;
        while (!pendientes.isEmpty() && vistos.size() < 5000) {
            const Objeto o = pendientes.takeFirst();
            if (vistos.contains(o.ruta))
                continue;
            vistos.insert(o.ruta);
            ++m_objetosRecorridos;
            leer(o, false);
            const int hijos = propiedad(o, QStringLiteral("ChildCount")).toInt();
            if (hijos <= 0)
                continue;
            const QList<Objeto> lista = leerReferencias(llamar(o, kAccesible, QStringLiteral("GetChildren")));
            for (int i = 0; i < lista.size() && i < 200; ++i)
                pendientes.append(lista.at(i));
        }
    }

    void tratarEvento(const QDBusMessage &m)
    {
        ++m_eventos;
        const Objeto fuente{m.service(), m.path()};
        const QString tipo = m.member();
        const QString detalle = m.arguments().value(0).toString();
        ++m_porTipo[tipo + QLatin1Char(':') + detalle];
        const int detalle1 = m.arguments().value(1).toInt();
        if (m_detallar)
            std::fprintf(stderr, "evento t=%lld %s:%s(%d) %s %s %s\n", msMonotonos(), qPrintable(tipo),
                         qPrintable(detalle), detalle1, qPrintable(fuente.ruta), qPrintable(nombreDetallado(fuente)),
                         qPrintable(llamar(fuente, kAccesible, QStringLiteral("GetRoleName")).toString()));
        if (tipo == QLatin1String("Focus") || (tipo == QLatin1String("StateChanged") && detalle == QLatin1String("focused") &&
                                               detalle1 == 1)) {
            leerFoco(fuente);
        } else if (tipo == QLatin1String("ActiveDescendantChanged")) {
            const QVariant hijo = m.arguments().value(3);
            const Objeto fila = leerReferencia(hijo.canConvert<QDBusVariant>() ? hijo.value<QDBusVariant>().variant() : hijo);
            leerFoco(fila.valido() ? fila : fuente);
        } else if (tipo == QLatin1String("Activate") || tipo == QLatin1String("Create")) {
            leer(fuente, true);
            m_ventana = fuente;
        } else if (tipo == QLatin1String("PropertyChange")) {
            // What is said again of a counter or a title whose text changed.
            if (detalle == QLatin1String("accessible-name"))
                m_nombres.remove(fuente.servicio + fuente.ruta);
            rolYNombre(fuente);
        } else if (tipo == QLatin1String("TextChanged") || tipo == QLatin1String("TextCaretMoved")) {
            ++m_preguntas;
            QDBusMessage q = QDBusMessage::createMethodCall(fuente.servicio, fuente.ruta, QStringLiteral("org.a11y.atspi.Text"),
                                                            QStringLiteral("GetText"));
            q << 0 << -1;
            m_bus.call(q, QDBus::Block, 2000);
        } else if (tipo == QLatin1String("ChildrenChanged")) {
            // Whether the container is one whose changes are spoken (a live region).
            rolYNombre(fuente);
        } else if (tipo == QLatin1String("StateChanged") || tipo == QLatin1String("SelectionChanged")) {
            // Whether the change concerns what the user is on: the object's role and states.
            rolYNombre(fuente);
            llamar(fuente, kAccesible, QStringLiteral("GetState"));
        }
        if (m_recorrer)
            m_calma.start();
    }

    QDBusConnection m_bus;
    bool m_recorrer = false;
    bool m_detallar = qEnvironmentVariableIsSet("LECTOR_DETALLAR");
    QTimer m_calma;
    Objeto m_ventana;
    QSet<QString> m_roles;
    QSet<QString> m_nombres;
    QHash<QString, qint64> m_porTipo;
    qint64 m_eventos = 0;
    qint64 m_preguntas = 0;
    qint64 m_recorridos = 0;
    qint64 m_objetosRecorridos = 0;
};

void Lector::alEvento(const QDBusMessage &m)
{
    tratarEvento(m);
}

namespace {

int g_tuberia[2] = {-1, -1};

void alTerminar(int)
{
    const char c = 1;
    (void)!write(g_tuberia[1], &c, 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool recorrer = false;
    int segundos = 0;
    for (const QString &a : app.arguments().mid(1)) {
        if (a == QLatin1String("--recorrer"))
            recorrer = true;
        else if (a.startsWith(QLatin1String("--segundos=")))
            segundos = a.mid(11).toInt();
    }
    const QDBusReply<QString> direccion = QDBusInterface(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                         QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus())
                                              .call(QStringLiteral("GetAddress"));
    if (!direccion.isValid()) {
        std::fprintf(stderr, "lector_pantalla: no hay bus de accesibilidad (%s)\n",
                     qPrintable(direccion.error().message()));
        return 1;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(direccion.value(), QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "lector_pantalla: no se pudo conectar al bus de accesibilidad\n");
        return 1;
    }
    Lector lector(bus, recorrer);
    lector.escuchar();

    // SIGTERM and SIGINT end the event loop, so that the summary is printed.
    if (pipe(g_tuberia) == 0) {
        std::signal(SIGTERM, alTerminar);
        std::signal(SIGINT, alTerminar);
        auto *aviso = new QSocketNotifier(g_tuberia[0], QSocketNotifier::Read, &app);
        QObject::connect(aviso, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    }
    if (segundos > 0)
        QTimer::singleShot(segundos * 1000, &app, &QCoreApplication::quit);
    std::printf("lector_pantalla: escuchando\n");
    std::fflush(stdout);
    const int r = app.exec();
    lector.informe();
    return r;
}

#include "lector_pantalla.moc"
