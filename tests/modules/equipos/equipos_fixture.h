#pragma once
// Shared set-up of the equipment tests: a documents folder of the test's own, sign-in, rows and
// pictures.

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_equipos.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "core/utils/foto_equipo_helper.h"
#include "support/archivos_prueba.h"
#include "support/documentos_prueba.h"
#include "support/sesion_prueba.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace EquiposFixture {

// The photo folder lives below the documents folder (documentosDePrueba).
using ::documentosDePrueba;

inline void vaciarCarpetaFotos()
{
    QDir(FotoEquipoHelper::carpetaFotos()).removeRecursively();
}

inline QStringList archivosEnCarpetaFotos()
{
    return QDir(FotoEquipoHelper::carpetaFotos()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A signed-in administrator (stored with the old digest: one key derivation at sign-in).
inline void entrarComoAdmin()
{
    QVERIFY(SesionPrueba::entrarComoAdmin());
}

// A signed-in technician with these rights on the customer module.
inline void entrarComoTecnico(bool ver, bool crear, bool editar, bool eliminar)
{
    QVERIFY(SesionPrueba::entrarComoTecnico("Ana", "clientes", SesionPrueba::Derechos{ver, crear, editar, eliminar}));
}

inline qint64 cliente(const QString &nombre, const QString &apellido = QString())
{
    return SQLiteService::insertCliente(QVariantMap{{"nombre", nombre}, {"apellido", apellido}});
}

// A device row created at `creado` (text), with the optional fields given or NULL.
inline qint64 equipo(qint64 clienteId, const QString &tipo, const QVariant &marca = {}, const QVariant &modelo = {},
                     const QVariant &serie = {}, const QString &creado = "2024-01-01T10:00:00.000")
{
    return SQLiteService::insertEquipo({{"cliente_id", clienteId},
                                        {"tipo", tipo},
                                        {"marca", marca},
                                        {"modelo", modelo},
                                        {"numero_serie", serie},
                                        {"created_at", creado},
                                        {"updated_at", creado}});
}

// Every device with its customer's name and surname (none when the customer row is missing or
// the field is NULL), newest created_at first, read straight from the tables.
inline QList<SQLiteService::EquipoConCliente> equiposConCliente()
{
    const auto texto = [](const QVariant &v) { return v.isNull() ? std::nullopt : std::optional(v.toString()); };
    QList<SQLiteService::EquipoConCliente> out;
    for (const QVariantMap &f : SQLiteService::database().rawQuery(
             "SELECT e.*, c.nombre AS cliente_nombre, c.apellido AS cliente_apellido FROM equipos e "
             "LEFT JOIN clientes c ON c.id = e.cliente_id ORDER BY e.created_at DESC"))
        out.append({Equipo::fromMap(f), texto(f.value("cliente_nombre")), texto(f.value("cliente_apellido"))});
    return out;
}

inline qint64 orden(qint64 clienteId, qint64 equipoId)
{
    const QString ahora = IsoDate::now();
    return SQLiteService::database().insert("ordenes", {{"cliente_id", clienteId},
                                                        {"equipo_id", equipoId},
                                                        {"fecha_ingreso", ahora},
                                                        {"created_at", ahora},
                                                        {"updated_at", ahora}});
}

inline qint64 filaFoto(qint64 equipoId, const QString &ruta)
{
    return SQLiteService::insertFotoEquipo(
        {{"equipo_id", equipoId}, {"ruta_foto", ruta}, {"fecha_captura", "2024-01-02T09:00:00.000"}});
}

inline int contar(const QString &sql, const QVariantList &args = {})
{
    return SQLiteService::database().rawQuery(sql, args).first().first().toInt();
}

// A picture whose left half is red and right half blue, so scaling and turning can be seen.
inline QImage imagenDosMitades(int ancho, int alto)
{
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < alto; ++y) {
        auto *linea = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < ancho / 2; ++x)
            linea[x] = qRgb(255, 0, 0);
    }
    return img;
}

inline QString escribirImagen(const QString &ruta, const QImage &img, const QByteArray &formato,
                              QImageIOHandler::Transformations giro = QImageIOHandler::TransformationNone)
{
    QImageWriter w(ruta, formato);
    w.setTransformation(giro);
    if (!w.write(img))
        qFatal("no se pudo escribir la imagen de prueba: %s", qPrintable(w.errorString()));
    return ruta;
}

inline bool esRojo(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

inline bool esAzul(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

} // namespace EquiposFixture
