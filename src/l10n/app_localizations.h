#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A locale as the text tables see it: a language code ("es") and an optional country code
// ("UY"). Built from language tags such as "es-UY", "es_UY" or "es-Latn-UY".
struct AppLocale {
    QString languageCode;
    QString countryCode;

    static AppLocale fromTag(const QString &tag);
    // "es" or "es_UY".
    QString name() const;
    bool operator==(const AppLocale &other) const = default;
};

// The program's user-facing texts by key: one Spanish base table and regional variants that
// replace a few of its texts (Uruguay's "vos" forms, one Mexican text). Every key has a typed
// accessor (`clientsTitle()`, `clientNotFound(id)`) and can also be read by name with `text`.
class AppLocalizations {
public:
    enum class Key {
#define QUORVEX_L10N_TEXT(key, text) key,
#define QUORVEX_L10N_ARG(key, type, text) key,
#include "l10n/app_localizations_texts.inc"
#undef QUORVEX_L10N_TEXT
#undef QUORVEX_L10N_ARG
    };

    // The supported locales in order of preference: "es", then es_AR, es_CL, es_CO, es_ES,
    // es_MX, es_PE and es_UY.
    static const QList<AppLocale> &supportedLocales();
    // A locale is served when its language is Spanish; the country picks the variant.
    static bool isSupported(const AppLocale &locale);
    // Matches the user's preferred locales (most preferred first) against the supported ones
    // the way the toolkit's basic resolution does: an exact language+country match wins, then
    // a language-only match, then a country-only match; without any match, "es".
    static AppLocale resolve(const QStringList &preferredTags);
    // `resolve` over the operating system's preferred UI languages.
    static AppLocale resolveSystem();

    // The table for a supported locale (the country's variant, else the base table).
    static AppLocalizations lookup(const AppLocale &locale);

    // The table in force for the whole program; resolved from the system on first use.
    static const AppLocalizations &of();
    static void setCurrentLocale(const AppLocale &locale);

    // Puts the toolkit's own Spanish texts in force for `locale` (its file, print and colour
    // dialogs, its standard buttons and context menus), read from "translations" beside the
    // program (an installed program) or from Qt's translations folder. Replaces what an earlier
    // call installed; answers whether the translations were found.
    static bool installToolkitTranslations(const AppLocale &locale);

    // The locale whose texts this table answers ("es" for the base table).
    AppLocale locale() const
    {
        return m_locale;
    }

    // By name; the texts with an argument take it as the second parameter. An unknown key
    // answers an empty string.
    QString text(const QString &key, const QString &arg = QString()) const;
    // Texts that take one argument, by name.
    static bool takesArgument(const QString &key);
    static QStringList keys();
    static std::optional<Key> keyFromName(const QString &key);

    // clang-format off
#define QUORVEX_L10N_TEXT(key, text) \
    QString key() const { return value(Key::key); }
#define QUORVEX_L10N_ARG(key, type, text) \
    QString key(const type &arg) const { return withArgument(Key::key, argumentText(arg)); }
#include "l10n/app_localizations_texts.inc"
#undef QUORVEX_L10N_TEXT
#undef QUORVEX_L10N_ARG
    // clang-format on

private:
    explicit AppLocalizations(const AppLocale &locale) : m_locale(locale) {}
    QString value(Key key) const;
    QString withArgument(Key key, const QString &arg) const;
    static QString argumentText(const QString &arg)
    {
        return arg;
    }
    static QString argumentText(int arg)
    {
        return QString::number(arg);
    }

    AppLocale m_locale;
};
