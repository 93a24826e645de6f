#include "modules/clientes/widgets/import_clientes_dialog.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/layout_utils.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/theme_icon.h"
#include "shared/widgets/whole_text_delegate.h"
#include "shared/widgets/wizard_steps.h"
#include "shared/widgets/quorv_theme.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QColor kAzul(0x3B, 0x82, 0xF6);
const QColor kAmbar(0xF5, 0x9E, 0x0B);

// The six mapping rows: field key, label, required.
struct CampoMapeo {
    QString campo;
    QString etiqueta;
    bool obligatorio;
};
const QList<CampoMapeo> &camposMapeo()
{
    static const QList<CampoMapeo> campos{
        {QStringLiteral("nombre"), QStringLiteral("Nombre"), true},
        {QStringLiteral("apellido"), QStringLiteral("Apellido"), false},
        {QStringLiteral("telefono"), QStringLiteral("Teléfono"), false},
        {QStringLiteral("email"), QStringLiteral("Email"), false},
        {QStringLiteral("direccion"), QStringLiteral("Dirección"), false},
        {QStringLiteral("notas"), QStringLiteral("Notas"), false},
    };
    return campos;
}

const QString kSinColumna = QStringLiteral("— No tengo esta columna —");
// Rows listed by name in the result; the rest are counted.
constexpr qsizetype kErroresListados = 50;

// A text in one of the theme's styles, wrapped, with an optional tone ("muted", "error").
QLabel *etiqueta(const QString &texto, TextRole rol, QWidget *parent, const QString &tono = QString())
{
    auto *l = new QLabel(texto, parent);
    l->setAccessibleName(texto);
    l->setWordWrap(true);
    QuorvTheme::setTextStyle(l, rol);
    if (!tono.isEmpty())
        QuorvTheme::setTone(l, tono);
    return l;
}

// A tinted box of `color` with its icon at the left and a text.
PanelFrame *caja(const QString &icono, const QColor &color, const QString &texto, QWidget *parent)
{
    auto *c = new PanelFrame(PanelFrame::Look::Tint, color, parent);
    c->setRadius(8);
    auto *row = new QHBoxLayout(c);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new ThemeIcon(icono, 20, color, c), 0, Qt::AlignTop);
    row->addWidget(etiqueta(texto, TextRole::BodySmall, c), 1);
    return c;
}

} // namespace

ImportClientesDialog::ImportClientesDialog(std::function<void()> onImportComplete, QWidget *parent)
    : WizardDialog(QStringLiteral("Importar clientes"), QStringLiteral("Desde Excel o CSV"),
                   QStringLiteral("file_upload"), WizardDialog::importSteps(), parent),
      m_onImportComplete(std::move(onImportComplete))
{
    setObjectName(QStringLiteral("importClientesDialog"));
    steps()->setAccessibleDescription(QStringLiteral("pasos de la importación"));
    m_selector = [](QWidget *padre) {
        return FileDialogs::openFile(padre, QStringLiteral("Seleccionar archivo"), QString(),
                                            QStringLiteral("Hojas de cálculo (*.xlsx *.xls *.csv)"));
    };
    addStep(_buildStepSelectFile());
    addStep(_buildStepMapping());
    addStep(_buildStepPreview());
    addStep(_buildStepResult());
    connect(this, &WizardDialog::primaryClicked, this, &ImportClientesDialog::_handlePrimaryAction);
    connect(this, &WizardDialog::backClicked, this, &ImportClientesDialog::_goBack);
    _setPaso(Archivo);
}

ImportClientesDialog::~ImportClientesDialog() = default;

QWidget *ImportClientesDialog::stepIndicator() const
{
    return steps();
}

QWidget *ImportClientesDialog::currentStepWidget() const
{
    return stepContent(step());
}

QString ImportClientesDialog::textoTotal(int total)
{
    return QStringLiteral("Total procesado: %1 cliente%2").arg(total).arg(total == 1 ? QString() : QStringLiteral("s"));
}

// --- Steps and actions ---

