#include "shared/widgets/form_dialog.h"

#include "shared/widgets/busy_button.h"
#include "shared/widgets/focus_return.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/theme_icon.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/wheel_guard.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Below the buttons, as above the title, and so much between the buttons and a bar.
constexpr int kBottomMargin = 16;
constexpr int kBarGap = 16;
} // namespace

FormDialog::FormDialog(const QString &title, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(360);
    WheelGuard::install();
    KitAccessibility::install();
    TextShade::install();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 24, 0, kBottomMargin);
    col->setSpacing(16);
    // The dialog never grows past its size limit; the scroll area takes what is left.
    col->setSizeConstraint(QLayout::SetDefaultConstraint);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setProperty("dialogPart", QStringLiteral("title"));
    m_title->setWordWrap(true);
    m_title->setAccessibleName(title);
    m_titleRow = new QHBoxLayout;
    m_titleRow->setContentsMargins(24, 0, 24, 0);
    m_titleRow->setSpacing(10);
    m_titleRow->addWidget(m_title, 1);
    col->addLayout(m_titleRow);
    auto *topLine = new QFrame(this);
    topLine->setFrameShape(QFrame::HLine);
    topLine->hide();
    m_topDivider = topLine;
    col->addWidget(topLine);

    m_scroll = new PlainScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("dialogScroll"));
    auto *content = new QWidget(m_scroll);
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(24, 4, 24, 4);
    m_content->setSpacing(16);
    m_scroll->setContent(content);
    // The dialog grows with its content (an error shown under a field) instead of scrolling early.
    content->installEventFilter(this);
    col->addWidget(m_scroll, 1);
    auto *bottomLine = new QFrame(this);
    bottomLine->setFrameShape(QFrame::HLine);
    bottomLine->hide();
    m_bottomDivider = bottomLine;
    col->addWidget(bottomLine);

    m_buttons = new QHBoxLayout;
    m_buttons->setContentsMargins(24, 0, 24, 0);
    m_buttons->setSpacing(8);
    // "Cancelar" goes before the stretch, the choices after it.
    m_buttons->addStretch(1);
    col->addLayout(m_buttons);

    // A bar ("Completá todos los campos correctamente") stands at the dialog's bottom edge.
    connect(MessageBar::of(this), &MessageBar::barShown, this, [this](MessageBarItem *bar) {
        connect(bar, &MessageBarItem::dismissed, this, &FormDialog::makeRoomForBars);
        makeRoomForBars();
    });
}

void FormDialog::makeRoomForBars()
{
    // The buttons move up over the bars while they show, so that no bar covers "Cancelar" or
    // the confirming button; the dialog grows by as much and shrinks back after them.
    int room = MessageBar::of(this)->roomAtBottom();
    if (room > 0)
        room += kBarGap;
    QMargins margins = layout()->contentsMargins();
    if (margins.bottom() == kBottomMargin + room)
        return;
    margins.setBottom(kBottomMargin + room);
    layout()->setContentsMargins(margins);
    if (isVisible())
        fitToWindow();
}

void FormDialog::setTitle(const QString &title)
{
    setWindowTitle(title);
    m_title->setText(title);
    m_title->setAccessibleName(title);
}

void FormDialog::setTitleIcon(const QString &icon, ThemeColor color, int pixelSize)
{
    if (icon.isEmpty()) {
        delete m_titleIcon;
        m_titleIcon = nullptr;
        return;
    }
    if (!m_titleIcon) {
        m_titleIcon = new ThemeIcon(icon, pixelSize, color, this);
        m_titleRow->insertWidget(0, m_titleIcon, 0, Qt::AlignVCenter);
    }
    m_titleIcon->setName(icon);
    m_titleIcon->setPixelSize(pixelSize);
    m_titleIcon->setColor(color);
}

IconButton *FormDialog::addCloseButton(const QString &tooltip)
{
    if (!m_close) {
        m_close = new IconButton(QStringLiteral("close"), tooltip, this);
        m_close->setObjectName(QStringLiteral("closeButton"));
        connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
        m_titleRow->addWidget(m_close, 0, Qt::AlignVCenter);
    }
    return m_close;
}

