#pragma once

#include <QString>

// File steps that must survive a kill or a power cut at any moment: contents forced to the disk
// before a rename makes them visible, and a rename that replaces its target in one step (the
// target holds either the old file or the new one, never nothing). Each raises an AppError with
// a Spanish message on failure.
namespace DurableFile {

// Forces the file's contents to the disk.
void sync(const QString &path);
// Renames `source` over `target`, replacing it in one step, and makes the rename itself durable.
void replace(const QString &source, const QString &target);
// Copies `source` to `target` through `target` + ".tmp": the copy is synced and then replaces
// `target`, so `target` is never a partial copy.
void copy(const QString &source, const QString &target);

} // namespace DurableFile
