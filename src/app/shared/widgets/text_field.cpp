#include "shared/widgets/text_field.h"

#include "shared/widgets/form_refusal.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/theme_icon.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleOptionComboBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// Room above the box for the floating label, which sits there clear of the border.
constexpr int kLabelRoom = 20;
constexpr int kFloatingInset = 4;
constexpr int kTextInset = 16;
// With a leading icon: the icon 14 pixels in, the text after it (the style sheet's padding).
constexpr int kIconInset = 14;
constexpr int kIconSize = 20;
constexpr int kIconTextInset = 44;
constexpr int kTrailingGap = 6;

// Positions of the halves of characters whose other half is missing (a surrogate without its
// partner, as a paste of damaged text can bring): no character at all, shown as nothing or a box,
// and stored in the UTF-8 database as "?".
QList<qsizetype> loneSurrogates(const QString &text)
{
    QList<qsizetype> at;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i; // a whole character
        else if (c.isSurrogate())
            at.append(i);
    }
    return at;
}

// Takes out of an editor's text the halves of characters that lost their other half, as they
// come in (typed, pasted or set), so that what the field shows is what a form stores. True when
// it had to: setting the text again announces it again, without them.
bool dropLoneSurrogates(QLineEdit *line, QPlainTextEdit *plain)
{
    const QString now = line ? line->text() : plain->toPlainText();
    const QList<qsizetype> lone = loneSurrogates(now);
    if (lone.isEmpty())
        return false;
    if (line) {
        int cursor = line->cursorPosition();
        QString clean = now;
        for (auto it = lone.crbegin(); it != lone.crend(); ++it) {
            clean.remove(*it, 1);
            if (*it < cursor)
                --cursor;
        }
        line->setText(clean);
        line->setCursorPosition(cursor);
        return true;
    }
    QTextCursor cursor(plain->document());
    cursor.beginEditBlock();
    for (auto it = lone.crbegin(); it != lone.crend(); ++it) {
        cursor.setPosition(int(*it));
        cursor.setPosition(int(*it) + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    return true;
}

// A drop-down whose field shows a leading icon: that icon stands for the chosen entry in the box,
// so the entry's own icon (shown in the list) is not drawn beside it. It tells its field before
// its list opens (TextField::popupAboutToShow), whatever opened it: a click, a key or a screen
// reader's action.
class DropDownBox final : public QComboBox {
public:
    DropDownBox(TextField *field, QWidget *parent) : QComboBox(parent), m_field(field) {}
    void initStyleOption(QStyleOptionComboBox *option) const override
    {
        QComboBox::initStyleOption(option);
        if (property("leadingIcon").toBool())
            option->currentIcon = QIcon();
    }
    void showPopup() override
    {
        emit m_field->popupAboutToShow();
        QComboBox::showPopup();
    }

private:
    TextField *m_field;
};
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
        return {qMin(160, m_owner->editor()->minimumSizeHint().width()), m_owner->editorHeight() + kLabelRoom};
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_owner->layoutBox(); }

private:
    TextField *m_owner;
};

TextField::TextField(const QString &label, QWidget *parent, Mode mode) : QWidget(parent)
{
    // A drop-down then tells its label and its entry to screen readers.
    KitAccessibility::install();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_box = new Box(this);
    m_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    switch (mode) {
    case Mode::MultiLine:
        m_plain = new QPlainTextEdit(m_box);
        m_plain->setTabChangesFocus(true);
        connect(m_plain, &QPlainTextEdit::textChanged, this, [this] {
            if (dropLoneSurrogates(nullptr, m_plain))
                return; // the text without them has been announced already
            if (limitPlainText())
                return; // the trimmed text has been announced already
            updateState();
            emit textChanged(m_plain->toPlainText());
        });
        break;
    case Mode::DropDown:
        m_combo = new DropDownBox(this, m_box);
        connect(m_combo, &QComboBox::currentTextChanged, this, [this](const QString &t) {
            updateState();
            emit textChanged(t);
        });
        break;
    case Mode::SingleLine:
        m_line = new QLineEdit(m_box);
        connect(m_line, &QLineEdit::textChanged, this, [this](const QString &t) {
            if (dropLoneSurrogates(m_line, nullptr))
                return; // the text without them has been announced already
            updateState();
            emit textChanged(t);
        });
        connect(m_line, &QLineEdit::editingFinished, this, &TextField::editingFinished);
        connect(m_line, &QLineEdit::returnPressed, this, [this] {
            // Enter may save the form: a field it refuses is noted like a click of "Guardar".
            FormRefusal::begin();
            emit returnPressed();
        });
        break;
    }
    editor()->installEventFilter(this);
    setFocusProxy(editor());

    m_labelText = label;
    m_label = new QLabel(label, m_box);
    m_label->setTextFormat(Qt::RichText);
    m_label->setProperty("fieldPart", QStringLiteral("label"));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label is the editor's labelled-by relation: how the Linux bridge labels a drop-down,
    // whose name there is its entry.
    m_label->setBuddy(editor());

    column->addWidget(m_box);
    m_message = new QLabel(this);
    m_message->setProperty("fieldPart", QStringLiteral("helper"));
    m_message->setWordWrap(true);
    m_message->setContentsMargins(kFloatingInset, 0, kFloatingInset, 0);
    // A message that appears under the field (an error as it is typed, a refused save) is heard.
    KitAccessibility::setNotice(m_message);
    m_message->hide();
    m_counter = new QLabel(this);
    m_counter->setProperty("fieldPart", QStringLiteral("helper"));
    m_counter->setContentsMargins(kFloatingInset, 0, kFloatingInset, 0);
    m_counter->hide();
    auto *under = new QHBoxLayout;
    under->setContentsMargins(0, 0, 0, 0);
    under->setSpacing(8);
    under->addWidget(m_message, 1);
    under->addWidget(m_counter, 0, Qt::AlignTop | Qt::AlignRight);
    column->addLayout(under);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateState();
}

