#pragma once

#include <QDialog>

class QPushButton;

// "¿Desde dónde quieres seleccionar la imagen?": the camera or the picture library. Closing it
// any other way chooses nothing.
class LogoSourceDialog : public QDialog {
    Q_OBJECT
public:
    enum class Source { Camera, Gallery };

    explicit LogoSourceDialog(QWidget *parent = nullptr);

    QPushButton *cameraButton() const { return m_camera; }
    QPushButton *galleryButton() const { return m_gallery; }

Q_SIGNALS:
    void sourceChosen(LogoSourceDialog::Source source);

private:
    QPushButton *m_camera;
    QPushButton *m_gallery;
};
