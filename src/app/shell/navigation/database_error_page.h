#pragma once

#include <QWidget>

class QPushButton;

// Shown instead of any page when the technicians could not be counted (the database failed):
// the error's text and "Reintentar". Never the first-run wizard, which could then overwrite the
// workshop's data.
class DatabaseErrorPage : public QWidget {
    Q_OBJECT
public:
    explicit DatabaseErrorPage(const QString &errorText, QWidget *parent = nullptr);
    QPushButton *retryButton() const { return m_retry; }

Q_SIGNALS:
    void retryRequested();

private:
    QPushButton *m_retry;
};
