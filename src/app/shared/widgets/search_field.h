#pragma once

#include <QLineEdit>

class QAction;

// The search box of a list page: a 20-pixel magnifier inside its start, the hint as placeholder
// and accessible name, and a clear button (×, "Limpiar búsqueda") that shows while the box holds
// text and empties it. Use it for every live filter over a list.
//
//   auto *buscar = header->addSearch(QStringLiteral("Buscar clientes..."));
//   connect(buscar, &QLineEdit::textChanged, this, &ClientesPage::_aplicarFiltro);
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kIconSize = 20;

    explicit SearchField(const QString &hint, QWidget *parent = nullptr);

    QAction *clearAction() const { return m_clear; }
    // Where the magnifier is drawn (tests and the screenshot review).
    QRect iconRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintClearIcon();

    QAction *m_clear;
};
