#pragma once

#include <QObject>
#include <QString>

#include <optional>

enum class ThemeMode { System, Light, Dark };

// Which theme is in force: light, dark, or whatever the operating system prefers. Starts dark
// and takes the preference stored under "theme_mode" (QSettings) a moment later, so the first
// frames are dark. The choice lives outside the database and survives a factory reset.
class ThemeProvider : public QObject {
    Q_OBJECT
public:
    explicit ThemeProvider(QObject *parent = nullptr);

    ThemeMode themeMode() const { return m_mode; }
    // Notifies at once, then stores the mode's name. Choosing the current mode does nothing.
    void setThemeMode(ThemeMode mode);
    void setSystemTheme() { setThemeMode(ThemeMode::System); }
    void setLightTheme() { setThemeMode(ThemeMode::Light); }
    void setDarkTheme() { setThemeMode(ThemeMode::Dark); }

    static QString settingsKey() { return QStringLiteral("theme_mode"); }
    // "system", "light" or "dark".
    static QString modeName(ThemeMode mode);
    // The stored name read back: an exact name gives its mode, any other text the system mode.
    static ThemeMode modeFromName(const QString &name);
    // The mode stored under settingsKey(), as the holder takes it a moment after it starts: none
    // when nothing is stored or the store cannot be read (`fallo`, when given, then says why).
    static std::optional<ThemeMode> storedMode(QString *fallo = nullptr);

signals:
    void changed();

private:
    void loadThemeMode();

    ThemeMode m_mode = ThemeMode::Dark;
    // Set once the user picked a mode, so a late read of the store cannot undo the choice.
    bool m_chosen = false;
};
