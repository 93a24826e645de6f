/*
 * Holds the theme mode in force and keeps it in QSettings as a short name. Construction queues a
 * read of the stored mode; setThemeMode() applies a choice, announces it and then writes it. The
 * m_chosen flag orders the two: once a choice is made, the queued read does nothing.
 */
#include "core/theme/theme_provider.h"

#include "core/utils/log.h"

#include <QSettings>

namespace {

QString statusText(QSettings::Status status)
{
    switch (status) {
    case QSettings::AccessError:
        return QStringLiteral("No se pudo acceder a las preferencias");
    case QSettings::FormatError:
        return QStringLiteral("Las preferencias tienen un formato inválido");
    case QSettings::NoError:
        break;
    }
    return QString();
}

} // namespace

ThemeProvider::ThemeProvider(QObject *parent) : QObject(parent)
{
    // Queued so that the read runs from the event loop, after the creator has had time to connect
    // to changed().
    QMetaObject::invokeMethod(this, &ThemeProvider::loadThemeMode, Qt::QueuedConnection);
}

QString ThemeProvider::modeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Light:
        return QStringLiteral("light");
    case ThemeMode::Dark:
        return QStringLiteral("dark");
    case ThemeMode::System:
        break;
    }
    return QStringLiteral("system");
}

ThemeMode ThemeProvider::modeFromName(const QString &name)
{
    if (name == QLatin1String("light"))
        return ThemeMode::Light;
    if (name == QLatin1String("dark"))
        return ThemeMode::Dark;
    return ThemeMode::System;
}

// An empty result with `fallo` untouched means nothing is stored; a store that cannot be read also
// fills `fallo`. loadThemeMode() relies on this to log just the second case.
std::optional<ThemeMode> ThemeProvider::storedMode(QString *fallo)
{
    QSettings settings;
    if (settings.status() != QSettings::NoError) {
        if (fallo)
            *fallo = statusText(settings.status());
        return std::nullopt;
    }
    const QVariant stored = settings.value(settingsKey());
    if (!stored.isValid())
        return std::nullopt;
    return modeFromName(stored.toString());
}

void ThemeProvider::loadThemeMode()
{
    if (m_chosen)
        return;
    QString fallo;
    const std::optional<ThemeMode> stored = storedMode(&fallo);
    if (!fallo.isEmpty()) {
        Log::line(QStringLiteral("❌ Error cargando tema: ") + fallo);
        return;
    }
    if (!stored)
        return;
    m_mode = *stored;
    emit changed();
}

void ThemeProvider::setThemeMode(ThemeMode mode)
{
    // Set before the comparison, so picking the dark mode already in force also stops a pending
    // read from replacing it.
    m_chosen = true;
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit changed();

    QSettings settings;
    settings.setValue(settingsKey(), modeName(mode));
    // setValue() may just cache the value; sync() writes it out, so that the status checked next
    // reflects the write.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        Log::line(QStringLiteral("❌ Error guardando tema: ") + statusText(settings.status()));
        return;
    }
    Log::line(QStringLiteral("✅ Tema guardado: ") + modeName(mode));
}
