#include "core/utils/iso_date.h"

#include <QHash>

#include <limits>

namespace IsoDate {
namespace {

// The local offset of a whole day, or kVaria when it changes within the day (or the system
// cannot tell), in which case each value asks the system itself.
constexpr int kVaria = std::numeric_limits<int>::min();
// Beyond this many distinct days (centuries of dates, or hostile input) the table starts over.
constexpr qsizetype kMaxDias = 200000;

int desfaseDelDia(const QDate &dia)
{
    thread_local QHash<qint64, int> tabla;
    const qint64 clave = dia.toJulianDay();
    if (const auto it = tabla.constFind(clave); it != tabla.cend())
        return *it;
    // The same offset at this midnight and the next one, both on the wall clock (neither falls in
    // a gap of a change), means no change of the clock within the day.
    const QDateTime inicio(dia, QTime(0, 0), Qt::LocalTime);
    const QDateTime siguiente(dia.addDays(1), QTime(0, 0), Qt::LocalTime);
    const bool enHora = inicio.isValid() && siguiente.isValid() && inicio.time() == QTime(0, 0) &&
                        siguiente.time() == QTime(0, 0) && inicio.date() == dia;
    const int desfase = enHora && inicio.offsetFromUtc() == siguiente.offsetFromUtc() ? inicio.offsetFromUtc() : kVaria;
    if (tabla.size() >= kMaxDias)
        tabla.clear();
    tabla.insert(clave, desfase);
    return desfase;
}

// A wall-clock time of the local zone as a QDateTime.
QDateTime local(const QDate &fecha, const QTime &hora)
{
    const int desfase = desfaseDelDia(fecha);
    if (desfase == kVaria)
        return QDateTime(fecha, hora, Qt::LocalTime);
    return QDateTime(fecha, hora, Qt::OffsetFromUTC, desfase);
}

inline char16_t unidad(QChar c)
{
    return c.unicode();
}
inline char16_t unidad(char c)
{
    return char16_t(uchar(c));
}

// Reads the text by the rules of parse() (the same language as the regular expression
// ^\s*([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d{1,9}))?)?)?
// \s*(Z|z|[+-]\d{2}(?::?\d{2})?)?)?\s*$ with ASCII digits and blanks), without building strings.
template <typename Ch> class Lector {
public:
    Lector(const Ch *p, qsizetype n) : m_p(p), m_fin(p + n) {}

    // The parts of the text by the rules, or nothing.
    struct Partes {
        QDate fecha;
        QTime hora;
        bool conZona = false;
        int desfaseZona = 0;
    };

    std::optional<QDateTime> leer()
    {
        const std::optional<Partes> p = leerPartes();
        if (!p)
            return std::nullopt;
        if (!p->conZona)
            return local(p->fecha, p->hora);
        // A text with its own zone (not written by this program): the system converts it.
        const QDateTime enLocal = QDateTime(p->fecha, p->hora, Qt::OffsetFromUTC, p->desfaseZona).toLocalTime();
        if (!enLocal.isValid() || desfaseDelDia(enLocal.date()) == kVaria)
            return enLocal;
        return local(enLocal.date(), enLocal.time());
    }

    std::optional<Partes> leerPartes()
    {
        saltarBlancos();
        int signo = 1;
        if (hay('+') || hay('-')) {
            signo = unidad(*m_p) == '-' ? -1 : 1;
            ++m_p;
        }
        const Ch *inicioAnio = m_p;
        qint64 anio = 0;
        while (m_p < m_fin && esDigito(*m_p) && m_p - inicioAnio < 7)
            anio = anio * 10 + (unidad(*m_p++) - '0');
        const qsizetype cifrasAnio = m_p - inicioAnio;
        if (cifrasAnio < 4 || cifrasAnio > 6 || !consumir('-'))
            return std::nullopt;
        int mes = 0, dia = 0;
        if (!dosCifras(mes) || !consumir('-') || !dosCifras(dia))
            return std::nullopt;

        int h = 0, mi = 0, s = 0, ms = 0;
        bool conZona = false;
        int desfaseZona = 0;
        // "T" always starts the time; a blank only when two digits follow (otherwise it is a
        // trailing blank).
        if (hay('T') || (hay(' ') && cifraEn(1) && cifraEn(2))) {
            ++m_p;
            if (!dosCifras(h))
                return std::nullopt;
            if (campoSiguiente(mi) && campoSiguiente(s) && (hay('.') || hay(',')) && cifraEn(1)) {
                ++m_p;
                int cifras = 0;
                while (m_p < m_fin && esDigito(*m_p) && cifras < 9) {
                    if (cifras < 3)
                        ms = ms * 10 + (unidad(*m_p) - '0');
                    ++cifras;
                    ++m_p;
                }
                for (int i = cifras; i < 3; ++i)
                    ms *= 10;
            }
            saltarBlancos();
            if (hay('Z') || hay('z')) {
                ++m_p;
                conZona = true;
            } else if ((hay('+') || hay('-')) && cifraEn(1) && cifraEn(2)) {
                const int signoZona = unidad(*m_p) == '-' ? -1 : 1;
                ++m_p;
                int zh = 0, zm = 0;
                dosCifras(zh);
                campoSiguiente(zm);
                conZona = true;
                desfaseZona = signoZona * (zh * 3600 + zm * 60);
            }
        }
        saltarBlancos();
        if (m_p != m_fin)
            return std::nullopt;

        const QDate fecha(int(signo * anio), mes, dia);
        if (!fecha.isValid())
            return std::nullopt;
        const QTime hora(h, mi, s, ms);
        if (!hora.isValid())
            return std::nullopt;
        return Partes{fecha, hora, conZona, desfaseZona};
    }

private:
    static bool esDigito(Ch c) { return unidad(c) >= '0' && unidad(c) <= '9'; }
    bool hay(char c) const { return m_p < m_fin && unidad(*m_p) == char16_t(c); }
    bool cifraEn(qsizetype i) const { return m_fin - m_p > i && esDigito(m_p[i]); }
    bool consumir(char c)
    {
        if (!hay(c))
            return false;
        ++m_p;
        return true;
    }
    bool dosCifras(int &v)
    {
        if (m_fin - m_p < 2 || !esDigito(m_p[0]) || !esDigito(m_p[1]))
            return false;
        v = (unidad(m_p[0]) - '0') * 10 + (unidad(m_p[1]) - '0');
        m_p += 2;
        return true;
    }
    // Two digits, optionally after ":". A ":" without two digits is left in place, where nothing
    // else can take it and the text is refused.
    bool campoSiguiente(int &v)
    {
        if (hay(':') && cifraEn(1) && cifraEn(2)) {
            ++m_p;
            return dosCifras(v);
        }
        return dosCifras(v);
    }
    void saltarBlancos()
    {
        while (m_p < m_fin) {
            const char16_t c = unidad(*m_p);
            if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
                break;
            ++m_p;
        }
    }

    const Ch *m_p;
    const Ch *m_fin;
};

} // namespace

QDateTime toLocal(const QDateTime &dt)
{
    // A value whose own offset is the local one of its whole day already shows local time.
    if (dt.timeSpec() == Qt::LocalTime ||
        (dt.isValid() && dt.timeSpec() != Qt::TimeZone && desfaseDelDia(dt.date()) == dt.offsetFromUtc()))
        return dt;
    return dt.toLocalTime();
}

QString format(const QDateTime &dt)
{
    return toLocal(dt).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString now()
{
    // Every saved row is stamped, an import tens of thousands a second, and the system's local
    // time reads /etc/localtime again on each call: the wall clock's text up to the seconds is
    // worked out once per second of UTC and the milliseconds are added to it.
    thread_local qint64 segundoHecho = std::numeric_limits<qint64>::min();
    thread_local QString hastaSegundos;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 segundo = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    if (segundo != segundoHecho) {
        hastaSegundos = format(QDateTime::fromMSecsSinceEpoch(segundo * 1000)).chopped(3);
        segundoHecho = segundo;
    }
    const int milis = int(ms - segundo * 1000);
    QString texto;
    texto.reserve(hastaSegundos.size() + 3);
    texto += hastaSegundos;
    texto += QLatin1Char(char('0' + milis / 100));
    texto += QLatin1Char(char('0' + milis / 10 % 10));
    texto += QLatin1Char(char('0' + milis % 10));
    return texto;
}

std::optional<QDateTime> parse(QStringView text)
{
    return Lector<QChar>(text.data(), text.size()).leer();
}

std::optional<QDateTime> parse(QByteArrayView utf8)
{
    // Every character the rules accept is ASCII; any other byte of UTF-8 text refuses it alike.
    return Lector<char>(utf8.data(), utf8.size()).leer();
}

bool isValid(QByteArrayView utf8)
{
    // The form this program writes, "yyyy-MM-ddTHH:mm:ss.zzz", checked in place (a list of
    // fifty thousand rows checks two per row); any other form takes the full rules.
    static constexpr char kForma[] = "dddd-dd-ddTdd:dd:dd.ddd";
    if (utf8.size() == qsizetype(sizeof(kForma) - 1)) {
        bool forma = true;
        for (qsizetype i = 0; i < utf8.size() && forma; ++i) {
            const char c = utf8[i];
            forma = kForma[i] == 'd' ? (c >= '0' && c <= '9') : c == kForma[i];
        }
        if (forma) {
            const auto num = [&utf8](int desde, int cifras) {
                int v = 0;
                for (int i = desde; i < desde + cifras; ++i)
                    v = v * 10 + (utf8[i] - '0');
                return v;
            };
            return QDate::isValid(num(0, 4), num(5, 2), num(8, 2)) && num(11, 2) < 24 && num(14, 2) < 60 &&
                   num(17, 2) < 60;
        }
    }
    return Lector<char>(utf8.data(), utf8.size()).leerPartes().has_value();
}

}  // namespace IsoDate
