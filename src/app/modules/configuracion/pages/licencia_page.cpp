#include "modules/configuracion/pages/licencia_page.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/log.h"
#include "modules/configuracion/widgets/caja_aviso.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/theme_icon.h"

#include <QDate>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed colours that tell the three lists apart; they do not come from the theme. The blue one
// also marks the closing note.
const QColor kVerde(0x2E, 0x7D, 0x32);
const QColor kAzul(0x19, 0x76, 0xD2);
const QColor kNaranja(0xEF, 0x6C, 0x00);

// A small dot in a list's colour.
class Punto : public QWidget {
public:
    Punto(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Without this the default pen would draw a dark outline around the dot, which at 8 pixels
        // would cover much of its colour.
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(rect());
    }

private:
    QColor m_color;
};

// An icon in a colour chosen by the caller, for places where ThemeIcon, which takes a theme colour
// role, does not fit. The pixmap is drawn once, in the constructor.
class IconoColor : public QLabel {
public:
    IconoColor(const QString &nombre, const QColor &color, int tam, QWidget *parent) : QLabel(parent)
    {
        // The screen's pixel ratio is passed along because the size is in logical pixels: at a
        // ratio of 2, a 22 pixel icon covers 44 physical pixels.
        setPixmap(MaterialIcons::pixmap(nombre, color, tam, devicePixelRatioF()));
        setFixedSize(tam, tam);
    }
};

} // namespace

// Stacks the sections in reading order inside one scroll area, with the top bar outside it so that
// the way back stays in view. The section builders create their widgets as children of the page;
// adding them to the layout of contenido makes them children of contenido.
LicenciaPage::LicenciaPage(QWidget *parent) : ModulePage(QString(), parent)
{
    setObjectName(QStringLiteral("licenciaPage"));
    // The default opener uses the desktop's browser. setAbridorUrl can replace it at any moment,
    // since _launchURL looks the function up at each click.
    m_abridor = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto *barra = new DetailTopBar(QStringLiteral("Licencia"), this);
    connect(barra, &DetailTopBar::backRequested, this, [this] { closePage(); });
    columna->addWidget(barra);
    QWidget *volver = barra->backButton();

    auto *scroll = new PlainScrollArea(this);
    auto *contenido = new QWidget(scroll);
    auto *col = new QVBoxLayout(contenido);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(16);
    col->addWidget(_construirHeader());
    col->addWidget(_construirLicenseCard());
    col->addWidget(_construirSection(QStringLiteral("Permisos"), QStringLiteral("check_circle"), kVerde,
                                     {QStringLiteral("Uso comercial"), QStringLiteral("Modificación del código"),
                                      QStringLiteral("Distribución"), QStringLiteral("Uso de patentes"),
                                      QStringLiteral("Uso privado")}));
    col->addWidget(_construirSection(
        QStringLiteral("Condiciones"), QStringLiteral("info"), kAzul,
        {QStringLiteral("Divulgar el código fuente"), QStringLiteral("Incluir la licencia y copyright"),
         QStringLiteral("Indicar los cambios realizados"), QStringLiteral("Mantener la misma licencia")}));
    col->addWidget(_construirSection(QStringLiteral("Limitaciones"), QStringLiteral("warning"), kNaranja,
                                     {QStringLiteral("Sin garantía"), QStringLiteral("Sin responsabilidad")}));
    m_textoCompleto = new QPushButton(QStringLiteral("Ver texto completo de la licencia"), contenido);
    m_textoCompleto->setAccessibleName(m_textoCompleto->text());
    m_textoCompleto->setIcon(MaterialIcons::icon(QStringLiteral("article"), Qt::white, 20));
    QuorvTheme::setButtonVariant(m_textoCompleto, ButtonVariant::Filled);
    connect(m_textoCompleto, &QPushButton::clicked, this, &LicenciaPage::_showFullLicenseDialog);
    col->addWidget(m_textoCompleto);
    col->addWidget(_construirAdditionalInfo());
    // Takes up the spare height on a tall window, so the sections keep their natural height at the
    // top.
    col->addStretch(1);
    scroll->setContent(contenido);
    columna->addWidget(scroll, 1);
    // Keyboard focus starts on the back button, not on one of the controls that open something.
    setDefaultFocusWidget(volver);
}

