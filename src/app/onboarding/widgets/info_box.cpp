/*
 * Stacks headings, texts and points in one vertical layout and paints the rounded frame behind
 * them itself. Each add method makes a word-wrapping label, puts it in the layout and in a shared
 * list, and answers it so that the caller can adjust it. The setters for border and fill store
 * their values and ask for a repaint, and the colours are resolved only there.
 */
#include "onboarding/widgets/info_box.h"

#include "shared/widgets/quorv_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The dot of a point.
class Dot : public QWidget {
public:
    explicit Dot(QWidget *parent) : QWidget(parent) { setFixedSize(18, 18); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ThemeIcon::resolve(ThemeColor::Primary));
        // A 6 px circle in the middle of the square: 6 + 6 + 6 = 18, the size given to a point's
        // icon, so texts line up beside either mark.
        p.drawEllipse(QRectF(6, 6, 6, 6));
    }
};

} // namespace

InfoBox::InfoBox(QWidget *parent) : QFrame(parent)
{
    m_col = new QVBoxLayout(this);
    m_col->setContentsMargins(20, 20, 20, 20);
    m_col->setSpacing(12);
}

void InfoBox::setBorder(ThemeColor color, double opacity)
{
    m_borderColor = color;
    m_borderOpacity = opacity;
    update();
}

void InfoBox::setFilled(bool fill)
{
    m_fill = fill;
    update();
}

QLabel *InfoBox::addHeading(const QString &icon, ThemeColor iconColor, const QString &text)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    if (!icon.isEmpty())
        row->addWidget(new ThemeIcon(icon, 24, iconColor, this), 0, Qt::AlignVCenter);
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    QuorvTheme::setTextStyle(label, TextRole::TitleMedium);
    row->addWidget(label, 1);
    m_col->addLayout(row);
    m_labels.append(label);
    return label;
}

QLabel *InfoBox::addText(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    QuorvTheme::setTextStyle(label, TextRole::BodyMedium);
    QuorvTheme::setTone(label, QStringLiteral("muted"));
    m_col->addWidget(label);
    m_labels.append(label);
    return label;
}

QLabel *InfoBox::addPoint(const QString &icon, const QString &text)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    // Aligned to the top so that the mark stays beside the first line when the text wraps over
    // several.
    if (icon.isEmpty())
        row->addWidget(new Dot(this), 0, Qt::AlignTop);
    else
        row->addWidget(new ThemeIcon(icon, 18, ThemeColor::Primary, this), 0, Qt::AlignTop);
    auto *label = new QLabel(text, this);
    label->setWordWrap(true);
    QuorvTheme::setTextStyle(label, TextRole::BodyMedium);
    row->addWidget(label, 1);
    m_col->addLayout(row);
    m_labels.append(label);
    return label;
}

// Reads the labels as they are now, so a text changed through a returned pointer shows up here.
// Widgets put straight into contentLayout() are not in the list.
QStringList InfoBox::texts() const
{
    QStringList out;
    for (QLabel *l : m_labels)
        out.append(l->text());
    return out;
}

void InfoBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ThemeIcon::withOpacity(ThemeIcon::resolve(m_borderColor), m_borderOpacity), 1));
    p.setBrush(m_fill ? QuorvTheme::current().colors.surface : QColor(Qt::transparent));
    // The half pixel inset puts the 1 px line on whole pixels: its centre runs at 0.5, its edges
    // at 0 and 1.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
