#pragma once

#include "core/utils/tabular_data.h"
#include "core/utils/xls_helper_protocol.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <optional>
#include <utility>

// Reads the .xls helper's answer (see XlsHelperProtocol) as it arrives, line by line, into the
// grid of the sheet asked for. Nothing in it is trusted: a line out of the protocol, a position
// past Excel's limits or a value that does not parse throws Broken; the grid's limits and the
// budget throw their AppError.
class XlsHelperAnswer {
public:
    // The answer does not follow the protocol.
    struct Broken {};

    XlsHelperAnswer(int sheetIndex, TabularBudget &budget) : m_sheetIndex(sheetIndex), m_budget(budget) {}

    void feed(QByteArrayView bytes);

    // The last line was "Z" and nothing is left over.
    bool complete() const { return m_ended && m_pending.isEmpty(); }
    // The "E" line, when the helper said why it could not read the workbook.
    const std::optional<std::pair<XlsHelperProtocol::Reason, int>> &failure() const { return m_failure; }
    const QStringList &names() const { return m_names; }
    TabularRows takeRows();

private:
    void line(QByteArrayView text);
    void cell(QByteArrayView text);

    int m_sheetIndex;
    TabularBudget &m_budget;
    QByteArray m_pending;
    bool m_header = false;
    bool m_ended = false;
    std::optional<std::pair<XlsHelperProtocol::Reason, int>> m_failure;
    QStringList m_names;
    std::optional<TabularGrid> m_grid;
};
