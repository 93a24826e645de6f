#include "shared/widgets/wizard_dialog.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/figure_tile.h"
#include "shared/widgets/focus_return.h"

#include <QAbstractButton>
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/theme_icon.h"
#include "shared/widgets/wizard_steps.h"
#include "shared/widgets/quorv_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

const QStringList &WizardDialog::importSteps()
{
    static const QStringList pasos{QStringLiteral("Archivo"), QStringLiteral("Mapeo"), QStringLiteral("Vista previa"),
                                   QStringLiteral("Resultado")};
    return pasos;
}

QWidget *WizardDialog::importTiles(int total, int nuevos, int actualizados, int errores, QWidget *parent)
{
    auto *fila = new QWidget(parent);
    fila->setObjectName(QStringLiteral("cifrasImportacion"));
    auto *row = new QHBoxLayout(fila);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addStretch(1);
    const auto tile = [&](const QString &caption, int value, const QColor &color) {
        auto *t = new FigureTile(caption, color, fila);
        t->setObjectName(caption.toLower());
        t->setValue(QString::number(value));
        row->addWidget(t);
    };
    tile(QStringLiteral("Total"), total, QuorvTheme::current().colors.primary);
    tile(QStringLiteral("Nuevos"), nuevos, QColor(0x10, 0xB9, 0x81));
    tile(QStringLiteral("Actualizados"), actualizados, QColor(0x3B, 0x82, 0xF6));
    if (errores > 0)
        tile(QStringLiteral("Errores"), errores, QColor(0xEF, 0x44, 0x44));
    row->addStretch(1);
    return fila;
}

QColor WizardDialog::accent() const
{
    return QuorvTheme::current().colors.primary;
}

WizardDialog::WizardDialog(const QString &title, const QString &subtitle, const QString &icon, const QStringList &steps,
                           QWidget *parent)
    : QDialog(parent)
{
    const QColor accent = this->accent();
    setWindowTitle(title);
    setModal(true);
    setMaximumSize(kMaxWidth, kMaxHeight);
    resize(kMaxWidth, kMaxHeight);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *square = new PanelFrame(PanelFrame::Look::Tint, accent, this);
    square->setRadius(10);
    square->setFixedSize(44, 44);
    auto *squareLayout = new QVBoxLayout(square);
    squareLayout->setContentsMargins(10, 10, 10, 10);
    squareLayout->addWidget(new ThemeIcon(icon, 24, accent, square));
    header->addWidget(square);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("wizardTitle"));
    titleLabel->setAccessibleName(title);
    QuorvTheme::setTextStyle(titleLabel, TextRole::TitleLarge);
    titles->addWidget(titleLabel);
    auto *subtitleLabel = new QLabel(subtitle, this);
    subtitleLabel->setAccessibleName(subtitle);
    QuorvTheme::setTextStyle(subtitleLabel, TextRole::BodyMedium);
    QuorvTheme::setTone(subtitleLabel, QStringLiteral("muted"));
    titles->addWidget(subtitleLabel);
    header->addLayout(titles, 1);
    m_close = new IconButton(QStringLiteral("close"), QStringLiteral("Cerrar"), this);
    m_close->setObjectName(QStringLiteral("wizardClose"));
    connect(m_close, &QToolButton::clicked, this, &WizardDialog::reject);
    header->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(header);

    m_steps = new WizardSteps(steps, accent, this);
    column->addWidget(m_steps);

    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);

    auto *actions = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("Volver"), this);
    m_back->setObjectName(QStringLiteral("wizardBack"));
    m_back->setAccessibleName(m_back->text());
    m_back->setAutoDefault(false);
    m_back->setIcon(MaterialIcons::icon(QStringLiteral("arrow_back"), QuorvTheme::current().colors.outlinedText, 18));
    QuorvTheme::setButtonVariant(m_back, ButtonVariant::Text);
    QSizePolicy keep = m_back->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_back->setSizePolicy(keep);
    connect(m_back, &QPushButton::clicked, this, &WizardDialog::backClicked);
    actions->addWidget(m_back);
    actions->addStretch(1);
    m_primary = new BusyButton(QString(), ButtonVariant::Filled, this);
    m_primary->setObjectName(QStringLiteral("wizardPrimary"));
    m_primary->setAutoDefault(false);
    m_primary->setMinimumWidth(140);
    connect(m_primary, &QPushButton::clicked, this, &WizardDialog::primaryClicked);
    actions->addWidget(m_primary);
    column->addLayout(actions);
    updateButtons();
}

