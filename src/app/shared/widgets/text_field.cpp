#include "shared/widgets/text_field.h"

#include "core/theme/quorv_theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// Room above the editor for the floating label, which sits centred on the top border.
constexpr int kLabelRoom = 8;
constexpr int kLabelInset = 12;
constexpr int kTextInset = 16;
} // namespace

// The editor plus the room for the floating label; places both whenever it is resized.
class TextField::Box : public QWidget {
public:
    Box(TextField *owner) : QWidget(owner), m_owner(owner) {}
    QSize sizeHint() const override
    {
        return {m_owner->editor()->sizeHint().width(), m_owner->editorHeight() + kLabelRoom};
    }
    QSize minimumSizeHint() const override
    {
        return {m_owner->editor()->minimumSizeHint().width(), m_owner->editorHeight() + kLabelRoom};
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_owner->layoutBox(); }

private:
    TextField *m_owner;
};

TextField::TextField(const QString &label, QWidget *parent, Mode mode) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_box = new Box(this);
    m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (mode == Mode::MultiLine) {
        m_plain = new QPlainTextEdit(m_box);
        m_plain->setTabChangesFocus(true);
        connect(m_plain, &QPlainTextEdit::textChanged, this, [this] {
            updateState();
            emit textChanged(m_plain->toPlainText());
        });
        setLines(m_lines);
    } else {
        m_line = new QLineEdit(m_box);
        connect(m_line, &QLineEdit::textChanged, this, [this](const QString &t) {
            updateState();
            emit textChanged(t);
        });
        connect(m_line, &QLineEdit::editingFinished, this, &TextField::editingFinished);
        connect(m_line, &QLineEdit::returnPressed, this, &TextField::returnPressed);
    }
    editor()->installEventFilter(this);
    setFocusProxy(editor());

    m_label = new QLabel(label, m_box);
    m_label->setProperty("fieldPart", QStringLiteral("label"));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);

    column->addWidget(m_box);
    m_message = new QLabel(this);
    m_message->setProperty("fieldPart", QStringLiteral("helper"));
    m_message->setWordWrap(true);
    m_message->setContentsMargins(kTextInset, 0, kTextInset, 0);
    m_message->hide();
    column->addWidget(m_message);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateState();
}

QWidget *TextField::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_plain);
}

QString TextField::label() const
{
    return m_label->text();
}

void TextField::setLabel(const QString &label)
{
    m_label->setText(label);
    updateState();
}

QString TextField::text() const
{
    return m_line ? m_line->text() : m_plain->toPlainText();
}

void TextField::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_plain->setPlainText(text);
    updateState();
}

void TextField::setHint(const QString &hint)
{
    m_hint = hint;
    updateState();
}

void TextField::setHelperText(const QString &text)
{
    m_helper = text;
    updateState();
}

void TextField::setErrorText(const QString &text)
{
    m_error = text;
    updateState();
}

bool TextField::validate()
{
    setErrorText(m_validator ? m_validator(text()) : QString());
    return !hasError();
}

void TextField::setLines(int lines)
{
    m_lines = qMax(1, lines);
    layoutBox();
}

int TextField::editorHeight() const
{
    if (m_line)
        return m_line->sizeHint().height();
    // Lines of text plus the style sheet's padding and border and the document margin.
    const QFontMetrics fm(m_plain->font());
    return m_lines * fm.lineSpacing() + 2 * (10 + 1) + 2 * int(m_plain->document()->documentMargin());
}

bool TextField::isLabelFloating() const
{
    return editor()->hasFocus() || !text().isEmpty();
}

bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updateState();
    return QWidget::eventFilter(watched, event);
}

void TextField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        layoutBox();
    QWidget::changeEvent(event);
}

void TextField::updateState()
{
    const bool floating = isLabelFloating() || m_label->text().isEmpty();
    const QString state = hasError()             ? QStringLiteral("error")
                          : editor()->hasFocus() ? QStringLiteral("focused")
                                                 : QStringLiteral("idle");
    const bool labelChanged =
        m_label->property("floating").toBool() != floating || m_label->property("fieldState").toString() != state;
    m_label->setProperty("floating", floating);
    m_label->setProperty("fieldState", state);
    m_label->setVisible(!m_label->text().isEmpty());

    const bool editorChanged = editor()->property("error").toBool() != hasError();
    editor()->setProperty("error", hasError());

    const QString placeholder = floating ? m_hint : QString();
    if (m_line)
        m_line->setPlaceholderText(placeholder);
    else
        m_plain->setPlaceholderText(placeholder);

    const QString message = hasError() ? m_error : m_helper;
    const QString part = hasError() ? QStringLiteral("error") : QStringLiteral("helper");
    const bool messageChanged = m_message->property("fieldPart").toString() != part;
    m_message->setProperty("fieldPart", part);
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());

    editor()->setAccessibleName(m_label->text());
    editor()->setAccessibleDescription(message);

    if (labelChanged)
        QuorvTheme::repolish(m_label);
    if (editorChanged)
        QuorvTheme::repolish(editor());
    if (messageChanged)
        QuorvTheme::repolish(m_message);
    layoutBox();
}

void TextField::layoutBox()
{
    if (!m_label)
        return; // still being built
    QWidget *ed = editor();
    const int editorHeight = this->editorHeight();
    if (m_box->height() != editorHeight + kLabelRoom)
        m_box->setFixedHeight(editorHeight + kLabelRoom);
    ed->setGeometry(0, kLabelRoom, m_box->width(), editorHeight);

    m_label->adjustSize();
    const QSize ls = m_label->sizeHint();
    const bool floating = m_label->property("floating").toBool();
    if (floating) {
        m_label->setGeometry(kLabelInset, kLabelRoom - ls.height() / 2, ls.width(), ls.height());
    } else {
        const int y = m_plain ? kLabelRoom + 10 : kLabelRoom + (editorHeight - ls.height()) / 2;
        m_label->setGeometry(kTextInset, y, qMin(ls.width(), m_box->width() - 2 * kTextInset), ls.height());
    }
    m_label->raise();
}
