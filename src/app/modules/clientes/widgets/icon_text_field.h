#pragma once

#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"

#include <QWidget>

class QAction;
class QToolButton;

// One input of the customer forms: the kit's TextField with its icon inside the box and, when
// asked, a clear button (×, "Borrar") inside the field's right end that shows while the field
// holds text and empties it.
class IconTextField : public QWidget {
    Q_OBJECT
public:
    enum class Clear { No, Yes };

    IconTextField(const QString &icon, const QString &label, Clear clear = Clear::No,
                  TextField::Mode mode = TextField::Mode::SingleLine, QWidget *parent = nullptr);

    TextField *field() const { return m_field; }
    QString text() const { return m_field->text(); }
    void setText(const QString &text) { m_field->setText(text); }
    // The icon inside the box; its picture may be replaced (e.g. an icon with a badge).
    ThemeIcon *iconLabel() const { return m_field->leadingIconWidget(); }
    // The clear button's action (visible while the field holds text); null without one.
    QAction *clearAction() const { return m_borrar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void clear();
    void actualizarBorrar();
    void pintarBorrar();

    TextField *m_field;
    QAction *m_borrar = nullptr;
    // Multi-line fields: the button that carries the action inside the editor's corner.
    QToolButton *m_botonBorrar = nullptr;
};
