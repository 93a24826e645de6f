#include "modules/inventario/widgets/import_productos_dialog.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/auth/services/auth_service.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/figure_tile.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/theme_icon.h"
#include "shared/widgets/whole_text_delegate.h"
#include "shared/widgets/wizard_steps.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using Svc = ImportExportProductosService;
using Asistente = AsistenteImportacionProductos;

const QColor kNaranja(0xFF, 0x98, 0x00);
const QColor kVerde(0x10, 0xB9, 0x81);
const QColor kRojo(0xEF, 0x44, 0x44);
const QString kSinMapear = QStringLiteral("Sin mapear");
// Failed rows listed on the result step; the rest are counted.
constexpr int kErroresListados = 50;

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

// A colour as text on the dialog's surface, readable in either theme.
QColor legible(const QColor &color)
{
    return ColorContrast::readableOn(color, QuorvTheme::current().colors.dialogBackground);
}

} // namespace

ImportProductosDialog::ImportProductosDialog(std::function<void()> onImportComplete, QWidget *parent)
    : WizardDialog(QStringLiteral("Importar productos"), QStringLiteral("Desde Excel o CSV"),
                   QStringLiteral("file_upload"), WizardDialog::importSteps(), parent),
      m_onImportComplete(std::move(onImportComplete))
{
    setObjectName(QStringLiteral("importProductosDialog"));
    m_selector = [](QWidget *padre) {
        return FileDialogs::openFile(padre, QStringLiteral("Seleccionar archivo"),
                                            QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                                            QStringLiteral("Hojas de cálculo (*.xlsx *.xls *.csv)"));
    };
    addStep(_buildStepSelectFile());
    addStep(_buildStepMapping());
    addStep(_buildStepPreview());
    addStep(_buildStepResult());
    connect(this, &WizardDialog::primaryClicked, this, &ImportProductosDialog::_handlePrimaryAction);
    connect(this, &WizardDialog::backClicked, this, &ImportProductosDialog::_goBack);
    _mostrarPaso(Asistente::Archivo);
}

ImportProductosDialog::~ImportProductosDialog() = default;

// --- Steps ---

void ImportProductosDialog::_mostrarPaso(int paso)
{
    if (paso == Asistente::Mapeo)
        _rellenarMapeo();
    else if (paso == Asistente::VistaPrevia)
        _rellenarVistaPrevia();
    else if (paso == Asistente::Resultado)
        _rellenarResultado();
    setStep(paso);
    static const QStringList primarios{QStringLiteral("Siguiente"), QStringLiteral("Continuar"),
                                       QStringLiteral("Importar"), QStringLiteral("Cerrar")};
    setPrimaryLabel(primarios.value(paso));
    setBackVisible(paso == Asistente::Mapeo || paso == Asistente::VistaPrevia);
    // Every import that ran ends through "Cerrar", so the list always reloads.
    setClosable(paso != Asistente::Resultado);
    if (paso == Asistente::Resultado && m_estado.fallo())
        steps()->setFailed(true);
}

void ImportProductosDialog::_setOcupado(bool ocupado, const QString &texto)
{
    setBusy(ocupado);
    m_seleccionar->setEnabled(!ocupado);
    m_template->setEnabled(!ocupado);
    m_leyendo->setVisible(ocupado && step() == Asistente::Archivo);
    if (!texto.isEmpty())
        m_textoProgreso->setText(texto);
}

void ImportProductosDialog::_handlePrimaryAction()
{
    if (isBusy())
        return;
    switch (step()) {
    case Asistente::Archivo:
        return; // this step is left only through a file that was read
    case Asistente::Mapeo:
        if (const std::optional<QString> rechazo = m_estado.continuar()) {
            MessageBar::show(this, *rechazo);
            return;
        }
        _mostrarPaso(Asistente::VistaPrevia);
        return;
    case Asistente::VistaPrevia:
        _executeImport();
        return;
    default:
        if (m_onImportComplete)
            m_onImportComplete();
        accept();
    }
}

void ImportProductosDialog::_goBack()
{
    if (isBusy())
        return;
    m_estado.volver();
    _mostrarPaso(m_estado.paso());
}

