/*
 * Builds the modal offer of a newer build from top to bottom: a title row, a fixed-width body with
 * the version and any change log, and the row of buttons. The constructor fills the labels from
 * the info it is given and keeps a copy in m_info, which the download click reads later. Both
 * buttons end the dialog: one rejects it, the other goes through descargar(), which checks the
 * address before handing it to the system and then accepts.
 */
#include "shell/widgets/update_dialog.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/log.h"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kTeal(0x0D, 0x94, 0x88);
}

UpdateDialog::UpdateDialog(const UpdateInfo &info, QWidget *parent) : QDialog(parent), m_info(info)
{
    setObjectName(QStringLiteral("updateDialog"));
    setWindowTitle(QStringLiteral("Actualización disponible"));
    setModal(true);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(24, 24, 24, 16);
    col->setSpacing(16);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(MaterialIcons::pixmap(QStringLiteral("system_update"), kTeal, 28, devicePixelRatioF()));
    titleRow->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("Actualización disponible"), this);
    title->setProperty("dialogPart", QStringLiteral("title"));
    titleRow->addWidget(title, 1);
    col->addLayout(titleRow);

    auto *content = new QWidget(this);
    // With the width fixed, the wrapping labels inside grow downwards, so a long change log makes
    // the dialog taller rather than wider.
    content->setFixedWidth(400);
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    auto *version = new QLabel(QStringLiteral("Nueva versión: ") + info.version, content);
    version->setObjectName(QStringLiteral("updateVersion"));
    // A QLabel guesses the format by default; plain text makes any markup in the version show as
    // typed. The change log below does the same.
    version->setTextFormat(Qt::PlainText);
    version->setWordWrap(true);
    QuorvTheme::setTextStyle(version, TextRole::TitleMedium);
    body->addWidget(version);
    // An empty change log leaves out both the heading and its box, not just the text.
    if (!info.changelog.isEmpty()) {
        body->addSpacing(4);
        auto *novedades = new QLabel(QStringLiteral("Novedades:"), content);
        novedades->setObjectName(QStringLiteral("updateNovedades"));
        QuorvTheme::setTextStyle(novedades, TextRole::TitleSmall);
        body->addWidget(novedades);
        auto *box = new QFrame(content);
        box->setObjectName(QStringLiteral("updateChangelogBox"));
        const bool dark = QuorvTheme::current().isDark();
        // The rule names the box by its object name because QLabel derives from QFrame: a bare
        // QFrame selector would also style the label inside. The colour is chosen once, when the
        // dialog is built.
        box->setStyleSheet(QStringLiteral("QFrame#updateChangelogBox { background-color: %1; border-radius: 8px; }")
                               .arg(dark ? QStringLiteral("#0F0F0F") : QStringLiteral("#F5F5F5")));
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(12, 12, 12, 12);
        auto *changelog = new QLabel(info.changelog, box);
        changelog->setObjectName(QStringLiteral("updateChangelog"));
        changelog->setTextFormat(Qt::PlainText);
        changelog->setWordWrap(true);
        QuorvTheme::setTextStyle(changelog, TextRole::BodySmall);
        boxLayout->addWidget(changelog);
        body->addWidget(box);
    }
    col->addWidget(content);

    // The dialogs' grammar: the answer that declines at the left, the one filled button at the right.
    auto *buttons = new QHBoxLayout;
    m_later = new QPushButton(QStringLiteral("Después"), this);
    m_later->setAccessibleName(m_later->text());
    QuorvTheme::setButtonVariant(m_later, ButtonVariant::Text);
    connect(m_later, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_later);
    buttons->addStretch(1);
    m_download = new QPushButton(QStringLiteral("Descargar"), this);
    m_download->setAccessibleName(m_download->text());
    m_download->setIcon(MaterialIcons::icon(QStringLiteral("download"), Qt::white, 18));
    QuorvTheme::setButtonVariant(m_download, ButtonVariant::Filled);
    connect(m_download, &QPushButton::clicked, this, &UpdateDialog::descargar);
    buttons->addWidget(m_download);
    col->addLayout(buttons);
    // Return starts the download unless another button has the focus.
    m_download->setDefault(true);
}

// All three conditions must hold. The scheme is compared without regard to case, and an https
// address with only a path has an empty host, so it is refused.
bool UpdateDialog::isSafeDownloadUrl(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

void UpdateDialog::descargar()
{
    // Strict parsing makes a malformed address invalid, where the default tolerant mode would try
    // to repair it; isSafeDownloadUrl then refuses it.
    const QUrl url(m_info.downloadUrl, QUrl::StrictMode);
    if (isSafeDownloadUrl(url))
        QDesktopServices::openUrl(url);
    else
        Log::line(QStringLiteral("⚠️ La dirección de descarga no es https, no se abre: ") + m_info.downloadUrl);
    // Runs on both branches, so an accepted result says that the button was pressed, not that an
    // address was opened.
    accept();
}
