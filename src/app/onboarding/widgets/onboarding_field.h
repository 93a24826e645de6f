#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ThemeIcon;

// A field of the first-run forms: its label in bold above it (with an optional lighter suffix
// such as "(opcional)"), the editor in a box filled with the surface colour with rounded corners
// and an icon at its start, a grey hint, and under it a small muted note or, in its place, the
// field's check message in red. The editor's accessible name is the label.
class OnboardingField : public QWidget {
    Q_OBJECT
public:
    enum class Kind { SingleLine, MultiLine };

    OnboardingField(const QString &label, const QString &icon, Kind kind = Kind::SingleLine, QWidget *parent = nullptr);

    QString label() const;
    void setSuffix(const QString &suffix);
    void setHint(const QString &hint);
    void setNote(const QString &note);
    QString note() const { return m_note; }
    // An empty text clears the message and shows the note again.
    void setErrorText(const QString &error);
    QString errorText() const { return m_error; }

    QString text() const;
    void setText(const QString &text);
    // Multi-line fields: the number of visible lines.
    void setLines(int lines);

    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *plainTextEdit() const { return m_plain; }
    QWidget *editor() const;
    // The text under the field (note or message).
    QLabel *messageLabel() const { return m_message; }
    // A control at the end of the box (the PIN fields' eye button).
    void addTrailingWidget(QWidget *widget);

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Box;
    void updateMessage();

    QLabel *m_label;
    QLabel *m_suffix;
    Box *m_box;
    QHBoxLayout *m_boxRow;
    ThemeIcon *m_icon;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    QLabel *m_message;
    QString m_note;
    QString m_error;
    int m_lines = 2;
};