QString ImportClientesDialog::_getPrimaryButtonText() const
{
    switch (step()) {
    case Archivo:
        return QStringLiteral("Siguiente");
    case Mapeo:
        return QStringLiteral("Continuar");
    case VistaPrevia:
        return QStringLiteral("Importar");
    default:
        return QStringLiteral("Cerrar");
    }
}

void ImportClientesDialog::_setPaso(int paso)
{
    if (paso == Mapeo)
        _rellenarMapeo();
    else if (paso == VistaPrevia)
        _rellenarVistaPrevia();
    else if (paso == Resultado)
        _rellenarResultado();
    setStep(paso);
    steps()->setFailed(paso == Resultado && m_fallo);
    setPrimaryLabel(_getPrimaryButtonText());
    setBackVisible(paso == Mapeo || paso == VistaPrevia);
    // After an import the dialog is left only through "Cerrar".
    setClosable(paso != Resultado);
    m_progreso->setVisible(isBusy() && paso == VistaPrevia);
}

void ImportClientesDialog::_setOcupado(bool ocupado)
{
    setBusy(ocupado);
    m_seleccionar->setEnabled(!ocupado);
    m_progreso->setVisible(ocupado && step() == VistaPrevia);
}

void ImportClientesDialog::_handlePrimaryAction()
{
    if (isBusy())
        return;
    switch (step()) {
    case Archivo:
        return; // left by choosing a file
    case Mapeo:
        if (!m_mapeo.value(QStringLiteral("nombre"))) {
            MessageBar::show(this, QStringLiteral("El campo \"Nombre\" es obligatorio"));
            return;
        }
        _setPaso(VistaPrevia);
        return;
    case VistaPrevia:
        _executeImport();
        return;
    default:
        if (m_onImportComplete)
            m_onImportComplete();
        accept();
        return;
    }
}

void ImportClientesDialog::_goBack()
{
    if (isBusy() || step() == Archivo || step() == Resultado)
        return;
    _setPaso(step() - 1);
}

// --- Step "Archivo" ---

QWidget *ImportClientesDialog::_buildStepSelectFile()
{
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 16, 0, 16);
    col->setSpacing(12);
    col->addStretch(1);
    col->addWidget(new ThemeIcon(QStringLiteral("table_chart"), 64, accent(), page), 0, Qt::AlignHCenter);
    auto *titulo = etiqueta(QStringLiteral("Seleccioná tu archivo Excel o CSV"), TextRole::TitleMedium, page);
    titulo->setAlignment(Qt::AlignCenter);
    col->addWidget(titulo);
    auto *formatos = etiqueta(QStringLiteral("Formatos compatibles: .xlsx, .xls, .csv"), TextRole::BodySmall, page,
                              QStringLiteral("muted"));
    formatos->setAlignment(Qt::AlignCenter);
    col->addWidget(formatos);
    m_seleccionar = new QPushButton(QStringLiteral("Seleccionar archivo"), page);
    m_seleccionar->setObjectName(QStringLiteral("botonSeleccionarArchivo"));
    m_seleccionar->setAccessibleName(m_seleccionar->text());
    m_seleccionar->setAutoDefault(false);
    m_seleccionar->setIcon(
        MaterialIcons::icon(QStringLiteral("folder_open"), QuorvTheme::current().colors.onPrimary, 20));
    QuorvTheme::setButtonVariant(m_seleccionar, ButtonVariant::Filled);
    connect(m_seleccionar, &QPushButton::clicked, this, &ImportClientesDialog::_selectFile);
    col->addWidget(m_seleccionar, 0, Qt::AlignHCenter);
    m_errorArchivo = etiqueta(QString(), TextRole::BodySmall, page, QStringLiteral("error"));
    m_errorArchivo->setObjectName(QStringLiteral("errorArchivo"));
    m_errorArchivo->setAlignment(Qt::AlignCenter);
    m_errorArchivo->hide();
    col->addWidget(m_errorArchivo);
    col->addStretch(1);
    return page;
}

