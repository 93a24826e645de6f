/*
 * Guides a spreadsheet import through four steps: choosing the file, mapping its columns to
 * fields, previewing rows and reading the outcome. m_imp supplies the texts, the fields and the
 * functions that analyse and import, while m_estado holds the analysis, the mapping and the result
 * or failure. _mostrarPaso() refills a page from m_estado before showing it, so pages keep no data
 * of their own. Analysis and import each return a future; a watcher owned by the dialog stores the
 * outcome in m_estado and moves on. _setOcupado() brackets both, and the actions do nothing while
 * the dialog is busy.
 */
#include "shared/widgets/import_wizard.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "core/regional/formato_moneda.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/layout_utils.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/theme_icon.h"
#include "shared/widgets/whole_text_delegate.h"
#include "shared/widgets/wizard_steps.h"

#include <QComboBox>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOption>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// This and the hues below are used raw for the tint of a box; as an icon or a mark they go through
// legible() first, to stay readable in a light and in a dark theme.
const QColor kAzul(0x3B, 0x82, 0xF6);

// The preview's column titles: a title wider than its column ends in "…". Qt's style sheets pass
// the header's label on without the view's elide mode (it is drawn whole and cut at both ends),
// so the label is drawn here, in the header's font and the ink it is given.
class CabeceraVistaPrevia : public QHeaderView {
public:
    // Must equal the horizontal padding in the QHeaderView::section rule that
    // _rellenarVistaPrevia() sets. A section 100 pixels wide leaves 88 for the title before it is
    // elided.
    static constexpr int kMargenTitulo = 6;
    explicit CabeceraVistaPrevia(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}
    // Only stores the ink for the next paint. Until a valid colour is given, titles are drawn in
    // the palette's button text colour.
    void setTinta(const QColor &tinta) { m_tinta = tinta; }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeader opt;
        initStyleOptionForIndex(&opt, logicalIndex);
        opt.rect = rect;
        const QString titulo = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
        // With its text emptied the style draws just the section's background and borders;
        // otherwise the title would appear twice, once from the style and once from the drawing
        // below.
        opt.text.clear();
        // The style leaves its own clip behind: the section first, in a state of its own.
        painter->save();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
        // The section's padding (8 and 6 pixels) kept clear.
        const QRect caja = rect.adjusted(kMargenTitulo, 0, -kMargenTitulo, 0);
        painter->save();
        // The clip is the whole section, while the text is elided to the narrower `caja`, so a
        // title cannot run into its neighbour.
        painter->setClipRect(rect);
        painter->setFont(font());
        painter->setPen(m_tinta.isValid() ? m_tinta : palette().color(QPalette::ButtonText));
        painter->drawText(caja, Qt::AlignCenter,
                          fontMetrics().elidedText(titulo, Qt::ElideRight, caja.width()));
        painter->restore();
    }

private:
    QColor m_tinta;
};
const QColor kAmbar(0xF5, 0x9E, 0x0B);
const QColor kNaranja(0xFF, 0x98, 0x00);
const QColor kVerde(0x10, 0xB9, 0x81);
const QColor kRojo(0xEF, 0x44, 0x44);
// Failed rows listed on the result step; the rest are counted.
constexpr qsizetype kErroresListados = 50;

// A text in one of the theme's styles, wrapped, with an optional tone ("muted", "error").
QLabel *etiqueta(const QString &texto, TextRole rol, QWidget *parent, const QString &tono = QString())
{
    auto *l = new QLabel(texto, parent);
    // The name is taken once, here. Code that later changes the label's text has to set the name
    // again, as _actualizarEstadoMapeo() does, or a screen reader would go on saying the old one.
    l->setAccessibleName(texto);
    l->setWordWrap(true);
    QuorvTheme::setTextStyle(l, rol);
    if (!tono.isEmpty())
        QuorvTheme::setTone(l, tono);
    return l;
}

// A colour as text or mark on the dialog's surface, readable in either theme.
QColor legible(const QColor &color)
{
    return ColorContrast::readableOn(color, QuorvTheme::current().colors.dialogBackground);
}

// A tinted box of `color` with its icon at the left and, beside it, `contenido`.
PanelFrame *caja(const QString &icono, const QColor &color, QWidget *parent, QLayout **contenido)
{
    auto *c = new PanelFrame(PanelFrame::Look::Tint, color, parent);
    c->setRadius(8);
    auto *row = new QHBoxLayout(c);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new ThemeIcon(icono, 20, legible(color), c), 0, Qt::AlignTop);
    // This column is what the caller receives through `contenido`, which must not be null. It
    // belongs to the box's layout: callers add to it and do not delete it.
    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    row->addLayout(col, 1);
    *contenido = col;
    return c;
}

PanelFrame *cajaTexto(const QString &icono, const QColor &color, const QString &texto, QWidget *parent)
{
    QLayout *col = nullptr;
    PanelFrame *c = caja(icono, color, parent, &col);
    col->addWidget(etiqueta(texto, TextRole::BodySmall, c));
    return c;
}

QLabel *centrada(QLabel *l, const QString &nombre = QString())
{
    l->setAlignment(Qt::AlignCenter);
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    return l;
}

// The result's heading as a notice that tells the whole outcome (`partes`, one sentence each):
// the focus stays on "Cerrar", so a screen reader hears it only this way.
QLabel *comoAviso(QLabel *l, const QStringList &partes)
{
    QString texto;
    for (const QString &p : partes) {
        // Joins the parts with one full stop between them: "3 de 5 filas importadas" and
        // "Importación incompleta" are joined by ". ", while a part that already ends in a full
        // stop gets only a space after it.
        if (!texto.isEmpty())
            texto += texto.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(". ");
        texto += p;
    }
    l->setAccessibleName(texto);
    KitAccessibility::setNotice(l);
    return l;
}

QString textoErrores(const ResultadoImportacionTabular &r)
{
    return QString::number(r.errores) + QStringLiteral(" fila(s) no pudieron importarse (datos inválidos).");
}

} // namespace

