/*
 * Appends the bar and then the line to the end of the column, so the call belongs before the page
 * adds its content. Both are children of the page and are deleted with it.
 */
#include "modules/clientes/widgets/page_top_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

QHBoxLayout *addPageTopBar(QWidget *page, QVBoxLayout *column)
{
    auto *barra = new QWidget(page);
    barra->setProperty("themeRole", QStringLiteral("topBar"));
    barra->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(barra);
    row->setContentsMargins(12, 10, 16, 10);
    row->setSpacing(8);
    column->addWidget(barra);
    auto *borde = new QFrame(page);
    borde->setFrameShape(QFrame::HLine);
    column->addWidget(borde);
    return row;
}
