#pragma once

#include <QWidget>

class ContentStates;
class FloatingActionButton;
class PageHeader;

// The frame of every list page: the header band (PageHeader) over the body in its states
// (ContentStates: loading, error with "Reintentar", empty state, the list) and, when the page
// offers one, the floating action button at the bottom right. It fills the page it is built on.
//
//   auto *frame = new ListPageFrame(QStringLiteral("Clientes"), this);
//   frame->header()->addSearch(QStringLiteral("Buscar clientes..."));
//   frame->states()->setContent(m_lista);
//   connect(frame->addFab(QStringLiteral("Nuevo Cliente"), QStringLiteral("person_add")),
//           &QPushButton::clicked, this, &ClientesPage::_abrirNuevo);
class ListPageFrame : public QWidget {
    Q_OBJECT
public:
    // Lays itself out over the whole of `page`.
    ListPageFrame(const QString &title, QWidget *page);

    PageHeader *header() const { return m_header; }
    ContentStates *states() const { return m_states; }
    FloatingActionButton *addFab(const QString &text, const QString &icon);
    FloatingActionButton *fab() const { return m_fab; }

private:
    PageHeader *m_header;
    ContentStates *m_states;
    FloatingActionButton *m_fab = nullptr;
};
