#pragma once

#include <QWidget>

class IconLabel;
class QComboBox;
class QLabel;

// A drop-down of the customer forms: an icon in front, a small caption above the box (its
// accessible name), and the box itself.
class IconComboField : public QWidget {
    Q_OBJECT
public:
    IconComboField(const QString &icon, const QString &label, QWidget *parent = nullptr);

    QComboBox *combo() const { return m_combo; }
    QLabel *caption() const { return m_caption; }

private:
    IconLabel *m_icon;
    QLabel *m_caption;
    QComboBox *m_combo;
};