QWidget *LicenciaPage::_construirHeader()
{
    auto *w = new QWidget(this);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new ThemeIcon(QStringLiteral("description"), 36, ThemeColor::Primary, w));
    auto *titulo = new QLabel(QStringLiteral("Mozilla Public License 2.0"), w);
    titulo->setWordWrap(true);
    QuorvTheme::setTextStyle(titulo, TextRole::HeadlineSmall);
    fila->addWidget(titulo, 1);
    col->addLayout(fila);
    auto *texto = new QLabel(QStringLiteral("Quorvex Workshop es software libre: se distribuye bajo la Mozilla Public "
                                            "License, versión 2.0."),
                             w);
    texto->setWordWrap(true);
    QuorvTheme::setTextStyle(texto, TextRole::BodyMedium);
    QuorvTheme::setTone(texto, QStringLiteral("muted"));
    col->addWidget(texto);
    return w;
}

// Shows label and value pairs in a two-column grid. A further pair in filas is enough to get
// another row.
QWidget *LicenciaPage::_construirLicenseCard()
{
    auto *card = new SectionCard(QString(), this);
    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(new ThemeIcon(QStringLiteral("copyright"), 24, ThemeColor::Primary, card));
    auto *t = new QLabel(QStringLiteral("Información de Copyright"), card);
    QuorvTheme::setTextStyle(t, TextRole::TitleMedium);
    cabecera->addWidget(t, 1);
    card->contentLayout()->addLayout(cabecera);
    auto *grid = new QGridLayout;
    // The label column keeps at least 120 pixels so the values line up, and the value column takes
    // the remaining width.
    grid->setColumnMinimumWidth(0, 120);
    grid->setColumnStretch(1, 1);
    // The year comes from the computer's clock when the page is built, so a page kept open over
    // New Year still shows the earlier one.
    const QList<QPair<QString, QString>> filas = {{QStringLiteral("Software"), QStringLiteral("Quorvex")},
                                                  {QStringLiteral("Año"), QString::number(QDate::currentDate().year())}};
    int r = 0;
    for (const auto &[etiqueta, valor] : filas) {
        auto *l = new QLabel(etiqueta + QLatin1Char(':'), card);
        QuorvTheme::setTextStyle(l, TextRole::BodyMedium);
        QuorvTheme::setTone(l, QStringLiteral("muted"));
        auto *v = new QLabel(valor, card);
        // Gives each value a name to be found by, made from its label without the colon: the first
        // row becomes "valorSoftware". Renaming a label changes this name too.
        v->setObjectName(QStringLiteral("valor") + etiqueta);
        QuorvTheme::setTextStyle(v, TextRole::BodyMedium);
        grid->addWidget(l, r, 0);
        // The row number grows only after the second cell, so label and value share a row:
        // "Software" uses row 0 and "Año" row 1.
        grid->addWidget(v, r++, 1);
    }
    card->contentLayout()->addLayout(grid);
    return card;
}

// Builds one card with a heading and a dotted line per item, using the same colour for the
// heading's icon and the dots. "Limitaciones", with two items, gets two lines; an empty list would
// leave just the heading.
QWidget *LicenciaPage::_construirSection(const QString &titulo, const QString &icono, const QColor &color,
                                         const QStringList &items)
{
    auto *card = new SectionCard(QString(), this);
    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(new IconoColor(icono, color, 22, card));
    auto *t = new QLabel(titulo, card);
    QuorvTheme::setTextStyle(t, TextRole::TitleMedium);
    cabecera->addWidget(t, 1);
    card->contentLayout()->addLayout(cabecera);
    for (const QString &item : items) {
        auto *fila = new QHBoxLayout;
        fila->setSpacing(10);
        fila->addWidget(new Punto(color, card));
        auto *l = new QLabel(item, card);
        QuorvTheme::setTextStyle(l, TextRole::BodyMedium);
        fila->addWidget(l, 1);
        card->contentLayout()->addLayout(fila);
    }
    return card;
}

