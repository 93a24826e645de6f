#pragma once

#include "shared/widgets/manual_topics.h"

#include <QPointer>
#include <QWidget>

class Badge;
class HelpButton;
class IconButton;
class QHBoxLayout;
class QLabel;
class QMenu;
class QVBoxLayout;
class SearchField;

// The header band of a page reached from the side bar: one height for every such page (kHeight,
// divider included), two rows. The title (and optionally a count badge beside it) on the first
// row; on the second, the search field and the page's buttons at its end. A page without search
// (dashboard, reports) has its buttons at the end of the title row and a muted subtitle, if any,
// on the second; with nothing for the second row (no search, subtitle or mode's field) the band
// is the title row alone (kCompactHeight), never an empty row. The buttons always stand in one order, whatever
// order the page adds them in: the page's own buttons (addButton), then refresh, help and the
// options menu. Rows added under the band (filter chips, a filter in force, a counter) stand in a
// strip of their own under the divider, left-aligned, so that the band keeps its height; a
// side-bar page never has a back arrow.
//
//   auto *header = new PageHeader(QStringLiteral("Clientes"), this);
//   m_contador = header->addCountBadge(QStringLiteral("Clientes mostrados"));
//   m_buscar = header->addSearch(QStringLiteral("Buscar clientes..."));
//   connect(header->addRefresh(QStringLiteral("Actualizar")), &QToolButton::clicked, ...);
//   header->addHelp(ManualTopic::ImportarClientes, QStringLiteral("Ayuda sobre Clientes"));
//   header->addMenu(menu);
class PageHeader : public QWidget {
    Q_OBJECT
public:
    // The band's height, the same on every page reached from the side bar.
    static constexpr int kHeight = 132;
    // The band without a second row: the title row (as high as its buttons) and the same margins.
    static constexpr int kCompactHeight = 72;

    explicit PageHeader(const QString &title, QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    QLabel *titleLabel() const { return m_title; }
    // A muted line on the second row ("Estado general de tu negocio"), for a page without search;
    // empty hides it.
    void setSubtitle(const QString &subtitle);
    QLabel *subtitleLabel() const { return m_subtitle; }

    Badge *addCountBadge(const QString &description);
    SearchField *addSearch(const QString &hint);
    IconButton *addRefresh(const QString &tooltip = QStringLiteral("Actualizar"));
    HelpButton *addHelp(ManualTopic topic, const QString &tooltip);
    // The vertical-dots button that opens `menu` (the header takes it over).
    IconButton *addMenu(QMenu *menu, const QString &tooltip = QStringLiteral("Opciones"));
    // A button of the page's own, placed before refresh, help and menu.
    void addButton(QWidget *button);
    // A widget in the search row, after the search field and before the buttons: something that
    // takes the search's place while the page is in a mode (a scanner field; the page shows one
    // and hides the other). Add the search field first.
    void addToolWidget(QWidget *widget, int stretch = 1);
    // A row under the band, left-aligned with the search: FilterChips, a filter in force (an input
    // Chip), a result counter. A hidden row takes no room.
    void addBelow(QWidget *widget);
    // The band itself (title, search, buttons), without the rows under it.
    QWidget *band() const { return m_band; }

    Badge *countBadge() const { return m_badge; }
    SearchField *searchField() const { return m_search; }
    IconButton *refreshButton() const { return m_refresh; }
    HelpButton *helpButton() const { return m_help; }
    IconButton *menuButton() const { return m_menu; }
    // The buttons in the order shown.
    QList<QWidget *> buttons() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeButtons();
    void updateBelow();
    // Shows the second row only while it has something to show, and sizes the band to it.
    void updateToolRow();

    QLabel *m_title;
    QLabel *m_subtitle;
    QWidget *m_band;
    QWidget *m_below;
    QHBoxLayout *m_titleRow;
    QHBoxLayout *m_titleButtons;
    QHBoxLayout *m_toolRow;
    QWidget *m_toolRowWidget;
    bool m_toolWidgets = false;
    QHBoxLayout *m_buttonRow;
    QVBoxLayout *m_belowColumn;
    Badge *m_badge = nullptr;
    SearchField *m_search = nullptr;
    QList<QPointer<QWidget>> m_own;
    IconButton *m_refresh = nullptr;
    HelpButton *m_help = nullptr;
    IconButton *m_menu = nullptr;
};
