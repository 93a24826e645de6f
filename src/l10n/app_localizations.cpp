/*
 * Answers the program's Spanish texts from one base table plus short lists of replacements per
 * country. Language tags are parsed into an AppLocale, resolve() matches them against the
 * supported list, and lookup() turns the result into a table object that holds just its locale;
 * the texts themselves stay in the constant arrays. One such object serves the whole program: of()
 * creates it on first use and setCurrentLocale() replaces it, then notifies the application. The
 * enum and the base array expand the same include, so a Key doubles as an index into the array.
 */
#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <iterator>

namespace {

using Key = AppLocalizations::Key;

// One base text. The name is the key's identifier spelled out by the macro, and takesArgument
// records which of the two macros declared it.
struct Entry {
    const char *name;
    const char *text;
    bool takesArgument;
};

// Indexed by Key: the base Spanish text of every key.
constexpr Entry kBase[] = {
#define QUORVEX_L10N_TEXT(key, text) {#key, text, false},
#define QUORVEX_L10N_ARG(key, type, text) {#key, text, true},
#include "l10n/app_localizations_texts.inc"
#undef QUORVEX_L10N_TEXT
#undef QUORVEX_L10N_ARG
};

// A text that replaces the base one for a country. Keys without an entry keep the base text, so a
// list holds differences alone.
struct Override {
    Key key;
    const char *text;
};

// Uruguay addresses the user with "vos".
constexpr Override kUruguay[] = {
    {Key::adminCreationPinHelper, "Podés cambiar el PIN cuando quieras"},
    {Key::describeProblem, "Describí el problema reportado"},
    {Key::errorSavingOrder, "Error al guardar orden"},
    {Key::mustSelectClient, "Debés seleccionar un cliente"},
    {Key::ordenCambiosSinGuardar, "Tenés cambios sin guardar. ¿Deseas descartarlos?"},
    {Key::orderCreatedSuccessfully, "✓ Orden creada exitosamente"},
    {Key::registerClientFirst, "Registralo primero en el módulo Clientes"},
    {Key::tallerConfigLogoHelper, "Podés agregarlo o cambiarlo cuando quieras"},
    {Key::tallerConfigNameHelper, "Podés cambiar este dato más adelante"},
    {Key::tallerConfigPhoneHelper, "El formato puede ser como vos quieras"},
    {Key::tallerConfigStep2Subtitle, "¿Cómo pueden comunicarse con vos?"},
    {Key::tallerConfigStep3Subtitle, "Agregá una imagen que represente tu taller"},
    {Key::tapAddToCapture, "Tocá 'Agregar' para capturar fotos"},
    {Key::tecnicosInvitationInfoPoint3, "Podés agregarlos cuando lo necesites"},
    {Key::tecnicosInvitationReassurance,
     "No te preocupes, podés agregar técnicos en cualquier momento desde el sistema."},
    {Key::tecnicosInvitationSubtitle, "Podés crear cuentas para las personas que van a trabajar en el taller."},
    {Key::tecnicosInvitationTitle, "¿Querés agregar técnicos ahora?"},
};

// The Mexican table differs in one text only (two blanks after "puedes", as shipped).
constexpr Override kMexico[] = {
    {Key::tecnicosInvitationReassurance,
     "No te preocupes, puedes  agregar técnicos en cualquier momento desde el sistema."},
};

// Built on the first call and kept. Casting the position back to Key holds only while the enum
// counts from 0 in the same order as kBase, which the shared include ensures.
const QHash<QString, Key> &keysByName()
{
    static const QHash<QString, Key> map = [] {
        QHash<QString, Key> m;
        for (int i = 0; i < int(std::size(kBase)); ++i)
            m.insert(QString::fromLatin1(kBase[i].name), Key(i));
        return m;
    }();
    return map;
}

// Returns null when the country has no list or its list lacks the key, which sends value() to the
// base text. The codes are compared in upper case, the form fromTag() and the supported list use.
const char *overrideFor(const QString &country, Key key)
{
    auto find = [key](const auto &table) -> const char * {
        for (const Override &o : table)
            if (o.key == key)
                return o.text;
        return nullptr;
    };
    if (country == QLatin1String("UY"))
        return find(kUruguay);
    if (country == QLatin1String("MX"))
        return find(kMexico);
    return nullptr;
}

// True for an empty string too, so the caller tests the length first.
bool isLetters(const QString &s)
{
    for (QChar c : s)
        if (!c.isLetter())
            return false;
    return true;
}

} // namespace

