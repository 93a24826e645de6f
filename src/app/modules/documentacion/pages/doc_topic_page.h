#pragma once

#include "shell/navigation/module_page.h"
#include "modules/documentacion/widgets/manual_blocks.h"

class DetailTopBar;
class QVBoxLayout;

// A topic page of the manual: the top bar with the back arrow and the page's title, and one
// scrolling column of the page's blocks. Fixed text: it reads nothing and writes nothing, and
// every open builds it afresh (so FAQ items start closed).
class DocTopicPage : public ModulePage {
    Q_OBJECT
public:
    explicit DocTopicPage(const Manual::Page &page, QWidget *parent = nullptr);

    ManualTopic topic() const { return m_topic; }
    DetailTopBar *topBar() const { return m_bar; }
    // The block widgets in the column's order.
    QList<QWidget *> blocks() const { return m_blocks; }

    void reload() override {}

private:
    ManualTopic m_topic;
    DetailTopBar *m_bar;
    QList<QWidget *> m_blocks;
};

// The contents of the sixteen topics, one file each under pages/.
namespace ManualContent {
Manual::Page sistema();
Manual::Page backupsAutomaticos();
Manual::Page navegacion();
Manual::Page taller();
Manual::Page usuarios();
Manual::Page configOrdenes();
Manual::Page pagos();
Manual::Page equipos();
Manual::Page inventario();
Manual::Page importarClientes();
Manual::Page importarExportar();
Manual::Page reportes();
Manual::Page impresoras();
Manual::Page scanners();
Manual::Page miPerfil();
Manual::Page cerrarSesion();

Manual::Page forTopic(ManualTopic topic);
} // namespace ManualContent
