#pragma once

#include <QStackedWidget>

class CircularProgress;
class EmptyState;
class QLabel;
class QPushButton;

// The body of a list or detail page in its four states: loading (a ring), failed (the error's
// text and "Reintentar"), empty (an EmptyState) and the content itself. The page sets its content
// once and switches states; "Reintentar" emits retryRequested, which the page connects to its load.
//
//   m_estados = frame->states();
//   m_estados->setContent(m_lista);
//   connect(m_estados, &ContentStates::retryRequested, this, &ClientesPage::_cargarClientes);
//   m_estados->showError(QStringLiteral("No se pudieron cargar los clientes"), detalle);
class ContentStates : public QStackedWidget {
    Q_OBJECT
public:
    enum class State { Loading, Error, Empty, Content };

    explicit ContentStates(QWidget *parent = nullptr);

    // Takes ownership; replaces a content set before.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    void showLoading();
    // A muted line under the loading ring ("Cargando configuración..."), for pages whose load
    // takes a noticeable moment; empty (the default) shows the ring alone.
    void setLoadingText(const QString &text);
    // `title` in bold; `detail` (the error's text) muted under it.
    void showError(const QString &title, const QString &detail = QString());
    // The retry button's label and icon for pages whose error view names it otherwise
    // ("Actualizar" with a refresh icon); "Reintentar" without an icon by default.
    void setRetryLabel(const QString &label, const QString &icon = QString());
    void showEmpty();
    void showContent();
    State state() const { return m_state; }

    EmptyState *emptyState() const { return m_empty; }
    QWidget *loadingView() const { return m_loading; }
    QWidget *errorView() const { return m_error; }
    QLabel *errorTitle() const { return m_errorTitle; }
    QLabel *errorDetail() const { return m_errorDetail; }
    QPushButton *retryButton() const { return m_retry; }

Q_SIGNALS:
    void retryRequested();

private:
    QWidget *m_loading;
    QLabel *m_loadingText;
    QWidget *m_error;
    QLabel *m_errorTitle;
    QLabel *m_errorDetail;
    QPushButton *m_retry;
    EmptyState *m_empty;
    QWidget *m_content = nullptr;
    State m_state = State::Loading;
};
