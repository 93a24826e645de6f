#pragma once

#include <QDateTime>
#include <QString>

// The levels of a dashboard alert, most severe first; the alert card picks colour and mark by
// position. The program raises the first three; `informativa` is raised by nothing yet.
enum class TipoAlerta { critica, urgente, importante, informativa };

// "TipoAlerta." and the level's name.
QString toString(TipoAlerta tipo);

// An alert the dashboard computes from the orders; kept in memory only.
struct Alerta {
    TipoAlerta tipo = TipoAlerta::importante;
    QString titulo;
    QString mensaje;
    qint64 cantidad = 0;
    QDateTime fecha = QDateTime::currentDateTime();  // when it was generated; not shown
};
