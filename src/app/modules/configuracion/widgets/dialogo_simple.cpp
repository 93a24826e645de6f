/*
 * Builds the notice on the heap and returns it without showing it, so the caller decides how to
 * open it and reads its result.
 */
#include "modules/configuracion/widgets/dialogo_simple.h"

#include "shared/widgets/form_dialog.h"
#include "shared/widgets/theme_icon.h"

#include <QLabel>
#include <QVBoxLayout>

QDialog *dialogoSimple(QWidget *parent, const QString &titulo, const QStringList &textos, const QString &boton,
                       bool cerrable, const QString &icono, const QColor &color)
{
    class Dialogo : public FormDialog {
    public:
        using FormDialog::FormDialog;
        bool cerrable = true;

    protected:
        void reject() override
        {
            // The window's close button also arrives here; skipping the base call leaves the
            // dialog open, with the confirm button as the answer.
            if (cerrable)
                FormDialog::reject();
        }
    };
    auto *d = new Dialogo(titulo, parent);
    d->cerrable = cerrable;
    d->setLeastWidth(380);
    d->setWidthLimit(560);
    if (!icono.isEmpty()) {
        d->setTitleIcon(icono);
        // The icon is reached only after setTitleIcon; without an icon, the colour is unused.
        d->titleIcon()->setFixedColor(color);
    }
    for (const QString &texto : textos) {
        auto *l = new QLabel(texto, d);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setProperty("dialogPart", QStringLiteral("content"));
        d->contentLayout()->addWidget(l);
    }
    d->addConfirmButton(boton);
    return d;
}
