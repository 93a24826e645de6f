#pragma once

#include "core/utils/app_error.h"

#include <QString>

#include <exception>
#include <optional>

// Runs independent loading steps one after another: a failing step does not stop the others, and
// the first failure is kept for the one log line and message, or to be raised again.
class FirstFailure {
public:
    template <typename Step> void run(Step &&step)
    {
        try {
            step();
        } catch (const std::exception &e) {
            if (!m_text) {
                m_text = errorText(e);
                m_error = std::current_exception();
            }
        }
    }

    explicit operator bool() const { return m_text.has_value(); }
    const QString &text() const { return *m_text; }
    [[noreturn]] void rethrow() const { std::rethrow_exception(m_error); }

private:
    std::optional<QString> m_text;
    std::exception_ptr m_error;
};