QPushButton *FormDialog::addCancelButton(const QString &label)
{
    m_cancel = new QPushButton(label, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAccessibleName(label);
    m_cancel->setAutoDefault(false);
    QuorvTheme::setButtonVariant(m_cancel, ButtonVariant::Text);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Left of the stretch.
    m_buttons->insertWidget(0, m_cancel);
    updateDefaults();
    return m_cancel;
}

void FormDialog::updateDefaults()
{
    if (!m_confirm)
        return;
    const bool destructive = m_confirm->property("variant").toString() == QuorvTheme::variantName(ButtonVariant::Danger);
    if (destructive && m_cancel) {
        // Enter must never confirm a destructive action by accident.
        m_confirm->setAutoDefault(false);
        m_confirm->setDefault(false);
        m_cancel->setDefault(true);
    } else {
        m_confirm->setDefault(true);
    }
}

QPushButton *FormDialog::addSecondaryButton(const QString &label, ButtonVariant variant)
{
    auto *b = new QPushButton(label, this);
    b->setAccessibleName(label);
    b->setAutoDefault(false);
    // A destructive second choice reads red on the dialog, without the fill of a confirming one.
    if (variant == ButtonVariant::Danger) {
        QuorvTheme::setButtonVariant(b, ButtonVariant::Text);
        QuorvTheme::setTone(b, QStringLiteral("error"));
    } else {
        QuorvTheme::setButtonVariant(b, variant);
    }
    // Before the confirming button, when there is one already.
    const int at = m_confirm ? m_buttons->indexOf(m_confirm) : m_buttons->count();
    m_buttons->insertWidget(at, b);
    return b;
}

BusyButton *FormDialog::addConfirmButton(const QString &label, ButtonVariant variant)
{
    m_confirm = new BusyButton(label, variant, this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    m_buttons->addWidget(m_confirm);
    updateDefaults();
    return m_confirm;
}

BusyButton *FormDialog::addButtons(const QString &confirmLabel, ButtonVariant variant, const QString &cancelLabel)
{
    if (!cancelLabel.isEmpty())
        addCancelButton(cancelLabel);
    return addConfirmButton(confirmLabel, variant);
}

void FormDialog::setLeastWidth(int pixels)
{
    m_leastWidth = pixels;
    setMinimumWidth(pixels);
}

void FormDialog::setBandDividers(bool on)
{
    m_topDivider->setVisible(on);
    m_bottomDivider->setVisible(on);
}

int FormDialog::heightLimit() const
{
    if (const QWidget *w = parentWidget() ? parentWidget()->window() : nullptr; w && w->isVisible())
        return qMin(m_heightCap, qMax(200, w->height() - kWindowMargin));
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return qMin(m_heightCap, s ? qMax(200, s->availableGeometry().height() - kWindowMargin) : 600);
}

void FormDialog::fitToWindow()
{
    setMaximumHeight(heightLimit());
    // Every button shows its whole label: the row of buttons is as wide as the dialog gets at
    // least, past its width limit (a long choice, "Sí, ya hice backup"); only the window wins.
    const int buttons = m_buttons->sizeHint().width() + layout()->contentsMargins().left() +
                        layout()->contentsMargins().right();
    int widest = qMax(m_widthLimit, buttons);
    int least = m_leastWidth > 0 ? m_leastWidth : minimumWidth();
    int room = QWIDGETSIZE_MAX;
    if (const QWidget *w = parentWidget() ? parentWidget()->window() : nullptr; w && w->isVisible()) {
        room = w->width() - kWindowMargin;
        widest = qMin(widest, room);
        if (m_leastWidth > 0)
            least = qMin(least, room);
    }
    setMinimumWidth(qMax(least, qMin(buttons, room)));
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
    // Before the dialog takes the focus: the control it was opened from gets it back at the end.
    FocusReturn::watch(this);
    fitToWindow();
    if (QWidget *w = parentWidget() ? parentWidget()->window() : nullptr)
        w->installEventFilter(this);
    QDialog::showEvent(event);
    // Title row, content, buttons, as the dialog shows them, whatever was made first.
    KitAccessibility::followScreen(this);
}

bool FormDialog::event(QEvent *event)
{
    const bool done = QDialog::event(event);
    // A button's new label ("Sí, borrar todo") may need a wider row.
    if (event->type() == QEvent::LayoutRequest && isVisible() && !m_fitting) {
        m_fitting = true;
        fitToWindow();
        m_fitting = false;
    }
    return done;
}

bool FormDialog::focusNextPrevChild(bool next)
{
    // Tab follows the screen also through content changed since it was last ordered.
    KitAccessibility::followScreen(this);
    return QDialog::focusNextPrevChild(next);
}

bool FormDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (isVisible() && parentWidget() && watched == parentWidget()->window() && event->type() == QEvent::Resize)
        fitToWindow();
    if (isVisible() && !m_fitting && watched == m_scroll->widget() && event->type() == QEvent::LayoutRequest) {
        m_fitting = true;
        m_scroll->updateGeometry();
        fitToWindow();
        m_fitting = false;
        KitAccessibility::followScreen(this);
    }
    return QDialog::eventFilter(watched, event);
}
