/*
 * Keeps the table of order states and the moves allowed between them. The lookups scan that table
 * by exact, case-sensitive key, and siguientes holds the moves as separate branches, so a new
 * state needs both a row and a branch.
 */
#include "core/records/estado_orden.h"

const QList<EstadoOrden> &EstadoOrden::todos()
{
    // Built once, on the first call; the returned reference stays valid afterwards.
    static const QList<EstadoOrden> estados = {
        {recepcion, QStringLiteral("Recepción"), true, QStringLiteral("inbox"), QColor(0x0D, 0x94, 0x88)},
        {enProceso, QStringLiteral("En Proceso"), true, QStringLiteral("build"), QColor(0xF5, 0x9E, 0x0B)},
        {listo, QStringLiteral("Listo"), true, QStringLiteral("check_circle_outline"), QColor(0x10, 0xB9, 0x81)},
        {entregado, QStringLiteral("Entregado"), false, QStringLiteral("done_all"), QColor(0x6B, 0x72, 0x80)},
        {suspendido, QStringLiteral("Suspendido"), true, QStringLiteral("pause_circle_outline"),
         QColor(0xEF, 0x44, 0x44)},
    };
    return estados;
}

QColor EstadoOrden::colorOtro()
{
    return QColor(0x9E, 0x9E, 0x9E);
}

EstadoOrden EstadoOrden::de(const QString &clave)
{
    for (const auto &e : todos())
        if (e.clave == clave)
            return e;
    // An unknown key such as "taller" comes back as an active state named "taller".
    return {clave, clave, clave != entregado, QStringLiteral("label_outline"), colorOtro()};
}

QString EstadoOrden::nombrePara(const QString &clave)
{
    for (const auto &e : todos())
        if (e.clave == clave)
            return e.nombre;
    return clave;
}

bool EstadoOrden::esValido(const QString &clave)
{
    for (const auto &e : todos())
        if (e.clave == clave)
            return true;
    return false;
}

QStringList EstadoOrden::siguientes() const
{
    if (clave == recepcion)
        return {enProceso, suspendido};
    if (clave == enProceso)
        return {listo, suspendido};
    if (clave == listo)
        return {entregado};
    // A suspended order cannot go straight to listo; it has to pass through enProceso again.
    if (clave == suspendido)
        return {recepcion, enProceso};
    return {};
}
