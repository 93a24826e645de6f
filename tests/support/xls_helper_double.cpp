// A stand-in for quorvex_xls_reader that misbehaves on purpose, so the tests can show that the
// program survives whatever the real helper might do on a crafted file (see xls_prueba.h).
#include <QByteArray>
#include <QFile>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    // The word follows the workbook signature the program looks for, on a line of its own.
    const QByteArray head = file.read(64);
    QByteArray word;
    for (const char *w : {"crash", "hang", "flood", "garbage", "memory", "quiet"})
        if (head.contains("\n" + QByteArray(w) + "\n"))
            word = w;
    std::fputs("QXLS 1\nSHoja1\n", stdout);
    std::fflush(stdout);
    if (word == "crash") {
        std::raise(SIGSEGV);
        std::abort();
    }
    if (word == "hang") {
        for (;;)
            QThread::sleep(60);
    }
    if (word == "flood") {
        for (;;)
            std::fputs("C0 0 b1\n", stdout); // the same cell again and again: only the output bound stops it
    }
    if (word == "garbage") {
        std::fputs("C0 0 sbien\nesto no es parte del protocolo\nZ\n", stdout);
        return 0;
    }
    if (word == "memory") {
        // Two gigabytes at most, touched so they are really taken; refused long before under the
        // program's limit.
        std::vector<char *> blocks;
        for (int i = 0; i < 32; ++i) {
            char *block = static_cast<char *>(std::malloc(64 << 20));
            if (!block)
                return 4;
            std::memset(block, 1, 64 << 20);
            blocks.push_back(block);
        }
        std::fputs("C0 0 sno hubo límite\nZ\n", stdout);
        return 0;
    }
    if (word == "quiet")
        return 0;
    std::fputs("Z\n", stdout);
    return 0;
}
