#pragma once

#include <QLabel>

// A one-line label that cuts its text with "…" at the end when it is wider than the room it gets
// (a chip's "Falla: …", a card's title, a legend entry); it never widens its row. The full text
// stays its accessible name and shows as its tooltip while cut.
//
//   auto *falla = new ElidedLabel(QStringLiteral("Falla: ") + problema, chip);
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_full; }
    bool isElided() const { return text() != m_full; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString m_full;
};
