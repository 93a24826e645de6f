// Configuration keys (`configuracion`) read and written in bulk, and the tax setting.
#include "core/database/sqlite_service.h"
#include "shared/models/impuesto_config.h"

ConfigMap SQLiteService::getMultipleConfigs(const QStringList &claves)
{
    Database &db = database();
    QStringList marks;
    QVariantList args;
    marks.reserve(claves.size());
    for (const QString &c : claves) {
        marks.append(QStringLiteral("?"));
        args.append(c);
    }
    const RowList rows = db.query(QStringLiteral("configuracion"),
                                  {.where = QStringLiteral("clave IN (") + marks.join(QStringLiteral(", ")) +
                                            QLatin1Char(')'),
                                   .whereArgs = args});
    ConfigMap out;
    for (const QVariantMap &r : rows)
        out.insert(r.value(QStringLiteral("clave")).toString(), r.value(QStringLiteral("valor")).toString());
    return out;
}

void SQLiteService::setMultipleConfigs(const ConfigMap &valores)
{
    Database &db = database();
    if (valores.isEmpty())
        return;
    db.transaction([&] {
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
            const RowList existing = db.query(QStringLiteral("configuracion"),
                                              {.columns = {QStringLiteral("clave")},
                                               .where = QStringLiteral("clave = ?"),
                                               .whereArgs = {it.key()}});
            if (existing.isEmpty())
                db.insert(QStringLiteral("configuracion"),
                          {{QStringLiteral("clave"), it.key()}, {QStringLiteral("valor"), it.value()}});
            else
                db.update(QStringLiteral("configuracion"), {{QStringLiteral("valor"), it.value()}},
                          QStringLiteral("clave = ?"), {it.key()});
        }
    });
}

ImpuestoConfig SQLiteService::getImpuestoConfig()
{
    return ImpuestoConfig::fromConfigMap(getMultipleConfigs(ImpuestoConfig::claves()));
}
