#pragma once

#include <QMap>
#include <QString>

// Configuration values by key (`configuracion.clave` → `valor`), as read and written in bulk.
using ConfigMap = QMap<QString, QString>;
