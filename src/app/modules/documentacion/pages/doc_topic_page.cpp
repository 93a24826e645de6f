/*
 * Turns a Manual::Page value into a scrolling page and maps each ManualTopic to the function that
 * supplies its content. The constructor fixes the title bar above the scroll area, then builds the
 * blocks in order into one column, keeping their pointers in m_blocks. forTopic() just picks the
 * content and creates no widgets.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QToolButton>
#include <QVBoxLayout>

DocTopicPage::DocTopicPage(const Manual::Page &page, QWidget *parent) : ModulePage(QString(), parent), m_topic(page.topic)
{
    // The topic's key makes the name distinct per topic, so one page can be found among several of
    // this class.
    setObjectName(QStringLiteral("doc-") + ManualTopics::key(page.topic));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new DetailTopBar(ManualTopics::title(page.topic), this);
    connect(m_bar, &DetailTopBar::backRequested, this, [this] { closePage(); });
    layout->addWidget(m_bar);

    auto *scroll = new PlainScrollArea(this);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(12);
    for (const Manual::Block &b : page.blocks) {
        // A wider gap opens each new section (and the questions) than the blocks inside one.
        if (!m_blocks.isEmpty() && (b.kind == Manual::Kind::SectionTitle || b.kind == Manual::Kind::Faq))
            column->addSpacing(16);
        // Appending in build order keeps blocks() matching the column; m_blocks being empty also
        // tells the loop above that no gap is due yet.
        QWidget *w = Manual::build(b, page.shot, content);
        column->addWidget(w);
        m_blocks.append(w);
    }
    // Takes up spare height so a short page stays at the top.
    column->addStretch();
    scroll->setContent(content);
    layout->addWidget(scroll, 1);
    setDefaultFocusWidget(m_bar->backButton());
}

Manual::Page ManualContent::forTopic(ManualTopic topic)
{
    switch (topic) {
    case ManualTopic::Sistema: return sistema();
    case ManualTopic::BackupsAutomaticos: return backupsAutomaticos();
    case ManualTopic::Navegacion: return navegacion();
    case ManualTopic::Taller: return taller();
    case ManualTopic::Usuarios: return usuarios();
    case ManualTopic::ConfigOrdenes: return configOrdenes();
    case ManualTopic::Pagos: return pagos();
    case ManualTopic::Equipos: return equipos();
    case ManualTopic::Inventario: return inventario();
    case ManualTopic::ImportarClientes: return importarClientes();
    case ManualTopic::ImportarExportar: return importarExportar();
    case ManualTopic::Reportes: return reportes();
    case ManualTopic::Impresoras: return impresoras();
    case ManualTopic::Scanners: return scanners();
    case ManualTopic::MiPerfil: return miPerfil();
    case ManualTopic::CerrarSesion: return cerrarSesion();
    }
    // Reached just by a value outside the listed cases; with no default label, compilers can warn
    // about an unhandled enumerator.
    return sistema();
}
