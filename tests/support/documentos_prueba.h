#pragma once

// A documents folder of the test's own, for the photo folders that live below it.
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

// Qt's test mode does not move the documents folder, so the test points HOME at a folder of its
// own (the tests run on Linux, where the documents folder is $HOME/Documents unless the user-dirs
// file, read from the test-mode config folder below HOME, says otherwise). Call before anything
// asks for a standard path.
inline QTemporaryDir &documentosDePrueba()
{
    static QTemporaryDir *hogar = [] {
        auto *d = new QTemporaryDir();
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", d->path().toUtf8());
        return d;
    }();
    return *hogar;
}
