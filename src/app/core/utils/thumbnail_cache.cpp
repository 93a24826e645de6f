/*
 * Serves square pictures from a cache bounded by bytes and starts a background decoding for a
 * picture it lacks. A request, keyed by side and path, waits in m_pending until its watcher
 * finishes, then moves to m_images or m_failed. The worker touches none of these containers, and
 * they have no lock, so calls belong on the thread the cache lives in.
 */
#include "core/utils/thumbnail_cache.h"

#include "core/utils/square_image.h"

#include <QFutureWatcher>
#include <QtConcurrent>

ThumbnailCache::ThumbnailCache(qint64 budgetBytes, QObject *parent) : QObject(parent)
{
    m_images.setMaxCost(qMax<qint64>(1, budgetBytes));
}

QImage ThumbnailCache::thumbnail(const QString &path, int side)
{
    if (path.isEmpty() || side <= 0)
        return {};
    const QString k = key(path, side);
    if (const QImage *img = m_images.object(k))
        return *img;
    if (m_failed.contains(k) || m_pending.contains(k))
        return {};

    m_pending.insert(k, true);
    const quint64 generation = m_generation;
    // The watcher belongs to the cache: once the cache is gone, a late picture goes nowhere.
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, path, k, generation] {
        const QImage img = watcher->result();
        watcher->deleteLater();
        // After clear() the same key may have been requested again; a stale result must not remove
        // that newer pending entry, nor store its picture.
        if (generation != m_generation)
            return;
        m_pending.remove(k);
        if (img.isNull())
            m_failed.insert(k, true);
        else
            m_images.insert(k, new QImage(img), qMax<qint64>(1, img.sizeInBytes()));
        Q_EMIT ready(path);
    });
    watcher->setFuture(QtConcurrent::run([path, side] { return squareImage(path, side); }));
    return {};
}

bool ThumbnailCache::failed(const QString &path, int side) const
{
    return m_failed.contains(key(path, side));
}

void ThumbnailCache::forget(const QString &path)
{
    const QString suffix = QLatin1Char('|') + path;
    // Keys are copied first because removing entries while walking the cache itself would disturb
    // the walk.
    const QList<QString> keys = m_images.keys();
    for (const QString &k : keys)
        if (k.endsWith(suffix))
            m_images.remove(k);
    for (auto it = m_failed.begin(); it != m_failed.end();)
        it = it.key().endsWith(suffix) ? m_failed.erase(it) : std::next(it);
}

void ThumbnailCache::clear()
{
    ++m_generation;
    m_images.clear();
    m_failed.clear();
    m_pending.clear();
}
