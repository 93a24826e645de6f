/*
 * Holds the outcome of an operation as a value or an error, with a flag that tells which. The
 * constructors from parts are private, so success and error set the flag and the filled optional
 * together and the two agree. Callers look at the flag and the optionals themselves, or let when
 * choose the callback. The void specialisation works the same way with no value to hold.
 */
#pragma once

#include <QString>
#include <QTextStream>
#include <functional>
#include <optional>
#include <type_traits>

// The answer of the customer and equipment holders: a success with a value, or a failure with
// a message for the user. Result<void> is the success without value.
template <typename T, typename E = QString>
class Result {
public:
    static Result success(T data) { return Result(std::optional<T>(std::move(data)), std::nullopt, true); }
    static Result error(E message) { return Result(std::nullopt, std::optional<E>(std::move(message)), false); }

    // Empty after a failure, so check isSuccess before dereferencing.
    const std::optional<T> &data() const { return m_data; }
    const std::optional<E> &errorValue() const { return m_error; }
    bool isSuccess() const { return m_success; }

    // Runs exactly one callback at once; answers what onSuccess answers, nothing for a failure.
    template <typename OnError, typename OnSuccess>
    auto when(OnError &&onError, OnSuccess &&onSuccess) const
    {
        using R = std::invoke_result_t<OnSuccess, const T &>;
        if (m_success) {
            // When onSuccess returns void, so does when. Otherwise both paths must return
            // std::optional<R> for the deduced type to agree: a callback returning int gives a
            // filled optional<int>, and a failure an empty one.
            if constexpr (std::is_void_v<R>)
                onSuccess(*m_data);
            else
                return std::optional<R>(onSuccess(*m_data));
        } else {
            // Whatever onError returns is dropped.
            onError(*m_error);
            if constexpr (!std::is_void_v<R>)
                return std::optional<R>();
        }
    }

    bool operator==(const Result &o) const
    {
        return m_data == o.m_data && m_error == o.m_error && m_success == o.m_success;
    }

    QString toString() const
    {
        QString out;
        QTextStream s(&out);
        if (m_success)
            s << "Result.success(" << describe(m_data) << ")";
        else
            s << "Result.error(" << describe(m_error) << ")";
        return out;
    }

private:
    Result(std::optional<T> d, std::optional<E> e, bool ok) : m_data(std::move(d)), m_error(std::move(e)), m_success(ok) {}

    // Chosen at compile time, the first match winning, so a type with no known text form still
    // compiles and prints an ellipsis. A Result<int> holding 5 prints Result.success(5).
    template <typename X>
    static QString describe(const std::optional<X> &v)
    {
        if (!v)
            return QStringLiteral("null");
        if constexpr (std::is_convertible_v<X, QString>)
            return QString(*v);
        else if constexpr (requires(const X &x) { x.toString(); })
            return v->toString();
        else if constexpr (std::is_arithmetic_v<X>)
            return QString::number(*v);
        else
            return QStringLiteral("…");
    }

    std::optional<T> m_data;
    std::optional<E> m_error;
    bool m_success;
};

// std::optional<void> is not allowed, so a result without a value needs its own specialisation.
template <typename E>
class Result<void, E> {
public:
    static Result success() { return Result(std::nullopt, true); }
    static Result error(E message) { return Result(std::optional<E>(std::move(message)), false); }

    const std::optional<E> &errorValue() const { return m_error; }
    bool isSuccess() const { return m_success; }

    // Unlike the general form, onSuccess takes no argument and its result is dropped.
    template <typename OnError, typename OnSuccess>
    void when(OnError &&onError, OnSuccess &&onSuccess) const
    {
        if (m_success)
            onSuccess();
        else
            onError(*m_error);
    }

    bool operator==(const Result &o) const { return m_error == o.m_error && m_success == o.m_success; }

    QString toString() const
    {
        // Needs an E that converts to QString; there is no fallback as in describe.
        return m_success ? QStringLiteral("Result.success(null)")
                         : QStringLiteral("Result.error(") + QString(*m_error) + QLatin1Char(')');
    }

private:
    Result(std::optional<E> e, bool ok) : m_error(std::move(e)), m_success(ok) {}
    std::optional<E> m_error;
    bool m_success;
};
