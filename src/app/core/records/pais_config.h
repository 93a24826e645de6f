#pragma once

#include <QList>
#include <QString>
#include <optional>

// The countries the workshop settings offer, each with the currency, date format, phone prefix,
// tax (rate in percent, 18.0 for 18 %) and the name of its fiscal identifier.
struct PaisConfig {
    QString codigo;
    QString nombre;
    QString bandera;
    QString moneda;
    QString simboloMoneda;
    QString formatoFecha;
    QString codigoTelefono;
    QString tipoImpuesto;
    double tasaImpuesto = 0.0;
    QString labelIdentificadorFiscal;

    // The thirteen countries in the order the settings list them.
    static const QList<PaisConfig> &paises();
    // Compared in upper case; nothing when no country has the code.
    static std::optional<PaisConfig> buscarPorCodigo(const QString &codigo);

    bool operator==(const PaisConfig &o) const { return codigo == o.codigo; }
    QString toString() const;
};
