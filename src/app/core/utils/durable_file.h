#pragma once

#include <QFileDevice>
#include <QString>

class QSaveFile;

// File steps that must survive a kill or a power cut at any moment: contents forced to the disk
// before a rename makes them visible, and a rename that replaces its target in one step (the
// target holds either the old file or the new one, never nothing). A new name, a rename or a
// removal is on the disk only once the folder that holds it is: every step that a saved row or a
// success message depends on ends by syncing that folder. Each raises an AppError with a Spanish
// message on failure; a full disk says so (FileWriteError::kDiscoLleno).
//
// The only place with the system's own calls for this (POSIX on Unix, Win32 on Windows, where
// NTFS keeps its folders itself and a rename is written through).
namespace DurableFile {

// Forces the file's contents to the disk.
void sync(const QString &path);
// Forces the folder's entries (names created, renamed or removed in it) to the disk.
void syncFolder(const QString &folder);
// syncFolder of the folder that holds `path`.
void syncFolderOf(const QString &path);
// Renames `source` over `target`, replacing it in one step, and makes the rename itself durable.
void replace(const QString &source, const QString &target);
// Copies `source` to `target` through `target` + ".tmp": the copy is synced and then replaces
// `target`, so `target` is never a partial copy.
void copy(const QString &source, const QString &target);
// Removes the file (none there is no failure) and makes the removal durable.
void remove(const QString &path);
// Commits a QSaveFile (its contents are synced and renamed into place) and makes the new name
// durable. False when the commit failed (the QSaveFile's error tells why); raises when only the
// folder could not be synced.
bool commit(QSaveFile &file);

} // namespace DurableFile

// Files are the owner's: every folder the program makes is 0700 and every file 0600, set when
// each is created (never widened by the process's umask). On Windows the user's profile folders
// already keep other accounts out; these do nothing more there.
namespace PrivateFiles {

inline constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Program start: every file and folder this process creates from now on, by any library, is
// the owner's alone (umask 077).
void restrictProcess();
// Creates the folder and any missing parents, each new one owner-only. False when it cannot.
bool makeFolder(const QString &path);
// Creates an empty owner-only file, failing when it exists already. False when it cannot; the
// reason in `error` when given.
bool createNew(const QString &path, QString *error = nullptr);
// An existing file or folder of an older install made owner-only: the group's and others' rights
// removed, the owner's kept as they are (nothing when it is missing, a link, or the system refuses).
void tighten(const QString &path);
// tighten for a folder and every file directly in it (nothing when the folder is a link).
void tightenFolder(const QString &path);
// The permission bits of a file or folder (Unix), for the tests; -1 when it cannot be read.
int mode(const QString &path);

} // namespace PrivateFiles
