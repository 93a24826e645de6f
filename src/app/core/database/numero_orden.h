#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// An order's number as Orden::numeroOrden writes it ("ORD-", the local intake date as yyyyMMdd,
// "-" and the id padded to three digits), from the id and the intake date as stored. A date
// stored without a zone (what this program writes) is taken as it stands, without any conversion;
// one with a zone is read as the record reads it. None for a date that does not read. The SQL
// function numero_orden and the search index both write it through here.
std::optional<QByteArray> numeroOrdenTexto(qint64 id, QByteArrayView fecha);
