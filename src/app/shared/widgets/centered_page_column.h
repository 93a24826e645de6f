#pragma once

#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;

// The single centred column of the login and first-run pages: 600 pixels wide when the window
// is wider than 1024 pixels, 500 when it is wider than 600, otherwise the whole width. The
// column is centred both ways and scrolls when its content is taller than the page.
class CenteredPageColumn : public QScrollArea {
    Q_OBJECT
public:
    explicit CenteredPageColumn(QWidget *parent = nullptr);

    // Where the page puts its content.
    QVBoxLayout *columnLayout() const { return m_layout; }
    QWidget *column() const { return m_column; }

    // The column's width for a window width; 0 means the whole width.
    static int widthLimitFor(int windowWidth);
    int columnWidth() const;
    // Keeps the column at the top instead of centring it vertically (pages of a form).
    void setTopAligned(bool top);
    // Gives the column the side margins of the login and first-run pages (48, 32 or 24 pixels by
    // the same window widths as the width limit) and 24 pixels above and below.
    void setPageMargins(bool on);
    static int sideMarginFor(int windowWidth);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void watchWindow();
    void updateColumnWidth();

    QWidget *m_column;
    QVBoxLayout *m_layout;
    QVBoxLayout *m_rows;
    bool m_pageMargins = false;
    QPointer<QWidget> m_window;
};
