#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ThemeIcon;

// The one field of every form (first-run pages, customer pages, equipment editor, every form to
// come), for a line of text, several lines or a drop-down: a bordered box with an optional icon
// inside its start; the label rests inside the empty box and, while the field has focus or a
// value, floats above the box's top border (never over it; a drop-down's label always stands
// there, since its box always shows an entry or its hint); the hint shows while the label
// floats; a helper text or, in its place, the error text shows under the box, and an error turns
// the border, the label and the icon red. The editor's accessible name is the label.
//
//   auto *nombre = new TextField(QStringLiteral("Nombre"), this);
//   nombre->setLeadingIcon(QStringLiteral("person"));
//   nombre->setValidator([](const QString &t) { return t.trimmed().isEmpty() ? QStringLiteral("Campo requerido") : QString(); });
//   auto *tipo = new TextField(QStringLiteral("Tipo"), this, TextField::Mode::DropDown);
//   tipo->comboBox()->addItems({...});
class TextField : public QWidget {
    Q_OBJECT
public:
    enum class Mode { SingleLine, MultiLine, DropDown };

    explicit TextField(const QString &label = QString(), QWidget *parent = nullptr, Mode mode = Mode::SingleLine);
    ~TextField() override;

    QString label() const;
    void setLabel(const QString &label);
    // A lighter text after the label, such as "(opcional)"; not part of the accessible name.
    void setLabelSuffix(const QString &suffix);
    // The label always stands above the box and the hint always shows (forms whose hints guide
    // the first entry, such as the first-run pages).
    void setLabelAlwaysAbove(bool above);
    QString text() const;
    void setText(const QString &text);
    QString hint() const { return m_hint; }
    void setHint(const QString &hint);
    void setHelperText(const QString &text);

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

    // At most `max` characters, for every mode that takes text: typing stops there, and a paste
    // keeps what fits. With `counter`, "n/max" stands under the end of the box (a note's 200).
    void setMaxLength(int max, bool counter = false);
    // When "n/max" shows: never, always, or once the text reaches the last tenth of the limit, so
    // that a field whose bound is rarely met (a customer's name) tells it only when it matters,
    // a paste cut to fit included.
    enum class Counter { Hidden, Always, NearLimit };
    void setMaxLength(int max, Counter counter);
    int maxLength() const { return m_maxLength; }
    QLabel *counterLabel() const { return m_counter; }

    // The Material icon inside the start of the box; an empty name removes it. May change at any
    // time (a drop-down that shows the chosen entry's icon).
    void setLeadingIcon(const QString &icon);
    QString leadingIcon() const;
    ThemeIcon *leadingIconWidget() const { return m_icon; }
    // A control inside the end of the box (a PIN field's eye button); the text stops before it.
    void addTrailingWidget(QWidget *widget);
    // A drop-down over a list of any length (every customer): its list opens under the box with a
    // few rows, without measuring every entry first. Pair it with a model that reads on demand.
    void setLongList();

    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *plainTextEdit() const { return m_plain; }
    QComboBox *comboBox() const { return m_combo; }
    QWidget *editor() const;
    bool isLabelFloating() const;
    // The text under the field (error or helper), for tests and screen readers.
    QLabel *messageLabel() const { return m_message; }
    QLabel *labelWidget() const { return m_label; }

signals:
    void textChanged(const QString &text);
    // A drop-down's list is about to open; its model may still change what the list will show.
    void popupAboutToShow();
    void editingFinished();
    void returnPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateState();
    void updateCounter();
    // Keeps a multi-line text within maxLength() after a change that went past it; true when it
    // had to cut.
    bool limitPlainText();
    void layoutBox();
    int textInset() const;
    int editorHeight() const;

    class Box;
    Box *m_box = nullptr;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    QComboBox *m_combo = nullptr;
    ThemeIcon *m_icon = nullptr;
    QList<QWidget *> m_trailing;
    QLabel *m_label = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_counter = nullptr;
    int m_maxLength = -1;
    Counter m_counterMode = Counter::Hidden;
    QString m_previousText;
    QString m_hint;
    QString m_helper;
    QString m_error;
    std::function<QString(const QString &)> m_validator;
    int m_lines = 3;
    QString m_labelText;
    QString m_suffix;
    bool m_alwaysAbove = false;
};