// Separators are unified before splitting: "es_UY.UTF-8" becomes "es-UY.UTF-8", then "es-UY", then
// language "es" and country "UY". A blank tag gives an empty locale, which resolve() skips.
AppLocale AppLocale::fromTag(const QString &tag)
{
    QString normalised = tag.trimmed();
    normalised.replace(QLatin1Char('_'), QLatin1Char('-'));
    // Drop an encoding or modifier ("es_UY.UTF-8", "es_ES@euro").
    normalised = normalised.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const QStringList parts = normalised.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    AppLocale locale;
    if (parts.isEmpty())
        return locale;
    locale.languageCode = parts.first().toLower();
    for (int i = 1; i < parts.size(); ++i) {
        const QString &p = parts.at(i);
        // A region is two letters or three characters starting with a digit, so "es-419" gives
        // "419", while the four-letter script in "es-Latn-UY" is passed over. The first region
        // found ends the search, so later subtags cannot replace it.
        if ((p.size() == 2 && isLetters(p)) || (p.size() == 3 && p.at(0).isDigit())) {
            locale.countryCode = p.toUpper();
            break;
        }
    }
    return locale;
}

QString AppLocale::name() const
{
    return countryCode.isEmpty() ? languageCode : languageCode + QLatin1Char('_') + countryCode;
}

// The order matters: the bare "es" must stay first, because resolve() and lookup() fall back on
// the first entry and a language-only match also takes the first one found.
const QList<AppLocale> &AppLocalizations::supportedLocales()
{
    static const QList<AppLocale> list = {
        {QStringLiteral("es"), QString()},
        {QStringLiteral("es"), QStringLiteral("AR")},
        {QStringLiteral("es"), QStringLiteral("CL")},
        {QStringLiteral("es"), QStringLiteral("CO")},
        {QStringLiteral("es"), QStringLiteral("ES")},
        {QStringLiteral("es"), QStringLiteral("MX")},
        {QStringLiteral("es"), QStringLiteral("PE")},
        {QStringLiteral("es"), QStringLiteral("UY")},
    };
    return list;
}

bool AppLocalizations::isSupported(const AppLocale &locale)
{
    return locale.languageCode == QLatin1String("es");
}

// For "es-US, es-MX" the first tag matches by language only, but the next shares its language, so
// the loop goes on and es_MX wins exactly. For "es-US, en-US" the answer is "es" at once.
AppLocale AppLocalizations::resolve(const QStringList &preferredTags)
{
    const QList<AppLocale> &supported = supportedLocales();
    auto exact = [&](const AppLocale &l) -> std::optional<AppLocale> {
        for (const AppLocale &s : supported)
            if (s == l)
                return s;
        return std::nullopt;
    };
    auto byLanguage = [&](const QString &language) -> std::optional<AppLocale> {
        for (const AppLocale &s : supported)
            if (s.languageCode == language)
                return s;
        return std::nullopt;
    };
    auto byCountry = [&](const QString &country) -> std::optional<AppLocale> {
        for (const AppLocale &s : supported)
            if (!s.countryCode.isEmpty() && s.countryCode == country)
                return s;
        return std::nullopt;
    };

    QList<AppLocale> preferred;
    for (const QString &tag : preferredTags) {
        const AppLocale l = AppLocale::fromTag(tag);
        if (!l.languageCode.isEmpty())
            preferred.append(l);
    }

    // Weaker matches wait here while better ones are sought. A language match gives just the next
    // tag a chance to match exactly: with "es-US, es-VE, es-MX" the second tag fails, "es" is
    // returned and es-MX is not examined.
    std::optional<AppLocale> languageMatch;
    std::optional<AppLocale> countryMatch;
    for (int i = 0; i < preferred.size(); ++i) {
        const AppLocale &user = preferred.at(i);
        if (auto m = exact(user))
            return *m;
        // A language-only match of a more preferred locale wins over anything weaker here.
        if (languageMatch)
            return *languageMatch;
        if (auto m = byLanguage(user.languageCode)) {
            languageMatch = m;
            // The first preference decides at once unless the next one has the same language
            // and may match better.
            const bool nextSameLanguage =
                i + 1 < preferred.size() && preferred.at(i + 1).languageCode == user.languageCode;
            if (i == 0 && !nextSameLanguage)
                return *languageMatch;
        }
        // Keeps the first country match, so "en-UY" alone leads to es_UY.
        if (!countryMatch && !user.countryCode.isEmpty())
            countryMatch = byCountry(user.countryCode);
    }
    // Language goes before country, whatever their order in the list: "en-UY, es-US" ends as "es",
    // not es_UY.
    if (languageMatch)
        return *languageMatch;
    if (countryMatch)
        return *countryMatch;
    return supported.first();
}