void ImportClientesDialog::_selectFile()
{
    if (isBusy())
        return;
    _setOcupado(true);
    const QString ruta = m_selector ? m_selector(this) : QString();
    m_errorArchivo->hide();
    auto *vigia = new QFutureWatcher<std::optional<FileAnalysisResult>>(this);
    connect(vigia, &QFutureWatcherBase::finished, this, [this, vigia] {
        vigia->deleteLater();
        std::optional<FileAnalysisResult> analisis;
        QString motivo; // none for a cancelled choice
        try {
            analisis = vigia->result();
        } catch (const std::exception &e) {
            motivo = userErrorText(e);
        }
        _setOcupado(false);
        if (!analisis) {
            MessageBar::show(this, QStringLiteral("No se pudo leer el archivo"));
            // The reason stays on the step, under the button.
            m_errorArchivo->setText(motivo);
            m_errorArchivo->setAccessibleName(m_errorArchivo->text());
            m_errorArchivo->setVisible(!m_errorArchivo->text().isEmpty());
            return;
        }
        m_analisis = analisis;
        m_mapeo = m_analisis->suggestedMapping;
        _setPaso(Mapeo);
    });
    // The file is decoded on a worker thread; a cancelled choice answers none at once.
    vigia->setFuture(ImportExportClientesService::analizarConMotivoAsync(ruta));
}

// --- Step "Mapeo" ---

QWidget *ImportClientesDialog::_buildStepMapping()
{
    auto *page = new QWidget;
    m_mapeoLayout = new QVBoxLayout(page);
    m_mapeoLayout->setContentsMargins(0, 0, 8, 0);
    m_mapeoLayout->setSpacing(10);
    return page;
}

void ImportClientesDialog::_rellenarMapeo()
{
    clearLayout(m_mapeoLayout);
    m_combos.clear();
    m_cajaAyuda = nullptr;
    QWidget *page = stepContent(Mapeo);
    if (!m_analisis) {
        auto *nada =
            etiqueta(QStringLiteral("No hay datos de archivo"), TextRole::BodyLarge, page, QStringLiteral("muted"));
        nada->setAlignment(Qt::AlignCenter);
        m_mapeoLayout->addWidget(nada, 1);
        return;
    }
    m_mapeoLayout->addWidget(
        etiqueta(QStringLiteral("¿Qué columna de tu Excel va a cada campo?"), TextRole::TitleMedium, page));
    m_mapeoLayout->addWidget(etiqueta(QStringLiteral("El sistema detectó automáticamente las coincidencias. "
                                                     "Verificá que sean correctas."),
                                      TextRole::BodyMedium, page, QStringLiteral("muted")));
    m_mapeoLayout->addWidget(caja(QStringLiteral("lightbulb"), kAzul,
                                  QStringLiteral("Ejemplo: Si tu Excel tiene \"E-MAIL\" y Quorvex necesita \"Email\", "
                                                 "seleccioná \"E-MAIL\" en el menú de Email."),
                                  page));
    auto *filas = new QWidget(page);
    filas->setObjectName(QStringLiteral("filasMapeo"));
    auto *filasCol = new QVBoxLayout(filas);
    filasCol->setContentsMargins(0, 4, 0, 4);
    filasCol->setSpacing(6);
    for (const CampoMapeo &c : camposMapeo())
        filasCol->addWidget(_buildMappingRow(c.campo, c.etiqueta, c.obligatorio, filas));
    m_mapeoLayout->addWidget(filas);

    const QString ayuda = QStringLiteral("¿No entendés qué hacer? Click acá para ver el manual con ejemplos.");
    m_cajaAyuda = new ClickablePanel(PanelFrame::Look::Tint, kAmbar, ayuda, page);
    m_cajaAyuda->setRadius(8);
    auto *ayudaRow = new QHBoxLayout(m_cajaAyuda);
    ayudaRow->setContentsMargins(12, 10, 12, 10);
    ayudaRow->setSpacing(10);
    ayudaRow->addWidget(new ThemeIcon(QStringLiteral("help_outline"), 20, kAmbar, m_cajaAyuda));
    auto *ayudaTexto = etiqueta(ayuda, TextRole::LabelLarge, m_cajaAyuda);
    ayudaTexto->setAttribute(Qt::WA_TransparentForMouseEvents);
    ayudaRow->addWidget(ayudaTexto, 1);
    ayudaRow->addWidget(new ThemeIcon(QStringLiteral("arrow_forward"), 18, kAmbar, m_cajaAyuda));
    connect(m_cajaAyuda, &QAbstractButton::clicked, this, &ImportClientesDialog::_mostrarAyuda);
    m_mapeoLayout->addWidget(m_cajaAyuda);
    m_mapeoLayout->addStretch(1);
}

