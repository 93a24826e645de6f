#include "modules/configuracion/widgets/caja_aviso.h"

#include "core/theme/app_fonts.h"
#include "shell/theme/quorv_theme.h"
#include "shared/widgets/theme_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// An icon glyph in a fixed colour.
class IconoFijo : public QWidget {
public:
    IconoFijo(const QString &nombre, const QColor &color, QWidget *parent) : QWidget(parent), m_nombre(nombre), m_color(color)
    {
        setFixedSize(22, 22);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, MaterialIcons::pixmap(m_nombre, m_color, 22, devicePixelRatioF()));
    }

private:
    QString m_nombre;
    QColor m_color;
};

} // namespace

CajaAviso::CajaAviso(const QString &icono, const QColor &color, QWidget *parent) : QFrame(parent), m_color(color)
{
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(14, 12, 14, 12);
    fila->setSpacing(12);
    if (!icono.isEmpty())
        fila->addWidget(new IconoFijo(icono, color, this), 0, Qt::AlignTop);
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

void CajaAviso::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fondo = m_color;
    fondo.setAlphaF(QuorvTheme::current().isDark() ? 0.16 : 0.10);
    QColor borde = m_color;
    borde.setAlphaF(0.45);
    p.setPen(QPen(borde, 1));
    p.setBrush(fondo);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
