#include "shared/widgets/whole_text_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

QStringList WholeTextDelegate::lines(const QString &text, const QFont &font, int width)
{
    // A long e-mail or path breaks after its punctuation rather than inside a name: a zero-width
    // space after each such mark offers the break (and is dropped again from the lines).
    QString breakable;
    breakable.reserve(text.size() + text.size() / 4);
    for (const QChar c : text) {
        breakable += c;
        if (c == u'@' || c == u'.' || c == u'-' || c == u'_' || c == u'/')
            breakable += QChar(0x200B);
    }
    QStringList out;
    QTextLayout layout(breakable, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(qMax(1, width));
        out.append(breakable.mid(line.textStart(), line.textLength()).remove(QChar(0x200B)));
    }
    layout.endLayout();
    return out;
}

void WholeTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The cell's background and focus as the style draws them, then the text, whole.
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    const QRect area = option.rect.adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    const QFontMetrics fm(opt.font);
    const QStringList rows = lines(text, opt.font, area.width());
    int y = area.top() + qMax(0, (area.height() - fm.lineSpacing() * int(rows.size())) / 2);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(
        opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled, QPalette::Text));
    for (const QString &row : rows) {
        painter->drawText(QRect(area.left(), y, area.width(), fm.lineSpacing()),
                          int(opt.displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, row.trimmed());
        y += fm.lineSpacing();
    }
    painter->restore();
}

QSize WholeTextDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The view hands the column's width in option.rect when it sizes a row to its contents.
    const int width = option.rect.width() > 0 ? option.rect.width() : 120;
    const int rows = int(qMax<qsizetype>(1, lines(opt.text, opt.font, width - 2 * kPaddingX).size()));
    return QSize(width, rows * QFontMetrics(opt.font).lineSpacing() + 2 * kPaddingY);
}
