#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TextField;

// A field of the first-run forms: the kit's TextField with its icon inside the box, the label
// always above it (with an optional lighter suffix such as "(opcional)"), the hint always shown,
// and under it a small muted note or, in its place, the field's check message in red. The
// editor's accessible name is the label.
class OnboardingField : public QWidget {
    Q_OBJECT
public:
    enum class Kind { SingleLine, MultiLine };

    OnboardingField(const QString &label, const QString &icon, Kind kind = Kind::SingleLine, QWidget *parent = nullptr);

    TextField *field() const { return m_field; }
    QString label() const;
    void setSuffix(const QString &suffix);
    void setHint(const QString &hint);
    void setNote(const QString &note);
    QString note() const { return m_note; }
    // An empty text clears the message and shows the note again.
    void setErrorText(const QString &error);
    QString errorText() const;

    QString text() const;
    void setText(const QString &text);
    // Multi-line fields: the number of visible lines.
    void setLines(int lines);

    QLineEdit *lineEdit() const;
    QPlainTextEdit *plainTextEdit() const;
    QWidget *editor() const;
    // The text under the field (note or message).
    QLabel *messageLabel() const;
    // A control at the end of the box (the PIN fields' eye button).
    void addTrailingWidget(QWidget *widget);

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    TextField *m_field;
    QString m_note;
};
