// A small form as the product editor builds it ("Nombre del producto *", "Precio compra",
// "Guardar"), driven by the keyboard beside a listening client: "12,5" as purchase price, Space on
// "Guardar" (refused), then a success bar and a failure bar; and a dialog opened from a button and
// closed by Escape. Each step is printed with the moment it starts (the monotonic clock, in ms), so
// that a client run with LECTOR_DETALLAR shows what each step makes a screen reader hear. Run as
// LECTOR_DETALLAR=1 bench/con_lector.sh <lector_pantalla> <this program>
// and sort the lines of both by their t= moments.
#include "core/theme/app_fonts.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_field.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>
#include <ctime>

namespace {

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
    QWidget *f = QApplication::focusWidget();
    std::printf("paso t=%lld %s (foco: %s)\n", msMonotonos(), que, f ? qPrintable(f->accessibleName()) : "-");
    std::fflush(stdout);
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
    KitAccessibility::install();
    AppFonts::registerFonts();
    QuorvTheme::apply(QuorvTheme::lightTheme());
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Nuevo Producto"));
    auto *col = new QVBoxLayout(&ventana);
    auto *nombre = new TextField(QStringLiteral("Nombre del producto *"), &ventana);
    nombre->setText(QStringLiteral("Pantalla LCD iPhone 12"));
    auto *compra = new TextField(QStringLiteral("Precio compra"), &ventana);
    compra->setValidator([](const QString &t) {
        bool ok = false;
        t.toDouble(&ok);
        return t.isEmpty() || ok ? QString()
                                 : QStringLiteral("El precio de compra debe ser un número entre 0 y 999999999.99, "
                                                  "con punto decimal");
    });
    auto *guardar = new BusyButton(QStringLiteral("Guardar"), ButtonVariant::Filled, &ventana);
    QObject::connect(guardar, &QPushButton::clicked, &ventana, [compra] { compra->validate(); });
    auto *abrir = new QPushButton(QStringLiteral("Agregar repuesto"), &ventana);
    QObject::connect(abrir, &QPushButton::clicked, &ventana, [&ventana] {
        auto *d = new FormDialog(QStringLiteral("Repuesto externo"), &ventana);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->contentLayout()->addWidget(new TextField(QStringLiteral("Nombre del repuesto *"), d));
        d->addButtons(QStringLiteral("Agregar"));
        d->open();
    });
    col->addWidget(nombre);
    col->addWidget(compra);
    col->addWidget(guardar);
    col->addWidget(abrir);
    ventana.resize(800, 600);
    ventana.show();
    ventana.activateWindow();
    esperar(1500);

    paso("escribir 12,5 en Precio compra");
    compra->lineEdit()->setFocus();
    compra->lineEdit()->insert(QStringLiteral("12,5"));
    esperar(800);
    paso("tab a Guardar");
    guardar->setFocus(Qt::TabFocusReason);
    esperar(800);
    paso("espacio en Guardar");
    tecla(Qt::Key_Space);
    esperar(1500);
    paso("tab a Guardar otra vez");
    guardar->setFocus(Qt::TabFocusReason);
    esperar(800);
    paso("espacio en Guardar otra vez");
    tecla(Qt::Key_Space);
    esperar(1500);
    paso("barra de éxito");
    MessageBar::success(&ventana, QStringLiteral("Configuración guardada exitosamente"));
    esperar(1500);
    paso("barra de fallo");
    MessageBar::error(&ventana, QStringLiteral("Error al crear cliente: Ocurrió un error inesperado."));
    esperar(1500);
    paso("espacio en Agregar repuesto");
    abrir->setFocus(Qt::TabFocusReason);
    tecla(Qt::Key_Space);
    esperar(1500);
    paso("escape");
    tecla(Qt::Key_Escape);
    esperar(1000);
    // What a window manager does when the dialog has gone (Xvfb runs none).
    paso("la ventana vuelve a estar activa");
    ventana.activateWindow();
    esperar(1500);
    paso("fin");
    return 0;
}