AppLocale AppLocalizations::resolveSystem()
{
    return resolve(QLocale::system().uiLanguages());
}

// Unlike resolve(), this takes exact matches only: es_US, or a language other than Spanish, gets
// the base table. The table's locale is therefore always one from the supported list.
AppLocalizations AppLocalizations::lookup(const AppLocale &locale)
{
    for (const AppLocale &s : supportedLocales())
        if (!s.countryCode.isEmpty() && s == locale)
            return AppLocalizations(s);
    return AppLocalizations(supportedLocales().first());
}

namespace {
// The empty optional means that no locale has been chosen yet, which of() and setCurrentLocale()
// both test.
std::optional<AppLocalizations> &currentTable()
{
    static std::optional<AppLocalizations> table;
    return table;
}
} // namespace

// The reference is to the shared object, which a later setCurrentLocale() overwrites in place; a
// caller that keeps it sees the new variant.
const AppLocalizations &AppLocalizations::of()
{
    auto &table = currentTable();
    if (!table)
        table = lookup(resolveSystem());
    return *table;
}

void AppLocalizations::setCurrentLocale(const AppLocale &locale)
{
    auto &table = currentTable();
    const AppLocalizations nueva = lookup(locale);
    // Compares the tables' locales, not the one requested: asking for es_US while the base table
    // is in force changes nothing and sends no event. The first call counts as a change.
    const bool otra = !table || table->locale() != nueva.locale();
    table = nueva;
    // Screens already built take the new variant's texts at once: Qt's own notice of new
    // texts, which the application hands to every window and each window to its children.
    if (otra && QCoreApplication::instance()) {
        // The table is already replaced here, because sendEvent() delivers before it returns and
        // the handlers read the new texts. That is also why the event can live on the stack.
        QEvent aviso(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &aviso);
    }
}

bool AppLocalizations::installToolkitTranslations(const AppLocale &locale)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // The translator is a child of the application and dies with it; QPointer then turns null, so
    // a later call does not delete it twice.
    static QPointer<QTranslator> installed;
    if (installed) {
        // The old translator goes before the new one is looked for, so if no catalogue loads, none
        // from this function remains installed, though the default locale has changed.
        QCoreApplication::removeTranslator(installed);
        delete installed.data();
    }
    auto *translator = new QTranslator(app);
    // "qt_es.qm" is the catalogue of the toolkit's modules (base, help, ...); the regional file
    // ("qt_es_UY.qm") is taken when one exists.
    const QLocale qtLocale(locale.name());
    // The toolkit's texts that come from the locale rather than a catalogue (the file types of its
    // file dialog, its calendars) in the program's language too.
    QLocale::setDefault(qtLocale);
    const QStringList folders = {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString &folder : folders) {
        if (translator->load(qtLocale, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            installed = translator;
            return true;
        }
    }
    // It was not installed, and without this it would stay as a child of the application until the
    // end.
    delete translator;
    return false;
}

// The country's replacement comes first, then the base text. Both are stored as UTF-8, so accents
// need fromUtf8().
QString AppLocalizations::value(Key key) const
{
    if (const char *text = overrideFor(m_locale.countryCode, key))
        return QString::fromUtf8(text);
    return QString::fromUtf8(kBase[int(key)].text);
}

QString AppLocalizations::withArgument(Key key, const QString &arg) const
{
    // The argument goes in as it is; replace() does not rescan the inserted text.
    return value(key).replace(QLatin1String("{0}"), arg);
}

// The argument is ignored for a text that takes none; if it is left out for one that does, the
// placeholder is replaced with nothing.
QString AppLocalizations::text(const QString &key, const QString &arg) const
{
    const auto k = keyFromName(key);
    if (!k)
        return QString();
    return kBase[int(*k)].takesArgument ? withArgument(*k, arg) : value(*k);
}

// False for an unknown name as well; keyFromName() tells the two cases apart.
bool AppLocalizations::takesArgument(const QString &key)
{
    const auto k = keyFromName(key);
    return k && kBase[int(*k)].takesArgument;
}

QStringList AppLocalizations::keys()
{
    QStringList list;
    list.reserve(int(std::size(kBase)));
    for (const Entry &e : kBase)
        list.append(QString::fromLatin1(e.name));
    return list;
}

// The match is exact, including case. Looking up with constFind() matters: the hash's value()
// would answer an unknown name with the zero Key, which is a real text.
std::optional<AppLocalizations::Key> AppLocalizations::keyFromName(const QString &key)
{
    const auto &map = keysByName();
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return std::nullopt;
    return *it;
}
