#pragma once

// The reports' summary over the orders in the chosen intake range (or all orders).
struct ResumenGeneral {
    int totalOrdenes = 0;
    // recepcion, en_proceso and suspendido.
    int ordenesAbiertas = 0;
    // listo and entregado.
    int ordenesCerradas = 0;
    // The sum of costo_total over the closed orders.
    double ingresosEstimados = 0.0;

    bool operator==(const ResumenGeneral &) const = default;
};
