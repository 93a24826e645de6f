#include "modules/clientes/widgets/import_clientes_dialog.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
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
#include "shell/theme/quorv_theme.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QColor kVerde(0x10, 0xB9, 0x81);
const QColor kAzul(0x3B, 0x82, 0xF6);
const QColor kRojo(0xEF, 0x44, 0x44);
const QColor kAmbar(0xF5, 0x9E, 0x0B);
// Secondary text: the theme's, which reads on the dialog in either theme.
QColor gris()
{
    return QuorvTheme::current().colors.textSecondary;
}

const QStringList kEtiquetasPasos{QStringLiteral("Archivo"), QStringLiteral("Mapeo"), QStringLiteral("Vista previa"),
                                  QStringLiteral("Resultado")};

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

// A label with an explicit size, weight and colour (an invalid colour keeps the theme's text).
QLabel *texto(const QString &t, int px, int peso, QWidget *parent, const QColor &color = QColor())
{
    auto *l = new QLabel(t, parent);
    QString css = QStringLiteral("font-size: %1px; font-weight: %2;").arg(px).arg(peso);
    if (color.isValid())
        css += QStringLiteral(" color: %1;").arg(color.name());
    l->setStyleSheet(css);
    return l;
}

QColor muted()
{
    return QuorvTheme::current().colors.textSecondary;
}

// Green that reads on the light-green boxes of either theme.
QColor verdeOscuro()
{
    return QuorvTheme::current().isDark() ? QColor(0x6E, 0xE7, 0xB7) : QColor(0x06, 0x5F, 0x46);
}

} // namespace

ImportClientesDialog::ImportClientesDialog(std::function<void()> onImportComplete, QWidget *parent)
    : QDialog(parent), m_onImportComplete(std::move(onImportComplete))
{
    setWindowTitle(QStringLiteral("Importar clientes"));
    setModal(true);
    setMaximumSize(800, 650);
    resize(800, 650);
    m_selector = [](QWidget *padre) {
        return QFileDialog::getOpenFileName(padre, QStringLiteral("Seleccionar archivo"), QString(),
                                            QStringLiteral("Hojas de cálculo (*.xlsx *.xls *.csv)"));
    };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    column->addWidget(_buildHeader());
    m_indicador = new WizardSteps(kEtiquetasPasos, kVerde, this);
    m_indicador->setAccessibleDescription(QStringLiteral("pasos de la importación"));
    column->addWidget(m_indicador);

    m_pasos = new QStackedWidget(this);
    m_pasos->addWidget(_buildStepSelectFile());
    m_pasos->addWidget(_buildStepMapping());
    m_pasos->addWidget(_buildStepPreview());
    m_pasos->addWidget(_buildStepResult());
    column->addWidget(m_pasos, 1);
    column->addWidget(_buildActions());
    _setPaso(Archivo);
}

ImportClientesDialog::~ImportClientesDialog() = default;