// The base class is initialised before the members, so it reads the title from `importacion`
// before m_imp takes the whole structure by move. From the body on, only m_imp may be read.
ImportWizard::ImportWizard(Importacion importacion, const DefinicionImportacion &definicion,
                           std::function<void()> onImportComplete, QWidget *parent)
    : WizardDialog(importacion.titulo, QStringLiteral("Desde Excel o CSV"), QStringLiteral("file_upload"),
                   WizardDialog::importSteps(), parent),
      m_imp(std::move(importacion)), m_estado(definicion), m_onImportComplete(std::move(onImportComplete))
{
    steps()->setAccessibleDescription(QStringLiteral("pasos de la importación"));
    // The file chooser is kept as a function that chooseFile() calls with the dialog as parent. It
    // holds its own copy of the starting folder, so it does not reach back into m_imp.
    m_selector = [carpeta = m_imp.carpetaInicial](QWidget *padre) {
        return FileDialogs::openFile(padre, QStringLiteral("Seleccionar archivo"), carpeta,
                                     QStringLiteral("Hojas de cálculo (*.xlsx *.xls *.csv)"));
    };
    // The pages must be added in the order Archivo, Mapeo, VistaPrevia, Resultado, because
    // setStep() and stepContent() find them by those numbers.
    addStep(_buildStepSelectFile());
    // The mapping page gets only its layout here. Its rows depend on the headers of the file, so
    // _rellenarMapeo() builds them when the step is shown; the result page is left bare for the
    // same reason.
    auto *mapeo = new QWidget;
    m_mapeoLayout = new QVBoxLayout(mapeo);
    m_mapeoLayout->setContentsMargins(0, 0, 8, 0);
    m_mapeoLayout->setSpacing(10);
    addStep(mapeo);
    addStep(_buildStepPreview());
    m_resultado = new QWidget;
    m_resultado->setObjectName(QStringLiteral("resultadoImportacion"));
    auto *resultado = new QVBoxLayout(m_resultado);
    resultado->setContentsMargins(0, 8, 8, 8);
    resultado->setSpacing(14);
    addStep(m_resultado);
    connect(this, &WizardDialog::primaryClicked, this, &ImportWizard::_handlePrimaryAction);
    connect(this, &WizardDialog::backClicked, this, &ImportWizard::_goBack);
    // Comes last, since showing a step relies on the pages, the buttons and m_estado being in
    // place.
    _mostrarPaso(Archivo);
}

ImportWizard::~ImportWizard() = default;

QWidget *ImportWizard::stepIndicator() const
{
    return steps();
}

// --- Steps and actions ---

void ImportWizard::_mostrarPaso(int paso)
{
    // The page is filled before setStep() brings it up. Filling it on each visit means that going
    // back and choosing another file or mapping replaces what was there.
    if (paso == Mapeo)
        _rellenarMapeo();
    else if (paso == VistaPrevia)
        _rellenarVistaPrevia();
    else if (paso == Resultado)
        _rellenarResultado();
    setStep(paso);
    // Marks the steps as failed only when m_estado holds a failure. An import that gave a result
    // with some refused rows is not marked here; its counts tell the story on the page.
    steps()->setFailed(paso == Resultado && m_estado.fallo());
    // Indexed by step number, so the labels must keep the order of the steps.
    static const QStringList primarios{QStringLiteral("Siguiente"), QStringLiteral("Continuar"),
                                       QStringLiteral("Importar"), QStringLiteral("Cerrar")};
    setPrimaryLabel(primarios.value(paso));
    setBackVisible(paso == Mapeo || paso == VistaPrevia);
    // Every import that ran ends through "Cerrar", so the caller always hears of it.
    setClosable(paso != Resultado);
    // The focus stays on "Cerrar": the outcome is told to a screen reader as it shows.
    if (paso == Resultado)
        if (auto *titulo = m_resultado->findChild<QLabel *>(QStringLiteral("tituloResultado")))
            KitAccessibility::announce(titulo, true);
}

// Turns the busy state on or off for both the analysis and the import. Each path that sets it must
// clear it again, on success and on failure, or the dialog's actions stay blocked by isBusy().
void ImportWizard::_setOcupado(bool ocupado)
{
    setBusy(ocupado);
    m_seleccionar->setEnabled(!ocupado);
    for (QPushButton *b : std::as_const(m_accionesArchivo))
        b->setEnabled(!ocupado);
    // The import uses the same busy state from the preview step, where it has its own progress
    // bar, so the reading row is tied to the file step.
    m_leyendo->setVisible(ocupado && step() == Archivo);
}

void ImportWizard::_handlePrimaryAction()
{
    if (isBusy())
        return;
    switch (step()) {
    case Archivo:
        return; // this step is left only through a file that was read
    case Mapeo:
        // continuar() answers with the reason for a refusal, or nothing when the mapping may go
        // on. A refusal is shown in the message bar and the step stays as it is.
        if (const std::optional<QString> rechazo = m_estado.continuar()) {
            MessageBar::show(this, *rechazo);
            return;
        }
        _mostrarPaso(VistaPrevia);
        return;
    case VistaPrevia:
        _executeImport();
        return;
    default:
        // The callback runs before accept(), while the dialog is still open. It is called after a
        // failed import too, since the result step is left through here in both cases.
        if (m_onImportComplete)
            m_onImportComplete();
        accept();
    }
}

void ImportWizard::_goBack()
{
    if (isBusy())
        return;
    // The state moves back first and then says which step to show, so the page on screen and
    // m_estado.paso() agree.
    m_estado.volver();
    _mostrarPaso(m_estado.paso());
}

// --- Step "Archivo" ---

