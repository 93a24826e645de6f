#pragma once

#include <QWidget>

class BusyButton;
class QHBoxLayout;
class QPushButton;

// The buttons of an editor, in one place and one order: "Cancelar" or another secondary button
// first, the filled save button (save icon, a spinner while saving) last, all at the right. A page
// pushed over another carries them at the end of its DetailTopBar; an editor that lives inside a
// page (a settings section) puts this row at the top of its form, so that in either case the save
// shows at once on any window, never under the form.
//
//   auto *acciones = new EditorActions(form);
//   QPushButton *recargar = acciones->addSecondaryButton(QStringLiteral("Recargar"), QStringLiteral("refresh"));
//   BusyButton *guardar = acciones->addSaveButton(QStringLiteral("Guardar configuración"));
//   col->insertWidget(0, acciones);
class EditorActions : public QWidget {
    Q_OBJECT
public:
    explicit EditorActions(QWidget *parent = nullptr);

    // "Cancelar": a text button.
    QPushButton *addCancelButton(const QString &label = QStringLiteral("Cancelar"));
    // Another action that stands beside the save ("Recargar"): an outlined button with an icon.
    QPushButton *addSecondaryButton(const QString &label, const QString &icon);
    // The save button, the last one.
    BusyButton *addSaveButton(const QString &label = QStringLiteral("Guardar"));

    // The same buttons for another row (a top bar's).
    static QPushButton *cancelButton(const QString &label, QWidget *parent);
    static BusyButton *saveButton(const QString &label, QWidget *parent);

private:
    QHBoxLayout *m_row;
};
