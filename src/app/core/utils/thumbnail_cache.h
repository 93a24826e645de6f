#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

// Square thumbnails of picture files for long lists that show photos (product cards): asked for
// when a row is painted, decoded on a worker thread, kept up to a memory budget. A list over
// thousands of rows thus decodes only the pictures that come into view and never blocks the UI
// thread on a file.
//
//   const QImage img = cache.thumbnail(path, 256);   // null until ready; then ready(path) fires
//
// A file that cannot be read is remembered as failed (failed(path) answers true) until
// forget(path) or clear().
class ThumbnailCache : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailCache(qint64 budgetBytes = 48LL * 1024 * 1024, QObject *parent = nullptr);

    // The thumbnail when it is ready; otherwise a null image, and the decoding starts (once).
    QImage thumbnail(const QString &path, int side);
    // Whether the last decoding of the file failed at this side.
    bool failed(const QString &path, int side) const;
    // Whether a decoding of the file at this side is running.
    bool pending(const QString &path, int side) const { return m_pending.contains(key(path, side)); }
    void forget(const QString &path);
    void clear();

Q_SIGNALS:
    // A decoding has ended (with a picture or as failed).
    void ready(const QString &path);

private:
    static QString key(const QString &path, int side) { return QString::number(side) + QLatin1Char('|') + path; }

    QCache<QString, QImage> m_images;
    QHash<QString, bool> m_failed;
    QHash<QString, bool> m_pending;
    // Bumped by clear(): decodings started before it are dropped when they end.
    quint64 m_generation = 0;
};