QWidget *ImportWizard::_buildStepSelectFile()
{
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 16, 0, 16);
    col->setSpacing(12);
    col->addStretch(1);
    col->addWidget(new ThemeIcon(m_imp.iconoArchivo, 64, accent(), page), 0, Qt::AlignHCenter);
    col->addWidget(
        centrada(etiqueta(QStringLiteral("Seleccioná tu archivo Excel o CSV"), TextRole::TitleMedium, page)));
    col->addWidget(centrada(etiqueta(QStringLiteral("Formatos compatibles: .xlsx, .xls, .csv"), TextRole::BodySmall,
                                     page, QStringLiteral("muted"))));

    m_seleccionar = new QPushButton(QStringLiteral("Seleccionar archivo"), page);
    m_seleccionar->setObjectName(QStringLiteral("botonSeleccionarArchivo"));
    m_seleccionar->setAccessibleName(m_seleccionar->text());
    // A push button in a dialog is auto-default unless told otherwise, and Enter could then press
    // it in place of the step's main action. The other buttons created on these pages do the same.
    m_seleccionar->setAutoDefault(false);
    m_seleccionar->setIcon(
        MaterialIcons::icon(QStringLiteral("folder_open"), QuorvTheme::current().colors.onPrimary, 20));
    QuorvTheme::setButtonVariant(m_seleccionar, ButtonVariant::Filled);
    connect(m_seleccionar, &QPushButton::clicked, this, &ImportWizard::chooseFile);
    col->addWidget(m_seleccionar, 0, Qt::AlignHCenter);
    // Stays empty until addFileAction() puts further buttons under the main one.
    m_accionesLayout = new QVBoxLayout;
    m_accionesLayout->setSpacing(8);
    col->addLayout(m_accionesLayout);

    // While the file is read off the UI thread.
    m_leyendo = new QWidget(page);
    auto *fila = new QHBoxLayout(m_leyendo);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addStretch(1);
    fila->addWidget(new CircularProgress(20, m_leyendo));
    fila->addWidget(
        etiqueta(QStringLiteral("Leyendo archivo…"), TextRole::BodyMedium, m_leyendo, QStringLiteral("muted")));
    fila->addStretch(1);
    // Shown and hidden by _setOcupado() alone.
    m_leyendo->hide();
    col->addWidget(m_leyendo);

    m_errorArchivo = centrada(etiqueta(QString(), TextRole::BodySmall, page, QStringLiteral("error")),
                              QStringLiteral("errorArchivo"));
    m_errorArchivo->hide();
    col->addWidget(m_errorArchivo);
    col->addStretch(1);
    return page;
}

// Adds a text button under "Seleccionar archivo" and returns it with no action attached: the
// caller connects its click. The page owns the button. Being listed in m_accionesArchivo, it is
// disabled with the others while the dialog is busy, and one added during that time starts
// disabled.
QPushButton *ImportWizard::addFileAction(const QString &texto, const QString &icono)
{
    auto *b = new QPushButton(texto, stepContent(Archivo));
    b->setAccessibleName(texto);
    b->setAutoDefault(false);
    b->setIcon(MaterialIcons::icon(icono, QuorvTheme::current().colors.primaryText, 18));
    QuorvTheme::setButtonVariant(b, ButtonVariant::Text);
    b->setEnabled(!isBusy());
    m_accionesLayout->addWidget(b, 0, Qt::AlignHCenter);
    m_accionesArchivo << b;
    return b;
}

void ImportWizard::chooseFile()
{
    if (isBusy())
        return;
    // The file dialog may run its own event loop, in which this object can be destroyed. Members
    // may be touched again only after `vivo` has been tested.
    const QPointer<ImportWizard> vivo(this);
    const QString ruta = m_selector ? m_selector(this) : QString();
    // Closed while the file dialog ran (the window that held it went away).
    if (!vivo)
        return;
    // A new choice: the reason an earlier file was refused no longer stands.
    m_errorArchivo->clear();
    m_errorArchivo->hide();
    if (ruta.isEmpty()) {
        MessageBar::warning(this, QStringLiteral("No se pudo leer el archivo"));
        return;
    }
    // Set before the analysis is asked for, so that a second click cannot start another. From here
    // on, each failure leaves through `rechazar`, which clears it.
    _setOcupado(true);
    // Shared by the two ways an analysis can fail: an exception while it is being started, and one
    // raised inside the future. It captures only `this`, so the watcher's handler can keep a copy
    // after chooseFile() has returned.
    const auto rechazar = [this](const QString &motivo) {
        _setOcupado(false);
        MessageBar::warning(this, QStringLiteral("No se pudo leer el archivo"));
        // The reason stays on the step, under the buttons.
        m_errorArchivo->setText(motivo);
        m_errorArchivo->setAccessibleName(motivo);
        // An analysis that ends with neither a result nor an exception has no reason to tell; the
        // label then stays hidden and only the message bar speaks.
        m_errorArchivo->setVisible(!motivo.isEmpty());
    };
    QFuture<AnalisisTabular> futuro;
    try {
        futuro = m_imp.analizar(ruta);
    } catch (const std::exception &e) {
        rechazar(userErrorText(e));
        return;
    }
    // Owned by the dialog, so closing and destroying it drops the watcher and its handler, and a
    // late result finds nobody to call.
    auto *vigia = new QFutureWatcher<AnalisisTabular>(this);
    connect(vigia, &QFutureWatcherBase::finished, this, [this, vigia, rechazar] {
        // Deferred, because the watcher is still sending its signal and is read again below.
        vigia->deleteLater();
        std::optional<AnalisisTabular> analisis;
        QString motivo;
        // result() may not be asked of a future that holds none, so the count is checked first.
        // With no result, waitForFinished() returns at once or rethrows, and the exception's text
        // becomes `motivo`.
        try {
            if (vigia->future().resultCount() > 0)
                analisis = vigia->result();
            else
                vigia->waitForFinished(); // raises what the analysis raised
        } catch (const std::exception &e) {
            motivo = userErrorText(e);
        }
        if (!analisis) {
            rechazar(motivo);
            return;
        }
        // Cleared before the mapping step is shown, so that its buttons answer from the start.
        _setOcupado(false);
        m_estado.tomarAnalisis(*analisis);
        _mostrarPaso(Mapeo);
    });
    // Comes after the connection: a future that has already finished still reports through the
    // watcher's signal, which would be missed if nothing were connected yet.
    vigia->setFuture(futuro);
}

// --- Step "Mapeo" ---

