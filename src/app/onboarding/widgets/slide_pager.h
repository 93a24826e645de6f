#pragma once

#include <QList>
#include <QWidget>

class QVariantAnimation;

// Pages side by side of which one is shown; changing the page slides the new one in from the
// side (300 ms, ease in and out). The pages cannot be swiped: only slideTo changes them.
class SlidePager : public QWidget {
    Q_OBJECT
public:
    explicit SlidePager(QWidget *parent = nullptr);

    static constexpr int kSlideMs = 300;

    // Takes ownership.
    void addPage(QWidget *page);
    int count() const { return int(m_pages.size()); }
    QWidget *page(int index) const { return m_pages.value(index); }
    // The page shown, or being slid to.
    int currentIndex() const { return m_current; }
    QWidget *currentPage() const { return page(m_current); }
    bool isSliding() const;

    void slideTo(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(qreal progress);
    void finish();

    QList<QWidget *> m_pages;
    int m_current = 0;
    int m_previous = -1;
    QVariantAnimation *m_slide;
};
