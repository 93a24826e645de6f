// Stored time stamps: which texts read as dates (from a QString and from stored UTF-8 bytes
// alike), and that a date read with the per-day table of local offsets is the moment and the wall
// clock the system's own local time gives, in zones with daylight saving time too.
#include "core/utils/iso_date.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimeZone>
#include <QtTest>
#include <ctime>

namespace {

// The same text through both readers; they must agree.
std::optional<QDateTime> leer(const QString &texto)
{
    const auto deTexto = IsoDate::parse(texto);
    // The view points into a temporary byte array, which lives until the end of this statement and
    // so outlasts the call.
    const auto deBytes = IsoDate::parse(QByteArrayView(texto.toUtf8()));
    if (deTexto.has_value() != deBytes.has_value() || (deTexto && *deTexto != *deBytes))
        qWarning() << "los dos lectores difieren para" << texto;
    return deTexto.has_value() == deBytes.has_value() ? deTexto : std::nullopt;
}

// Switches the local time zone of the whole process. An empty name removes TZ, so passing back
// what qgetenv() gave for an unset variable restores that state.
void fijarZona(const QByteArray &zona)
{
    if (zona.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", zona);
#ifdef Q_OS_UNIX
    // Makes the C library read TZ again; without it local time could go on using the previous
    // zone.
    tzset();
#endif
}

} // namespace

// The table of texts fixes what is accepted and what is refused; the two slots after it compare
// readings and stamps with the system clock under chosen zones. Those change TZ for the process,
// so they work in a thread of their own, collect failures in a list and restore the zone before
// they check it.
class TstIsoDate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado"); // formatted back in local time, empty when refused
        QTest::newRow("program's form") << "2025-03-04T09:05:07.250"
                                        << "2025-03-04T09:05:07.250";
        // Digits beyond the milliseconds drop out: .250431 reads as .250.
        QTest::newRow("microseconds") << "2025-03-04T09:05:07.250431"
                                      << "2025-03-04T09:05:07.250";
        // The digits are a decimal fraction, not a count of milliseconds: .5 is 500 ms, not 5.
        QTest::newRow("one digit of fraction") << "2025-03-04T09:05:07.5"
                                               << "2025-03-04T09:05:07.500";
        QTest::newRow("comma before the fraction") << "2025-03-04T09:05:07,25"
                                                   << "2025-03-04T09:05:07.250";
        QTest::newRow("nine digits of fraction") << "2025-03-04T09:05:07.123456789"
                                                 << "2025-03-04T09:05:07.123";
        QTest::newRow("SQLite's form") << "2024-01-15 10:00:00"
                                       << "2024-01-15T10:00:00.000";
        QTest::newRow("date alone") << "2024-01-15"
                                    << "2024-01-15T00:00:00.000";
        QTest::newRow("blanks around") << " \t2024-01-15 10:30 \n"
                                       << "2024-01-15T10:30:00.000";
        QTest::newRow("hour alone") << "2024-01-15T10"
                                    << "2024-01-15T10:00:00.000";
        QTest::newRow("no colons") << "2024-01-15T103045"
                                   << "2024-01-15T10:30:45.000";
        QTest::newRow("signed year") << "+2024-01-15"
                                     << "2024-01-15T00:00:00.000";
        // A blank may end the text after a date, whereas a "T" promises a time and is refused
        // without one, as a later row shows.
        QTest::newRow("date and a trailing blank") << "2024-01-15 "
                                                   << "2024-01-15T00:00:00.000";
        // The wall clock of a UTC moment depends on the machine's zone, so the expected text is
        // formatted from the moment instead of written out.
        QTest::newRow("UTC") << "2024-01-15T10:00:00Z"
                             << IsoDate::format(QDateTime(QDate(2024, 1, 15), QTime(10, 0), Qt::UTC));
        // Three hours behind UTC, so 10:00 there is 13:00 UTC.
        QTest::newRow("offset") << "2024-01-15T10:00:00-03:00"
                                << IsoDate::format(QDateTime(QDate(2024, 1, 15), QTime(13, 0), Qt::UTC));
        // An hour and a half ahead of UTC, so 10:00 there is 08:30 UTC.
        QTest::newRow("offset without colon, after a blank")
            << "2024-01-15 10:00 +0130" << IsoDate::format(QDateTime(QDate(2024, 1, 15), QTime(8, 30), Qt::UTC));
        QTest::newRow("program's form, leap day") << "2024-02-29T23:59:59.999"
                                                  << "2024-02-29T23:59:59.999";
        // A text of the program's exact length and shape still has its ranges checked: this row
        // and the next three have valid digits in every place but no such day or time.
        QTest::newRow("program's form, no leap day") << "2023-02-29T10:00:00.000"
                                                     << "";
        QTest::newRow("program's form, hour 24") << "2024-01-15T24:00:00.000"
                                                 << "";
        QTest::newRow("program's form, minute 60") << "2024-01-15T10:60:00.000"
                                                   << "";
        QTest::newRow("program's form, second 60") << "2024-01-15T10:00:60.000"
                                                   << "";
        // Also 23 characters, but with a blank where the program writes "T": length alone does not
        // tell the form, and this one must still be read.
        QTest::newRow("program's length, other form") << "2024-01-15 10:00:00.000"
                                                      << "2024-01-15T10:00:00.000";
        QTest::newRow("day order") << "15/01/2024"
                                   << "";
        QTest::newRow("no such day") << "2024-02-30"
                                     << "";
        QTest::newRow("month 13") << "2024-13-01"
                                  << "";
        // ISO 8601 knows 24:00 as the end of a day; here hours stop at 23.
        QTest::newRow("hour 24") << "2024-01-15T24:00"
                                 << "";
        QTest::newRow("second 60") << "2024-01-15T10:00:60"
                                   << "";
        QTest::newRow("one digit of minutes") << "2024-01-15T10:3"
                                              << "";
        QTest::newRow("colon without minutes") << "2024-01-15T10:"
                                               << "";
        QTest::newRow("point without digits") << "2024-01-15T10:00:00."
                                              << "";
        // Nine digits of fraction are accepted above, so this is the first length refused.
        QTest::newRow("ten digits of fraction") << "2024-01-15T10:00:00.1234567890"
                                                << "";
        QTest::newRow("zone without a time") << "2024-01-15Z"
                                             << "";
        QTest::newRow("half a zone") << "2024-01-15T10:00+05:3"
                                     << "";
        QTest::newRow("T without a time") << "2024-01-15T"
                                          << "";
        QTest::newRow("two blanks before the time") << "2024-01-15  10:00"
                                                    << "";
        QTest::newRow("three-digit year") << "999-01-15"
                                          << "";
        QTest::newRow("seven-digit year") << "1234567-01-15"
                                          << "";
        // Full-width digits count as digits in Unicode, so a reader relying on QChar::isDigit()
        // would accept them; in UTF-8 they take three bytes apiece.
        QTest::newRow("other digits than ASCII") << QString::fromUtf8("２０２４-01-15") << "";
        QTest::newRow("text after it") << "2024-01-15T10:00:00 hs"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void textos()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        const auto dt = leer(texto);
        // A refused text becomes an empty string, so one comparison covers both outcomes.
        QCOMPARE(dt ? IsoDate::format(*dt) : QString(), esperado);
        // The check a list runs while it loads agrees with the reading.
        QCOMPARE(IsoDate::isValid(texto.toUtf8()), !esperado.isEmpty());
    }

    // Every quarter hour of the days around both changes of the clock, and a day a month, in
    // zones with and without daylight saving time (Santiago changes at midnight, so the day of
    // the change starts at 01:00): the same moment as the system's local time, and the same wall
    // clock wherever the system keeps it.
    void zonasConHorarioDeVerano_data()
    {
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<QList<QDate>>("dias");
        // The days before, of and after the changes of 31 March and 27 October 2024.
        QList<QDate> madrid{QDate(2024, 3, 30),  QDate(2024, 3, 31),  QDate(2024, 4, 1),
                            QDate(2024, 10, 26), QDate(2024, 10, 27), QDate(2024, 10, 28)};
        // The clock goes back at the midnight that ends 6 April, so the hour from 23:00 happens
        // twice that day; on 8 September the hour from 00:00 does not exist.
        QList<QDate> santiago{QDate(2024, 4, 6), QDate(2024, 4, 7), QDate(2024, 9, 7), QDate(2024, 9, 8)};
        // Uruguay gave up daylight saving time in 2015, so the changes come from its last season
        // and the monthly days from 2024, when the offset is constant.
        QList<QDate> montevideo{QDate(2014, 10, 5), QDate(2015, 3, 8)};
        for (int m = 1; m <= 12; ++m) {
            madrid << QDate(2023, m, 15);
            santiago << QDate(2023, m, 15);
            montevideo << QDate(2024, m, 15);
        }
        QTest::newRow("Europe/Madrid") << QByteArray("Europe/Madrid") << madrid;
        QTest::newRow("America/Santiago") << QByteArray("America/Santiago") << santiago;
        QTest::newRow("America/Montevideo") << QByteArray("America/Montevideo") << montevideo;
        QTest::newRow("UTC") << QByteArray("UTC") << QList<QDate>{QDate(2024, 3, 31), QDate(2024, 10, 27)};
    }
    void zonasConHorarioDeVerano()
    {
        QFETCH(QByteArray, zona);
        QFETCH(QList<QDate>, dias);
#ifndef Q_OS_UNIX
        QSKIP("The zone is chosen through TZ, which takes zone names on Unix only");
#endif
        if (!QTimeZone::isTimeZoneIdAvailable(zona))
            QSKIP("The time zone database lacks this zone");
        const QByteArray antes = qgetenv("TZ");
        fijarZona(zona);
        // Filled by the thread and read after wait(), so it needs no lock. A QVERIFY inside the
        // lambda would merely leave the lambda, not the slot.
        QStringList fallos;
        // A thread of its own starts with an empty table of offsets, whatever zone ran before.
        QThread *hilo = QThread::create([&] {
            for (const QDate &dia : std::as_const(dias)) {
                for (int minuto = 0; minuto < 24 * 60; minuto += 15) {
                    // Minute 615 gives 10:15:07.250; the seconds and milliseconds are not zero so
                    // that losing them would show.
                    const QTime hora(minuto / 60, minuto % 60, 7, 250);
                    const QString texto = dia.toString(Qt::ISODate) + QLatin1Char('T') + hora.toString("HH:mm:ss.zzz");
                    const auto leido = IsoDate::parse(texto);
                    // The reference. For a time the clock skips, Qt gives a neighbouring valid
                    // one, so its date or time then differs from what was asked.
                    const QDateTime sistema(dia, hora, Qt::LocalTime);
                    // The moment and the formatted text must match in all cases. The wall clock is
                    // compared just where the system kept it: 02:15 on 31 March 2024 does not
                    // exist in Madrid, so there that part is passed over.
                    if (!leido || leido->toMSecsSinceEpoch() != sistema.toMSecsSinceEpoch() ||
                        (sistema.date() == dia && sistema.time() == hora &&
                         (leido->date() != dia || leido->time() != hora)) ||
                        IsoDate::format(*leido) != IsoDate::format(sistema))
                        fallos << texto;
                }
            }
        });
        hilo->start();
        hilo->wait();
        // QThread::create() hands the thread to the caller, who deletes it once it has finished.
        delete hilo;
        // Comes before the check because a failing QVERIFY2 returns at once and would leave the
        // zone changed for the slots that follow.
        fijarZona(antes);
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos.mid(0, 5).join(QStringLiteral(", "))));
    }

    // The stamp of a save, called for more than a second in zones east and west of UTC: each
    // one the local wall clock of a moment between the calls around it, milliseconds and the
    // turn of the second included.
    void ahoraEsElRelojLocal()
    {
#ifndef Q_OS_UNIX
        QSKIP("The zone is chosen through TZ, which takes zone names on Unix only");
#endif
        const QByteArray antes = qgetenv("TZ");
        QStringList fallos;
        int vueltasDeSegundo = 0;
        for (const QByteArray &zona : {QByteArray("Europe/Madrid"), QByteArray("America/Montevideo")}) {
            if (!QTimeZone::isTimeZoneIdAvailable(zona))
                continue;
            // Set before the thread starts, so its tables are built under this zone from the first
            // call.
            fijarZona(zona);
            // A thread of its own: the tables of offsets and stamps are kept per thread.
            QThread *hilo = QThread::create([&] {
                QElapsedTimer reloj;
                reloj.start();
                QString anterior;
                // Longer than a second, so wherever in a second the loop starts, it runs across at
                // least one turn.
                while (reloj.elapsed() < 1100) {
                    // The clock is read on both sides of now(); the stamp has to fall between the
                    // readings, ends included, since all three may share one millisecond.
                    const qint64 desde = QDateTime::currentMSecsSinceEpoch();
                    const QString texto = IsoDate::now();
                    const qint64 hasta = QDateTime::currentMSecsSinceEpoch();
                    const auto leido = IsoDate::parse(texto);
                    const qint64 momento = leido ? leido->toMSecsSinceEpoch() : 0;
                    // 23 characters is the full form, as in 2025-03-04T09:05:07.250. Formatting
                    // the moment again must give the same text, which also catches a stamp written
                    // with another offset.
                    if (texto.size() != 23 || !leido || momento < desde || momento > hasta ||
                        IsoDate::format(QDateTime::fromMSecsSinceEpoch(momento)) != texto)
                        fallos << QString::fromLatin1(zona) + QLatin1Char(' ') + texto;
                    // The first 19 characters reach down to the seconds, so a difference there
                    // means that a new second has begun since the previous stamp.
                    if (!anterior.isEmpty() && anterior.left(19) != texto.left(19))
                        ++vueltasDeSegundo;
                    anterior = texto;
                    // Less than a millisecond, which keeps stamps close together around the turn
                    // of the second.
                    QThread::usleep(300);
                }
            });
            hilo->start();
            hilo->wait();
            delete hilo;
        }
        fijarZona(antes);
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos.mid(0, 5).join(QStringLiteral(", "))));
        // Shows that the loop did see a second change; otherwise an empty list of failures would
        // say nothing about the turn.
        QVERIFY(vueltasDeSegundo >= 1);
    }
};

QTEST_GUILESS_MAIN(TstIsoDate)
#include "tst_iso_date.moc"