void ImportWizard::_rellenarMapeo()
{
    // The page is rebuilt from nothing on each visit. The maps and pointers below refer to widgets
    // of the previous build, so they are emptied along with the layout. Two of them stay null on
    // purpose: m_aviso without an analysis, and m_estadoCaja when the import does not count
    // columns; _actualizarEstadoMapeo() tests for both.
    clearLayout(m_mapeoLayout);
    m_combos.clear();
    m_marcas.clear();
    m_estadoCaja = nullptr;
    m_estadoIcono = nullptr;
    m_estadoTexto = nullptr;
    m_aviso = nullptr;
    m_avisoTexto = nullptr;
    m_cajaAyuda = nullptr;
    QWidget *page = stepContent(Mapeo);
    const std::optional<AnalisisTabular> &a = m_estado.analisis();
    if (!a) {
        m_mapeoLayout->addWidget(centrada(etiqueta(QStringLiteral("No hay datos de archivo"), TextRole::BodyLarge, page,
                                                   QStringLiteral("muted"))),
                                 1);
        return;
    }
    // A mapping to a text the file does not have is dropped as soon as the step shows.
    m_estado.quitarMapeosAjenos();

    m_mapeoLayout->addWidget(etiqueta(m_imp.tituloMapeo, TextRole::TitleMedium, page));
    if (!m_imp.textoMapeo.isEmpty())
        m_mapeoLayout->addWidget(etiqueta(m_imp.textoMapeo, TextRole::BodyMedium, page, QStringLiteral("muted")));
    if (!m_imp.ejemploMapeo.isEmpty())
        m_mapeoLayout->addWidget(cajaTexto(QStringLiteral("lightbulb"), kAzul, m_imp.ejemploMapeo, page));

    if (m_imp.contarColumnas) {
        // Green is only a starting colour. The text, the icon and the final colour are set by
        // _actualizarEstadoMapeo() at the end of this method.
        m_estadoCaja = new PanelFrame(PanelFrame::Look::Tint, kVerde, page);
        m_estadoCaja->setRadius(8);
        auto *fila = new QHBoxLayout(m_estadoCaja);
        fila->setContentsMargins(12, 8, 8, 8);
        fila->setSpacing(10);
        m_estadoIcono = new ThemeIcon(QStringLiteral("auto_awesome"), 20, legible(kVerde), m_estadoCaja);
        fila->addWidget(m_estadoIcono, 0, Qt::AlignTop);
        m_estadoTexto = etiqueta(QString(), TextRole::BodyMedium, m_estadoCaja);
        m_estadoTexto->setObjectName(QStringLiteral("estadoMapeo"));
        m_estadoTexto->setAccessibleDescription(QStringLiteral("estado del mapeo"));
        fila->addWidget(m_estadoTexto, 1);
        auto *ayuda = new QPushButton(QStringLiteral("¿Ayuda?"), m_estadoCaja);
        ayuda->setObjectName(QStringLiteral("botonAyudaMapeo"));
        ayuda->setAccessibleName(ayuda->text());
        ayuda->setAutoDefault(false);
        QuorvTheme::setButtonVariant(ayuda, ButtonVariant::Text);
        connect(ayuda, &QPushButton::clicked, this, &ImportWizard::showHelp);
        fila->addWidget(ayuda, 0, Qt::AlignVCenter);
        m_mapeoLayout->addWidget(m_estadoCaja);
    }

    // Said before "Continuar" refuses it: a required field has no column of the file.
    m_aviso = new QWidget(page);
    m_aviso->setObjectName(QStringLiteral("avisoNombre"));
    auto *aviso = new QHBoxLayout(m_aviso);
    aviso->setContentsMargins(0, 0, 0, 0);
    aviso->setSpacing(6);
    aviso->addWidget(new ThemeIcon(QStringLiteral("warning"), 18, ThemeColor::Error, m_aviso));
    m_avisoTexto = etiqueta(QString(), TextRole::BodyMedium, m_aviso, QStringLiteral("error"));
    aviso->addWidget(m_avisoTexto, 1);
    m_mapeoLayout->addWidget(m_aviso);

    // One field with a help text widens the label column for every row, 160 pixels in place of
    // 100, so that the arrows and combo boxes line up.
    bool conAyudas = false;
    for (const Campo &c : std::as_const(m_imp.campos))
        conAyudas = conAyudas || !c.ayuda.isEmpty();
    auto *filas = new QWidget(page);
    filas->setObjectName(QStringLiteral("filasMapeo"));
    auto *filasCol = new QVBoxLayout(filas);
    filasCol->setContentsMargins(0, 4, 0, 4);
    filasCol->setSpacing(6);
    for (const Campo &c : std::as_const(m_imp.campos)) {
        // _filaMapeo() adds its combo box to m_combos, so the map is empty only before the first
        // row. The separator therefore falls between rows and not above the first.
        if (!m_combos.isEmpty()) {
            auto *linea = new QFrame(filas);
            linea->setFrameShape(QFrame::HLine);
            filasCol->addWidget(linea);
        }
        filasCol->addWidget(_filaMapeo(c, conAyudas ? 160 : 100, filas));
    }
    m_mapeoLayout->addWidget(filas);

    if (!m_imp.cajaAyuda.isEmpty()) {
        m_cajaAyuda = new ClickablePanel(PanelFrame::Look::Tint, kAmbar, m_imp.cajaAyuda, page);
        m_cajaAyuda->setRadius(8);
        auto *fila = new QHBoxLayout(m_cajaAyuda);
        fila->setContentsMargins(12, 10, 12, 10);
        fila->setSpacing(10);
        fila->addWidget(new ThemeIcon(QStringLiteral("help_outline"), 20, legible(kAmbar), m_cajaAyuda));
        auto *texto = etiqueta(m_imp.cajaAyuda, TextRole::LabelLarge, m_cajaAyuda);
        // The label lets mouse events through to the panel, so that a click on the text counts as
        // a click on the box.
        texto->setAttribute(Qt::WA_TransparentForMouseEvents);
        fila->addWidget(texto, 1);
        fila->addWidget(new ThemeIcon(QStringLiteral("arrow_forward"), 18, legible(kAmbar), m_cajaAyuda));
        connect(m_cajaAyuda, &QAbstractButton::clicked, this, &ImportWizard::showHelp);
        m_mapeoLayout->addWidget(m_cajaAyuda);
    }
    m_mapeoLayout->addStretch(1);
    // Runs once the rows exist, since it writes to the labels above and to the marks that
    // _filaMapeo() registered.
    _actualizarEstadoMapeo();
}

