#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// A labelled text field in the Material manner: the label rests inside the empty field and
// floats onto its top border while the field has focus or text; the hint shows while the label
// floats; a helper text or, in its place, the inline error text shows under the field, and an
// error turns the border and the label red. The editor's accessible name is the label.
class TextField : public QWidget {
    Q_OBJECT
public:
    enum class Mode { SingleLine, MultiLine };

    explicit TextField(const QString &label = QString(), QWidget *parent = nullptr, Mode mode = Mode::SingleLine);

    QString label() const;
    void setLabel(const QString &label);
    QString text() const;
    void setText(const QString &text);
    QString hint() const { return m_hint; }
    void setHint(const QString &hint);
    void setHelperText(const QString &text);
    QString helperText() const { return m_helper; }

    // An empty text clears the error.
    void setErrorText(const QString &text);
    QString errorText() const { return m_error; }
    bool hasError() const { return !m_error.isEmpty(); }

    // Answers the error text for a value, or an empty text when the value is fine.
    void setValidator(std::function<QString(const QString &)> validator) { m_validator = std::move(validator); }
    // Runs the validator, shows or clears its error, answers whether the value is valid.
    bool validate();

    // Multi-line fields: the visible number of lines.
    void setLines(int lines);

    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *plainTextEdit() const { return m_plain; }
    QWidget *editor() const;
    bool isLabelFloating() const;
    // The text under the field (error or helper), for tests and screen readers.
    QLabel *messageLabel() const { return m_message; }
    QLabel *labelWidget() const { return m_label; }

signals:
    void textChanged(const QString &text);
    void editingFinished();
    void returnPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateState();
    void layoutBox();
    int editorHeight() const;

    class Box;
    Box *m_box = nullptr;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_message = nullptr;
    QString m_hint;
    QString m_helper;
    QString m_error;
    std::function<QString(const QString &)> m_validator;
    int m_lines = 3;
};
