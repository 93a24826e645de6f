#pragma once

#include <QStringList>

// Collects the console lines written while it lives (they are still printed).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const QStringList &lines() const;
    bool contains(const QString &line) const { return lines().contains(line); }
    int count(const QString &line) const { return int(lines().count(line)); }
    void clear();
};