// Builds the row of one field: its label, a mark and the combo box of file columns. It reads the
// headers without a check, so it may be called only while m_estado holds an analysis. The mark and
// the combo box are registered under the field's key for later updates.
QWidget *ImportWizard::_filaMapeo(const Campo &c, int anchoEtiqueta, QWidget *parent)
{
    const std::optional<AnalisisTabular> &a = m_estado.analisis();
    auto *fila = new QWidget(parent);
    auto *row = new QHBoxLayout(fila);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *textos = new QWidget(fila);
    textos->setFixedWidth(anchoEtiqueta);
    auto *tcol = new QVBoxLayout(textos);
    tcol->setContentsMargins(0, 0, 0, 0);
    tcol->setSpacing(2);
    auto *nombre = new QLabel(textos);
    nombre->setTextFormat(Qt::RichText);
    // The label is rich text so that the asterisk can have its own colour. The field's name is
    // escaped first, or a "<" or "&" in it would be read as markup.
    nombre->setText(
        c.etiqueta.toHtmlEscaped() +
        (c.marcado ? QStringLiteral("<b style=\"color:%1\"> *</b>").arg(legible(kRojo).name()) : QString()));
    nombre->setAccessibleName(c.etiqueta);
    nombre->setWordWrap(true);
    QuorvTheme::setTextStyle(nombre, TextRole::LabelLarge);
    tcol->addWidget(nombre);
    if (!c.ayuda.isEmpty())
        tcol->addWidget(etiqueta(c.ayuda, TextRole::BodySmall, textos, QStringLiteral("muted")));
    row->addWidget(textos);

    auto *marca = new ThemeIcon(QStringLiteral("arrow_forward"), 18, ThemeColor::Muted, fila);
    m_marcas.insert(c.clave, marca);
    row->addWidget(marca);

    auto *combo = new QComboBox(fila);
    combo->setObjectName(QStringLiteral("mapeo_") + c.clave);
    combo->setAccessibleName(c.etiqueta);
    combo->setProperty("density", QStringLiteral("compact"));
    nombre->setBuddy(combo);
    // "No column" takes entry 0, which puts header number i of the file at entry i + 1. The index
    // arithmetic below depends on it.
    combo->addItem(m_imp.sinColumna);
    for (const QString &header : a->headers)
        combo->addItem(header);
    const bool conPistas = !m_imp.sinColumnaOpcional.isEmpty();
    const CampoImportable *campo = m_estado.definicion().campo(c.clave);
    if (conPistas)
        combo->setPlaceholderText(campo && campo->obligatorio ? m_imp.sinColumnaObligatorio : m_imp.sinColumnaOpcional);
    const std::optional<int> indice = ImportacionTabular::indiceColumna(a->headers, m_estado.columnaDe(c.clave));
    // With headers "Nombre" and "Email" and the field mapped to "Email", the index is 1 and entry
    // 2 is selected. Without a mapping, -1 lets the placeholder show when the import has hints,
    // and otherwise entry 0 is selected.
    combo->setCurrentIndex(indice ? *indice + 1 : (conPistas ? -1 : 0));
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->setMinimumContentsLength(12);
    // The width follows the minimum length of 12 characters and not the longest entry, so a long
    // header in the file cannot stretch the row.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Copied for the handler, which runs long after the reference `c` has gone out of scope.
    const QString clave = c.clave;
    // activated() is sent for a choice by the user and not for setCurrentIndex(), so selecting -1
    // inside the handler does not call it again.
    connect(combo, &QComboBox::activated, this, [this, clave, combo, conPistas](int i) {
        // The mapping stores the header's text and not its position; entry 0 stores no column at
        // all.
        m_estado.setMapeo(clave, i <= 0 ? std::nullopt : std::optional<QString>(combo->itemText(i)));
        if (i <= 0 && conPistas)
            combo->setCurrentIndex(-1);
        _actualizarEstadoMapeo();
    });
    row->addWidget(combo, 1);
    m_combos.insert(c.clave, combo);
    return fila;
}

// Brings the status box, the warning and the marks in line with the mapping held by m_estado. It
// runs when the page is built and after each choice in a combo box.
void ImportWizard::_actualizarEstadoMapeo()
{
    if (!m_aviso)
        return;
    if (m_estadoCaja) {
        // With 3 columns found for 5 fields the text reads "Detectamos 3 de 5 columnas". None
        // found turns the box orange and changes its icon and its first sentence.
        const int n = m_estado.columnasDetectadas();
        const QString cola = QStringLiteral("Verificá que sean correctas y ajustá si es necesario.");
        const QColor color = n == 0 ? kNaranja : kVerde;
        m_estadoCaja->setColor(color);
        m_estadoIcono->setName(n == 0 ? QStringLiteral("info") : QStringLiteral("auto_awesome"));
        m_estadoIcono->setFixedColor(legible(color));
        m_estadoTexto->setText(
            n == 0 ? QStringLiteral("No se detectaron columnas automáticamente. ") + cola
                   : QStringLiteral("Detectamos %1 de %2 columnas automáticamente. ").arg(n).arg(m_imp.campos.size()) +
                         cola);
        m_estadoTexto->setAccessibleName(m_estadoTexto->text());
    }
    // Holds a text only while a required field lacks a column. The same lack shows here before the
    // user presses "Continuar".
    const std::optional<QString> falta = m_estado.faltaObligatorio();
    m_avisoTexto->setText(falta ? *falta + QStringLiteral(" — asegurate de mapearlo.") : QString());
    m_avisoTexto->setAccessibleName(m_avisoTexto->text());
    m_aviso->setVisible(falta.has_value());
    for (auto it = m_marcas.cbegin(); it != m_marcas.cend(); ++it) {
        const bool mapeado = m_estado.columnaDe(it.key()).has_value();
        it.value()->setName(mapeado ? QStringLiteral("check_circle") : QStringLiteral("arrow_forward"));
        it.value()->setFixedColor(mapeado ? legible(kVerde) : QColor());
    }
}

