/*
 * Lays out one column of content centred in a scroll area, and fixes its width from the width of
 * the top-level window. Stretches on all four sides of the column do the centring. The column's
 * own resizes, its viewport's and the window's all end in updateColumnWidth, which sets the width
 * and, if asked for, the margins. watchWindow keeps an event filter on the current window and must
 * run again whenever that window may have changed.
 */
#include "shared/widgets/centered_page_column.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

CenteredPageColumn::CenteredPageColumn(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setProperty("themeRole", QStringLiteral("page"));
    // Not a Tab stop: Tab reaches what the column holds and scrolls it into view.
    setFocusPolicy(Qt::NoFocus);

    auto *canvas = new QWidget;
    canvas->setProperty("themeRole", QStringLiteral("page"));
    auto *rows = new QVBoxLayout(canvas);
    m_rows = rows;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    m_column = new QWidget(canvas);
    m_column->setObjectName(QStringLiteral("pageColumn"));
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(m_column);
    centre->addStretch(1);
    rows->addLayout(centre);
    rows->addStretch(1);
    setWidget(canvas);
    watchWindow();
    updateColumnWidth();
}

int CenteredPageColumn::widthLimitFor(int windowWidth)
{
    if (windowWidth > 1024)
        return 600;
    if (windowWidth > 600)
        return 500;
    return 0;
}

void CenteredPageColumn::setTopAligned(bool top)
{
    // Item 0 is the stretch above the column. At 0 it gives up its share, so the stretch below
    // takes all the spare height.
    m_rows->setStretch(0, top ? 0 : 1);
}

void CenteredPageColumn::setPageMargins(bool on)
{
    m_pageMargins = on;
    // updateColumnWidth touches the margins only while they are on, so switching them off has to
    // clear them here.
    if (!on)
        m_layout->setContentsMargins(0, 0, 0, 0);
    updateColumnWidth();
}

int CenteredPageColumn::sideMarginFor(int windowWidth)
{
    if (windowWidth > 1024)
        return 48;
    if (windowWidth > 600)
        return 32;
    return 24;
}

int CenteredPageColumn::columnWidth() const
{
    return m_column->width();
}

void CenteredPageColumn::watchWindow()
{
    QWidget *w = window();
    if (w == m_window)
        return;
    if (m_window && m_window != this)
        m_window->removeEventFilter(this);
    m_window = w;
    // When the column is itself the window, resizeEvent already reports its size, so no filter is
    // needed.
    if (m_window != this)
        m_window->installEventFilter(this);
}

bool CenteredPageColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        updateColumnWidth();
    return QScrollArea::eventFilter(watched, event);
}

bool CenteredPageColumn::event(QEvent *event)
{
    // ParentChange reaches only the widget that is moved; Show also catches an ancestor having
    // been put into another window.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        watchWindow();
        updateColumnWidth();
    }
    return QScrollArea::event(event);
}

void CenteredPageColumn::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    updateColumnWidth();
}

bool CenteredPageColumn::viewportEvent(QEvent *event)
{
    // The viewport narrows when the vertical scroll bar appears.
    if (event->type() == QEvent::Resize)
        updateColumnWidth();
    return QScrollArea::viewportEvent(event);
}

void CenteredPageColumn::updateColumnWidth()
{
    const int available = viewport()->width();
    const int limit = widthLimitFor(window()->width());
    // The limit goes by the window but the room by the viewport: in a window of 1100 with a
    // viewport of 580, the limit is 600 and the column gets 580.
    const int width = limit > 0 ? qMin(limit, available) : available;
    if (m_column->minimumWidth() != width || m_column->maximumWidth() != width)
        m_column->setFixedWidth(qMax(0, width));
    if (m_pageMargins) {
        const int side = sideMarginFor(window()->width());
        const QMargins margins(side, 24, side, 24);
        if (m_layout->contentsMargins() != margins)
            m_layout->setContentsMargins(margins);
    }
}
