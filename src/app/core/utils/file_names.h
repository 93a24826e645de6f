#pragma once

#include <QDir>
#include <QStringList>
#include <QStringView>

// Picks a folder's entries by the fixed start and end of their names, compared without case as a
// folder's name filters compare them ("quorvex_snapshot_*.db" is the start "quorvex_snapshot_" and
// the end ".db"). A name filter compiles and JIT-compiles a regular expression on every listing,
// and the start lists several folders this way before its first frame: plain comparisons keep the
// regular-expression engine's code out of memory there.
namespace FileNames {

// Whether `name` starts with `start` and ends with `end` (without overlapping them), with exactly
// `middle` characters between them when `middle` is not negative ("name-??????" is six).
bool matches(QStringView name, QStringView start, QStringView end, qsizetype middle = -1);

// The entries of `dir` that `filters` lets through and `matches` takes, in `sort`'s order.
QStringList entries(const QDir &dir, QStringView start, QStringView end, QDir::Filters filters,
                    QDir::SortFlags sort = QDir::NoSort, qsizetype middle = -1);

} // namespace FileNames
