#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>

class BusyButton;
class IconButton;
class PlainScrollArea;
class QLabel;
class QPushButton;
class QStackedWidget;
class WizardSteps;

// The frame of a dialog that walks through steps (an import: file, mapping, preview, result): a
// header with an icon on a tinted square, a title over a subtitle and a close button (×); the step
// row (WizardSteps); the current step's content, scrolling when it is taller than the room; and
// the button row, "Volver" at the left and the primary button at the right. One look for every
// wizard: the theme's primary colour for the icon, the steps and the primary button. At most
// 800 × 650 and never larger than the window it opens over. While busy (a file is read, an import
// runs) the close button, the back button and the primary button are disabled and the primary
// button shows a spinner; Escape and × do nothing then, nor while closing is switched off.
//
//   auto *w = new WizardDialog(QStringLiteral("Importar productos"), QStringLiteral("Desde Excel o CSV"),
//                              QStringLiteral("file_upload"), WizardDialog::importSteps(), this);
//   w->addStep(paginaArchivo); ...
//   connect(w, &WizardDialog::primaryClicked, this, &X::_siguiente);
class WizardDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 800;
    static constexpr int kMaxHeight = 650;

    WizardDialog(const QString &title, const QString &subtitle, const QString &icon, const QStringList &steps,
                 QWidget *parent = nullptr);

    // The steps of every import: "Archivo", "Mapeo", "Vista previa", "Resultado".
    static const QStringList &importSteps();
    // The counts of an import, in the same tiles for every import: "Total" in the wizard's colour,
    // "Nuevos" green, "Actualizados" blue and, when some rows failed, "Errores" red; each tile is
    // named by its caption in lower case ("nuevos").
    static QWidget *importTiles(int total, int nuevos, int actualizados, int errores, QWidget *parent);

    // Adds the content of the next step (the dialog wraps it in a scroll area).
    void addStep(QWidget *content);
    // Shows step `index` (0-based) and marks it in the step row.
    void setStep(int index);
    int step() const { return m_step; }
    QWidget *stepContent(int index) const;

    void setPrimaryLabel(const QString &label);
    void setBackVisible(bool visible);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // Whether × and Escape may close the dialog (a wizard may end only through its last step).
    void setClosable(bool closable);

    // The wizard's colour: the theme's primary.
    QColor accent() const;
    WizardSteps *steps() const { return m_steps; }
    IconButton *closeButton() const { return m_close; }
    QPushButton *backButton() const { return m_back; }
    BusyButton *primaryButton() const { return m_primary; }

public Q_SLOTS:
    void reject() override;

Q_SIGNALS:
    void primaryClicked();
    void backClicked();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void updateButtons();

    WizardSteps *m_steps;
    QStackedWidget *m_pages;
    QList<PlainScrollArea *> m_scrolls;
    IconButton *m_close;
    QPushButton *m_back;
    BusyButton *m_primary;
    int m_step = 0;
    bool m_busy = false;
    bool m_closable = true;
    bool m_backVisible = true;
};
