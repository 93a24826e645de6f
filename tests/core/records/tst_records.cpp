// Customer, equipment, photo, physical condition, technician, product and result records.
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/result.h"
#include "core/records/producto.h"
#include "core/records/cliente.h"
#include "core/records/equipo.h"
#include "core/records/estado_fisico.h"
#include "core/records/foto_equipo.h"
#include "core/records/tecnico.h"

#include <QtTest>

// Checks how the record types cross the border to the database: fromMap() turns a row into a
// record or throws AppError, and toMap() gives the columns back. Most slots start from one good
// row or record and change a copy in one place, so that a failure points at that change. They also
// fix which fields count in equality, what copyWith() keeps, and how Result hands its value or its
// error to callbacks.
class TstRecords : public QObject {
    Q_OBJECT

    static QVariantMap tecnicoRow()
    {
        // The row has the shape that SQLite gives: integers as qint64 and NULL as an invalid
        // QVariant. The role and the avatar columns are null on purpose, so tecnico() can check
        // their defaults.
        return {{"id", qint64(1)},          {"nombre", "Ana Gil"},
                {"pin_hash", "abc"},        {"rol", QVariant()},
                {"activo", qint64(1)},      {"created_at", "2025-01-01T10:00:00.000"},
                {"updated_at", "2025-01-02T10:00:00.000"}, {"avatar_type", QVariant()},
                {"avatar_color", QVariant()}};
    }

private Q_SLOTS:
    void cliente()
    {
        // Taken before the read, because a row without fecha_creacion gets the current time and
        // the exact instant cannot be predicted.
        const QDateTime before = QDateTime::currentDateTime();
        const Cliente c = Cliente::fromMap({{"id", qint64(4)}, {"nombre", "Ana"}, {"apellido", QVariant()}});
        QVERIFY(!c.apellido);
        QVERIFY(c.fechaCreacion >= before);
        // SQLite's CURRENT_TIMESTAMP form
        QCOMPARE(Cliente::fromMap({{"nombre", "Ana"}, {"fecha_creacion", "2024-05-01 12:30:00"}}).fechaCreacion,
                 QDateTime(QDate(2024, 5, 1), QTime(12, 30)));
        QVERIFY_THROWS_EXCEPTION(AppError, Cliente::fromMap({{"nombre", QVariant()}}));
        // A number in a text column is refused, not converted to "99".
        QVERIFY_THROWS_EXCEPTION(AppError, Cliente::fromMap({{"nombre", "Ana"}, {"telefono", qint64(99)}}));
    }

    void equipo()
    {
        // All nine columns are present, with modelo null. The rows that must fail below are copies
        // of this one with a single column changed.
        const QVariantMap row{{"id", qint64(9)},     {"cliente_id", qint64(2)},
                              {"tipo", "Tablet"},    {"marca", "Lenovo"},
                              {"modelo", QVariant()}, {"numero_serie", "SN1"},
                              {"observaciones", "a"}, {"created_at", "2025-01-01T10:00:00.000"},
                              {"updated_at", "2025-01-01T10:00:00.000"}};
        const Equipo e = Equipo::fromMap(row);
        QCOMPARE(e.descripcionCorta(), QStringLiteral("Tablet - Lenovo"));
        Equipo sinMarca = e;
        sinMarca.marca.reset();
        sinMarca.modelo = QStringLiteral("M10");
        // The model is shown only along with a brand, so "M10" does not appear here.
        QCOMPARE(sinMarca.descripcionCorta(), QStringLiteral("Tablet"));
        Equipo completo = e;
        completo.modelo = QStringLiteral("M10");
        QCOMPARE(completo.descripcionCorta(), QStringLiteral("Tablet - Lenovo M10"));
        Equipo vacio = e;
        vacio.marca = QString();
        vacio.modelo = QString();
        // Empty texts count as present, so the separators stay: "Tablet", " - ", an empty brand, a
        // blank and an empty model, which leaves two blanks at the end.
        QCOMPARE(vacio.descripcionCorta(), QStringLiteral("Tablet -  "));

        // The remarks are not part of equality, and the hash must leave them out too: equal
        // records with different hashes would break lookups in a QSet or QHash.
        Equipo otraObs = e;
        otraObs.observaciones = QStringLiteral("b");
        QVERIFY(otraObs == e);
        QCOMPARE(qHash(otraObs), qHash(e));

        const QDateTime before = QDateTime::currentDateTime();
        // An unset field in the changes means "keep", so copyWith() cannot clear the brand. The
        // update time is renewed by the call itself, hence the comparison with the time taken
        // before it.
        const Equipo copia = e.copyWith({.marca = std::nullopt, .tipo = QStringLiteral("Celular")});
        QCOMPARE(copia.marca, e.marca);
        QCOMPARE(copia.tipo, QStringLiteral("Celular"));
        QCOMPARE(copia.createdAt, e.createdAt);
        QVERIFY(copia.updatedAt >= before);

        Equipo nuevo{.clienteId = 1, .tipo = QStringLiteral("Celular")};
        // The record without an id gives one column less than the one read with id 9. A null
        // modelo, by contrast, stays in the map.
        QCOMPARE(nuevo.toMap().size(), 8);
        QCOMPARE(e.toMap().size(), 9);
        QVERIFY(e.toMap().value("modelo").isNull());
        QVariantMap sinTipo = row;
        sinTipo["tipo"] = QVariant();
        QVERIFY_THROWS_EXCEPTION(AppError, Equipo::fromMap(sinTipo));
        // A missing column is refused, just as a null tipo is. No current time is filled in for
        // updated_at, unlike the creation date of a customer.
        QVariantMap sinFecha = row;
        sinFecha.remove("updated_at");
        QVERIFY_THROWS_EXCEPTION(AppError, Equipo::fromMap(sinFecha));
    }

