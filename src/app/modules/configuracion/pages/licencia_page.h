#pragma once

#include "shell/navigation/module_page.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <functional>

class QPushButton;

// The software licence page: the program is distributed under the Mozilla Public License 2.0.
// It shows what the licence allows, asks and limits, opens the full text (the repository's own
// LICENSE file, bundled) in a dialog and opens the licence's public pages in the browser. It reads
// and writes nothing. The system section pushes it over the settings page.
class LicenciaPage : public ModulePage {
    Q_OBJECT
public:
    // Hands an address to the browser; answers whether it could.
    using AbridorUrl = std::function<bool(const QUrl &url)>;

    static inline const QUrl kUrlEspanol{QStringLiteral("https://www.mozilla.org/es-ES/MPL/2.0/")};
    static inline const QUrl kUrlIngles{QStringLiteral("https://www.mozilla.org/en-US/MPL/2.0/")};

    explicit LicenciaPage(QWidget *parent = nullptr);
    void reload() override {}

    void setAbridorUrl(AbridorUrl abridor) { m_abridor = std::move(abridor); }
    // The complete licence text the dialog shows.
    static QString textoLicencia();

    QPushButton *botonTextoCompleto() const { return m_textoCompleto; }
    QPushButton *botonMasInformacion() const { return m_masInfo; }
    QDialog *dialogoLicencia() const { return m_dialogo; }

private:
    QWidget *_construirHeader();
    QWidget *_construirLicenseCard();
    QWidget *_construirSection(const QString &titulo, const QString &icono, const QColor &color,
                               const QStringList &items);
    QWidget *_construirAdditionalInfo();
    void _showFullLicenseDialog();
    void _launchURL(const QUrl &url);

    AbridorUrl m_abridor;
    QPushButton *m_textoCompleto = nullptr;
    QPushButton *m_masInfo = nullptr;
    QPointer<QDialog> m_dialogo;
};
