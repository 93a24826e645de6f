/*
 * Stacks a loading, an error and an empty view, built once in the constructor, with one content
 * widget supplied by the page. The show methods record the state in m_state and raise the matching
 * view; setContent() reads that state to decide whether a new widget must appear at once. The
 * retry button only emits retryRequested: the view does not go back to loading until the page
 * calls showLoading().
 */
#include "shared/widgets/content_states.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/focus_return.h"
#include "shared/widgets/theme_icon.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ContentStates::ContentStates(QWidget *parent) : QStackedWidget(parent)
{
    // A control of the content that had the focus before a reload takes it back after it.
    FocusReturn::install();
    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("loadingView"));
    auto *colLoading = new QVBoxLayout(m_loading);
    colLoading->addStretch(1);
    auto *ring = new CircularProgress(40, m_loading);
    ring->setAccessibleName(QStringLiteral("Cargando..."));
    colLoading->addWidget(ring, 0, Qt::AlignHCenter);
    m_loadingText = new QLabel(m_loading);
    m_loadingText->setAlignment(Qt::AlignCenter);
    m_loadingText->setWordWrap(true);
    QuorvTheme::setTextStyle(m_loadingText, TextRole::BodyMedium);
    QuorvTheme::setTone(m_loadingText, QStringLiteral("muted"));
    m_loadingText->hide();
    colLoading->addSpacing(12);
    colLoading->addWidget(m_loadingText);
    colLoading->addStretch(1);
    addWidget(m_loading);

    m_error = new QWidget(this);
    m_error->setObjectName(QStringLiteral("errorView"));
    auto *colError = new QVBoxLayout(m_error);
    colError->setContentsMargins(24, 24, 24, 24);
    colError->setSpacing(8);
    colError->addStretch(1);
    colError->addWidget(new ThemeIcon(QStringLiteral("error_outline"), 64, ThemeColor::Error, m_error), 0,
                        Qt::AlignHCenter);
    colError->addSpacing(8);
    m_errorTitle = new QLabel(m_error);
    m_errorTitle->setAlignment(Qt::AlignCenter);
    m_errorTitle->setWordWrap(true);
    m_errorTitle->setAccessibleDescription(QStringLiteral("error"));
    QuorvTheme::setTextStyle(m_errorTitle, TextRole::TitleMedium);
    colError->addWidget(m_errorTitle);
    m_errorDetail = new QLabel(m_error);
    m_errorDetail->setAlignment(Qt::AlignCenter);
    m_errorDetail->setWordWrap(true);
    m_errorDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_errorDetail->setAccessibleDescription(QStringLiteral("error, detalle"));
    QuorvTheme::setTextStyle(m_errorDetail, TextRole::BodyMedium);
    QuorvTheme::setTone(m_errorDetail, QStringLiteral("muted"));
    colError->addWidget(m_errorDetail);
    colError->addSpacing(8);
    m_retry = new QPushButton(QStringLiteral("Reintentar"), m_error);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setAccessibleName(m_retry->text());
    m_retry->setCursor(Qt::PointingHandCursor);
    QuorvTheme::setButtonVariant(m_retry, ButtonVariant::Outlined);
    connect(m_retry, &QPushButton::clicked, this, &ContentStates::retryRequested);
    colError->addWidget(m_retry, 0, Qt::AlignHCenter);
    // Twice the stretch of the one above the icon, so the block sits above the middle: with 300
    // pixels to spare, 100 go above it and 200 below.
    colError->addStretch(2);
    addWidget(m_error);

    m_empty = new EmptyState(this);
    addWidget(m_empty);
    // Agrees with the initial value of m_state, so the view and state() match before the first
    // show call.
    setCurrentWidget(m_loading);
}

void ContentStates::setContent(QWidget *content)
{
    // Setting the same widget again must stop here, or the steps below would schedule it for
    // deletion and then put it back in the stack.
    if (m_content == content)
        return;
    if (m_content) {
        // removeWidget() takes the page out of the stack without deleting it, hence the explicit
        // deletion. deleteLater() lets a handler of the old content that led here finish first.
        removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content) {
        addWidget(m_content);
        // Content set in another state stays hidden until showContent(). When showContent() came
        // first, or the visible content is being replaced, the new widget is raised here.
        if (m_state == State::Content)
            setCurrentWidget(m_content);
    }
}

void ContentStates::setLoadingText(const QString &text)
{
    m_loadingText->setText(text);
    m_loadingText->setVisible(!text.isEmpty());
}

void ContentStates::showLoading()
{
    m_state = State::Loading;
    setCurrentWidget(m_loading);
}

void ContentStates::showError(const QString &title, const QString &detail)
{
    m_state = State::Error;
    m_errorTitle->setText(title);
    m_errorTitle->setAccessibleName(title);
    m_errorDetail->setText(detail);
    m_errorDetail->setAccessibleName(detail);
    // Hidden when empty, so a title alone leaves no blank line above the button; a later error
    // with detail shows it again.
    m_errorDetail->setVisible(!detail.isEmpty());
    setCurrentWidget(m_error);
}

void ContentStates::setRetryLabel(const QString &label, const QString &icon)
{
    m_retry->setText(label);
    // The accessible name was set as a separate text in the constructor and does not follow
    // setText().
    m_retry->setAccessibleName(label);
    // The icon takes the theme's colour at the time of this call; an empty name removes an icon
    // set before.
    m_retry->setIcon(icon.isEmpty() ? QIcon()
                                    : MaterialIcons::icon(icon, QuorvTheme::current().colors.outlinedText, 18));
}

void ContentStates::showEmpty()
{
    m_state = State::Empty;
    setCurrentWidget(m_empty);
}

void ContentStates::showContent()
{
    m_state = State::Content;
    // With no content yet the current view stays, but the state is already Content, so the next
    // setContent() completes the switch.
    if (m_content)
        setCurrentWidget(m_content);
}