// --- Step 0: the file ---

QWidget *ImportProductosDialog::_buildStepSelectFile()
{
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 16, 0, 16);
    col->setSpacing(12);
    col->addStretch(1);
    col->addWidget(new ThemeIcon(QStringLiteral("inventory_2"), 64, accent(), page), 0, Qt::AlignHCenter);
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
    connect(m_seleccionar, &QPushButton::clicked, this, &ImportProductosDialog::seleccionarArchivo);
    col->addWidget(m_seleccionar, 0, Qt::AlignHCenter);

    m_template = new QPushButton(QStringLiteral("Descargar template de ejemplo"), page);
    m_template->setObjectName(QStringLiteral("botonTemplate"));
    m_template->setAccessibleName(m_template->text());
    m_template->setAutoDefault(false);
    m_template->setIcon(MaterialIcons::icon(QStringLiteral("download"), QuorvTheme::current().colors.primaryText, 18));
    QuorvTheme::setButtonVariant(m_template, ButtonVariant::Text);
    connect(m_template, &QPushButton::clicked, this, &ImportProductosDialog::descargarTemplate);
    col->addWidget(m_template, 0, Qt::AlignHCenter);

    // While the file is read off the UI thread.
    m_leyendo = new QWidget(page);
    auto *fila = new QHBoxLayout(m_leyendo);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addStretch(1);
    fila->addWidget(new CircularProgress(20, m_leyendo));
    fila->addWidget(
        etiqueta(QStringLiteral("Leyendo archivo…"), TextRole::BodyMedium, m_leyendo, QStringLiteral("muted")));
    fila->addStretch(1);
    m_leyendo->hide();
    col->addWidget(m_leyendo);

    m_errorArchivo = etiqueta(QString(), TextRole::BodySmall, page, QStringLiteral("error"));
    m_errorArchivo->setObjectName(QStringLiteral("errorArchivo"));
    m_errorArchivo->setAlignment(Qt::AlignCenter);
    m_errorArchivo->hide();
    col->addWidget(m_errorArchivo);
    col->addStretch(1);
    return page;
}

void ImportProductosDialog::seleccionarArchivo()
{
    if (isBusy())
        return;
    const QString ruta = m_selector ? m_selector(this) : QString();
    if (ruta.isEmpty()) {
        MessageBar::show(this, QStringLiteral("No se pudo leer el archivo"));
        return;
    }
    m_errorArchivo->hide();
    _setOcupado(true);
    auto *vigia = new QFutureWatcher<FileAnalysisProductosResult>(this);
    connect(vigia, &QFutureWatcher<FileAnalysisProductosResult>::finished, this, [this, vigia] {
        std::optional<FileAnalysisProductosResult> r;
        QString motivo;
        try {
            r = vigia->result();
        } catch (const std::exception &e) {
            motivo = userErrorText(e);
        }
        vigia->deleteLater();
        _setOcupado(false);
        if (!r) {
            MessageBar::show(this, QStringLiteral("No se pudo leer el archivo"));
            // The reason stays on the step, under the buttons.
            m_errorArchivo->setText(motivo);
            m_errorArchivo->setAccessibleName(m_errorArchivo->text());
            m_errorArchivo->setVisible(!m_errorArchivo->text().isEmpty());
            return;
        }
        m_estado.tomarAnalisis(*r);
        _mostrarPaso(Asistente::Mapeo);
    });
    vigia->setFuture(Svc::analizarArchivo(ruta));
}

void ImportProductosDialog::descargarTemplate()
{
    if (isBusy())
        return;
    _setOcupado(true);
    const std::optional<QString> ruta = Svc::crearTemplateExcel(m_carpetaTemplate);
    _setOcupado(false);
    if (!ruta)
        MessageBar::error(this, QStringLiteral("No se pudo crear el template"));
    else
        MessageBar::success(this, QStringLiteral("Template guardado en: ") + *ruta);
}

// --- Step 1: the mapping ---

QWidget *ImportProductosDialog::_buildStepMapping()
{
    auto *page = new QWidget;
    m_mapeoFilas = new QVBoxLayout(page);
    m_mapeoFilas->setContentsMargins(0, 0, 8, 0);
    m_mapeoFilas->setSpacing(10);
    return page;
}

