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
// the button row, a back button at the left and the primary button at the right. At most 800 × 650
// and never larger than the window it opens over. While busy (a file is read, an import runs) the
// close button, the back button and the primary button are disabled and the primary button shows
// a spinner; Escape and × do nothing then, nor while closing is switched off.
//
//   auto *w = new WizardDialog(QStringLiteral("Importar productos"), QStringLiteral("Desde Excel o CSV"),
//                              QStringLiteral("file_upload"), QColor(0xFF9800),
//                              {"Archivo", "Mapeo", "Vista previa", "Resultado"}, this);
//   w->addStep(paginaArchivo); ...
//   connect(w, &WizardDialog::primaryClicked, this, &X::_siguiente);
class WizardDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 800;
    static constexpr int kMaxHeight = 650;

    WizardDialog(const QString &title, const QString &subtitle, const QString &icon, const QColor &accent,
                 const QStringList &steps, QWidget *parent = nullptr);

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

    QColor accent() const { return m_accent; }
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

    QColor m_accent;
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
