#pragma once

#include "core/records/caso_tecnico.h"
#include "core/records/nota_dashboard.h"
#include "core/utils/reloj.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The dashboard's quick notes (`notas_dashboard`) and solved technical cases (`casos_tecnicos`),
// read and written with its own statements on the shared connection. The loads and the case search
// do not raise: a notes load logs its failure and leaves the list empty, a case load or search
// leaves the text in error(). The writes raise what stopped them, as the services do, and the
// dialog or section shows it (MessageBar::failure): a blank text and a missing sign-in or right as
// refusals, anything else as it came. Note writes are open to every signed-in technician; storing
// a case needs the right to edit orders (it is offered when an order is delivered). Nobody signed
// in writes nothing.
class DashboardProvider : public QObject {
    Q_OBJECT
public:

    explicit DashboardProvider(QObject *parent = nullptr);
    // With its own clock (the creation time of new notes).
    explicit DashboardProvider(Reloj reloj, QObject *parent = nullptr);

    // --- Quick notes ---
    // Every note as last loaded, newest created_at first.
    const QList<NotaDashboard> &notas() const { return m_notas; }
    // A notes load or a note creation is running.
    bool cargandoNotas() const { return m_cargandoNotas; }
    QList<NotaDashboard> notasPendientes() const;
    QList<NotaDashboard> notasResueltas() const;

    // Reads every note; a failure leaves the list empty.
    void cargarNotas();
    // Stores a pending note with the trimmed text and reloads; a blank text is refused ("La nota
    // no puede estar vacía").
    void crearNota(const QString &texto);
    // Replaces the note's text with the trimmed text (created_at kept) and reloads; a blank text is
    // refused as above.
    void editarNota(qint64 id, const QString &texto);
    void eliminarNota(qint64 id);
    // Flips the solved mark of a note of notas(); raises "Nota no encontrada" for any other id.
    void toggleNotaResuelta(qint64 id);

    // --- Technical cases ---
    // A case load, search or creation is running.
    bool isLoading() const { return m_isLoading; }
    // The failure text of the last case load or search; cleared when the next case operation
    // starts.
    const std::optional<QString> &error() const { return m_error; }
    // The last search's cases, newest first, at most 50.
    const QList<CasoTecnico> &resultadosBusqueda() const { return m_resultadosBusqueda; }
    // The 10 newest cases.
    const QList<CasoTecnico> &casosRecientes() const { return m_casosRecientes; }

    // Cases whose title, device type, fault or solution contains the text, case and accents aside
    // ("exito" and "ÉXITO" find "éxito"; "%" and "_" act as wildcards). Blank text empties the
    // results without a statement.
    void buscarCasos(const QString &texto);
    void cargarCasosRecientes();
    void limpiarBusqueda();
    // Stores the case (a row with the same id is replaced) and reloads the recent cases.
    void crearCasoTecnico(const CasoTecnico &caso);

signals:
    void changed();

private:
    void _setLoading(bool loading);
    void _setError(const std::optional<QString> &error);
    void _setCargandoNotas(bool cargando);

    Reloj m_reloj;
    QList<NotaDashboard> m_notas;
    bool m_cargandoNotas = false;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    QList<CasoTecnico> m_resultadosBusqueda;
    QList<CasoTecnico> m_casosRecientes;
};
