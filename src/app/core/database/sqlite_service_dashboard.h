#pragma once

#include <QList>
#include <QString>

struct CasoTecnico;
struct NotaDashboard;

// The data layer's operations on dashboard notes and technical cases (see sqlite_service_conexion.h
// for what every operation does while no connection is open).
namespace SQLiteService {

// --- Dashboard notes and technical cases (sqlite_service_dashboard.cpp) ---
// Newest first.
QList<NotaDashboard> getNotasDashboard();
// Adds the note (a row of the same id is replaced).
qint64 insertNotaDashboard(const NotaDashboard &nota);
void updateTextoNotaDashboard(qint64 id, const QString &texto);
void updateNotaDashboardResuelta(qint64 id, bool resuelta);
void deleteNotaDashboard(qint64 id);
// At most `limite` cases, newest first, whose title, equipment type, fault or solution folded
// (fold_text) contains `buscado` (folded by the caller) as it is: no character is a wildcard.
QList<CasoTecnico> buscarCasosTecnicos(const QString &buscado, int limite);
QList<CasoTecnico> getCasosTecnicosRecientes(int limite);
// Adds the case (a row of the same id is replaced).
qint64 insertCasoTecnico(const CasoTecnico &caso);

} // namespace SQLiteService
