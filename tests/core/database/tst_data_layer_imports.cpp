// The data layer stores and reads; who may write is the services' business. These checks read
// the sources themselves, so a check of a right or an import of a module's service creeping back
// into core/database fails here rather than in a review.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString kApp = QStringLiteral(QUORVEX_SRC_APP);

// Every "file:line: text" of the C++ sources below `folder` whose line, comments aside, matches
// `pattern`.
QStringList lineas(const QString &folder, const QRegularExpression &pattern)
{
    QStringList encontradas;
    QDirIterator it(kApp + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {QStringLiteral("no se pudo leer ") + ruta};
        int n = 0;
        while (!f.atEnd()) {
            const QString linea = QString::fromUtf8(f.readLine()).trimmed();
            ++n;
            if (linea.startsWith(QLatin1String("//")))
                continue; // a comment may name what the code must not call
            if (pattern.match(linea).hasMatch())
                encontradas << QStringLiteral("%1:%2: %3").arg(ruta.mid(kApp.size() + 1)).arg(n).arg(linea);
        }
    }
    encontradas.sort();
    return encontradas;
}

} // namespace

class TstDataLayerImports : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(kApp + "/core/database/sqlite_service_conexion.h").isFile(), qPrintable(kApp));
    }

    void sinDerechosNiModulos_data()
    {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("patron");
        // No module's service, provider, page or widget, and nothing of auth at all.
        QTest::newRow("core/database: módulos")
            << "core/database"
            << "^#\\s*include\\s*\"modules/([^/\"]+/(services|providers|pages|widgets)/|auth/)";
        QTest::newRow("core/database: derechos") << "core/database"
                                                 << "\\bAuthService\\b|\\bexigir(Permiso|Admin)\\b|\\bAccionPermiso\\b";
        // The sign-in service does not depend on the settings' screens.
        QTest::newRow("auth/services: pantallas de configuración")
            << "modules/auth/services"
            << "^#\\s*include\\s*\"modules/configuracion/(pages|widgets)/";
    }

    void sinDerechosNiModulos()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, patron);
        const QRegularExpression re(patron);
        QVERIFY(re.isValid());
        QCOMPARE(lineas(carpeta, re), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TstDataLayerImports)
#include "tst_data_layer_imports.moc"
