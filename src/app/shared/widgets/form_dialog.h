#pragma once

#include "shared/widgets/busy_button.h"
#include "shared/widgets/theme_icon.h"

#include "shared/widgets/quorv_theme.h"

#include <QDialog>

class IconButton;
class PlainScrollArea;
class ThemeIcon;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ThemeIcon;

// The frame of every dialog with more than a question: the title at the top, the content in a
// scroll area and the button row at the bottom, in one grammar for every dialog: "Cancelar" as a
// text button at the left, the one confirming button at the right (filled, or red only for a
// destructive action), an outlined second choice beside it when there is one; labels in sentence
// case. The dialog grows with its content up to the window it opens over
// (less 48 pixels), also when the content grows while it is shown, and then the content scrolls:
// nothing is ever cut, the title and the buttons always show. Confirm and cancel call accept() and
// reject() unless the page connects its own.
// Escape answers as "Cancelar".
//
//   auto *d = new FormDialog(QStringLiteral("Editar Cliente"), this);
//   d->contentLayout()->addWidget(m_nombre);
//   QPushButton *guardar = d->addButtons(QStringLiteral("Guardar"));
//   disconnect(guardar, nullptr, d, nullptr);           // when the page validates first
//   connect(guardar, &QPushButton::clicked, this, &ClienteFormDialog::_guardar);
class FormDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWindowMargin = 48;

    explicit FormDialog(const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    void setTitle(const QString &title);
    // An icon before the title, in the accent colour unless another role is given (a search
    // dialog's magnifier); an empty name removes it.
    void setTitleIcon(const QString &icon, ThemeColor color = ThemeColor::Primary, int pixelSize = 24);
    // A close button (×) at the end of the title row, answering as "Cancelar"; for dialogs whose
    // button row has no "Cancelar" of its own or that may be left at any time.
    IconButton *addCloseButton(const QString &tooltip = QStringLiteral("Cerrar"));
    ThemeIcon *titleIcon() const { return m_titleIcon; }
    IconButton *closeButton() const { return m_close; }
    // Where the dialog's content goes (inside the scroll area).
    QVBoxLayout *contentLayout() const { return m_content; }
    PlainScrollArea *scrollArea() const { return m_scroll; }

    // "Cancelar" (a text button, the default for Enter when the action is destructive) and the
    // confirming button; answers the confirming one. An empty cancel label leaves "Cancelar" out.
    BusyButton *addButtons(const QString &confirmLabel, ButtonVariant variant = ButtonVariant::Filled,
                           const QString &cancelLabel = QStringLiteral("Cancelar"));
    // The text button at the left that answers as "Cancelar" (reject()).
    QPushButton *addCancelButton(const QString &label = QStringLiteral("Cancelar"));
    // A second choice at the right, before the confirming button: outlined, or red text for a
    // destructive one (ButtonVariant::Danger). The page connects what it does.
    QPushButton *addSecondaryButton(const QString &label, ButtonVariant variant = ButtonVariant::Outlined);
    // The one confirming button, the last at the right (accept() unless the page connects its own);
    // it shows a spinner while the page sets it busy.
    BusyButton *addConfirmButton(const QString &label, ButtonVariant variant = ButtonVariant::Filled);
    BusyButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

    // The largest height the dialog may take: the window it opens over, less the margin.
    int heightLimit() const;
    // The widest the dialog may grow (the window it opens over limits it too).
    void setWidthLimit(int pixels) { m_widthLimit = pixels; }
    // The narrowest the dialog is (a form whose fields read cramped below it); the window it opens
    // over, less the margin, still wins.
    void setLeastWidth(int pixels);
    // The tallest the dialog may grow, also over a taller window.
    void setHeightCap(int pixels) { m_heightCap = pixels; }
    // Divider lines under the title row and over the button row, for a dialog whose header and
    // footer read as bands around a long scrolling body.
    void setBandDividers(bool on);

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void fitToWindow();
    void updateDefaults();
    void makeRoomForBars();

    QLabel *m_title;
    QHBoxLayout *m_titleRow;
    ThemeIcon *m_titleIcon = nullptr;
    IconButton *m_close = nullptr;
    PlainScrollArea *m_scroll;
    QVBoxLayout *m_content;
    QHBoxLayout *m_buttons;
    BusyButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_widthLimit = QWIDGETSIZE_MAX;
    int m_leastWidth = 0; // 0: as the page set it
    int m_heightCap = QWIDGETSIZE_MAX;
    QWidget *m_topDivider;
    QWidget *m_bottomDivider;
    bool m_fitting = false;
};
