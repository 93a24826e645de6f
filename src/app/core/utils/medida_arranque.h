#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <time.h>

// For the start-up benchmark (bench/arranque): when QUORVEX_MEDIR_ARRANQUE names a file, the
// moment the first frame has been drawn (the first paint and the flush that follows it) is
// appended to it as "dibujo <ns>" on the monotonic clock the launcher reads before it starts the
// program. The one-label reference program uses the same header, so both are timed alike.
// With QUORVEX_MEDIR_ARRANQUE_SALIR set as well the program ends there (to profile the way to the
// first frame alone). Without the variables nothing is installed.
namespace MedidaArranque {

class Observador : public QObject {
public:
    explicit Observador(QString ruta) : QObject(QCoreApplication::instance()), m_ruta(std::move(ruta)) {}

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_visto) {
            m_visto = true;
            // Runs once the painting in progress and its flush to the screen are over.
            QTimer::singleShot(0, this, [this] {
                timespec ts{};
                clock_gettime(CLOCK_MONOTONIC, &ts);
                QFile f(m_ruta);
                if (f.open(QIODevice::Append | QIODevice::Text))
                    f.write(QByteArray("dibujo ") + QByteArray::number(qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec) +
                            '\n');
                QCoreApplication::instance()->removeEventFilter(this);
                if (qEnvironmentVariableIsSet("QUORVEX_MEDIR_ARRANQUE_SALIR"))
                    QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(obj, event);
    }

private:
    QString m_ruta;
    bool m_visto = false;
};

inline void instalar()
{
    const QString ruta = qEnvironmentVariable("QUORVEX_MEDIR_ARRANQUE");
    if (ruta.isEmpty() || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(new Observador(ruta));
}

} // namespace MedidaArranque