QWidget *ImportClientesDialog::_buildMappingRow(const QString &campo, const QString &etiquetaCampo, bool obligatorio,
                                                QWidget *parent)
{
    auto *fila = new QWidget(parent);
    auto *row = new QHBoxLayout(fila);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *nombre = new QLabel(fila);
    nombre->setTextFormat(Qt::RichText);
    nombre->setText(etiquetaCampo.toHtmlEscaped() +
                    (obligatorio ? QStringLiteral("<b style=\"color:%1\"> *</b>")
                                       .arg(QuorvTheme::current().colors.errorText.name())
                                 : QString()));
    QuorvTheme::setTextStyle(nombre, TextRole::LabelLarge);
    nombre->setFixedWidth(100);
    row->addWidget(nombre);
    row->addWidget(new ThemeIcon(QStringLiteral("arrow_forward"), 18, QColor(), fila));

    auto *combo = new QComboBox(fila);
    combo->setProperty("density", QStringLiteral("compact"));
    combo->setAccessibleName(etiquetaCampo);
    nombre->setBuddy(combo);
    combo->addItem(kSinColumna);
    for (const QString &header : std::as_const(m_analisis->headers))
        combo->addItem(header);
    combo->setPlaceholderText(obligatorio ? QStringLiteral("Elegí una columna (obligatorio)")
                                          : QStringLiteral("No tengo esta columna"));
    const std::optional<int> indice = ImportExportClientesService::indiceColumna(m_analisis->headers, m_mapeo.value(campo));
    combo->setCurrentIndex(indice ? *indice + 1 : -1);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->setMinimumContentsLength(12);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(combo, &QComboBox::activated, this, [this, campo, combo](int i) {
        if (i <= 0) {
            m_mapeo[campo] = std::nullopt;
            combo->setCurrentIndex(-1);
        } else {
            m_mapeo[campo] = combo->itemText(i);
        }
    });
    row->addWidget(combo, 1);
    m_combos.insert(campo, combo);
    return fila;
}

