// Opens the kit's date picker in a window, as a page opens it (preselecting CALENDARIO_FECHA,
// aaaa-mm-dd, or today), and moves through its days by the keyboard (right, right, left, down, Tab
// away and back), printing each step with the moment it starts (the monotonic clock, in ms), so
// that a listening client run with LECTOR_DETALLAR shows which events each step makes a screen
// reader hear. With CALENDARIO_ANOTAR set it also prints what the program hands Qt's bridge
// ("qt" lines: QAccessible::Event type, object, child, name). Run as
// LECTOR_DETALLAR=1 CALENDARIO_ANOTAR=1 bench/con_lector.sh <lector_pantalla> <this program>
// and sort the lines of both by their t= moments.
#include "core/theme/app_fonts.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/quorv_theme.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>

namespace {

// The monotonic clock in ms, the same in every process of the machine.
long long msMonotonos()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void esperar(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

void paso(const char *que)
{
    std::printf("paso t=%lld %s (foco: %s)\n", msMonotonos(), que,
                QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "-");
    std::fflush(stdout);
}

// What the program hands Qt's bridge (after the kit's filter), printed as it goes.
void anotar(QAccessibleEvent *e)
{
    QAccessibleInterface *i = e->accessibleInterface();
    std::printf("qt t=%lld tipo=0x%x objeto=%s hijo=%d nombre=\"%s\"\n", msMonotonos(), unsigned(e->type()),
                e->object() ? qPrintable(e->object()->objectName()) : "-", e->child(),
                i ? qPrintable(i->text(QAccessible::Name)) : "");
    std::fflush(stdout);
    if (e->type() == QAccessible::TableModelChanged)
        return; // the table took it in already
    // Whatever handler is in place now (the kit's filter, which calls this one) comes back after.
    const QAccessible::UpdateHandler enUso = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(e);
    QAccessible::installUpdateHandler(enUso);
}

void tecla(int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return;
    QKeyEvent pulsada(QEvent::KeyPress, key, mod);
    QCoreApplication::sendEvent(w, &pulsada);
    QKeyEvent soltada(QEvent::KeyRelease, key, mod);
    QCoreApplication::sendEvent(w, &soltada);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("CALENDARIO_ANOTAR")) {
        QAccessible::installUpdateHandler(anotar);
        KitAccessibility::install();
    }
    AppFonts::registerFonts();
    QuorvTheme::apply(QuorvTheme::lightTheme());
    QWidget ventana;
    auto *boton = new QPushButton(QStringLiteral("Fecha estimada"), &ventana);
    boton->setObjectName(QStringLiteral("boton"));
    (new QVBoxLayout(&ventana))->addWidget(boton);
    ventana.resize(800, 600);
    ventana.show();
    ventana.activateWindow();
    boton->setFocus();
    esperar(1500);

    paso("abrir");
    auto *d = new DatePickerDialog(QStringLiteral("Fecha estimada"), &ventana);
    // The day the page asks for (CALENDARIO_FECHA=aaaa-mm-dd), else today, as a page preselects.
    const QDate fecha = QDate::fromString(qEnvironmentVariable("CALENDARIO_FECHA"), Qt::ISODate);
    d->calendar()->setSelectedDate(fecha.isValid() ? fecha : QDate::currentDate());
    d->open();
    esperar(1500);
    const std::pair<const char *, int> teclas[] = {
        {"derecha", Qt::Key_Right}, {"derecha", Qt::Key_Right}, {"izquierda", Qt::Key_Left}, {"abajo", Qt::Key_Down}};
    for (const auto &[nombre, key] : teclas) {
        paso(nombre);
        tecla(key);
        esperar(1000);
    }
    paso("tab");
    tecla(Qt::Key_Tab);
    esperar(1000);
    paso("mayus+tab");
    tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    esperar(1000);
    paso("fin");
    return 0;
}
