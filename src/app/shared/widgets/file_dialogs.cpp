#include "shared/widgets/file_dialogs.h"

#include "shared/widgets/focus_return.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPointer>

namespace {

// The file list's columns as the toolkit's model gives them: name, size, type, date modified.
enum Column { Name = 0, Size = 1, Type = 2, Modified = 3 };

// The list of the toolkit's dialog with the size, type and date of each entry in the program's
// locale: the toolkit's model writes them in the system's.
class SpanishFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || index.column() == Name)
            return QIdentityProxyModel::data(index, role);
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        const QLocale locale;
        switch (index.column()) {
        case Size:
            return info.isDir() ? QString() : locale.formattedDataSize(info.size());
        case Type:
            if (info.isDir())
                return QStringLiteral("Carpeta");
            return QMimeDatabase().mimeTypeForFile(info).comment();
        case Modified:
            return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

} // namespace

QFileDialog *FileDialogs::create(QWidget *parent, const QString &title, const QString &dir, const QString &filter)
{
    auto *dialog = new QFileDialog(parent, title, dir, filter);
    // Where the platform has a dialog of its own, it speaks the system's language; the toolkit's
    // dialog takes the program's locale and its list the Spanish texts below.
    dialog->setLocale(QLocale());
    dialog->setProxyModel(new SpanishFileList(dialog));
    return dialog;
}

namespace {

QStringList run(QFileDialog *dialog)
{
    // The control that opened it has the focus again once it closes.
    FocusReturn::watch(dialog);
    QWidget *from = FocusReturn::opener();
    const QPointer<QWidget> back =
        dialog->parentWidget() ? dialog->parentWidget()->window() : from ? from->window() : nullptr;
    // Its window may go away while it runs, and take the dialog with it.
    const QPointer<QFileDialog> vivo(dialog);
    const bool aceptado = dialog->exec() == QDialog::Accepted;
    if (!vivo)
        return {};
    const QStringList chosen = aceptado ? dialog->selectedFiles() : QStringList();
    delete dialog;
    // The window it returns to asks for the keyboard again: a window system may hand it back
    // before the dialog's window is gone, or only to the window's frame, and leave the program
    // with no active window while the keys still reach it (nothing focused, Tab lost).
    if (back && back->isVisible() && !back->isActiveWindow())
        back->activateWindow();
    return chosen;
}

} // namespace

QString FileDialogs::openFile(QWidget *parent, const QString &title, const QString &dir, const QString &filter)
{
    QFileDialog *d = create(parent, title, dir, filter);
    d->setFileMode(QFileDialog::ExistingFile);
    return run(d).value(0);
}

QStringList FileDialogs::openFiles(QWidget *parent, const QString &title, const QString &dir, const QString &filter)
{
    QFileDialog *d = create(parent, title, dir, filter);
    d->setFileMode(QFileDialog::ExistingFiles);
    return run(d);
}

QString FileDialogs::saveFile(QWidget *parent, const QString &title, const QString &path, const QString &filter)
{
    QFileDialog *d = create(parent, title, path, filter);
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    return run(d).value(0);
}

QString FileDialogs::existingDirectory(QWidget *parent, const QString &title, const QString &dir)
{
    QFileDialog *d = create(parent, title, dir);
    d->setFileMode(QFileDialog::Directory);
    d->setOption(QFileDialog::ShowDirsOnly, true);
    return run(d).value(0);
}