void ImportClientesDialog::_mostrarAyuda()
{
    if (m_dialogoAyuda)
        return;
    // The same help as the product import's: numbered steps, an example and one answer.
    auto *d = new FormDialog(QStringLiteral("¿Cómo funciona?"), this);
    d->setObjectName(QStringLiteral("ayudaMapeo"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setTitleIcon(QStringLiteral("help"));
    d->setWidthLimit(560);
    m_dialogoAyuda = d;
    QVBoxLayout *col = d->contentLayout();
    col->addWidget(etiqueta(QStringLiteral("Paso a paso:"), TextRole::TitleSmall, d));
    const QList<QPair<QString, QString>> pasos{
        {QStringLiteral("Mirá la columna de la IZQUIERDA"),
         QStringLiteral("Son los campos que necesita Quorvex:\nNombre, Apellido, Teléfono, Email, etc.")},
        {QStringLiteral("Mirá la columna de la DERECHA"),
         QStringLiteral("Son las columnas que tiene TU Excel.\nEl sistema ya eligió las que parecen coincidir.")},
        {QStringLiteral("Si una coincidencia está MAL"),
         QStringLiteral("Click en el menú → Elegí la columna correcta de tu Excel.")},
        {QStringLiteral("Si dice \"Sin mapear\""),
         QStringLiteral("Significa que tu Excel NO tiene esa columna.\n¡Está perfecto! Solo \"Nombre\" es obligatorio "
                        "(*).")},
    };
    for (int i = 0; i < pasos.size(); ++i) {
        auto *fila = new QHBoxLayout;
        fila->setSpacing(12);
        auto *numero = new Badge(QString::number(i + 1), QStringLiteral("paso"), d);
        numero->setColor(accent());
        numero->setFixedSize(28, 28);
        fila->addWidget(numero, 0, Qt::AlignTop);
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(etiqueta(pasos[i].first, TextRole::TitleSmall, d));
        textos->addWidget(etiqueta(pasos[i].second, TextRole::BodyMedium, d, QStringLiteral("muted")));
        fila->addLayout(textos, 1);
        col->addLayout(fila);
    }
    auto *practico = new PanelFrame(PanelFrame::Look::Tint, accent(), d);
    practico->setRadius(8);
    auto *practicoRow = new QHBoxLayout(practico);
    practicoRow->setContentsMargins(12, 10, 12, 10);
    practicoRow->setSpacing(10);
    practicoRow->addWidget(new ThemeIcon(QStringLiteral("check_circle"), 20, accent(), practico), 0, Qt::AlignTop);
    auto *practicoTextos = new QVBoxLayout;
    practicoTextos->addWidget(etiqueta(QStringLiteral("Ejemplo práctico:"), TextRole::TitleSmall, practico));
    practicoTextos->addWidget(etiqueta(QStringLiteral("Tu Excel tiene: NOMBRE, E-MAIL, CELULAR\n"
                                                      "Quorvex necesita: Nombre, Email, Teléfono\n"
                                                      "\n"
                                                      "Hacés esto:\n"
                                                      "• Nombre → NOMBRE ✓\n"
                                                      "• Email → E-MAIL ✓\n"
                                                      "• Teléfono → CELULAR ✓\n"
                                                      "• Resto → Sin mapear ✓"),
                                       TextRole::BodyMedium, practico));
    practicoRow->addLayout(practicoTextos, 1);
    col->addWidget(practico);
    col->addWidget(caja(QStringLiteral("info"), kAzul,
                        QStringLiteral("Si seguís sin entender, consultá el Manual de Usuario en Configuración → "
                                       "Documentación → Importar Clientes."),
                        d));
    d->addButtons(QStringLiteral("Entendido"), ButtonVariant::Filled, QString());
    d->open();
}

// --- Step "Vista previa" ---

QWidget *ImportClientesDialog::_buildStepPreview()
{
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 8, 0);
    col->setSpacing(10);
    m_vistaContenido = new QWidget(page);
    auto *vista = new QVBoxLayout(m_vistaContenido);
    vista->setContentsMargins(0, 0, 0, 0);
    vista->setSpacing(10);
    vista->addWidget(
        etiqueta(QStringLiteral("Vista previa de los primeros registros"), TextRole::TitleMedium, m_vistaContenido));
    vista->addWidget(etiqueta(QStringLiteral("Verificá que los datos se vean correctos antes de importar"),
                              TextRole::BodyMedium, m_vistaContenido, QStringLiteral("muted")));
    m_tabla = new QTableWidget(m_vistaContenido);
    // Tab leaves the preview (the arrows move through its cells): a long file must not hold it.
    m_tabla->setTabKeyNavigation(false);
    m_tabla->setAccessibleName(QStringLiteral("Vista previa de los primeros registros"));
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setSelectionMode(QAbstractItemView::NoSelection);
    m_tabla->setFocusPolicy(Qt::TabFocus);
    m_tabla->verticalHeader()->hide();
    m_tabla->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tabla->horizontalHeader()->setHighlightSections(false);
    // Values are never cut: a long one (an e-mail) wraps inside its cell and the row grows.
    m_tabla->setItemDelegate(new WholeTextDelegate(m_tabla));
    m_tabla->setTextElideMode(Qt::ElideNone);
    m_tabla->setWordWrap(true);
    m_tabla->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tabla->verticalHeader()->setMinimumSectionSize(36);
    m_tabla->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tabla->setMinimumHeight(240);
    vista->addWidget(m_tabla, 1);
    col->addWidget(m_vistaContenido, 1);

    m_progreso = new QProgressBar(page);
    m_progreso->setAccessibleName(QStringLiteral("Progreso de la importación"));
    m_progreso->setRange(0, 0);
    m_progreso->setTextVisible(true);
    m_progreso->setFormat(QStringLiteral("%v / %m"));
    m_progreso->hide();
    col->addWidget(m_progreso);
    return page;
}

void ImportClientesDialog::_rellenarVistaPrevia()
{
    m_vistaContenido->setVisible(m_analisis.has_value());
    m_tabla->clear();
    if (!m_analisis)
        return;
    const VistaPreviaClientes vista = ImportExportClientesService::vistaPrevia(*m_analisis, m_mapeo);
    m_tabla->setColumnCount(int(vista.campos.size()));
    m_tabla->setRowCount(int(vista.filas.size()));
    QStringList encabezados;
    for (const QString &campo : vista.campos) {
        // The field's label, accents and all ("TELÉFONO"), as the mapping step names it.
        QString etiquetaCampo = campo;
        for (const CampoMapeo &c : camposMapeo())
            if (c.campo == campo)
                etiquetaCampo = c.etiqueta;
        encabezados << etiquetaCampo.toUpper();
    }
    m_tabla->setHorizontalHeaderLabels(encabezados);
    QFont celda = m_tabla->font();
    celda.setPixelSize(12);
    for (int r = 0; r < vista.filas.size(); ++r) {
        for (int c = 0; c < vista.filas[r].size(); ++c) {
            auto *item = new QTableWidgetItem(vista.filas[r][c]);
            item->setFont(celda);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            item->setToolTip(vista.filas[r][c]);
            m_tabla->setItem(r, c, item);
        }
    }
    const ThemeColors &t = QuorvTheme::current().colors;
    QColor tinte = t.primary;
    tinte.setAlphaF(QuorvTheme::current().isDark() ? 0.22f : 0.10f);
    m_tabla->setStyleSheet(
        QStringLiteral("QTableWidget { background-color: %1; color: %2; gridline-color: %3; border: 1px solid %3;"
                       " border-radius: 0px; }"
                       "QHeaderView::section { background-color: rgba(%4, %5, %6, %7); color: %2; font-size: 11px;"
                       " font-weight: 700; padding: 8px 6px; border: none; border-right: 1px solid %3;"
                       " border-bottom: 1px solid %3; }")
            .arg(t.cardBackground.name(), t.textPrimary.name(), t.cardBorder.name())
            .arg(tinte.red())
            .arg(tinte.green())
            .arg(tinte.blue())
            .arg(tinte.alpha()));
    m_tabla->verticalHeader()->setDefaultSectionSize(36);
    m_tabla->resizeRowsToContents();
}

void ImportClientesDialog::_executeImport()
{
    if (!m_analisis || isBusy())
        return;
    _setOcupado(true);
    m_progreso->setRange(0, 0);
    m_progreso->setValue(0);
    auto *vigia = new QFutureWatcher<ResultadoImportacion>(this);
    connect(vigia, &QFutureWatcherBase::progressRangeChanged, m_progreso, &QProgressBar::setRange);
    connect(vigia, &QFutureWatcherBase::progressValueChanged, m_progreso, &QProgressBar::setValue);
    connect(vigia, &QFutureWatcherBase::finished, this, [this, vigia] {
        vigia->deleteLater();
        m_resultado.reset();
        m_fallo.reset();
        try {
            vigia->waitForFinished(); // raises what the import raised
            if (vigia->future().resultCount() > 0)
                m_resultado = vigia->result();
            else
                m_fallo = QStringLiteral("Error desconocido");
        } catch (const std::exception &e) {
            m_fallo = userErrorText(e);
        }
        setBusy(false);
        m_seleccionar->setEnabled(true);
        _setPaso(Resultado);
    });
    vigia->setFuture(ImportExportClientesService::importarConMapeoAsync(m_mapeo, m_analisis->filePath));
}

// --- Step "Resultado" ---

QWidget *ImportClientesDialog::_buildStepResult()
{
    m_resultadoContenido = new QWidget;
    m_resultadoContenido->setObjectName(QStringLiteral("resultadoImportacion"));
    auto *col = new QVBoxLayout(m_resultadoContenido);
    col->setContentsMargins(0, 8, 8, 8);
    col->setSpacing(14);
    return m_resultadoContenido;
}

QWidget *ImportClientesDialog::_buildDetalleErrores(const QStringList &detalle, QWidget *parent)
{
    // Which rows were not imported, and why, so the file can be mended.
    auto *cajaErrores = new PanelFrame(PanelFrame::Look::Tint, kAmbar, parent);
    cajaErrores->setObjectName(QStringLiteral("cajaErrores"));
    cajaErrores->setRadius(8);
    auto *col = new QVBoxLayout(cajaErrores);
    col->setContentsMargins(12, 10, 12, 10);
    col->setSpacing(6);
    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(new ThemeIcon(QStringLiteral("warning"), 20, kAmbar, cajaErrores), 0, Qt::AlignTop);
    cabecera->addWidget(etiqueta(QStringLiteral("Filas que no se importaron:"), TextRole::TitleSmall, cajaErrores), 1);
    col->addLayout(cabecera);
    for (qsizetype i = 0; i < detalle.size() && i < kErroresListados; ++i) {
        auto *l = etiqueta(QStringLiteral("• ") + detalle[i], TextRole::BodySmall, cajaErrores);
        l->setObjectName(QStringLiteral("filaError"));
        col->addWidget(l);
    }
    if (detalle.size() > kErroresListados)
        col->addWidget(etiqueta(QStringLiteral("… y %1 más").arg(detalle.size() - kErroresListados),
                                TextRole::BodySmall, cajaErrores, QStringLiteral("muted")));
    return cajaErrores;
}

void ImportClientesDialog::_rellenarResultado()
{
    auto *v = static_cast<QVBoxLayout *>(m_resultadoContenido->layout());
    clearLayout(v);
    v->addStretch(1);
    if (!m_resultado && !m_fallo) {
        v->addWidget(new CircularProgress(36, m_resultadoContenido), 0, Qt::AlignHCenter);
    } else if (m_resultado) {
        v->addWidget(new ThemeIcon(QStringLiteral("check_circle"), 64, ThemeColor::Success, m_resultadoContenido), 0,
                     Qt::AlignHCenter);
        auto *titulo = etiqueta(QStringLiteral("¡Importación completada!"), TextRole::TitleLarge, m_resultadoContenido);
        titulo->setObjectName(QStringLiteral("tituloResultado"));
        titulo->setAlignment(Qt::AlignCenter);
        v->addWidget(titulo);
        // The same tiles as every import; the total also says what it counts.
        QWidget *cifras = WizardDialog::importTiles(m_resultado->total, m_resultado->nuevos, m_resultado->actualizados,
                                                    m_resultado->errores, m_resultadoContenido);
        if (QWidget *total = cifras->findChild<QWidget *>(QStringLiteral("total")))
            total->setAccessibleDescription(textoTotal(m_resultado->total));
        v->addWidget(cifras);
        if (!m_resultado->detalleErrores.isEmpty())
            v->addWidget(_buildDetalleErrores(m_resultado->detalleErrores, m_resultadoContenido));
    } else {
        v->addWidget(new ThemeIcon(QStringLiteral("error"), 64, ThemeColor::Error, m_resultadoContenido), 0,
                     Qt::AlignHCenter);
        auto *titulo = etiqueta(QStringLiteral("Error al importar"), TextRole::TitleLarge, m_resultadoContenido);
        titulo->setObjectName(QStringLiteral("tituloResultado"));
        titulo->setAlignment(Qt::AlignCenter);
        v->addWidget(titulo);
        auto *mensaje = etiqueta(m_fallo->isEmpty() ? QStringLiteral("Error desconocido") : *m_fallo,
                                 TextRole::BodyMedium, m_resultadoContenido, QStringLiteral("muted"));
        mensaje->setObjectName(QStringLiteral("mensaje"));
        mensaje->setAlignment(Qt::AlignCenter);
        v->addWidget(mensaje);
    }
    v->addStretch(1);
}