void ImportWizard::showHelp()
{
    // One help dialog at a time: pressing again while it is up does nothing.
    if (m_dialogoAyuda)
        return;
    auto *d = new FormDialog(QStringLiteral("¿Cómo funciona?"), this);
    d->setObjectName(QStringLiteral("ayudaMapeo"));
    // The dialog is destroyed when it closes, and the test at the top relies on m_dialogoAyuda
    // turning null with it.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setTitleIcon(QStringLiteral("help"));
    d->setWidthLimit(560);
    m_dialogoAyuda = d;
    QVBoxLayout *col = d->contentLayout();
    col->addWidget(etiqueta(QStringLiteral("Paso a paso:"), TextRole::TitleSmall, d));
    for (qsizetype i = 0; i < m_imp.pasosAyuda.size(); ++i) {
        auto *fila = new QHBoxLayout;
        fila->setSpacing(12);
        auto *numero = new Badge(QString::number(i + 1), QStringLiteral("paso"), d);
        numero->setColor(accent());
        numero->setFixedSize(28, 28);
        fila->addWidget(numero, 0, Qt::AlignTop);
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(etiqueta(m_imp.pasosAyuda[i].titulo, TextRole::TitleSmall, d));
        textos->addWidget(etiqueta(m_imp.pasosAyuda[i].texto, TextRole::BodyMedium, d, QStringLiteral("muted")));
        fila->addLayout(textos, 1);
        col->addLayout(fila);
    }
    if (!m_imp.ejemploAyuda.isEmpty()) {
        QLayout *textos = nullptr;
        PanelFrame *ejemplo = caja(QStringLiteral("check_circle"), accent(), d, &textos);
        if (!m_imp.tituloEjemplo.isEmpty())
            textos->addWidget(etiqueta(m_imp.tituloEjemplo, TextRole::TitleSmall, ejemplo));
        textos->addWidget(etiqueta(m_imp.ejemploAyuda, TextRole::BodyMedium, ejemplo));
        col->addWidget(ejemplo);
    }
    if (!m_imp.notaAyuda.isEmpty())
        col->addWidget(cajaTexto(QStringLiteral("info"), kAzul, m_imp.notaAyuda, d));
    d->addButtons(QStringLiteral("Entendido"), ButtonVariant::Filled, QString());
    // open() shows the dialog over this window and returns at once, so the wizard's own events go
    // on being handled.
    d->open();
}

// --- Step "Vista previa" ---

QWidget *ImportWizard::_buildStepPreview()
{
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 8, 0);
    col->setSpacing(10);
    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(8);
    if (!m_imp.iconoVista.isEmpty())
        titulo->addWidget(new ThemeIcon(m_imp.iconoVista, 22, accent(), page));
    titulo->addWidget(etiqueta(m_imp.tituloVista, TextRole::TitleMedium, page), 1);
    col->addLayout(titulo);
    col->addWidget(etiqueta(m_imp.textoVista, TextRole::BodyMedium, page, QStringLiteral("muted")));

    m_tabla = new QTableWidget(page);
    m_tabla->setObjectName(QStringLiteral("tablaVistaPrevia"));
    // Tab leaves the preview (the arrows move through its cells): a long file must not hold it.
    m_tabla->setTabKeyNavigation(false);
    m_tabla->setAccessibleName(m_imp.tituloVista);
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setSelectionMode(QAbstractItemView::NoSelection);
    // The table takes the focus by Tab and not by a click, since its cells are only for reading.
    m_tabla->setFocusPolicy(Qt::TabFocus);
    m_tabla->verticalHeader()->hide();
    auto *cabecera = new CabeceraVistaPrevia(m_tabla);
    QFont letra = cabecera->font();
    letra.setPixelSize(11);
    letra.setWeight(QFont::Bold);
    cabecera->setFont(letra);
    // _rellenarVistaPrevia() casts the horizontal header back to CabeceraVistaPrevia, so no other
    // header type may be installed on this table.
    m_tabla->setHorizontalHeader(cabecera);
    m_tabla->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tabla->horizontalHeader()->setHighlightSections(false);
    // Values are never cut: a long one (an e-mail, a code) wraps inside its cell and the row grows.
    m_tabla->setItemDelegate(new WholeTextDelegate(m_tabla));
    m_tabla->setTextElideMode(Qt::ElideNone);
    m_tabla->setWordWrap(true);
    m_tabla->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tabla->verticalHeader()->setMinimumSectionSize(36);
    m_tabla->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tabla->setMinimumHeight(220);
    col->addWidget(m_tabla, 1);
    m_pieVista = etiqueta(QString(), TextRole::BodySmall, page, QStringLiteral("muted"));
    m_pieVista->setObjectName(QStringLiteral("pieVistaPrevia"));
    col->addWidget(m_pieVista);

    // The import's progress, while it runs: the rows done, or the stage the import names.
    m_progreso = new QProgressBar(page);
    m_progreso->setObjectName(QStringLiteral("progresoImportacion"));
    m_progreso->setAccessibleName(QStringLiteral("Progreso de la importación"));
    m_progreso->setRange(0, 0);
    // Shows value and maximum, such as "40 / 200", once the import has given a range.
    m_progreso->setFormat(QStringLiteral("%v / %m"));
    m_progreso->hide();
    col->addWidget(m_progreso);
    m_textoProgreso = etiqueta(QString(), TextRole::BodySmall, page, QStringLiteral("muted"));
    m_textoProgreso->setObjectName(QStringLiteral("textoProgreso"));
    m_textoProgreso->hide();
    col->addWidget(m_textoProgreso);
    return page;
}

bool ImportWizard::esMonto(const QString &clave) const
{
    for (const Campo &c : std::as_const(m_imp.campos))
        if (c.clave == clave)
            return c.monto;
    return false;
}

