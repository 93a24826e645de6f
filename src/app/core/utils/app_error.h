#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The system's own error: a Spanish message for the user. Pages and log lines show text(), the
// message itself; subclasses (the database layer) carry their own text.
class AppError : public std::exception {
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    ~AppError() override = default;

    const QString &message() const noexcept { return m_message; }
    virtual QString text() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

protected:
    void setWhat(const QString &w) { m_what = w.toUtf8(); }

private:
    QString m_message;
    QByteArray m_what;
};

// A refusal of what the user typed or asked for (an amount out of bounds, a discount above the
// subtotal, a PIN of the wrong length, a name already taken): nothing failed, the message says
// what to change. Screens show it alone, as a warning (MessageBar::failure).
class InputRefusal : public AppError {
public:
    using AppError::AppError;
};

inline bool isInputRefusal(const std::exception &e)
{
    return dynamic_cast<const InputRefusal *>(&e) != nullptr;
}

// Text of any caught exception in the form pages and log lines show.
inline QString errorText(const std::exception &e)
{
    if (auto *app = dynamic_cast<const AppError *>(&e))
        return app->text();
    return QString::fromUtf8(e.what());
}
