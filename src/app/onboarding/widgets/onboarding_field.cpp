#include "onboarding/widgets/onboarding_field.h"

#include "core/theme/quorv_theme.h"
#include "shared/widgets/theme_icon.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
const QString kBareEditor =
    QStringLiteral("QLineEdit, QPlainTextEdit { background: transparent; border: none; padding: 0px; font-size: 15px; }"
                   "QLineEdit:focus, QPlainTextEdit:focus { border: none; padding: 0px; }");
} // namespace

// The rounded box around the editor; its border shows focus and errors.
class OnboardingField::Box : public QFrame {
public:
    Box(OnboardingField *owner) : QFrame(owner), m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeColors &c = QuorvTheme::current().colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool focus = m_owner->editor()->hasFocus();
        const bool error = !m_owner->m_error.isEmpty();
        const qreal w = focus || error ? 2 : 1;
        const QColor border = error ? c.error : focus ? c.primary : c.cardBorder;
        p.setPen(QPen(border, w));
        p.setBrush(c.surface);
        p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), 12, 12);
    }

private:
    OnboardingField *m_owner;
};

OnboardingField::OnboardingField(const QString &label, const QString &icon, Kind kind, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    auto *labelRow = new QHBoxLayout;
    labelRow->setSpacing(6);
    m_label = new QLabel(label, this);
    QuorvTheme::setTextStyle(m_label, TextRole::TitleSmall);
    labelRow->addWidget(m_label);
    m_suffix = new QLabel(this);
    QuorvTheme::setTextStyle(m_suffix, TextRole::BodyMedium);
    QuorvTheme::setTone(m_suffix, QStringLiteral("muted"));
    m_suffix->hide();
    labelRow->addWidget(m_suffix);
    labelRow->addStretch(1);
    col->addLayout(labelRow);

    m_box = new Box(this);
    m_boxRow = new QHBoxLayout(m_box);
    m_boxRow->setContentsMargins(14, 12, 10, 12);
    m_boxRow->setSpacing(12);
    m_icon = new ThemeIcon(icon, 22, ThemeColor::Icon, m_box);
    if (kind == Kind::MultiLine) {
        m_plain = new QPlainTextEdit(m_box);
        m_plain->setTabChangesFocus(true);
        m_plain->setFrameShape(QFrame::NoFrame);
        m_plain->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_plain->viewport()->setAutoFillBackground(false);
        m_plain->document()->setDocumentMargin(0);
        connect(m_plain, &QPlainTextEdit::textChanged, this, [this] { emit textChanged(m_plain->toPlainText()); });
        m_boxRow->addWidget(m_icon, 0, Qt::AlignTop);
        setLines(2);
    } else {
        m_line = new QLineEdit(m_box);
        m_line->setFrame(false);
        connect(m_line, &QLineEdit::textChanged, this, &OnboardingField::textChanged);
        m_boxRow->addWidget(m_icon, 0, Qt::AlignVCenter);
    }
    editor()->setStyleSheet(kBareEditor);
    editor()->setAccessibleName(label);
    editor()->installEventFilter(this);
    m_boxRow->addWidget(editor(), 1);
    setFocusProxy(editor());
    m_label->setBuddy(editor());
    col->addWidget(m_box);

    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(4, 0, 4, 0);
    QuorvTheme::setTextStyle(m_message, TextRole::BodySmall);
    col->addWidget(m_message);
    updateMessage();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QWidget *OnboardingField::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_plain);
}

QString OnboardingField::label() const
{
    return m_label->text();
}

void OnboardingField::setSuffix(const QString &suffix)
{
    m_suffix->setText(suffix);
    m_suffix->setVisible(!suffix.isEmpty());
}

void OnboardingField::setHint(const QString &hint)
{
    if (m_line)
        m_line->setPlaceholderText(hint);
    else
        m_plain->setPlaceholderText(hint);
}

void OnboardingField::setNote(const QString &note)
{
    m_note = note;
    updateMessage();
}

void OnboardingField::setErrorText(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    updateMessage();
    m_box->update();
}

void OnboardingField::updateMessage()
{
    const bool error = !m_error.isEmpty();
    m_message->setText(error ? m_error : m_note);
    m_message->setAccessibleName(m_message->text());
    QuorvTheme::setTone(m_message, error ? QStringLiteral("error") : QStringLiteral("muted"));
    m_message->setVisible(!m_message->text().isEmpty());
    editor()->setAccessibleDescription(m_message->text());
}

QString OnboardingField::text() const
{
    return m_line ? m_line->text() : m_plain->toPlainText();
}

void OnboardingField::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_plain->setPlainText(text);
}

void OnboardingField::setLines(int lines)
{
    m_lines = lines;
    if (!m_plain)
        return;
    const QFontMetrics fm(m_plain->font());
    m_plain->setFixedHeight(fm.lineSpacing() * qMax(1, lines) + 6);
}

void OnboardingField::addTrailingWidget(QWidget *widget)
{
    widget->setParent(m_box);
    m_boxRow->addWidget(widget, 0, Qt::AlignVCenter);
}

bool OnboardingField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor()) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            m_icon->setColor(event->type() == QEvent::FocusIn ? ThemeColor::Primary : ThemeColor::Icon);
            m_box->update();
        } else if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
            setLines(m_lines);
        }
    }
    return QWidget::eventFilter(watched, event);
}
