#pragma once

#include "core/services/update_info.h"

#include <QDialog>
#include <QUrl>

class QPushButton;

// Offers a newer build: "Nueva versión: …", the change log under "Novedades:" when there is one,
// "Después" and "Descargar". The download address is opened (with the system's handler) only
// when it is an https address; otherwise the dialog just closes.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpdateDialog(const UpdateInfo &info, QWidget *parent = nullptr);

    const UpdateInfo &info() const { return m_info; }
    QPushButton *laterButton() const { return m_later; }
    QPushButton *downloadButton() const { return m_download; }

    static bool isSafeDownloadUrl(const QUrl &url);

private:
    void descargar();

    UpdateInfo m_info;
    QPushButton *m_later;
    QPushButton *m_download;
};
