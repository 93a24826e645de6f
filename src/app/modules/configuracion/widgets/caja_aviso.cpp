/*
 * Builds a tinted row with an icon at the top left and a stretching column beside it. agregarTexto
 * appends labels to that column in call order; the box owns them, and the returned pointer lets
 * the caller change the text later.
 */
#include "modules/configuracion/widgets/caja_aviso.h"

#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/theme_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CajaAviso::CajaAviso(const QString &icono, const QColor &color, QWidget *parent)
    : PanelFrame(PanelFrame::Look::Tint, color, parent)
{
    setRadius(10);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(14, 12, 14, 12);
    fila->setSpacing(12);
    // With an empty name no icon is added, and the column starts at the left margin.
    if (!icono.isEmpty())
        fila->addWidget(new ThemeIcon(icono, 22, color, this), 0, Qt::AlignTop);
    m_col = new QVBoxLayout;
    m_col->setSpacing(4);
    fila->addLayout(m_col, 1);
}

QLabel *CajaAviso::agregarTexto(const QString &texto, bool negrita)
{
    auto *l = new QLabel(texto, this);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QuorvTheme::setTextStyle(l, negrita ? TextRole::TitleSmall : TextRole::BodyMedium);
    m_col->addWidget(l);
    return l;
}
