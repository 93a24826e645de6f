#include "core/utils/search_index.h"

#include "core/utils/text_fold.h"

#include <QStringMatcher>
#include <algorithm>

namespace {

// Marks no typed text holds: a needle cannot reach across two fields or two rows.
constexpr QChar kField(0x1F);
constexpr QChar kRow(0x1E);

} // namespace

SearchIndex::Builder::Builder(qsizetype rows, qsizetype charsPerRow)
{
    if (rows > 0)
        m_text.reserve(rows * charsPerRow);
}

void SearchIndex::Builder::addField(QStringView text)
{
    const qsizetype from = m_text.size();
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        // Most stored text: lowered as it is copied, nothing allocated.
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            m_text.append(QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u));
        }
    } else {
        // Folded field by field: folding the whole buffer at once would shift all that follows
        // for every letter a decomposition lengthens.
        m_text.append(TextFold::fold(text.toString()));
    }
    // A stored text holding one of the marks would shift every row after it.
    for (qsizetype i = from, n = m_text.size(); i < n; ++i) {
        if (m_text.at(i) == kField || m_text.at(i) == kRow)
            m_text[i] = QLatin1Char(' ');
    }
    m_text.append(kField);
    m_fieldOpen = true;
}

void SearchIndex::Builder::endRow()
{
    m_text.append(kRow);
    ++m_rows;
    m_fieldOpen = false;
}

SearchIndex SearchIndex::Builder::build() &&
{
    if (m_fieldOpen)
        endRow();
    SearchIndex index;
    index.m_text = std::move(m_text);
    m_text = QString();
    index.m_starts.reserve(m_rows + 1);
    index.m_starts.append(0);
    const QChar *data = index.m_text.constData();
    for (qsizetype i = 0, n = index.m_text.size(); i < n; ++i) {
        if (data[i] == kRow)
            index.m_starts.append(i + 1);
    }
    Q_ASSERT(index.m_starts.size() == m_rows + 1);
    return index;
}

QString SearchIndex::foldNeedle(const QString &typed)
{
    if (typed.contains(kField) || typed.contains(kRow))
        return QString();
    return TextFold::fold(typed);
}

QList<qsizetype> SearchIndex::find(QStringView foldedNeedle) const
{
    QList<qsizetype> rows;
    if (foldedNeedle.isEmpty() || m_starts.size() < 2)
        return rows;
    const QStringMatcher matcher(foldedNeedle);
    const QStringView text(m_text);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = matcher.indexIn(text, from);
        if (at < 0)
            break;
        const qsizetype row = std::upper_bound(m_starts.cbegin(), m_starts.cend(), at) - m_starts.cbegin() - 1;
        rows.append(row);
        // One hit is enough: go on at the next row.
        from = m_starts.at(row + 1);
    }
    return rows;
}

QList<qsizetype> SearchIndex::find(QStringView foldedNeedle, const QList<qsizetype> &rows) const
{
    QList<qsizetype> out;
    if (foldedNeedle.isEmpty())
        return out;
    for (const qsizetype row : rows) {
        if (rowMatches(row, foldedNeedle))
            out.append(row);
    }
    return out;
}

bool SearchIndex::rowMatches(qsizetype row, QStringView foldedNeedle) const
{
    if (row < 0 || row + 1 >= m_starts.size() || foldedNeedle.isEmpty())
        return false;
    const qsizetype start = m_starts.at(row);
    return QStringView(m_text).sliced(start, m_starts.at(row + 1) - start).contains(foldedNeedle);
}