void ImportProductosDialog::_rellenarMapeo()
{
    QWidget *page = stepContent(Asistente::Mapeo);
    while (QLayoutItem *item = m_mapeoFilas->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_combos.clear();
    m_marcas.clear();
    m_estadoCaja = nullptr;
    m_avisoNombre = nullptr;
    const std::optional<FileAnalysisProductosResult> &a = m_estado.analisis();
    if (!a) {
        auto *nada =
            etiqueta(QStringLiteral("No hay datos de archivo"), TextRole::BodyLarge, page, QStringLiteral("muted"));
        nada->setAlignment(Qt::AlignCenter);
        m_mapeoFilas->addWidget(nada, 1);
        return;
    }
    // A mapping to a text the file does not have is dropped as soon as the step shows.
    m_estado.quitarMapeosAjenos();

    m_mapeoFilas->addWidget(etiqueta(QStringLiteral("Revisá el mapeo de columnas"), TextRole::TitleMedium, page));

    m_estadoCaja = new PanelFrame(PanelFrame::Look::Tint, kVerde, page);
    m_estadoCaja->setRadius(8);
    auto *caja = new QHBoxLayout(m_estadoCaja);
    caja->setContentsMargins(12, 8, 8, 8);
    caja->setSpacing(10);
    m_estadoIcono = new ThemeIcon(QStringLiteral("auto_awesome"), 20, kVerde, m_estadoCaja);
    caja->addWidget(m_estadoIcono, 0, Qt::AlignTop);
    m_estadoTexto = etiqueta(QString(), TextRole::BodyMedium, m_estadoCaja);
    m_estadoTexto->setObjectName(QStringLiteral("estadoMapeo"));
    m_estadoTexto->setAccessibleDescription(QStringLiteral("estado del mapeo"));
    caja->addWidget(m_estadoTexto, 1);
    auto *ayuda = new QPushButton(QStringLiteral("¿Ayuda?"), m_estadoCaja);
    ayuda->setObjectName(QStringLiteral("botonAyudaMapeo"));
    ayuda->setAccessibleName(ayuda->text());
    ayuda->setAutoDefault(false);
    QuorvTheme::setButtonVariant(ayuda, ButtonVariant::Text);
    connect(ayuda, &QPushButton::clicked, this, &ImportProductosDialog::mostrarAyuda);
    caja->addWidget(ayuda, 0, Qt::AlignVCenter);
    m_mapeoFilas->addWidget(m_estadoCaja);

    m_avisoNombre = new QWidget(page);
    m_avisoNombre->setObjectName(QStringLiteral("avisoNombre"));
    auto *aviso = new QHBoxLayout(m_avisoNombre);
    aviso->setContentsMargins(0, 0, 0, 0);
    aviso->setSpacing(6);
    aviso->addWidget(new ThemeIcon(QStringLiteral("warning"), 18, ThemeColor::Error, m_avisoNombre));
    aviso->addWidget(etiqueta(QStringLiteral("El campo \"Nombre\" es obligatorio — asegurate de mapearlo."),
                              TextRole::BodyMedium, m_avisoNombre, QStringLiteral("error")),
                     1);
    m_mapeoFilas->addWidget(m_avisoNombre);

    for (const Asistente::Campo &c : Asistente::campos()) {
        auto *linea = new QFrame(page);
        linea->setFrameShape(QFrame::HLine);
        m_mapeoFilas->addWidget(linea);

        auto *fila = new QWidget(page);
        auto *row = new QHBoxLayout(fila);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto *textos = new QWidget(fila);
        textos->setFixedWidth(160);
        auto *tcol = new QVBoxLayout(textos);
        tcol->setContentsMargins(0, 0, 0, 0);
        tcol->setSpacing(2);
        const QString visible = Asistente::etiquetaVisible(c);
        auto *nombre = new QLabel(textos);
        nombre->setTextFormat(Qt::RichText);
        nombre->setText(
            QStringLiteral("<b>") + visible.toHtmlEscaped() + QStringLiteral("</b>") +
            (c.requerido ? QStringLiteral("<b style=\"color:%1\"> *</b>").arg(legible(kRojo).name()) : QString()));
        nombre->setAccessibleName(visible);
        QuorvTheme::setTextStyle(nombre, TextRole::LabelLarge);
        tcol->addWidget(nombre);
        tcol->addWidget(etiqueta(c.ayuda, TextRole::BodySmall, textos, QStringLiteral("muted")));
        row->addWidget(textos);

        auto *marca = new ThemeIcon(QStringLiteral("arrow_forward"), 18, ThemeColor::Muted, fila);
        m_marcas.insert(c.clave, marca);
        row->addWidget(marca);

        auto *combo = new QComboBox(fila);
        combo->setObjectName(QStringLiteral("mapeo_") + c.clave);
        combo->setAccessibleName(visible);
        combo->setProperty("density", QStringLiteral("compact"));
        nombre->setBuddy(combo);
        combo->addItem(kSinMapear);
        for (const QString &header : a->headers)
            combo->addItem(header);
        const std::optional<QString> actual = m_estado.columnaDe(c.clave);
        combo->setCurrentIndex(actual ? int(a->headers.indexOf(*actual)) + 1 : 0);
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        combo->setMinimumContentsLength(12);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        const QString clave = c.clave;
        connect(combo, &QComboBox::activated, this, [this, clave, combo](int i) {
            m_estado.setMapeo(clave, i <= 0 ? std::nullopt : std::optional<QString>(combo->itemText(i)));
            _actualizarEstadoMapeo();
        });
        row->addWidget(combo, 1);
        m_combos.insert(c.clave, combo);
        m_mapeoFilas->addWidget(fila);
    }
    m_mapeoFilas->addStretch(1);
    _actualizarEstadoMapeo();
}

void ImportProductosDialog::_actualizarEstadoMapeo()
{
    if (!m_estadoCaja)
        return;
    const int n = m_estado.columnasDetectadas();
    const QString cola = QStringLiteral("Verificá que sean correctas y ajustá si es necesario.");
    if (n == 0) {
        m_estadoCaja->setColor(kNaranja);
        m_estadoIcono->setName(QStringLiteral("info"));
        m_estadoIcono->setFixedColor(legible(kNaranja));
        m_estadoTexto->setText(QStringLiteral("No se detectaron columnas automáticamente. ") + cola);
    } else {
        m_estadoCaja->setColor(kVerde);
        m_estadoIcono->setName(QStringLiteral("auto_awesome"));
        m_estadoIcono->setFixedColor(legible(kVerde));
        m_estadoTexto->setText(
            QStringLiteral("Detectamos %1 de %2 columnas automáticamente. ").arg(n).arg(Asistente::campos().size()) +
            cola);
    }
    m_estadoTexto->setAccessibleName(m_estadoTexto->text());
    m_avisoNombre->setVisible(!m_estado.nombreMapeado());
    for (auto it = m_marcas.cbegin(); it != m_marcas.cend(); ++it) {
        const bool mapeado = m_estado.columnaDe(it.key()).has_value();
        it.value()->setName(mapeado ? QStringLiteral("check_circle") : QStringLiteral("arrow_forward"));
        if (mapeado)
            it.value()->setFixedColor(legible(kVerde));
        else
            it.value()->setFixedColor(QColor());
    }
}

void ImportProductosDialog::mostrarAyuda()
{
    auto *d = new FormDialog(QStringLiteral("¿Cómo funciona?"), this);
    d->setObjectName(QStringLiteral("ayudaMapeo"));
    d->setTitleIcon(QStringLiteral("help"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWidthLimit(560);
    QVBoxLayout *col = d->contentLayout();
    col->addWidget(etiqueta(QStringLiteral("Paso a paso:"), TextRole::TitleSmall, d));
    const QList<std::pair<QString, QString>> pasos{
        {QStringLiteral("Mirá la columna de la IZQUIERDA"),
         QStringLiteral("Son los campos que necesita Quorvex:\nNombre, Código, Stock, Precios, etc.")},
        {QStringLiteral("Mirá la columna de la DERECHA"),
         QStringLiteral("Son las columnas que tiene TU Excel.\nEl sistema ya eligió las que parecen coincidir.")},
        {QStringLiteral("Si una coincidencia está MAL"),
         QStringLiteral("Click en el menú → Elegí la columna correcta de tu Excel.")},
        {QStringLiteral("Si dice \"Sin mapear\""),
         QStringLiteral(
             "Significa que tu Excel NO tiene esa columna.\n¡Está perfecto! Solo \"Nombre\" es obligatorio; \"Precio "
             "de venta\" (*) lo es solo para los productos nuevos.")},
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
    auto *ejemplo = new PanelFrame(PanelFrame::Look::Tint, accent(), d);
    ejemplo->setRadius(8);
    auto *el = new QVBoxLayout(ejemplo);
    el->setContentsMargins(12, 10, 12, 10);
    el->addWidget(etiqueta(QStringLiteral("Ejemplo:\n"
                                          "Tu Excel tiene: PRODUCTO, PRECIO, QTY, SKU\n"
                                          "Quorvex necesita: Nombre, Precio de venta, Stock actual, Código\n"
                                          "\n"
                                          "• Nombre → PRODUCTO ✓\n"
                                          "• Precio de venta → PRECIO ✓\n"
                                          "• Stock actual → QTY ✓\n"
                                          "• Código / SKU → SKU ✓\n"
                                          "• Resto → Sin mapear ✓"),
                           TextRole::BodyMedium, ejemplo));
    col->addWidget(ejemplo);
    d->addButtons(QStringLiteral("Entendido"), ButtonVariant::Filled, QString());
    m_ayuda = d;
    d->open();
}

// --- Step 2: the preview ---

QWidget *ImportProductosDialog::_buildStepPreview()
{
    auto *page = new QWidget;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 8, 0);
    col->setSpacing(10);
    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(8);
    titulo->addWidget(new ThemeIcon(QStringLiteral("preview"), 22, accent(), page));
    titulo->addWidget(etiqueta(QStringLiteral("Vista previa de los datos a importar"), TextRole::TitleMedium, page), 1);
    col->addLayout(titulo);
    col->addWidget(etiqueta(QStringLiteral("Mostrando las primeras filas. Verificá que los datos sean correctos antes "
                                           "de importar."),
                            TextRole::BodyMedium, page, QStringLiteral("muted")));
    m_tabla = new QTableWidget(page);
    // Tab leaves the preview (the arrows move through its cells): a long file must not hold it.
    m_tabla->setTabKeyNavigation(false);
    m_tabla->setObjectName(QStringLiteral("tablaVistaPrevia"));
    m_tabla->setAccessibleName(QStringLiteral("Vista previa"));
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setSelectionMode(QAbstractItemView::NoSelection);
    m_tabla->verticalHeader()->hide();
    // Codes, prices and names are never cut: they wrap inside their cell and the row grows.
    m_tabla->setItemDelegate(new WholeTextDelegate(m_tabla));
    m_tabla->setTextElideMode(Qt::ElideNone);
    m_tabla->setWordWrap(true);
    m_tabla->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tabla->horizontalHeader()->setDefaultSectionSize(140);
    m_tabla->setMinimumHeight(200);
    col->addWidget(m_tabla, 1);
    m_pieVista = etiqueta(QString(), TextRole::BodySmall, page, QStringLiteral("muted"));
    m_pieVista->setObjectName(QStringLiteral("pieVistaPrevia"));
    col->addWidget(m_pieVista);

    // The import's progress, while it runs.
    m_progreso = new QProgressBar(page);
    m_progreso->setObjectName(QStringLiteral("progresoImportacion"));
    m_progreso->setAccessibleName(QStringLiteral("Progreso de la importación"));
    m_progreso->setRange(0, 100);
    m_progreso->setTextVisible(false);
    m_progreso->hide();
    col->addWidget(m_progreso);
    m_textoProgreso = etiqueta(QString(), TextRole::BodySmall, page, QStringLiteral("muted"));
    m_textoProgreso->setObjectName(QStringLiteral("textoProgreso"));
    m_textoProgreso->hide();
    col->addWidget(m_textoProgreso);
    return page;
}

void ImportProductosDialog::_rellenarVistaPrevia()
{
    m_tabla->clear();
    if (!m_estado.analisis()) {
        m_tabla->setRowCount(0);
        m_tabla->setColumnCount(0);
        m_pieVista->clear();
        return;
    }
    const QList<Asistente::Campo> columnas = m_estado.columnasVistaPrevia();
    const int filas = int(m_estado.analisis()->previewRows.size());
    m_tabla->setColumnCount(int(columnas.size()));
    m_tabla->setRowCount(filas);
    QStringList titulos;
    for (const Asistente::Campo &c : columnas)
        titulos << Asistente::etiquetaVisible(c);
    m_tabla->setHorizontalHeaderLabels(titulos);
    for (int f = 0; f < filas; ++f)
        for (int c = 0; c < columnas.size(); ++c)
            m_tabla->setItem(f, c, new QTableWidgetItem(m_estado.celdaVistaPrevia(f, columnas[c].clave)));
    m_pieVista->setText(QString::number(filas) + (filas == 1 ? QStringLiteral(" fila de vista previa mostrada")
                                                             : QStringLiteral(" filas de vista previa mostradas")));
    m_pieVista->setAccessibleName(m_pieVista->text());
}

void ImportProductosDialog::_executeImport()
{
    const std::optional<FileAnalysisProductosResult> &a = m_estado.analisis();
    if (!a)
        return;
    AuthService &auth = AppProviders::current().auth();
    if (!auth.puede(QStringLiteral("inventario"), AccionPermiso::Crear) ||
        !auth.puede(QStringLiteral("inventario"), AccionPermiso::Editar)) {
        m_estado.tomarFallo(QStringLiteral("No tenés permiso para importar productos"));
        _mostrarPaso(Asistente::Resultado);
        return;
    }
    _setOcupado(true, QStringLiteral("Leyendo archivo…"));
    m_progreso->setValue(0);
    m_progreso->show();
    m_textoProgreso->show();
    auto *vigia = new QFutureWatcher<ResultadoImportacionProductos>(this);
    connect(vigia, &QFutureWatcher<ResultadoImportacionProductos>::progressValueChanged, m_progreso,
            &QProgressBar::setValue);
    connect(vigia, &QFutureWatcher<ResultadoImportacionProductos>::progressTextChanged, this, [this](const QString &t) {
        m_textoProgreso->setText(t);
        m_textoProgreso->setAccessibleName(t);
    });
    connect(vigia, &QFutureWatcher<ResultadoImportacionProductos>::finished, this, [this, vigia] {
        try {
            vigia->waitForFinished(); // raises what the import raised
            if (vigia->future().resultCount() > 0)
                m_estado.tomarResultado(vigia->result());
            else
                m_estado.tomarFallo(QStringLiteral("La importación se canceló"));
        } catch (const std::exception &e) {
            m_estado.tomarFallo(userErrorText(e));
        }
        vigia->deleteLater();
        m_progreso->hide();
        m_textoProgreso->hide();
        _setOcupado(false);
        _mostrarPaso(Asistente::Resultado);
    });
    vigia->setFuture(Svc::importarConMapeo(m_estado.mapeo(), a->filePath, this));
}

// --- Step 3: the result ---

QWidget *ImportProductosDialog::_buildStepResult()
{
    m_resultado = new QWidget;
    m_resultado->setObjectName(QStringLiteral("resultadoImportacion"));
    m_resultadoLayout = new QVBoxLayout(m_resultado);
    m_resultadoLayout->setContentsMargins(0, 8, 8, 8);
    m_resultadoLayout->setSpacing(14);
    return m_resultado;
}

void ImportProductosDialog::_rellenarResultado()
{
    while (QLayoutItem *item = m_resultadoLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        if (QLayout *l = item->layout())
            delete l;
        delete item;
    }
    const std::optional<ResultadoImportacionProductos> &r = m_estado.resultado();
    if (!r && !m_estado.fallo())
        return;
    m_resultadoLayout->addStretch(1);
    if (r) {
        // Rows that failed make it a partial result, told by its counts first: orange while some
        // rows went in, red when none did.
        const bool parcial = r->errores > 0;
        auto *icono = !parcial         ? new ThemeIcon(QStringLiteral("check_circle"), 64, kVerde, m_resultado)
                      : r->total > 0 ? new ThemeIcon(QStringLiteral("warning"), 64, kNaranja, m_resultado)
                                     : new ThemeIcon(QStringLiteral("error"), 64, kRojo, m_resultado);
        icono->setObjectName(QStringLiteral("iconoResultado"));
        m_resultadoLayout->addWidget(icono, 0, Qt::AlignHCenter);
        const QString textoTitulo =
            parcial ? QStringLiteral("%1 de %2 filas importadas").arg(r->total).arg(r->total + r->errores)
                    : QStringLiteral("¡Importación completada!");
        auto *titulo = etiqueta(textoTitulo, TextRole::TitleLarge, m_resultado);
        titulo->setObjectName(QStringLiteral("tituloResultado"));
        titulo->setAlignment(Qt::AlignCenter);
        m_resultadoLayout->addWidget(titulo);
        if (parcial) {
            auto *sub = etiqueta(r->total > 0 ? QStringLiteral("Importación incompleta")
                                              : QStringLiteral("No se importó ninguna fila"),
                                 TextRole::BodyMedium, m_resultado, QStringLiteral("muted"));
            sub->setObjectName(QStringLiteral("subtituloResultado"));
            sub->setAlignment(Qt::AlignCenter);
            m_resultadoLayout->addWidget(sub);
        }
        m_resultadoLayout->addWidget(WizardDialog::importTiles(r->total, r->nuevos, r->actualizados, r->errores, m_resultado));
        if (r->errores > 0) {
            auto *caja = new PanelFrame(PanelFrame::Look::Tint, kNaranja, m_resultado);
            caja->setObjectName(QStringLiteral("cajaErrores"));
            caja->setRadius(8);
            auto *col = new QVBoxLayout(caja);
            col->setContentsMargins(12, 10, 12, 10);
            col->setSpacing(6);
            auto *cabecera = new QHBoxLayout;
            cabecera->addWidget(new ThemeIcon(QStringLiteral("warning"), 20, legible(kNaranja), caja), 0, Qt::AlignTop);
            cabecera->addWidget(etiqueta(QString::number(r->errores) +
                                             QStringLiteral(" fila(s) no pudieron importarse (datos inválidos)."),
                                         TextRole::BodyMedium, caja),
                                1);
            col->addLayout(cabecera);
            // Which rows, and why, so the file can be mended.
            const QStringList &detalle = r->detalleErrores;
            for (int i = 0; i < detalle.size() && i < kErroresListados; ++i) {
                auto *l = etiqueta(QStringLiteral("• ") + detalle[i], TextRole::BodySmall, caja);
                l->setObjectName(QStringLiteral("filaError"));
                col->addWidget(l);
            }
            if (detalle.size() > kErroresListados)
                col->addWidget(etiqueta(QStringLiteral("… y %1 más").arg(detalle.size() - kErroresListados),
                                        TextRole::BodySmall, caja, QStringLiteral("muted")));
            m_resultadoLayout->addWidget(caja);
        }
    } else {
        m_resultadoLayout->addWidget(new ThemeIcon(QStringLiteral("error"), 64, ThemeColor::Error, m_resultado), 0,
                                     Qt::AlignHCenter);
        auto *titulo = etiqueta(QStringLiteral("Error en la importación"), TextRole::TitleLarge, m_resultado);
        titulo->setAlignment(Qt::AlignCenter);
        m_resultadoLayout->addWidget(titulo);
        const QString &fallo = *m_estado.fallo();
        auto *mensaje = etiqueta(fallo.isEmpty() ? QStringLiteral("Error desconocido") : fallo,
                                 TextRole::BodyMedium, m_resultado, QStringLiteral("muted"));
        mensaje->setObjectName(QStringLiteral("mensajeError"));
        mensaje->setAlignment(Qt::AlignCenter);
        m_resultadoLayout->addWidget(mensaje);
    }
    m_resultadoLayout->addStretch(1);
}
