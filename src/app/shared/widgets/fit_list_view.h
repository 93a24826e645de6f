#pragma once

#include "shared/widgets/activatable_list_view.h"

// A list that stands inside a page's own scrolling column (the dashboard's technical cases and
// quick notes): it never scrolls by itself and is exactly as tall as its rows, so the page scrolls
// it along with everything else. Its delegate may give rows that grow with the width (wrapped
// text): the heights are asked again whenever the width changes. Still model/view: rows are
// painted by the delegate, so thousands of them cost no widgets.
//
//   auto *lista = new FitListView(columna);
//   lista->setItemDelegate(new NotaCardDelegate(lista));
//   lista->setModel(m_modelo);                    // the height follows every change of the model
class FitListView : public ActivatableListView {
    Q_OBJECT
public:
    explicit FitListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // The height all rows take at the current width.
    int contentHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    int m_fittedWidth = -1;
};
