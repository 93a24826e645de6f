#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The searchable texts of a list (customers, devices), folded once (TextFold: case and accents
// ignored) into one buffer, so that each keystroke of a live search is one pass over that buffer
// with no allocation per row. A match always lies inside one field of one row.
//
//     SearchIndex::Builder b(rows.size(), 40);
//     for (const Fila &f : rows) { b.addField(f.nombre); b.addField(f.telefono); b.endRow(); }
//     const SearchIndex index = std::move(b).build();
//     const QList<qsizetype> shown = index.find(SearchIndex::foldNeedle(typed));
class SearchIndex {
public:
    class Builder {
    public:
        // `charsPerRow`: a guess of the text of one row, to size the buffer once.
        explicit Builder(qsizetype rows = 0, qsizetype charsPerRow = 32);
        void addField(QStringView text);
        void endRow();
        SearchIndex build() &&;

    private:
        QString m_text;
        qsizetype m_rows = 0;
        bool m_fieldOpen = false;
    };

    SearchIndex() = default;

    qsizetype rowCount() const { return m_starts.isEmpty() ? 0 : m_starts.size() - 1; }

    // The needle the index compares: the typed text folded. Empty for a text that can match
    // nothing but would pass the row and field marks.
    static QString foldNeedle(const QString &typed);

    // Positions of the rows, in order, one of whose fields contains `foldedNeedle`; an empty
    // needle answers no row.
    QList<qsizetype> find(QStringView foldedNeedle) const;
    // The same, looking only at `rows` (positions, in order), as when a search text grows.
    QList<qsizetype> find(QStringView foldedNeedle, const QList<qsizetype> &rows) const;
    bool rowMatches(qsizetype row, QStringView foldedNeedle) const;

private:
    QString m_text;             // folded fields; kField after each field, kRow after each row
    QList<qsizetype> m_starts;  // where each row begins in m_text, then the text's end
};
