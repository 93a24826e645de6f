/*
 * Builds the root widget: a page stack filling it without margins, whose first page is a centred
 * label, owned by the stack.
 */
#include "core/navigation/quorvex_app.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

QuorvexApp::QuorvexApp(QWidget *parent) : QWidget(parent), m_stack(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    auto *placeholder = new QLabel(QStringLiteral("Quorvex Workshop"), m_stack);
    placeholder->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(placeholder);
}