// The editor loses focus while QWidget's destructor runs, when this object is no longer a
// TextField: its signals must not reach our members or re-emit ours from then on.
TextField::~TextField()
{
    for (QWidget *editor : {static_cast<QWidget *>(m_line), static_cast<QWidget *>(m_plain), static_cast<QWidget *>(m_combo)})
        if (editor)
            editor->disconnect(this);
}

QWidget *TextField::editor() const
{
    if (m_line)
        return m_line;
    if (m_combo)
        return m_combo;
    return m_plain;
}

QString TextField::label() const
{
    return m_labelText;
}

void TextField::setLabel(const QString &label)
{
    m_labelText = label;
    updateState();
}

void TextField::setLabelSuffix(const QString &suffix)
{
    m_suffix = suffix;
    updateState();
}

void TextField::setLabelAlwaysAbove(bool above)
{
    m_alwaysAbove = above;
    updateState();
}

QString TextField::text() const
{
    if (m_line)
        return m_line->text();
    if (m_combo)
        return m_combo->currentText();
    return m_plain->toPlainText();
}

void TextField::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else if (m_combo)
        m_combo->setCurrentIndex(m_combo->findText(text));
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
    if (!text.isEmpty())
        FormRefusal::note(this);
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

void TextField::setLongList()
{
    // The popup the style otherwise opens over the chosen entry measures every entry's text to
    // size itself; this list stops at maxVisibleItems.
    if (!m_combo)
        return;
    m_combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // The list was made for the style's popup, which scrolls with arrows and hides its bar;
    // this one scrolls like any list, and its bar tells where in the list the rows stand.
    QAbstractItemView *list = m_combo->view();
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TextField::setLeadingIcon(const QString &icon)
{
    if (icon.isEmpty()) {
        delete m_icon;
        m_icon = nullptr;
    } else if (!m_icon) {
        m_icon = new ThemeIcon(icon, kIconSize, ThemeColor::Icon, m_box);
    } else {
        m_icon->setName(icon);
    }
    if (editor()->property("leadingIcon").toBool() != bool(m_icon)) {
        editor()->setProperty("leadingIcon", bool(m_icon));
        QuorvTheme::repolish(editor());
    }
    updateState();
}

QString TextField::leadingIcon() const
{
    return m_icon ? m_icon->name() : QString();
}

void TextField::addTrailingWidget(QWidget *widget)
{
    widget->setParent(m_box);
    m_trailing.append(widget);
    widget->show();
    int room = 0;
    for (QWidget *w : std::as_const(m_trailing))
        room += w->sizeHint().width() + kTrailingGap;
    if (m_line)
        m_line->setTextMargins(0, 0, room, 0);
    layoutBox();
}

void TextField::setMaxLength(int max, bool counter)
{
    setMaxLength(max, counter ? Counter::Always : Counter::Hidden);
}

void TextField::setMaxLength(int max, Counter counter)
{
    m_maxLength = max;
    m_counterMode = m_combo || max < 0 ? Counter::Hidden : counter;
    if (m_line)
        m_line->setMaxLength(max < 0 ? 32767 : max);
    else if (m_plain)
        limitPlainText();
    m_counter->setVisible(m_counterMode == Counter::Always);
    updateCounter();
}

bool TextField::limitPlainText()
{
    const QString now = m_plain->toPlainText();
    if (m_maxLength >= 0 && now.size() > m_maxLength) {
        QTextCursor cursor = m_plain->textCursor();
        const int grown = int(now.size() - m_previousText.size());
        if (grown > 0 && m_previousText.size() <= m_maxLength && cursor.position() >= grown) {
            // What was just typed or pasted ends at the cursor: keep only the part that fits.
            const int excess = int(now.size()) - m_maxLength;
            const int end = cursor.position();
            cursor.setPosition(end - excess);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
        } else {
            cursor.setPosition(m_maxLength);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        // Removing emits textChanged again, which lands here with a text that fits.
        cursor.removeSelectedText();
        return true;
    }
    m_previousText = now;
    return false;
}

void TextField::updateCounter()
{
    if (!m_counter || m_maxLength < 0)
        return;
    const qsizetype size = text().size();
    if (m_counterMode == Counter::NearLimit)
        m_counter->setVisible(size >= m_maxLength - m_maxLength / 10);
    const QString shown = QStringLiteral("%1/%2").arg(size).arg(m_maxLength);
    if (m_counter->text() != shown) {
        m_counter->setText(shown);
        m_counter->setAccessibleName(shown);
    }
}

int TextField::textInset() const
{
    return m_icon ? kIconTextInset : kTextInset;
}

int TextField::editorHeight() const
{
    if (m_line)
        return m_line->sizeHint().height();
    if (m_combo)
        return qMax(m_combo->sizeHint().height(), m_combo->minimumSizeHint().height());
    // Lines of text plus the style sheet's padding and border and the document margin.
    const QFontMetrics fm(m_plain->font());
    return m_lines * fm.lineSpacing() + 2 * (10 + 1) + 2 * int(m_plain->document()->documentMargin());
}

bool TextField::isLabelFloating() const
{
    // A drop-down always shows something in its box (an entry or its hint): its label stays above.
    return m_alwaysAbove || m_combo || editor()->hasFocus() || !text().isEmpty();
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
    QString shown = m_labelText.toHtmlEscaped();
    if (!m_suffix.isEmpty())
        shown += QStringLiteral(" <span style=\"font-weight: 400;\">%1</span>").arg(m_suffix.toHtmlEscaped());
    if (m_label->text() != shown)
        m_label->setText(shown);
    const bool floating = isLabelFloating() || m_labelText.isEmpty();
    const QString state = hasError()             ? QStringLiteral("error")
                          : editor()->hasFocus() ? QStringLiteral("focused")
                                                 : QStringLiteral("idle");
    const bool labelChanged =
        m_label->property("floating").toBool() != floating || m_label->property("fieldState").toString() != state;
    m_label->setProperty("floating", floating);
    m_label->setProperty("fieldState", state);
    m_label->setVisible(!m_labelText.isEmpty());

    const bool editorChanged = editor()->property("error").toBool() != hasError();
    editor()->setProperty("error", hasError());

    const QString placeholder = floating ? m_hint : QString();
    if (m_line)
        m_line->setPlaceholderText(placeholder);
    else if (m_plain)
        m_plain->setPlaceholderText(placeholder);

    if (m_icon)
        m_icon->setColor(hasError() ? ThemeColor::Error : editor()->hasFocus() ? ThemeColor::Primary : ThemeColor::Icon);

    const QString message = hasError() ? m_error : m_helper;
    const QString part = hasError() ? QStringLiteral("error") : QStringLiteral("helper");
    const bool messageChanged = m_message->property("fieldPart").toString() != part;
    m_message->setProperty("fieldPart", part);
    if (m_message->text() != message) {
        m_message->setText(message);
        m_message->setAccessibleName(message);
    }
    m_message->setVisible(!message.isEmpty());

    // Every focus change and keystroke comes here: a reader is told of names that changed only.
    KitAccessibility::setName(editor(), m_labelText);
    KitAccessibility::setDescription(editor(), message);
    KitAccessibility::setName(m_label, m_labelText);
    updateCounter();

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

    // Single-line boxes centre their icon and controls; multi-line ones keep them at the top.
    const auto rowY = [&](int h) { return m_plain ? kLabelRoom + 12 : kLabelRoom + (editorHeight - h) / 2; };
    if (m_icon) {
        m_icon->move(kIconInset, rowY(kIconSize));
        m_icon->raise();
    }
    int right = m_box->width() - kTrailingGap - (m_combo ? 36 : 0);
    for (auto it = m_trailing.crbegin(); it != m_trailing.crend(); ++it) {
        const QSize s = (*it)->sizeHint();
        right -= s.width();
        (*it)->setGeometry(right, rowY(s.height()), s.width(), s.height());
        (*it)->raise();
        right -= kTrailingGap;
    }

    m_label->adjustSize();
    const QSize ls = m_label->sizeHint();
    const bool floating = m_label->property("floating").toBool();
    if (floating) {
        m_label->setGeometry(kFloatingInset, qMax(0, kLabelRoom - ls.height() - 3),
                             qMin(ls.width(), m_box->width() - kFloatingInset), ls.height());
    } else {
        const int x = textInset();
        const int y = m_plain ? kLabelRoom + 10 : kLabelRoom + (editorHeight - ls.height()) / 2;
        m_label->setGeometry(x, y, qMax(0, qMin(ls.width(), m_box->width() - x - kTextInset)), ls.height());
    }
    m_label->raise();
}