// Explains the licence in plain words and offers the Spanish web page, while the dialog's button
// opens the English one.
QWidget *LicenciaPage::_construirAdditionalInfo()
{
    auto *caja = new CajaAviso(QStringLiteral("lightbulb"), kAzul, this);
    caja->agregarTexto(QStringLiteral("¿Qué significa esto?"), true);
    caja->agregarTexto(QStringLiteral("Puedes usar, estudiar, modificar y distribuir este programa, también con fines "
                                      "comerciales. Si distribuyes versiones modificadas de sus archivos, esos archivos "
                                      "deben conservar esta licencia y su código fuente debe estar disponible."));
    m_masInfo = new QPushButton(QStringLiteral("Más información sobre MPL 2.0"), caja);
    m_masInfo->setAccessibleName(m_masInfo->text());
    m_masInfo->setIcon(MaterialIcons::icon(QStringLiteral("open_in_new"), QuorvTheme::current().colors.primary, 18));
    QuorvTheme::setButtonVariant(m_masInfo, ButtonVariant::Text);
    connect(m_masInfo, &QPushButton::clicked, this, [this] { _launchURL(kUrlEspanol); });
    caja->contenido()->addWidget(m_masInfo, 0, Qt::AlignLeft);
    return caja;
}

// Reads the text from the Qt resource compiled into the program, so no file has to be installed
// beside it. When the resource cannot be opened the answer is an empty string and no error is
// raised, and the dialog then opens with an empty text box.
QString LicenciaPage::textoLicencia()
{
    QFile f(QStringLiteral(":/licencia/LICENSE"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Creates a new dialog on each call and returns while it is still open. The dialog deletes itself
// on closing, which sets m_dialogo back to null.
void LicenciaPage::_showFullLicenseDialog()
{
    auto *d = new FormDialog(QStringLiteral("Mozilla Public License 2.0"), this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setLeastWidth(720);
    auto *texto = new QPlainTextEdit(textoLicencia(), d);
    texto->setObjectName(QStringLiteral("textoLicencia"));
    // Read-only still lets the user scroll, select and copy the text.
    texto->setReadOnly(true);
    texto->setAccessibleName(QStringLiteral("Mozilla Public License 2.0"));
    texto->setMinimumHeight(420);
    // The system's fixed-width font keeps the spacing of the plain text file as it was written.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    texto->setFont(mono);
    d->contentLayout()->addWidget(texto, 1);
    // "Cerrar" at the left; "Ver en web" opens the page and leaves the text open.
    d->addCancelButton(QStringLiteral("Cerrar"));
    QPushButton *web = d->addConfirmButton(QStringLiteral("Ver en web"));
    web->setIcon(MaterialIcons::icon(QStringLiteral("open_in_new"), QuorvTheme::current().colors.onPrimary, 18));
    // The confirm button would otherwise also accept the dialog, which closes it. Dropping that
    // connection leaves the one added below as the button's action.
    disconnect(web, &QPushButton::clicked, d, &QDialog::accept);
    connect(web, &QPushButton::clicked, this, [this] { _launchURL(kUrlIngles); });
    m_dialogo = d;
    d->open();
}

// Opens the address and writes a log line when that fails; the page itself shows no message.
void LicenciaPage::_launchURL(const QUrl &url)
{
    // The first test matters because calling an empty std::function throws. An opener set to
    // nothing is thus handled like one that answers false.
    if (!m_abridor || !m_abridor(url))
        Log::line(QStringLiteral("No se pudo abrir ") + url.toString());
}
