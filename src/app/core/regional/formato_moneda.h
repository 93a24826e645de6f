#pragma once

#include <QString>
#include <functional>
#include <optional>

struct TallerConfig;

// How every amount on screen is written: the workshop's currency symbol, the sign before it, the
// figure grouped by thousands and two decimals with the separators of the workshop's country
// ("$1,234.50", "-$5.00", "S/ 1,456,790.11", "$1.234,50" in Argentina). A symbol of more than one
// character ("S/", "$U", "Bs") is set apart from the figure by a blank. Printed receipts and
// exported files keep their own fixed forms.
struct FormatoMoneda {
    QString simbolo = QStringLiteral("$");
    QString separadorDecimal = QStringLiteral(".");
    QString separadorMiles = QStringLiteral(",");

    // The record's symbol ("$" when it has none) and the separators of the preset of its country
    // (point and comma when it names none or one without a preset).
    static FormatoMoneda deTaller(const std::optional<TallerConfig> &taller);
    // The form of the workshop record the settings holder holds now; it never loads the record.
    static FormatoMoneda actual();
    // Where actual() finds that record. The settings holder sits above this floor: the holders'
    // registry hands it down when it is built; until then actual() is the form without a record.
    using FuenteTaller = std::function<const std::optional<TallerConfig> &()>;
    static void setFuenteTaller(FuenteTaller fuente);

    // Symbol and figure, the sign in front: rounded to cents, so -0.001 reads as $0.00.
    QString formatear(double monto) const;
    // The grouped figure with two decimals, without sign or symbol.
    QString cifra(double monto) const;
};

// An amount in the form of the workshop in force (FormatoMoneda::actual()).
QString textoMoneda(double monto);
