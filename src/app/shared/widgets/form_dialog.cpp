#include "shared/widgets/form_dialog.h"

#include "shared/widgets/plain_scroll_area.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

FormDialog::FormDialog(const QString &title, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(360);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 24, 0, 16);
    col->setSpacing(16);
    // The dialog never grows past its size limit; the scroll area takes what is left.
    col->setSizeConstraint(QLayout::SetDefaultConstraint);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setProperty("dialogPart", QStringLiteral("title"));
    m_title->setWordWrap(true);
    m_title->setContentsMargins(24, 0, 24, 0);
    m_title->setAccessibleName(title);
    col->addWidget(m_title);

    m_scroll = new PlainScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("dialogScroll"));
    auto *content = new QWidget(m_scroll);
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(24, 4, 24, 4);
    m_content->setSpacing(16);
    m_scroll->setContent(content);
    col->addWidget(m_scroll, 1);

    m_buttons = new QHBoxLayout;
    m_buttons->setContentsMargins(24, 0, 24, 0);
    m_buttons->setSpacing(8);
    m_buttons->addStretch(1);
    col->addLayout(m_buttons);
}

void FormDialog::setTitle(const QString &title)
{
    setWindowTitle(title);
    m_title->setText(title);
    m_title->setAccessibleName(title);
}

QPushButton *FormDialog::addButtons(const QString &confirmLabel, ButtonVariant variant, const QString &cancelLabel)
{
    if (!cancelLabel.isEmpty()) {
        m_cancel = new QPushButton(cancelLabel, this);
        m_cancel->setObjectName(QStringLiteral("cancelButton"));
        m_cancel->setAccessibleName(cancelLabel);
        QuorvTheme::setButtonVariant(m_cancel, ButtonVariant::Text);
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
        m_buttons->addWidget(m_cancel);
    }
    m_confirm = new QPushButton(confirmLabel, this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_confirm->setAccessibleName(confirmLabel);
    QuorvTheme::setButtonVariant(m_confirm, variant);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    m_buttons->addWidget(m_confirm);
    if (variant == ButtonVariant::Danger && m_cancel) {
        // Enter must never confirm a destructive action by accident.
        m_confirm->setAutoDefault(false);
        m_cancel->setDefault(true);
    } else {
        m_confirm->setDefault(true);
    }
    return m_confirm;
}

int FormDialog::heightLimit() const
{
    if (const QWidget *w = parentWidget() ? parentWidget()->window() : nullptr; w && w->isVisible())
        return qMax(200, w->height() - kWindowMargin);
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? qMax(200, s->availableGeometry().height() - kWindowMargin) : 600;
}

void FormDialog::fitToWindow()
{
    setMaximumHeight(heightLimit());
    int widest = m_widthLimit;
    if (const QWidget *w = parentWidget() ? parentWidget()->window() : nullptr; w && w->isVisible())
        widest = qMin(widest, w->width() - kWindowMargin);
    setMaximumWidth(qMax(minimumWidth(), widest));
    // Not adjustSize(): it caps a window at two thirds of the screen, which cuts tall dialogs
    // long before the window's own height.
    if (QLayout *l = layout())
        l->activate();
    resize(sizeHint().expandedTo(minimumSizeHint()).boundedTo(maximumSize()));
    if (const QWidget *w = parentWidget() ? parentWidget()->window() : nullptr; w && w->isVisible()) {
        const QRect area = w->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void FormDialog::showEvent(QShowEvent *event)
{
    fitToWindow();
    if (QWidget *w = parentWidget() ? parentWidget()->window() : nullptr)
        w->installEventFilter(this);
    QDialog::showEvent(event);
}

bool FormDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (isVisible() && parentWidget() && watched == parentWidget()->window() && event->type() == QEvent::Resize)
        fitToWindow();
    return QDialog::eventFilter(watched, event);
}
