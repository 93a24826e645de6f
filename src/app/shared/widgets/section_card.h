#pragma once

#include <QFrame>

class QLabel;
class QVBoxLayout;

// A card that groups one section of a page: the theme's card surface, border and corners,
// an optional title, and a column for the section's content.
class SectionCard : public QFrame {
    Q_OBJECT
public:
    explicit SectionCard(const QString &title = QString(), QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    QVBoxLayout *contentLayout() const { return m_content; }
    QLabel *titleLabel() const { return m_title; }

private:
    QLabel *m_title;
    QVBoxLayout *m_content;
};