    void fotoYEstadoFisico()
    {
        FotoEquipo f{.equipoId = 3, .rutaFoto = QStringLiteral("/fotos/a.jpg")};
        const QVariantMap m = f.toMap();
        QCOMPARE(m.size(), 5);
        // contains() is needed because value() also gives a null QVariant for a key that is not
        // there. Here the id column is written, with null.
        QVERIFY(m.contains("id") && m.value("id").isNull());
        QVERIFY(m.value("fecha_captura").isNull());
        QCOMPARE(f.copyWith(12).id, std::optional<qint64>(12));
        const FotoEquipo leida = FotoEquipo::fromMap({{"id", qint64(1)},
                                                     {"equipo_id", qint64(3)},
                                                     {"ruta_foto", "/x.jpg"},
                                                     {"fecha_captura", QVariant()}});
        // A capture date that is null in the row stays unset and is not replaced by the current
        // time.
        QVERIFY(!leida.fechaCaptura);
        QVERIFY_THROWS_EXCEPTION(AppError, FotoEquipo::fromMap({{"equipo_id", qint64(3)}}));

        EstadoFisico e{.equipoId = 3, .descripcionEstado = QStringLiteral("Rayado")};
        QCOMPARE(e.toMap().size(), 7);
        QVERIFY(e.toMap().value("id").isNull());
        // Who registered the condition and when do not count in equality.
        EstadoFisico otro = e;
        otro.registradoPor = QStringLiteral("Luis");
        otro.fechaRegistro = e.fechaRegistro.addDays(1);
        QVERIFY(otro == e);
    }

    void tecnico()
    {
        const Tecnico t = Tecnico::fromMap(tecnicoRow());
        // A null role reads as the plain technician role, so a row without one gives no
        // administrator rights.
        QCOMPARE(t.rol, QStringLiteral("tecnico"));
        QCOMPARE(t.avatarType, QStringLiteral("initials"));
        QCOMPARE(t.avatarColor, QStringLiteral("#3B82F6"));
        QVERIFY(t.activo);
        QVERIFY(!t.tieneFoto());

        QVariantMap row = tecnicoRow();
        // An integer other than 1 can be read as inactive, as 2 is here, but a null is an error
        // and not "inactive".
        row["activo"] = qint64(2);
        QVERIFY(!Tecnico::fromMap(row).activo);
        row["activo"] = QVariant();
        QVERIFY_THROWS_EXCEPTION(AppError, Tecnico::fromMap(row));

        // The role must match "admin" exactly: neither another case nor a longer word that
        // contains it will do.
        for (const char *rol : {"Admin", "administrador", "ADMIN"}) {
            Tecnico x = t;
            x.rol = QString::fromLatin1(rol);
            QVERIFY(!x.isAdmin());
        }
        Tecnico admin = t;
        admin.rol = QStringLiteral("admin");
        QVERIFY(admin.isAdmin());

        QVariantMap later = tecnicoRow();
        later["updated_at"] = "2026-06-01T00:00:00.000";
        QVERIFY(Tecnico::fromMap(later) == t);
        QCOMPARE(qHash(Tecnico::fromMap(later)), qHash(t));

        Tecnico foto = t;
        // A path that is present but empty is no photo.
        foto.fotoPath = QString();
        QVERIFY(!foto.tieneFoto());

        const QDateTime now = QDateTime::currentDateTime();
        // The update time comes from the caller, so it can be compared exactly, unlike in Equipo.
        // The unset name keeps the old one.
        const Tecnico c = t.copyWith(now, {.email = QStringLiteral("a@b.co"), .nombre = std::nullopt});
        QCOMPARE(c.nombre, t.nombre);
        QCOMPARE(c.email, std::optional<QString>(QStringLiteral("a@b.co")));
        QCOMPARE(c.updatedAt, now);
        QCOMPARE(c.createdAt, t.createdAt);
        // The text form must leave out the PIN hash, since such text easily ends up in logs.
        QVERIFY(!t.toString().contains(t.pinHash));
    }

