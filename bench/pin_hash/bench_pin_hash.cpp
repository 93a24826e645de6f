// Time of one PIN check in the stored form (PBKDF2-HMAC-SHA256 at AuthService::kPinIteraciones
// rounds), and of a sign-in on a real database, which must stay well under 150 ms because it runs
// on the UI thread. Prints median, minimum and maximum over the runs (default 21).
//   build/bench/pin_hash/bench_pin_hash [runs]
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "modules/auth/services/auth_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void report(const char *what, int runs, const std::function<void()> &fn)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %7.1f ms   min %7.1f ms   max %7.1f ms\n", what, ms[ms.size() / 2], ms.front(),
                ms.back());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    std::printf("PBKDF2-HMAC-SHA256, %d rounds, %d runs\n", AuthService::kPinIteraciones, runs);

    const QString stored = AuthService::hashPinSalted(QStringLiteral("482193"));
    report("verifyPin (salted form)", runs, [&] { AuthService::verifyPin(QStringLiteral("482193"), stored); });
    report("hashPinSalted", runs, [] { AuthService::hashPinSalted(QStringLiteral("482193")); });
    const QString legado = AuthService::hashPin(QStringLiteral("482193"));
    report("verifyPin (old hex digest)", runs, [&] { AuthService::verifyPin(QStringLiteral("482193"), legado); });

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    SQLiteService::initDB();
    AuthService &auth = AuthService::instance();
    SQLiteService::insertTecnico(Tecnico{.nombre = QStringLiteral("Ana"), .pinHash = stored}.toMap());
    report("login (salted form)", runs, [&] { auth.login(QStringLiteral("Ana"), QStringLiteral("482193")); });
    // The attempt limit would refuse unchecked after five wrong PINs: a clock that jumps past any
    // wait keeps every try a real check.
    qint64 reloj = 0;
    auth.setReloj([&reloj] { return QDateTime::fromMSecsSinceEpoch(reloj += AuthService::kEsperaMaximaMs); });
    report("login, wrong PIN", runs, [&] { auth.login(QStringLiteral("Ana"), QStringLiteral("000000")); });
    auth.setReloj({});
    for (int i = 0; i < AuthService::kIntentosLibres; ++i)
        auth.login(QStringLiteral("Ana"), QStringLiteral("000000"));
    report("login, made to wait", runs, [&] { auth.login(QStringLiteral("Ana"), QStringLiteral("482193")); });
    int n = 0;
    report("login (old digest, upgraded)", runs, [&] {
        const QString nombre = QStringLiteral("Viejo %1").arg(n++);
        SQLiteService::insertTecnico(Tecnico{.nombre = nombre, .pinHash = legado}.toMap());
        auth.login(nombre, QStringLiteral("482193"));
    });
    return 0;
}
