#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// The five fixed order states and how every screen shows them: stored key, display name, whether
// an order in it is active, its icon (Material name) and its colour, and the states an order may
// move to from it. The board, the detail page, the customer's and device's order lists, the
// reports, their charts, the settings and the state change all read this one table, so a state
// looks and moves the same everywhere.
struct EstadoOrden {
    QString clave;
    QString nombre;
    bool activa = true;
    QString icono;
    QColor color;

    static inline const QString recepcion = QStringLiteral("recepcion");
    static inline const QString enProceso = QStringLiteral("en_proceso");
    static inline const QString listo = QStringLiteral("listo");
    static inline const QString entregado = QStringLiteral("entregado");
    static inline const QString suspendido = QStringLiteral("suspendido");

    // Recepción, En Proceso, Listo, Entregado, Suspendido.
    static const QList<EstadoOrden> &todos();
    // The state of a key; a key outside the five (a custom state, a row written elsewhere) shows
    // as itself with a tag icon in grey.
    static EstadoOrden de(const QString &clave);
    // Display name of a key; a key outside the set is answered unchanged.
    static QString nombrePara(const QString &clave);
    static bool esValido(const QString &clave);
    // The grey of keys outside the five.
    static QColor colorOtro();

    // The states an order in this one may move to, in the order the choice offers them; none from
    // "entregado" or a key outside the five.
    QStringList siguientes() const;
    bool permitePasarA(const QString &hacia) const { return siguientes().contains(hacia); }
};
