#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class Database;

// What a workshop of ten times the data needs to answer at once (Esquema::derivados), added to the
// program's tables (a new file gets it right after them, an older file when it is brought up):
// - the indexes the board, the dashboard and the device list read by;
// - `ordenes_dia`: the orders of each intake day and state (count, sum of costo_total, and the
//   days from intake to delivery), kept by triggers in plain SQL that count each touched day
//   again from its rows; the reports and the dashboard add up days instead of reading every order;
// - the search index (IndiceBusqueda), filled from the rows the file holds (those of a large file
//   noted, and folded in while the program is used).
// Derived data only: nothing here holds what the program's own tables do not, and all of it can be
// made again from them.
class MigrationV4 {
public:
    static void migrate(Database &db);
    // The same on a file of an earlier version (or one that lacks some of it): what is missing is
    // made, and the derived tables are filled again.
    static void upgrade(Database &db);
    // What the file lacks of it: index, table or trigger names.
    static QStringList missingFrom(Database &db);

    // The triggers that keep the derived data, taken away and put back around a load of many rows
    // (the benchmark generator); reanudar() fills the derived tables again from the rows.
    static void suspender(Database &db);
    static void reanudar(Database &db);

    // Counts every day of `ordenes_dia` again from the orders.
    static void recontarDias(Database &db);

    // An upgrade that must fill the search index of a file of more rows than this (orders,
    // customers, devices and products together) notes them to be folded in while the program is
    // used instead: building it at once would keep a workshop of ten times the data waiting for
    // minutes. Tests lower it to try a small file.
    static constexpr qint64 kFilasIndexadasAlAbrir = 300000;
    static void setFilasIndexadasAlAbrir(qint64 filas);
};
