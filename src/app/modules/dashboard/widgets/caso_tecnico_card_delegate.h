#pragma once

#include <QStyledItemDelegate>

// Paints one technical case (CasosTecnicosListModel) as a raised card with a 12-pixel gap under
// it: the title in bold in the primary colour; "Equipo:" with the device, "Falla:" with the fault
// and "Solución:" with the solution, each only when it has text (the fault and the solution on at
// most two lines, cut with "…"); a divider; a clock and how long ago the case was written. The
// card reacts to no click.
class CasoTecnicoCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CasoTecnicoCardDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The lines a row shows at a width: the title, then each information line as label and text.
    struct Lineas {
        QStringList titulo;
        QList<std::pair<QString, QStringList>> info;
    };
    static Lineas lineas(const QModelIndex &index, int anchoFila);
};
