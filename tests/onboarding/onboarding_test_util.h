#pragma once

// What the first-run tests share: a home folder of their own (the documents folder, where the
// logos go, lies below it) and readers of the configuration table.
#include "core/database/sqlite_service_conexion.h"
#include "onboarding/widgets/onboarding_field.h"
#include "support/archivos_prueba.h"
#include "support/ui_prueba.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

namespace onboarding {

// Points HOME and the XDG folders at a temporary folder for the whole test program, so that the
// documents folder (and with it the logo folder) is a fresh one inside it.
class HomeTemporal {
public:
    HomeTemporal()
    {
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/.config").toUtf8());
        qputenv("XDG_DATA_HOME", (m_dir.path() + "/.local/share").toUtf8());
        qputenv("XDG_CACHE_HOME", (m_dir.path() + "/.cache").toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    QString path() const { return m_dir.path(); }
    QString documentos() const { return m_dir.path() + "/Documents"; }
    QString logos() const { return documentos() + "/logos"; }
    QStringList archivosLogo() const { return QDir(logos()).entryList(QDir::Files, QDir::Name); }
    bool valid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// Types `texto` into the field's editor key by key.
inline void escribir(OnboardingField *field, const QString &texto)
{
    teclear(field->editor(), texto);
}

inline QMap<QString, QString> configuracion()
{
    QMap<QString, QString> out;
    for (const QVariantMap &row : SQLiteService::database().rawQuery("SELECT clave, valor FROM configuracion"))
        out.insert(row.value("clave").toString(), row.value("valor").toString());
    return out;
}

// The keys that differ from `antes` (new or changed), with their values.
inline QMap<QString, QString> cambios(const QMap<QString, QString> &antes)
{
    QMap<QString, QString> out;
    const QMap<QString, QString> ahora = configuracion();
    for (auto it = ahora.cbegin(); it != ahora.cend(); ++it)
        if (!antes.contains(it.key()) || antes.value(it.key()) != it.value())
            out.insert(it.key(), it.value());
    return out;
}

// A small PNG picture with a few bytes of its own, answered as bytes and written to `path`.
inline QByteArray imagen(const QString &path, const QColor &color = Qt::darkCyan)
{
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(color);
    img.setPixel(3, 5, qRgb(1, 2, 3));
    img.save(path, "PNG");
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace onboarding
