#pragma once

#include <QWidget>

class BusyButton;
class QHBoxLayout;
class QPushButton;
class QLabel;
class QToolButton;

// The top bar of a detail page, an editor or any page pushed over another: the back arrow
// ("Volver"), the title and, at the end, the page's buttons. One height (64 pixels, divider
// included) and one title style (20 pixels, weight 600) for every such page; a long title is
// elided rather than widening the page. An editor's bar ends with its "Cancelar" (a text button)
// and its filled save button, so that both show at once on any window, whatever the form's length.
//
//   auto *bar = new DetailTopBar(QStringLiteral("Detalle del Cliente"), this);
//   connect(bar, &DetailTopBar::backRequested, this, [this] { closePage(); });
//   bar->addButton(new IconButton(QStringLiteral("edit"), QStringLiteral("Editar"), bar));
//
//   auto *editor = new DetailTopBar(QStringLiteral("Nuevo Producto"), this);
//   connect(editor->addCancelButton(), &QPushButton::clicked, this, &ProductoNuevoPage::cancelar);
//   connect(editor->addSaveButton(QStringLiteral("Guardar")), &QPushButton::clicked, this, ...);
class DetailTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    enum class Back { Yes, No };

    explicit DetailTopBar(const QString &title, QWidget *parent = nullptr, Back back = Back::Yes);

    QString title() const { return m_fullTitle; }
    void setTitle(const QString &title);
    QLabel *titleLabel() const { return m_title; }
    QToolButton *backButton() const { return m_back; }
    // The leading button as another icon and tooltip (the "close" × of a page that creates).
    void setBackIcon(const QString &icon, const QString &tooltip);
    // A button at the end of the bar, after those added before.
    void addButton(QWidget *button);
    // An editor's "Cancelar": a text button after the page's other buttons.
    QPushButton *addCancelButton(const QString &label = QStringLiteral("Cancelar"));
    // An editor's save button, the last of the bar: filled, with the save icon; busy while saving.
    BusyButton *addSaveButton(const QString &label = QStringLiteral("Guardar"));

Q_SIGNALS:
    void backRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QLabel *m_title;
    QString m_fullTitle;
    QToolButton *m_back = nullptr;
    QHBoxLayout *m_buttons;
};
