#pragma once

#include "shared/widgets/form_dialog.h"

#include <QElapsedTimer>

#include <memory>

class QLabel;
class QProgressBar;

// The window of a long upgrade of the database file at start (an older file's search index built
// from its rows): what is happening, a bar and the count. It has no button and cannot be closed
// while the upgrade runs; the program's window comes once it is over.
class ActualizacionBaseDialog : public FormDialog {
    Q_OBJECT
public:
    explicit ActualizacionBaseDialog(QWidget *parent = nullptr);

    void mostrarAvance(qint64 hechos, qint64 total);
    QProgressBar *barra() const { return m_barra; }
    QLabel *cuenta() const { return m_cuenta; }
    // Once the upgrade is over the window may go.
    void terminar();

    // Listens to the upgrades run while it lives (the start-up's opening of the file): an upgrade
    // that goes through `filasVentana` rows or more shows the window before its work, one still
    // running `esperaMs` after it began shows it then; it is kept drawn as the rows go by. A start
    // that upgrades nothing, or little, shows nothing. The window goes with it.
    class Vigia {
    public:
        static constexpr int kEsperaMs = 500;
        // Drawn again at most every kCadaMs while the rows go by.
        static constexpr int kCadaMs = 40;
        // Rows whose index takes about half a second to build.
        static constexpr qint64 kFilasVentana = 5000;
        explicit Vigia(int esperaMs = kEsperaMs, int cadaMs = kCadaMs, qint64 filasVentana = kFilasVentana);
        ~Vigia();
        Vigia(const Vigia &) = delete;
        Vigia &operator=(const Vigia &) = delete;
        // The window, once shown (tests look at it).
        ActualizacionBaseDialog *dialogo() const { return m_dialogo.get(); }

    private:
        void avance(qint64 hechos, qint64 total);

        int m_esperaMs;
        int m_cadaMs;
        qint64 m_filasVentana;
        QElapsedTimer m_desde;
        QElapsedTimer m_dibujado;
        std::unique_ptr<ActualizacionBaseDialog> m_dialogo;
    };

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_cuenta = nullptr;
    QProgressBar *m_barra = nullptr;
    bool m_terminado = false;
};
