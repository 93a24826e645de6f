#pragma once

#include <QObject>

// Tells whoever shows orders which order a write of this program touched: created, moved to
// another state, edited, or a part line added or removed. The order writes of SQLiteService
// announce it once they have succeeded (inside a transaction the caller may still roll back, so
// a listener reads the order again later, never at once). The board updates the one card and
// the counts instead of reading every order again.
class CambiosOrdenes : public QObject {
    Q_OBJECT
public:
    static CambiosOrdenes &instance();

    void avisar(qint64 ordenId) { emit ordenCambiada(ordenId); }

Q_SIGNALS:
    void ordenCambiada(qint64 ordenId);

private:
    CambiosOrdenes() = default;
};