void ImportClientesDialog::showEvent(QShowEvent *event)
{
    // Never taller or wider than the window it opens over: the steps scroll inside instead.
    if (const QWidget *ventana = parentWidget() ? parentWidget()->window() : nullptr; ventana && ventana->isVisible()) {
        setMaximumSize(qMin(800, ventana->width() - FormDialog::kWindowMargin),
                       qMin(650, ventana->height() - FormDialog::kWindowMargin));
        resize(maximumSize());
        move(ventana->geometry().center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

QWidget *ImportClientesDialog::stepIndicator() const
{
    return m_indicador;
}

QWidget *ImportClientesDialog::currentStepWidget() const
{
    return m_pasos->currentWidget();
}

QString ImportClientesDialog::textoTotal(int total)
{
    return QStringLiteral("Total procesado: %1 cliente%2").arg(total).arg(total == 1 ? QString() : QStringLiteral("s"));
}

// --- Header, steps and actions ---

QWidget *ImportClientesDialog::_buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto *cuadro = new PanelFrame(PanelFrame::Look::Tint, kVerde, header);
    cuadro->setRadius(10);
    cuadro->setFixedSize(44, 44);
    auto *cuadroLayout = new QVBoxLayout(cuadro);
    cuadroLayout->setContentsMargins(10, 10, 10, 10);
    cuadroLayout->addWidget(new ThemeIcon(QStringLiteral("file_upload"), 24, kVerde, cuadro));
    row->addWidget(cuadro);

    auto *titulos = new QVBoxLayout;
    titulos->setSpacing(2);
    titulos->addWidget(texto(QStringLiteral("Importar clientes"), 18, 700, header));
    titulos->addWidget(texto(QStringLiteral("Desde Excel o CSV"), 13, 400, header, muted()));
    row->addLayout(titulos, 1);

    m_cerrar = new IconButton(QStringLiteral("close"), QStringLiteral("Cerrar"), header);
    connect(m_cerrar, &QToolButton::clicked, this, &ImportClientesDialog::reject);
    row->addWidget(m_cerrar, 0, Qt::AlignTop);
    return header;
}

QWidget *ImportClientesDialog::_buildActions()
{
    auto *acciones = new QWidget(this);
    auto *row = new QHBoxLayout(acciones);
    row->setContentsMargins(0, 0, 0, 0);
    m_atras = new QPushButton(QStringLiteral("Atrás"), acciones);
    m_atras->setAccessibleName(m_atras->text());
    m_atras->setAutoDefault(false);
    QuorvTheme::setButtonVariant(m_atras, ButtonVariant::Text);
    QSizePolicy sp = m_atras->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    m_atras->setSizePolicy(sp);
    connect(m_atras, &QPushButton::clicked, this, &ImportClientesDialog::_goBack);
    row->addWidget(m_atras);
    row->addStretch(1);
    m_primario = new BusyButton(QString(), ButtonVariant::Filled, acciones);
    m_primario->setAutoDefault(false);
    m_primario->setMinimumWidth(140);
    connect(m_primario, &QPushButton::clicked, this, &ImportClientesDialog::_handlePrimaryAction);
    row->addWidget(m_primario);
    return acciones;
}

QString ImportClientesDialog::_getPrimaryButtonText() const
{
    switch (m_paso) {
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
    m_paso = paso;
    if (paso == Mapeo)
        _rellenarMapeo();
    else if (paso == VistaPrevia)
        _rellenarVistaPrevia();
    else if (paso == Resultado)
        _rellenarResultado();
    m_pasos->setCurrentIndex(paso);
    m_indicador->setStep(paso);
    m_indicador->setFailed(paso == Resultado && m_resultado && !m_resultado->success);
    _actualizarAcciones();
    // Each step's content is made after the header and the buttons: Tab goes as they show.
    KitAccessibility::followScreen(this);
}

void ImportClientesDialog::_setOcupado(bool ocupado)
{
    m_ocupado = ocupado;
    _actualizarAcciones();
}

void ImportClientesDialog::_actualizarAcciones()
{
    m_atras->setVisible(m_paso == Mapeo || m_paso == VistaPrevia);
    m_atras->setEnabled(!m_ocupado);
    m_primario->setLabel(_getPrimaryButtonText());
    m_primario->setBusy(m_ocupado);
    m_cerrar->setEnabled(!m_ocupado && m_paso != Resultado);
    m_seleccionar->setEnabled(!m_ocupado);
    m_progreso->setVisible(m_ocupado && m_paso == VistaPrevia);
}

void ImportClientesDialog::reject()
{
    // Leaving is refused while a file is read or imported, and after an import ("Cerrar" only).
    if (!m_cerrar->isEnabled())
        return;
    QDialog::reject();
}

void ImportClientesDialog::_handlePrimaryAction()
{
    if (m_ocupado)
        return;
    switch (m_paso) {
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
    if (m_ocupado || m_paso == Archivo || m_paso == Resultado)
        return;
    _setPaso(m_paso - 1);
}

// --- Step "Archivo" ---

QWidget *ImportClientesDialog::_buildStepSelectFile()
{
    auto *page = new QWidget(this);
    auto *col = new QVBoxLayout(page);
    col->setSpacing(12);
    col->addStretch(1);
    auto *icono = new ThemeIcon(QStringLiteral("table_chart"), 64, QColor(0x34, 0xD3, 0x99), page);
    col->addWidget(icono, 0, Qt::AlignHCenter);
    col->addSpacing(4);
    auto *titulo = texto(QStringLiteral("Seleccioná tu archivo Excel o CSV"), 16, 600, page);
    col->addWidget(titulo, 0, Qt::AlignHCenter);
    col->addWidget(texto(QStringLiteral("Formatos compatibles: .xlsx, .xls, .csv"), 13, 400, page, gris()), 0,
                   Qt::AlignHCenter);
    col->addSpacing(12);
    m_seleccionar = new QPushButton(QStringLiteral("Seleccionar archivo"), page);
    m_seleccionar->setAccessibleName(m_seleccionar->text());
    m_seleccionar->setIcon(MaterialIcons::icon(QStringLiteral("folder_open"), Qt::white, 20));
    m_seleccionar->setIconSize(QSize(20, 20));
    QuorvTheme::setButtonVariant(m_seleccionar, ButtonVariant::Filled);
    connect(m_seleccionar, &QPushButton::clicked, this, &ImportClientesDialog::_selectFile);
    col->addWidget(m_seleccionar, 0, Qt::AlignHCenter);
    col->addStretch(1);
    return page;
}

void ImportClientesDialog::_selectFile()
{
    if (m_ocupado)
        return;
    _setOcupado(true);
    const QString ruta = m_selector ? m_selector(this) : QString();
    auto *vigia = new QFutureWatcher<std::optional<FileAnalysisResult>>(this);
    connect(vigia, &QFutureWatcherBase::finished, this, [this, vigia] {
        vigia->deleteLater();
        std::optional<FileAnalysisResult> analisis = vigia->result();
        if (!analisis) {
            _setOcupado(false);
            MessageBar::show(this, QStringLiteral("No se pudo leer el archivo"));
            return;
        }
        m_analisis = std::move(analisis);
        m_mapeo = m_analisis->suggestedMapping;
        m_ocupado = false;
        _setPaso(Mapeo);
    });
    // The file is decoded on a worker thread; a cancelled choice answers none at once.
    vigia->setFuture(ImportExportClientesService::analizarArchivoAsync(ruta));
}

// --- Step "Mapeo" ---

QWidget *ImportClientesDialog::_buildStepMapping()
{
    auto *page = new QWidget(this);
    m_mapeoLayout = new QVBoxLayout(page);
    m_mapeoLayout->setContentsMargins(0, 0, 0, 0);
    return page;
}

void ImportClientesDialog::_rellenarMapeo()
{
    clearLayout(m_mapeoLayout);
    m_combos.clear();
    m_cajaAyuda = nullptr;
    auto *contenido = new QWidget;
    m_mapeoLayout->addWidget(contenido);
    auto *col = new QVBoxLayout(contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    if (!m_analisis) {
        col->addStretch(1);
        col->addWidget(texto(QStringLiteral("No hay datos de archivo"), 14, 400, contenido, muted()), 0,
                       Qt::AlignHCenter);
        col->addStretch(1);
        return;
    }
    col->addWidget(texto(QStringLiteral("¿Qué columna de tu Excel va a cada campo?"), 15, 600, contenido));
    auto *explica = texto(QStringLiteral("El sistema detectó automáticamente las coincidencias. "
                                         "Verificá que sean correctas."),
                          13, 400, contenido, gris());
    explica->setWordWrap(true);
    col->addWidget(explica);

    auto *ejemplo = new PanelFrame(PanelFrame::Look::Tint, kAzul, contenido);
    ejemplo->setRadius(8);
    auto *ejemploRow = new QHBoxLayout(ejemplo);
    ejemploRow->setContentsMargins(12, 10, 12, 10);
    ejemploRow->setSpacing(10);
    ejemploRow->addWidget(new ThemeIcon(QStringLiteral("lightbulb"), 20, kAzul, ejemplo), 0, Qt::AlignTop);
    auto *ejemploTexto = texto(QStringLiteral("Ejemplo: Si tu Excel tiene \"E-MAIL\" y Quorvex necesita \"Email\", "
                                              "seleccioná \"E-MAIL\" en el menú de Email."),
                               12, 400, ejemplo);
    ejemploTexto->setWordWrap(true);
    ejemploRow->addWidget(ejemploTexto, 1);
    col->addWidget(ejemplo);

    auto *scroll = new PlainScrollArea(contenido);
    auto *filas = new QWidget(scroll);
    filas->setObjectName(QStringLiteral("filasMapeo"));
    auto *filasCol = new QVBoxLayout(filas);
    filasCol->setContentsMargins(0, 4, 8, 4);
    // Compact rows: the six fields show whole within the dialog's 650 pixels.
    filasCol->setSpacing(6);
    for (const CampoMapeo &c : camposMapeo())
        filasCol->addWidget(_buildMappingRow(c.campo, c.etiqueta, c.obligatorio, filas));
    filasCol->addStretch(1);
    scroll->setContent(filas);
    col->addWidget(scroll, 1);

    const QString ayuda = QStringLiteral("¿No entendés qué hacer? Click acá para ver el manual con ejemplos.");
    m_cajaAyuda = new ClickablePanel(PanelFrame::Look::Tint, kAmbar, ayuda, contenido);
    m_cajaAyuda->setRadius(8);
    auto *ayudaRow = new QHBoxLayout(m_cajaAyuda);
    ayudaRow->setContentsMargins(12, 10, 12, 10);
    ayudaRow->setSpacing(10);
    ayudaRow->addWidget(new ThemeIcon(QStringLiteral("help_outline"), 20, kAmbar, m_cajaAyuda));
    auto *ayudaTexto = texto(ayuda, 12, 500, m_cajaAyuda);
    ayudaTexto->setWordWrap(true);
    ayudaTexto->setAttribute(Qt::WA_TransparentForMouseEvents);
    ayudaRow->addWidget(ayudaTexto, 1);
    ayudaRow->addWidget(new ThemeIcon(QStringLiteral("arrow_forward"), 18, kAmbar, m_cajaAyuda));
    connect(m_cajaAyuda, &QAbstractButton::clicked, this, &ImportClientesDialog::_mostrarAyuda);
    col->addWidget(m_cajaAyuda);
}

QWidget *ImportClientesDialog::_buildMappingRow(const QString &campo, const QString &etiqueta, bool obligatorio,
                                                QWidget *parent)
{
    auto *fila = new QWidget(parent);
    auto *row = new QHBoxLayout(fila);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *nombre = new QLabel(fila);
    nombre->setTextFormat(Qt::RichText);
    nombre->setText(etiqueta.toHtmlEscaped() +
                    (obligatorio ? QStringLiteral("<span style=\"color:%1\"> *</span>").arg(kRojo.name()) : QString()));
    nombre->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 500;"));
    nombre->setFixedWidth(100);
    row->addWidget(nombre);
    row->addWidget(new ThemeIcon(QStringLiteral("arrow_forward"), 18, QColor(), fila));

    auto *combo = new QComboBox(fila);
    combo->setProperty("density", QStringLiteral("compact"));
    combo->setAccessibleName(etiqueta);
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
    auto *d = new QDialog(this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("¿Cómo funciona?"));
    m_dialogoAyuda = d;
    auto *col = new QVBoxLayout(d);
    col->setContentsMargins(24, 20, 24, 16);
    col->setSpacing(12);
    auto *tituloRow = new QHBoxLayout;
    tituloRow->addWidget(new ThemeIcon(QStringLiteral("help"), 24, kAzul, d));
    auto *titulo = new QLabel(d->windowTitle(), d);
    titulo->setProperty("dialogPart", QStringLiteral("title"));
    tituloRow->addWidget(titulo, 1);
    col->addLayout(tituloRow);

    auto *scroll = new PlainScrollArea(d);
    auto *contenido = new QWidget(scroll);
    contenido->setFixedWidth(500);
    auto *c = new QVBoxLayout(contenido);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(12);
    c->addWidget(texto(QStringLiteral("Paso a paso:"), 15, 700, contenido));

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
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *numero = new PanelFrame(PanelFrame::Look::Tint, kAzul, contenido);
        numero->setFixedSize(28, 28);
        numero->setRadius(14);
        auto *numeroLayout = new QVBoxLayout(numero);
        numeroLayout->setContentsMargins(0, 0, 0, 0);
        numeroLayout->addWidget(texto(QString::number(i + 1), 13, 700, numero, kAzul), 0, Qt::AlignCenter);
        row->addWidget(numero, 0, Qt::AlignTop);
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        textos->addWidget(texto(pasos[i].first, 13, 600, contenido));
        auto *detalle = texto(pasos[i].second, 12, 400, contenido);
        detalle->setWordWrap(true);
        textos->addWidget(detalle);
        row->addLayout(textos, 1);
        c->addLayout(row);
    }

    auto *practico = new PanelFrame(PanelFrame::Look::Tint, kVerde, contenido);
    practico->setRadius(8);
    auto *practicoRow = new QHBoxLayout(practico);
    practicoRow->setContentsMargins(12, 10, 12, 10);
    practicoRow->setSpacing(10);
    practicoRow->addWidget(new ThemeIcon(QStringLiteral("check_circle"), 20, kVerde, practico), 0, Qt::AlignTop);
    auto *practicoTextos = new QVBoxLayout;
    practicoTextos->addWidget(texto(QStringLiteral("Ejemplo práctico:"), 13, 700, practico));
    practicoTextos->addWidget(texto(QStringLiteral("Tu Excel tiene: NOMBRE, E-MAIL, CELULAR\n"
                                                   "Quorvex necesita: Nombre, Email, Teléfono\n"
                                                   "\n"
                                                   "Hacés esto:\n"
                                                   "• Nombre → NOMBRE ✓\n"
                                                   "• Email → E-MAIL ✓\n"
                                                   "• Teléfono → CELULAR ✓\n"
                                                   "• Resto → Sin mapear ✓"),
                                    12, 400, practico));
    practicoRow->addLayout(practicoTextos, 1);
    c->addWidget(practico);

    auto *info = new PanelFrame(PanelFrame::Look::Tint, kAzul, contenido);
    info->setRadius(8);
    auto *infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(12, 10, 12, 10);
    infoRow->setSpacing(10);
    infoRow->addWidget(new ThemeIcon(QStringLiteral("info"), 20, kAzul, info), 0, Qt::AlignTop);
    auto *infoTexto = texto(QStringLiteral("Si seguís sin entender, consultá el Manual de Usuario en Configuración → "
                                           "Documentación → Importar Clientes."),
                            12, 400, info);
    infoTexto->setWordWrap(true);
    infoRow->addWidget(infoTexto, 1);
    c->addWidget(info);
    c->addStretch(1);
    scroll->setContent(contenido);
    scroll->setMinimumWidth(500 + 16);
    col->addWidget(scroll, 1);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    auto *entendido = new QPushButton(QStringLiteral("Entendido"), d);
    entendido->setAccessibleName(entendido->text());
    QuorvTheme::setButtonVariant(entendido, ButtonVariant::Text);
    connect(entendido, &QPushButton::clicked, d, &QDialog::accept);
    botones->addWidget(entendido);
    col->addLayout(botones);
    d->resize(560, 600);
    d->open();
}

// --- Step "Vista previa" ---

QWidget *ImportClientesDialog::_buildStepPreview()
{
    auto *page = new QWidget(this);
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    m_vistaContenido = new QWidget(page);
    auto *vista = new QVBoxLayout(m_vistaContenido);
    vista->setContentsMargins(0, 0, 0, 0);
    vista->setSpacing(10);
    vista->addWidget(texto(QStringLiteral("Vista previa de los primeros registros"), 15, 600, m_vistaContenido));
    vista->addWidget(texto(QStringLiteral("Verificá que los datos se vean correctos antes de importar"), 13, 400,
                           m_vistaContenido, gris()));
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
        QString etiqueta = campo;
        for (const CampoMapeo &c : camposMapeo())
            if (c.campo == campo)
                etiqueta = c.etiqueta;
        encabezados << etiqueta.toUpper();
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
    if (!m_analisis || m_ocupado)
        return;
    _setOcupado(true);
    m_progreso->setRange(0, 0);
    m_progreso->setValue(0);
    auto *vigia = new QFutureWatcher<ResultadoImportacion>(this);
    connect(vigia, &QFutureWatcherBase::progressRangeChanged, m_progreso, &QProgressBar::setRange);
    connect(vigia, &QFutureWatcherBase::progressValueChanged, m_progreso, &QProgressBar::setValue);
    connect(vigia, &QFutureWatcherBase::finished, this, [this, vigia] {
        vigia->deleteLater();
        m_resultado = vigia->future().resultCount() > 0
                          ? vigia->result()
                          : ResultadoImportacion::fallo(QStringLiteral("Error desconocido"));
        m_ocupado = false;
        _setPaso(Resultado);
    });
    vigia->setFuture(ImportExportClientesService::importarConMapeoAsync(m_mapeo, m_analisis->filePath));
}

// --- Step "Resultado" ---

QWidget *ImportClientesDialog::_buildStepResult()
{
    m_resultadoContenido = new QWidget(this);
    new QVBoxLayout(m_resultadoContenido);
    return m_resultadoContenido;
}

QWidget *ImportClientesDialog::_buildResultStat(const QString &icono, const QString &etiqueta, int valor,
                                                const QColor &color, QWidget *parent)
{
    auto *linea = new QWidget(parent);
    auto *row = new QHBoxLayout(linea);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(new ThemeIcon(icono, 20, color, linea));
    row->addWidget(texto(etiqueta + QStringLiteral(":"), 14, 400, linea));
    // The number in the shade of its colour that reads on the dialog (green is too light as is).
    auto *numero = texto(QString::number(valor), 14, 700, linea,
                         ColorContrast::readableOn(color, QuorvTheme::current().colors.dialogBackground));
    numero->setObjectName(QStringLiteral("valor"));
    numero->setAccessibleDescription(etiqueta);
    row->addWidget(numero);
    row->addStretch(1);
    return linea;
}

QWidget *ImportClientesDialog::_buildDetalleErrores(const QStringList &detalle, QWidget *parent)
{
    // Which rows were not imported, and why, so the file can be mended; a long list scrolls.
    auto *caja = new PanelFrame(PanelFrame::Look::Tint, kAmbar, parent);
    caja->setObjectName(QStringLiteral("cajaErrores"));
    caja->setRadius(8);
    auto *col = new QVBoxLayout(caja);
    col->setContentsMargins(12, 10, 12, 10);
    col->setSpacing(6);
    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(new ThemeIcon(QStringLiteral("warning"), 20,
                                      ColorContrast::readableOn(kAmbar, QuorvTheme::current().colors.dialogBackground),
                                      caja),
                        0, Qt::AlignTop);
    auto *titulo = texto(QStringLiteral("Filas que no se importaron:"), 13, 600, caja);
    cabecera->addWidget(titulo, 1);
    col->addLayout(cabecera);
    auto *scroll = new PlainScrollArea(caja);
    auto *lista = new QWidget(scroll);
    auto *filas = new QVBoxLayout(lista);
    filas->setContentsMargins(0, 0, 0, 0);
    filas->setSpacing(2);
    for (qsizetype i = 0; i < detalle.size() && i < kErroresListados; ++i) {
        auto *l = texto(QStringLiteral("• ") + detalle[i], 12, 400, lista);
        l->setObjectName(QStringLiteral("filaError"));
        l->setWordWrap(true);
        filas->addWidget(l);
    }
    if (detalle.size() > kErroresListados)
        filas->addWidget(texto(QStringLiteral("… y %1 más").arg(detalle.size() - kErroresListados), 12, 400, lista,
                               gris()));
    scroll->setContent(lista);
    scroll->setMaximumHeight(140);
    col->addWidget(scroll);
    return caja;
}

void ImportClientesDialog::_rellenarResultado()
{
    QLayout *col = m_resultadoContenido->layout();
    clearLayout(col);
    auto *v = static_cast<QVBoxLayout *>(col);
    v->setSpacing(12);
    v->addStretch(1);
    if (!m_resultado) {
        v->addWidget(new CircularProgress(36, m_resultadoContenido), 0, Qt::AlignHCenter);
    } else if (m_resultado->success) {
        v->addWidget(new ThemeIcon(QStringLiteral("check_circle"), 64, kVerde, m_resultadoContenido), 0,
                     Qt::AlignHCenter);
        auto *titulo = texto(QStringLiteral("¡Importación completada!"), 16, 600, m_resultadoContenido);
        titulo->setObjectName(QStringLiteral("tituloResultado"));
        v->addWidget(titulo, 0, Qt::AlignHCenter);
        v->addSpacing(8);
        auto *nuevos = _buildResultStat(QStringLiteral("person_add"), QStringLiteral("Nuevos clientes"),
                                        m_resultado->nuevos, kVerde, m_resultadoContenido);
        auto *actualizados = _buildResultStat(QStringLiteral("refresh"), QStringLiteral("Actualizados"),
                                              m_resultado->actualizados, kAzul, m_resultadoContenido);
        auto *errores = _buildResultStat(QStringLiteral("error"), QStringLiteral("Errores"), m_resultado->errores,
                                         kRojo, m_resultadoContenido);
        nuevos->setObjectName(QStringLiteral("nuevos"));
        actualizados->setObjectName(QStringLiteral("actualizados"));
        errores->setObjectName(QStringLiteral("errores"));
        v->addWidget(nuevos);
        v->addWidget(actualizados);
        v->addWidget(errores);
        v->addSpacing(8);
        auto *caja = new PanelFrame(PanelFrame::Look::Tint, kVerde, m_resultadoContenido);
        caja->setRadius(8);
        auto *cajaLayout = new QHBoxLayout(caja);
        cajaLayout->setContentsMargins(20, 12, 20, 12);
        auto *total = texto(textoTotal(m_resultado->total), 14, 600, caja, verdeOscuro());
        total->setObjectName(QStringLiteral("total"));
        cajaLayout->addWidget(total);
        v->addWidget(caja, 0, Qt::AlignHCenter);
        if (!m_resultado->detalleErrores.isEmpty())
            v->addWidget(_buildDetalleErrores(m_resultado->detalleErrores, m_resultadoContenido));
    } else {
        v->addWidget(new ThemeIcon(QStringLiteral("cancel"), 64, kRojo, m_resultadoContenido), 0, Qt::AlignHCenter);
        auto *titulo = texto(QStringLiteral("Error al importar"), 16, 600, m_resultadoContenido);
        titulo->setObjectName(QStringLiteral("tituloResultado"));
        v->addWidget(titulo, 0, Qt::AlignHCenter);
        auto *mensaje = texto(m_resultado->message.isEmpty() ? QStringLiteral("Error desconocido") : m_resultado->message,
                              13, 400, m_resultadoContenido, gris());
        mensaje->setObjectName(QStringLiteral("mensaje"));
        mensaje->setWordWrap(true);
        mensaje->setAlignment(Qt::AlignHCenter);
        v->addWidget(mensaje);
    }
    v->addStretch(1);
}
