#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class TextField;

// A drop-down of the customer forms: the kit's TextField in drop-down mode with its icon inside
// the box and its label (the accessible name) above it.
class IconComboField : public QWidget {
    Q_OBJECT
public:
    IconComboField(const QString &icon, const QString &label, QWidget *parent = nullptr);

    TextField *field() const { return m_field; }
    QComboBox *combo() const;
    QLabel *caption() const;

private:
    TextField *m_field;
};
