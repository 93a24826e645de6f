#pragma once

#include <QStringList>
#include <QWidget>

class QGridLayout;

// Labelled values in two aligned columns ("Nombre  Ana", "Teléfono  No registrado"): the facts
// of a chosen record in a card or a tinted box. Labels muted, values selectable.
//
//   auto *filas = new InfoRows(this);
//   filas->addRow(QStringLiteral("Nombre"), cliente.nombre);
class InfoRows : public QWidget {
    Q_OBJECT
public:
    explicit InfoRows(QWidget *parent = nullptr);

    // Labels shown with a colon after them ("Tipo:  Laptop").
    void setColon(bool colon) { m_colon = colon; }
    void clear();
    void addRow(const QString &label, const QString &value);
    // "label: value" of each row, top to bottom (tests, screen readers).
    QStringList rows() const;

private:
    QGridLayout *m_grid;
    QStringList m_rows;
    bool m_colon = false;
};
