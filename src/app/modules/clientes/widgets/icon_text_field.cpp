/*
 * Wraps one text input and, on request, gives it a clear action whose visibility follows the text.
 * A single-line input carries the action in its line edit; otherwise a tool button lies over the
 * plain-text editor, and an event filter keeps it in the corner. Text changes run through
 * actualizarBorrar, palette changes through pintarBorrar.
 */
#include "modules/clientes/widgets/icon_text_field.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

IconTextField::IconTextField(const QString &icon, const QString &label, Clear clear, TextField::Mode mode,
                             QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_field = new TextField(label, this, mode);
    m_field->setLeadingIcon(icon);
    row->addWidget(m_field, 1);
    setFocusProxy(m_field);

    if (clear == Clear::Yes) {
        m_borrar = new QAction(QStringLiteral("Borrar"), this);
        m_borrar->setToolTip(m_borrar->text());
        connect(m_borrar, &QAction::triggered, this, &IconTextField::clear);
        // A null lineEdit() is taken to mean a multi-line field, so a mode without a line edit
        // must provide plainTextEdit().
        if (QLineEdit *line = m_field->lineEdit()) {
            line->addAction(m_borrar, QLineEdit::TrailingPosition);
        } else {
            QPlainTextEdit *plain = m_field->plainTextEdit();
            m_botonBorrar = new QToolButton(plain);
            m_botonBorrar->setDefaultAction(m_borrar);
            m_botonBorrar->setAccessibleName(m_borrar->text());
            m_botonBorrar->setIconSize(QSize(18, 18));
            m_botonBorrar->setCursor(Qt::ArrowCursor);
            m_botonBorrar->setFocusPolicy(Qt::NoFocus);
            // Room at the right for the button (the theme's padding elsewhere).
            plain->setStyleSheet(QStringLiteral("QPlainTextEdit { padding-right: 38px; }"
                                                "QPlainTextEdit:focus { padding-right: 37px; }"));
            // The button is in no layout; the editor's resize events are what place it.
            plain->installEventFilter(this);
        }
        pintarBorrar();
        connect(m_field, &TextField::textChanged, this, &IconTextField::actualizarBorrar);
        // The signal reports later edits only, so the starting state is set here.
        actualizarBorrar();
    }
}

void IconTextField::clear()
{
    m_field->setText(QString());
    m_field->setFocus(Qt::OtherFocusReason);
}

// Connected and called only when the clear action exists, hence no null check on m_borrar.
void IconTextField::actualizarBorrar()
{
    const bool visible = !m_field->text().isEmpty();
    m_borrar->setVisible(visible);
    if (m_botonBorrar)
        m_botonBorrar->setVisible(visible);
}

void IconTextField::pintarBorrar()
{
    // Palette changes also reach fields built without a clear action.
    if (m_borrar)
        m_borrar->setIcon(MaterialIcons::icon(QStringLiteral("close"), QuorvTheme::current().colors.icon, 18));
}

bool IconTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (m_botonBorrar && watched == m_field->plainTextEdit() && event->type() == QEvent::Resize) {
        const QWidget *editor = m_field->plainTextEdit();
        const QSize s = m_botonBorrar->sizeHint();
        // Coordinates are the editor's, the button's parent: with an editor 300 px wide and a
        // button of 26, x is 300 - 26 - 6 = 268.
        m_botonBorrar->setGeometry(editor->width() - s.width() - 6, 6, s.width(), s.height());
    }
    return QWidget::eventFilter(watched, event);
}

void IconTextField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        pintarBorrar();
    QWidget::changeEvent(event);
}