    void iniciales_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("iniciales");
        // Only the first two words count; the third adds nothing.
        QTest::newRow("three words") << "Soporte técnico norte" << "ST";
        QTest::newRow("one word, blanks") << "  ana  " << "A";
        // Two blanks in a row must not produce an empty word between them, which would use up the
        // second initial.
        QTest::newRow("double blank") << "ana  gil" << "AG";
        QTest::newRow("only blanks") << "   " << "?";
        QTest::newRow("accent") << "élida ñu" << "ÉÑ";
        // The initial is the first letter of the word, so quotes and brackets before it are
        // skipped.
        QTest::newRow("letters only") << "«Ana» (Gil)" << "AG";
        // Digits are not letters, so "42" gives no initial and the question mark stands in.
        QTest::newRow("no letter") << "«» 42" << "?";
    }
    void iniciales()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, iniciales);
        Tecnico t{.nombre = nombre};
        QCOMPARE(t.iniciales(), iniciales);
    }

    void producto()
    {
        // stock_minimo is null and stock_actual is absent, to reach both defaults. The price is an
        // integer, which must still read as the double 120.0.
        const QVariantMap row{{"id", qint64(5)},          {"nombre", "Pantalla"},
                              {"stock_minimo", QVariant()}, {"precio_venta", qint64(120)},
                              {"precio_compra", QVariant()}, {"created_at", "2025-01-01"},
                              {"updated_at", "2025-01-01"}};
        const Producto p = Producto::fromMap(row);
        QCOMPARE(p.stockMinimo, 5);
        QCOMPARE(p.stockActual, 0);
        QCOMPARE(p.precioVenta, 120.0);
        QVERIFY(!p.precioCompra);
        QVERIFY(p.toMap().value("precio_compra").isNull());
        // The map has twelve columns although the row had only seven: unset fields are written as
        // null.
        QCOMPARE(p.toMap().size(), 12);
        QVERIFY(Producto{}.toMap().value("id").isNull());
        Producto otro = p;
        otro.nombre = QStringLiteral("Otra");
        // Both have id 5, and a different name does not make them different. Two records without
        // an id are equal too, as the next check shows.
        QVERIFY(otro == p);
        QVERIFY(Producto{} == Producto{});
        QVariantMap bad = row;
        // A fractional stock is refused, neither rounded nor cut to 2.
        bad["stock_actual"] = 2.5;
        QVERIFY_THROWS_EXCEPTION(AppError, Producto::fromMap(bad));
        bad = row;
        bad.remove("precio_venta");
        QVERIFY_THROWS_EXCEPTION(AppError, Producto::fromMap(bad));
    }

    void result()
    {
        const auto err = Result<Equipo>::error(QStringLiteral("Equipo no encontrado"));
        QString got;
        bool successCalled = false;
        // when() runs just one of the two callbacks and returns an optional: the success
        // callback's value, or nothing on error, as here.
        const auto answer = err.when([&](const QString &m) { got = m; },
                                     [&](const Equipo &) {
                                         successCalled = true;
                                         return 1;
                                     });
        QCOMPARE(got, QStringLiteral("Equipo no encontrado"));
        QVERIFY(!successCalled);
        QVERIFY(!answer.has_value());

        bool ran = false;
        // QFAIL returns only from the lambda, but the failure is still recorded for the slot. With
        // void there is no value, so the success callback takes no argument.
        Result<void>::success().when([](const QString &) { QFAIL("error callback"); }, [&] { ran = true; });
        QVERIFY(ran);

        QVERIFY(Result<int>::error("x") == Result<int>::error("x"));
        QVERIFY(!(Result<int>::success(1) == Result<int>::error("x")));
        QCOMPARE(Result<int>::success(3).toString(), QStringLiteral("Result.success(3)"));
        QCOMPARE(Result<int>::error("x").toString(), QStringLiteral("Result.error(x)"));
    }
};

QTEST_GUILESS_MAIN(TstRecords)
#include "tst_records.moc"
