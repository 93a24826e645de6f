#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// The workshop's logo with its name under it, centred: the image file at the logo path drawn as
// a square, cropped to fill, with rounded corners; without a readable image, a placeholder with a
// tool icon and the name's initials.
class TallerLogoWidget : public QWidget {
    Q_OBJECT
public:
    TallerLogoWidget(const QString &nombre, const std::optional<QString> &logoPath, int size = 120,
                     bool showName = true, QWidget *parent = nullptr);

    QString nombre() const { return m_nombre; }
    // Whether the image file is shown (false: the placeholder).
    bool showsImage() const { return !m_image.isNull(); }
    QLabel *nameLabel() const { return m_nameLabel; }

    // The placeholder's mark: the first letters of the first three words that hold a letter, in
    // upper case ("Taller Electrónico «Sur»" gives "TES"); "QT" when no word does.
    static QString iniciales(const QString &nombre);

private:
    class Square;
    QString m_nombre;
    QPixmap m_image;
    QLabel *m_nameLabel = nullptr;
};
