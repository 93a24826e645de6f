#include "core/theme/app_fonts.h"

#include "core/utils/file_names.h"
#include "core/utils/log.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>

namespace {

QString claveDeCara(QString familia, QString estilo)
{
    return familia.remove(QLatin1Char(' ')).toCaseFolded() + QLatin1Char('|') +
           estilo.remove(QLatin1Char(' ')).toCaseFolded();
}

// The faces the computer already has, by "family|style" without blanks and case ("inter|semibold",
// "materialicons|regular"), each with its family's name.
QHash<QString, QString> carasInstaladas()
{
    QHash<QString, QString> caras;
    for (const QString &familia : QFontDatabase::families())
        for (const QString &estilo : QFontDatabase::styles(familia))
            caras.insert(claveDeCara(familia, estilo), familia);
    return caras;
}

} // namespace

QStringList AppFonts::registerFonts()
{
    static QStringList families = [] {
        QStringList known;
        const QDir dir(QStringLiteral(":/fonts"));
        QStringList files = dir.entryList(QDir::Files, QDir::Name);
        files.removeIf([](const QString &file) {
            return !FileNames::matches(file, {}, u".otf") && !FileNames::matches(file, {}, u".ttf");
        });
        const QHash<QString, QString> instaladas = carasInstaladas();
        for (const QString &file : files) {
            // The receipts' condensed face is registered by the receipt painter when it prints.
            if (file.startsWith(QLatin1String("RobotoCondensed")))
                continue;
            // A face the computer has installed (the same packages on Debian) is drawn from there
            // anyway; loading the bundled copy as well reads the whole file into memory at start.
            // The files are named "<Family>-<Style>".
            const QString base = QFileInfo(file).completeBaseName();
            const qsizetype guion = base.lastIndexOf(QLatin1Char('-'));
            if (const auto it = instaladas.constFind(claveDeCara(base.left(guion), base.mid(guion + 1)));
                guion > 0 && it != instaladas.constEnd()) {
                if (!known.contains(*it))
                    known.append(*it);
                continue;
            }
            // The bundled files lie uncompressed in the program's read-only data: the font
            // database reads them there instead of a copy of each on the heap.
            const QResource res(dir.filePath(file));
            const int id = res.isValid() && res.compressionAlgorithm() == QResource::NoCompression
                               ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                                     reinterpret_cast<const char *>(res.data()), qsizetype(res.size())))
                               : QFontDatabase::addApplicationFont(dir.filePath(file));
            if (id < 0) {
                Log::line(QStringLiteral("❌ Error cargando fuente: ") + file);
                continue;
            }
            for (const QString &family : QFontDatabase::applicationFontFamilies(id))
                if (!known.contains(family))
                    known.append(family);
        }
        return known;
    }();
    return families;
}

QFont MaterialIcons::font(int pixelSize)
{
    AppFonts::registerFonts();
    QFont f(AppFonts::iconFamily());
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QPixmap MaterialIcons::pixmap(const QString &name, const QColor &color, int pixelSize, qreal devicePixelRatio)
{
    // List delegates ask for the same few icons on every row they paint; shaping the ligature each
    // time is the costly part, so the drawn pixmaps are kept in the application's pixmap cache.
    const QString key = QStringLiteral("materialIcon|%1|%2|%3|%4")
                            .arg(name, QString::number(color.rgba(), 16), QString::number(pixelSize),
                                 QString::number(devicePixelRatio));
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm = QPixmap(QSize(pixelSize, pixelSize) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(color);
    p.setFont(font(pixelSize));
    p.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, name);
    p.end();
    QPixmapCache::insert(key, pm);
    return pm;
}

QIcon MaterialIcons::icon(const QString &name, const QColor &color, int pixelSize)
{
    QIcon icon;
    icon.addPixmap(pixmap(name, color, pixelSize, 1.0));
    icon.addPixmap(pixmap(name, color, pixelSize, 2.0));
    return icon;
}