// Formats a cell for display only; what is imported is read from the file again by its path, not
// from the preview.
QString ImportWizard::comoMonto(const QString &celda)
{
    // Read as the import reads it (the point is the decimal separator); what it would refuse
    // shows as the file has it.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]+)?|\\.[0-9]+)$"));
    // " 1234.5 " is trimmed, matches and is shown as currency. "1,234.50" and "1e5" do not match,
    // so they appear as they came, and so does a number too large to be finite.
    const QString t = celda.trimmed();
    bool ok = false;
    const double v = decimal.match(t).hasMatch() ? t.toDouble(&ok) : 0.0;
    return ok && std::isfinite(v) ? textoMoneda(v) : celda;
}

void ImportWizard::_rellenarVistaPrevia()
{
    // clear() removes items and headers but leaves the row and column counts, which is why the
    // branch without an analysis sets both to zero.
    m_tabla->clear();
    const std::optional<AnalisisTabular> &a = m_estado.analisis();
    if (!a) {
        m_tabla->setRowCount(0);
        m_tabla->setColumnCount(0);
        m_pieVista->clear();
        return;
    }
    const QStringList campos = m_estado.camposVistaPrevia();
    const int filas = int(a->previewRows.size());
    m_tabla->setColumnCount(int(campos.size()));
    m_tabla->setRowCount(filas);
    QStringList titulos;
    for (const QString &clave : campos) {
        // The key stands in as the title when no field of the import has it.
        QString titulo = clave;
        for (const Campo &c : std::as_const(m_imp.campos))
            if (c.clave == clave)
                titulo = c.etiqueta;
        titulos << (m_imp.titulosEnMayusculas ? titulo.toUpper() : titulo);
    }
    m_tabla->setHorizontalHeaderLabels(titulos);
    // The header can elide a title, so the tooltip holds it whole. The header items exist only
    // after setHorizontalHeaderLabels(), hence the order.
    for (int c = 0; c < titulos.size(); ++c)
        m_tabla->horizontalHeaderItem(c)->setToolTip(titulos.at(c));
    QFont celda = m_tabla->font();
    celda.setPixelSize(12);
    for (int f = 0; f < filas; ++f) {
        for (int c = 0; c < campos.size(); ++c) {
            // An empty optional means that the row has no such cell and shows `celdaAusente`. A
            // cell that exists but is empty is not replaced by that text.
            std::optional<QString> valor = m_estado.celdaVistaPrevia(f, campos[c]);
            if (valor && esMonto(campos[c]))
                valor = comoMonto(*valor);
            const QString texto = valor.value_or(m_imp.celdaAusente);
            auto *item = new QTableWidgetItem(texto);
            item->setFont(celda);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            item->setToolTip(texto);
            m_tabla->setItem(f, c, item);
        }
    }
    const ThemeColors &t = QuorvTheme::current().colors;
    QColor tinte = t.primary;
    tinte.setAlphaF(QuorvTheme::current().isDark() ? 0.22f : 0.10f);
    // The first .arg() fills %1 to %3 together. Each later one takes the lowest marker left, so
    // the tint's parts must follow in the order red, green, blue, alpha. The colours are those of
    // the theme at the time of filling.
    m_tabla->setStyleSheet(
        QStringLiteral("QTableWidget { background-color: %1; color: %2; gridline-color: %3; border: 1px solid %3;"
                       " border-radius: 0px; }"
                       "QHeaderView::section { background-color: rgba(%4, %5, %6, %7); color: %2;"
                       " padding: 8px 6px; border: none; border-right: 1px solid %3;"
                       " border-bottom: 1px solid %3; }")
            .arg(t.cardBackground.name(), t.textPrimary.name(), t.cardBorder.name())
            .arg(tinte.red())
            .arg(tinte.green())
            .arg(tinte.blue())
            .arg(tinte.alpha()));
    // The header draws its titles itself, so the text colour in the style sheet does not reach
    // them and is handed over here.
    static_cast<CabeceraVistaPrevia *>(m_tabla->horizontalHeader())->setTinta(t.textPrimary);
    m_tabla->resizeRowsToContents();
    m_pieVista->setText(QString::number(filas) + (filas == 1 ? QStringLiteral(" fila de vista previa mostrada")
                                                             : QStringLiteral(" filas de vista previa mostradas")));
    m_pieVista->setAccessibleName(m_pieVista->text());
}

// Starts the import with the mapping and the path of the analysed file, and ends on the result
// step whatever happens. Nothing is returned: the outcome is left in m_estado, where
// _rellenarResultado() picks it up.
void ImportWizard::_executeImport()
{
    const std::optional<AnalisisTabular> &a = m_estado.analisis();
    if (!a || isBusy())
        return;
    QFuture<ResultadoImportacionTabular> futuro;
    try {
        futuro = m_imp.importar(m_estado.mapeo(), a->filePath, this);
    } catch (const std::exception &e) {
        // An import that throws before it returns a future has not made the dialog busy yet, so
        // this path has nothing to clear.
        m_estado.tomarFallo(userErrorText(e));
        _mostrarPaso(Resultado);
        return;
    }
    _setOcupado(true);
    // An empty range makes the bar move without a count until the future reports a range of its
    // own.
    m_progreso->setRange(0, 0);
    m_progreso->setValue(0);
    m_progreso->setTextVisible(true);
    m_progreso->show();
    m_textoProgreso->setText(QStringLiteral("Leyendo archivo…"));
    m_textoProgreso->setAccessibleName(m_textoProgreso->text());
    m_textoProgreso->show();
    using Vigia = QFutureWatcher<ResultadoImportacionTabular>;
    auto *vigia = new Vigia(this);
    connect(vigia, &QFutureWatcherBase::progressRangeChanged, m_progreso, &QProgressBar::setRange);
    connect(vigia, &QFutureWatcherBase::progressValueChanged, m_progreso, &QProgressBar::setValue);
    connect(vigia, &QFutureWatcherBase::progressTextChanged, this, [this](const QString &t) {
        // An empty text is ignored, so the last named stage stays on screen.
        if (t.isEmpty())
            return;
        // A stage named in words says more than the bar's count.
        m_progreso->setTextVisible(false);
        m_textoProgreso->setText(t);
        m_textoProgreso->setAccessibleName(t);
    });
    connect(vigia, &QFutureWatcherBase::finished, this, [this, vigia] {
        vigia->deleteLater();
        try {
            // Called before the result is looked at, so an import that delivered something and
            // then raised counts as failed. The work is already over here, so it does not block.
            vigia->waitForFinished(); // raises what the import raised
            // Without an exception three endings remain: a result, a cancelled future, and a
            // future that finished with nothing to show.
            if (vigia->future().resultCount() > 0)
                m_estado.tomarResultado(vigia->result());
            else
                m_estado.tomarFallo(vigia->isCanceled() ? QStringLiteral("La importación se canceló")
                                                        : QStringLiteral("Error desconocido"));
        } catch (const std::exception &e) {
            m_estado.tomarFallo(userErrorText(e));
        }
        m_progreso->hide();
        m_textoProgreso->hide();
        // Clears the busy state before the result step comes up, because "Cerrar" does nothing
        // while it is set.
        _setOcupado(false);
        _mostrarPaso(Resultado);
    });
    vigia->setFuture(futuro);
}

