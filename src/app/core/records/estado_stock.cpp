/*
 * Classifies a stock figure against its minimum and applies the list's filter, once on values in
 * memory and once as SQL text. The three functions repeat the same limits, so a change to one must
 * be made in all.
 */
#include "core/records/estado_stock.h"

EstadoStock estadoStock(qint64 stockActual, qint64 stockMinimo)
{
    if (stockActual <= 0)
        return EstadoStock::SinStock;
    // With a minimum of 5, a stock of 5 is low and 6 is normal.
    if (stockActual > stockMinimo)
        return EstadoStock::Normal;
    return EstadoStock::StockBajo;
}

bool cumpleFiltroStock(qint64 stockActual, qint64 stockMinimo, FiltroStock filtro)
{
    switch (filtro) {
    case FiltroStock::todos:
        return true;
    case FiltroStock::stockBajo:
        return stockActual >= 1 && stockActual <= stockMinimo;
    case FiltroStock::sinStock:
        return stockActual <= 0;
    }
    return true;
}

QString condicionFiltroStock(FiltroStock filtro)
{
    switch (filtro) {
    case FiltroStock::todos:
        return QString();
    case FiltroStock::stockBajo:
        // A NULL minimum counts as 5.
        return QStringLiteral("stock_actual >= 1 AND stock_actual <= COALESCE(stock_minimo, 5)");
    case FiltroStock::sinStock:
        // A NULL stock reads as 0 (Producto::fromMap).
        return QStringLiteral("(stock_actual IS NULL OR stock_actual <= 0)");
    }
    return QString();
}
