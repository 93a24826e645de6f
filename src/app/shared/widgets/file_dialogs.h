#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The toolkit's file dialogs in Spanish throughout: the titles, buttons and headings come from the
// toolkit's own translations; the list's type names ("Carpeta", "documento CSV"), sizes and dates
// ("15/12/26 10:30") follow the program's locale, where the toolkit would show them in the
// system's ("Folder", "15 Dec 2026"). The same calls as QFileDialog's static ones; each waits for
// the answer and gives an empty text (or list) when the user cancels.
namespace FileDialogs {

QString openFile(QWidget *parent, const QString &title, const QString &dir = QString(),
                 const QString &filter = QString());
QStringList openFiles(QWidget *parent, const QString &title, const QString &dir = QString(),
                      const QString &filter = QString());
QString saveFile(QWidget *parent, const QString &title, const QString &path = QString(),
                 const QString &filter = QString());
QString existingDirectory(QWidget *parent, const QString &title, const QString &dir = QString());

// The dialog the calls above show, not yet shown (for a picture of it, or a test).
QFileDialog *create(QWidget *parent, const QString &title, const QString &dir = QString(),
                    const QString &filter = QString());

} // namespace FileDialogs