// --- Step "Resultado" ---

QWidget *ImportWizard::_cajaErrores(const ResultadoImportacionTabular &r, QWidget *parent)
{
    QLayout *col = nullptr;
    PanelFrame *c = caja(QStringLiteral("warning"), kNaranja, parent, &col);
    c->setObjectName(QStringLiteral("cajaErrores"));
    // The sentence uses the count in `errores`, while the list below goes by `detalleErrores`; the
    // two are separate values and need not be equally long.
    col->addWidget(etiqueta(textoErrores(r), TextRole::BodyMedium, c));
    // Which rows, and why, so the file can be mended.
    const QStringList &detalle = r.detalleErrores;
    for (qsizetype i = 0; i < detalle.size() && i < kErroresListados; ++i) {
        auto *l = etiqueta(QStringLiteral("• ") + detalle[i], TextRole::BodySmall, c);
        l->setObjectName(QStringLiteral("filaError"));
        col->addWidget(l);
    }
    // With 73 details, 50 are listed and the last line reads "… y 23 más". The limit keeps a badly
    // broken file from filling the page with labels.
    if (detalle.size() > kErroresListados)
        col->addWidget(etiqueta(QStringLiteral("… y %1 más").arg(detalle.size() - kErroresListados),
                                TextRole::BodySmall, c, QStringLiteral("muted")));
    return c;
}

void ImportWizard::_rellenarResultado()
{
    // The cast rests on the constructor, which gives m_resultado a QVBoxLayout.
    auto *v = static_cast<QVBoxLayout *>(m_resultado->layout());
    clearLayout(v);
    const std::optional<ResultadoImportacionTabular> &r = m_estado.resultado();
    // With neither a result nor a failure the page stays empty. Past this point, having no result
    // means that fallo() has a value.
    if (!r && !m_estado.fallo())
        return;
    v->addStretch(1);
    if (r) {
        // Rows that failed make it an incomplete import, told by its counts first: orange while
        // some rows went in, red when none did.
        const bool parcial = r->errores > 0;
        auto *icono = !parcial       ? new ThemeIcon(QStringLiteral("check_circle"), 64, legible(kVerde), m_resultado)
                      : r->total > 0 ? new ThemeIcon(QStringLiteral("warning"), 64, legible(kNaranja), m_resultado)
                                     : new ThemeIcon(QStringLiteral("error"), 64, legible(kRojo), m_resultado);
        icono->setObjectName(QStringLiteral("iconoResultado"));
        v->addWidget(icono, 0, Qt::AlignHCenter);
        const QString titulo = parcial ? QStringLiteral("%1 de %2 filas importadas").arg(r->total).arg(r->filasLeidas())
                                       : QStringLiteral("¡Importación completada!");
        const QString subtitulo = !parcial       ? QString()
                                  : r->total > 0 ? QStringLiteral("Importación incompleta")
                                                 : QStringLiteral("No se importó ninguna fila");
        // What a screen reader is told: the title alone after a complete import, and the title,
        // the subtitle and the error sentence when rows failed.
        QStringList aviso{titulo};
        if (parcial)
            aviso << subtitulo << textoErrores(*r);
        // _mostrarPaso() finds the heading by the name "tituloResultado" to announce it, so the
        // failure branch below gives its heading the same name.
        v->addWidget(centrada(comoAviso(etiqueta(titulo, TextRole::TitleLarge, m_resultado), aviso),
                              QStringLiteral("tituloResultado")));
        if (parcial)
            v->addWidget(centrada(etiqueta(subtitulo, TextRole::BodyMedium, m_resultado, QStringLiteral("muted")),
                                  QStringLiteral("subtituloResultado")));
        // "Total" counts the rows read, so the tiles add up.
        v->addWidget(WizardDialog::importTiles(r->filasLeidas(), r->nuevos, r->actualizados, r->errores, m_resultado));
        // The summary is an optional function of the import, called with the number of rows that
        // went in.
        if (m_imp.resumen) {
            PanelFrame *resumen =
                cajaTexto(QStringLiteral("check_circle"), kVerde, m_imp.resumen(r->total), m_resultado);
            resumen->setObjectName(QStringLiteral("resumenResultado"));
            v->addWidget(resumen);
        }
        if (parcial)
            v->addWidget(_cajaErrores(*r, m_resultado));
    } else {
        v->addWidget(new ThemeIcon(QStringLiteral("error"), 64, ThemeColor::Error, m_resultado), 0, Qt::AlignHCenter);
        const QString &fallo = *m_estado.fallo();
        // A failure may come with an empty text; the generic words stand in, both on the page and
        // in the spoken notice.
        const QString motivo = fallo.isEmpty() ? QStringLiteral("Error desconocido") : fallo;
        v->addWidget(centrada(comoAviso(etiqueta(m_imp.tituloFallo, TextRole::TitleLarge, m_resultado),
                                     {m_imp.tituloFallo, motivo}),
                              QStringLiteral("tituloResultado")));
        v->addWidget(centrada(etiqueta(motivo, TextRole::BodyMedium, m_resultado, QStringLiteral("muted")),
                              QStringLiteral("mensajeError")));
    }
    v->addStretch(1);
}
