// The two icon tables of the catalogues. Most keys are Lucide's own icon names; the others name
// the Lucide icon that shows them (older names Lucide has since renamed, and the keys that share
// an icon on purpose).
#include "core/utils/icon_registry.h"
#include "core/utils/metodo_pago_iconos.h"
#include "core/utils/tipo_equipo_iconos.h"

namespace {

// Builds one catalogue as pairs of key and icon name, in the order of `claves`. A key listed in
// `otros` takes the name given there and any other key is its own icon name: "wallet" gives
// {"wallet", "wallet"}, while "contactless" gives {"contactless", "nfc"}.
QList<QPair<QString, QString>> tabla(std::initializer_list<const char *> claves,
                                     std::initializer_list<std::pair<const char *, const char *>> otros)
{
    QList<QPair<QString, QString>> t;
    t.reserve(int(claves.size()));
    for (const char *c : claves) {
        const QString clave = QString::fromLatin1(c);
        QString nombre = clave;
        // Only keys from `claves` reach this loop, so a pair in `otros` whose key is missing from
        // the first list adds nothing; a new key with a different icon name has to be written in
        // both. The loop runs to its end, so the last of several pairs for one key would win.
        for (const auto &[k, v] : otros)
            if (clave == QLatin1String(k))
                nombre = QString::fromLatin1(v);
        t.append({clave, nombre});
    }
    return t;
}

// Finds the icon name for a key by scanning the pairs in order, the first match winning. An
// unknown or empty key is not an error: it falls back to the default's icon, so callers that must
// tell such keys apart use contiene.
QString buscar(const QList<QPair<QString, QString>> &t, const QString &clave, const QString &porDefecto)
{
    for (const auto &p : t)
        if (p.first == clave)
            return p.second;
    // The default is a key too and needs its own lookup: were it "tree", the name to draw would be
    // "tree-deciduous", not "tree".
    for (const auto &p : t)
        if (p.first == porDefecto)
            return p.second;
    // Reached only when the default is not in the table either; its text then serves as the icon
    // name.
    return porDefecto;
}

// Keeps the table's order, so the order in which the keys are written below is the order callers
// receive.
QStringList clavesDe(const QList<QPair<QString, QString>> &t)
{
    QStringList out;
    out.reserve(t.size());
    for (const auto &p : t)
        out.append(p.first);
    return out;
}

// Compares keys only, exactly and with case, never icon names: in the equipment table "check" is
// found but "check-circle", the icon it shows, is not.
bool contieneEn(const QList<QPair<QString, QString>> &t, const QString &clave)
{
    for (const auto &p : t)
        if (p.first == clave)
            return true;
    return false;
}

}  // namespace

const QList<QPair<QString, QString>> &MetodoPagoIconos::iconos()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and later calls only read it. Initialisation of a local static is thread-safe.
    static const auto t = tabla({"banknote", "wallet", "coins", "piggy-bank", "credit-card", "contactless",
                                 "arrow-right-left", "smartphone", "scan", "qr-code", "building", "landmark",
                                 "receipt", "file-text", "check-circle", "shield-check", "zap", "globe"},
                                {{"contactless", "nfc"}});
    return t;
}

QStringList MetodoPagoIconos::claves()
{
    return clavesDe(iconos());
}

bool MetodoPagoIconos::contiene(const QString &clave)
{
    return contieneEn(iconos(), clave);
}

QString MetodoPagoIconos::nombreIcono(const QString &clave)
{
    // Goes through the fallback, so a key that is not in this table gives the icon name of
    // kPorDefecto.
    return buscar(iconos(), clave, kPorDefecto);
}

QIcon MetodoPagoIconos::icono(const QString &clave, const QColor &color)
{
    // The key is turned into its icon name first, because the registry is asked by that name:
    // "contactless" is requested as "nfc".
    return IconRegistry::lucideIcon(nombreIcono(clave), color);
}

const QList<QPair<QString, QString>> &TipoEquipoIconos::iconos()
{
    // Two keys may show one icon and still be separate entries: "waves" and "washing-machine" both
    // give "washing-machine", and claves lists both. Dropping one because its icon is repeated
    // would make contiene answer false for it and nombreIcono return the default's icon.
    static const auto t = tabla(
        {"laptop",       "monitor",        "pc-case",       "keyboard",     "mouse",         "cpu",
         "hard-drive",   "server",         "smartphone",    "tablet",       "watch",         "gamepad",
         "headphones",   "speaker",        "mic",           "radio",        "tv",            "camera",
         "video",        "film",           "webcam",        "printer",      "scan",          "projector",
         "phone",        "router",         "usb",           "battery",      "plug",          "power",
         "zap",          "refrigerator",   "washing-machine", "microwave",  "air-vent",      "fan",
         "flame",        "waves",          "wind",          "utensils",     "coffee",        "wine",
         "soup",         "bike",           "car",           "truck",        "bus",           "plane",
         "ship",         "wrench",         "hammer",        "settings",     "cog",           "construction",
         "axe",          "shovel",         "paintbrush",    "palette",      "pencil",        "eraser",
         "scissors",     "ruler",          "stethoscope",   "pill",         "syringe",       "heart",
         "activity",     "thermometer",    "lightbulb",     "lamp",         "lamp-desk",     "lamp-floor",
         "lamp-ceiling", "flashlight",     "sun",           "moon",         "dumbbell",      "bike-sport",
         "home",         "flower",         "flower2",       "tree",         "sprout",        "lock",
         "key",          "shield",         "shield-check",  "alarm",        "package",       "box",
         "archive",      "container",      "book",          "backpack",     "briefcase",     "calculator",
         "star",         "bookmark",       "tag",           "circle",       "square",        "triangle",
         "diamond",      "hexagon",        "help",          "info",         "alert",         "check",
         "x",            "gauge",          "crown",         "award",        "gift",          "shopping-cart",
         "shopping-bag", "wallet",         "credit-card",   "banknote",     "clock",         "timer",
         "hourglass",    "bell",           "volume",        "bluetooth",    "wifi",          "signal"},
        {// shared on purpose
         {"waves", "washing-machine"},
         {"bike-sport", "bike"},
         {"check", "check-circle"},
         // renamed in Lucide
         {"flower2", "flower-2"},
         {"tree", "tree-deciduous"},
         {"alarm", "alarm-clock"},
         {"help", "circle-question-mark"},
         {"alert", "circle-alert"}});
    return t;
}

QStringList TipoEquipoIconos::claves()
{
    return clavesDe(iconos());
}

bool TipoEquipoIconos::contiene(const QString &clave)
{
    return contieneEn(iconos(), clave);
}

QString TipoEquipoIconos::nombreIcono(const QString &clave)
{
    // Same lookup over the equipment table: "alarm" gives "alarm-clock", and a key found only
    // among the payment methods, such as "qr-code", gives the default's icon.
    return buscar(iconos(), clave, kPorDefecto);
}

QIcon TipoEquipoIconos::icono(const QString &clave, const QColor &color)
{
    return IconRegistry::lucideIcon(nombreIcono(clave), color);
}