void WizardDialog::addStep(QWidget *content)
{
    auto *scroll = new PlainScrollArea(m_pages);
    scroll->setContent(content);
    m_scrolls.append(scroll);
    m_pages->addWidget(scroll);
}

QWidget *WizardDialog::stepContent(int index) const
{
    const PlainScrollArea *s = m_scrolls.value(index);
    return s ? s->widget() : nullptr;
}

namespace {

bool takesFocus(const QWidget *w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// The focus to the current step's first field, else its first control (the primary button when
// it has none): a step that asks for input starts there, not on a help link beside it.
void focusStep(WizardDialog *d)
{
    QWidget *content = d->stepContent(d->step());
    QWidget *target = nullptr;
    QWidget *field = nullptr;
    for (QWidget *w = d->nextInFocusChain(); w && w != d; w = w->nextInFocusChain())
        if (content && content->isAncestorOf(w) && takesFocus(w)) {
            if (!target)
                target = w;
            if (!qobject_cast<QAbstractButton *>(w)) {
                field = w;
                break;
            }
        }
    if (field)
        target = field;
    if (!target && takesFocus(d->primaryButton()))
        target = d->primaryButton();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace

void WizardDialog::setStep(int index)
{
    // The focus in the step that goes (its button that led here), or nowhere: it goes to the new
    // step's first control, as if the user had just come to it.
    QWidget *had = focusWidget();
    const QWidget *leaving = stepContent(m_step);
    const bool follow = !had || !takesFocus(had) || (leaving && leaving->isAncestorOf(had));
    m_step = index;
    m_pages->setCurrentIndex(index);
    m_steps->setStep(index);
    updateButtons();
    KitAccessibility::followScreen(this);
    if (follow && isVisible())
        focusStep(this);
}



bool WizardDialog::focusNextPrevChild(bool next)
{
    KitAccessibility::followScreen(this);
    // A control of the step disabled while it has the focus (its work begins) hands it on inside
    // the step, or to nobody: handed to "Volver", the focus stayed there when the work led to the
    // next step, which then started with nothing of its own focused.
    QWidget *had = focusWidget();
    QWidget *content = stepContent(m_step);
    if (had && !had->isEnabled() && content && content->isAncestorOf(had)) {
        QWidget *to = KitAccessibility::nextStopWithin(content, had, next);
        if (!to || to == had)
            return false;
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QDialog::focusNextPrevChild(next);
}

bool WizardDialog::event(QEvent *event)
{
    const bool done = QDialog::event(event);
    // Header, the step's content, then "Volver" and the primary button, as the dialog shows
    // them, though each step's content is made after the buttons.
    if (event->type() == QEvent::LayoutRequest)
        KitAccessibility::followScreen(this);
    return done;
}

void WizardDialog::setPrimaryLabel(const QString &label)
{
    m_primary->setLabel(label);
}

void WizardDialog::setBackVisible(bool visible)
{
    m_backVisible = visible;
    updateButtons();
}

void WizardDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_primary->setBusy(busy);
    updateButtons();
    // Work that ends with nothing focused (its control was disabled meanwhile) leaves the focus
    // in the step rather than nowhere.
    if (!busy && isVisible()) {
        QWidget *now = focusWidget();
        if (!now || !takesFocus(now))
            QTimer::singleShot(0, this, [this] {
                QWidget *now = focusWidget();
                if (!now || !takesFocus(now))
                    focusStep(this);
            });
    }
}

void WizardDialog::setClosable(bool closable)
{
    m_closable = closable;
    updateButtons();
}

void WizardDialog::updateButtons()
{
    m_close->setEnabled(m_closable && !m_busy);
    m_back->setVisible(m_backVisible);
    m_back->setEnabled(!m_busy);
}

void WizardDialog::reject()
{
    if (m_busy || !m_closable)
        return;
    QDialog::reject();
}

void WizardDialog::showEvent(QShowEvent *event)
{
    // Before the dialog takes the focus: the control it was opened from gets it back at the end.
    FocusReturn::watch(this);
    // Never taller or wider than the window it opens over: the steps scroll inside instead.
    if (const QWidget *window = parentWidget() ? parentWidget()->window() : nullptr; window && window->isVisible()) {
        setMaximumSize(qMin(kMaxWidth, window->width() - FormDialog::kWindowMargin),
                       qMin(kMaxHeight, window->height() - FormDialog::kWindowMargin));
        resize(maximumSize());
        move(window->geometry().center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
    KitAccessibility::followScreen(this);
    // It opens on its step, as a step reached by "Siguiente" does, not on the header's "Cerrar".
    if (!focusWidget())
        focusStep(this);
}
