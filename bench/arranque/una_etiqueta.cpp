// The reference of the start-up benchmark: the smallest Qt Widgets program that shows a window
// with one label, timed by the same first-frame hook as the program.
#include "core/utils/medida_arranque.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MedidaArranque::instalar();
    QLabel label(QStringLiteral("Quorvex Workshop"));
    label.resize(1280, 800);
    label.show();
    return app.exec();
}
