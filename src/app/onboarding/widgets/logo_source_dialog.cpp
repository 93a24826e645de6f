/*
 * Builds a small modal dialog and turns a click on one of its two buttons into a sourceChosen
 * signal that names the source. It fetches no picture itself; that is left to whoever receives the
 * signal.
 */
#include "onboarding/widgets/logo_source_dialog.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LogoSourceDialog::LogoSourceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("logoSourceDialog"));
    setWindowTitle(QStringLiteral("Seleccionar logo"));
    setModal(true);
    setMinimumWidth(360);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(24, 24, 24, 16);
    col->setSpacing(16);
    auto *title = new QLabel(QStringLiteral("Seleccionar logo"), this);
    title->setProperty("dialogPart", QStringLiteral("title"));
    col->addWidget(title);
    auto *question = new QLabel(QStringLiteral("¿Desde dónde quieres seleccionar la imagen?"), this);
    question->setProperty("dialogPart", QStringLiteral("content"));
    question->setWordWrap(true);
    col->addWidget(question);

    // Read once, while the dialog is built: the icons are made with this colour and are not made
    // again later.
    const QColor primary = QuorvTheme::current().colors.primary;
    auto button = [&](const QString &text, const QString &icon) {
        auto *b = new QPushButton(MaterialIcons::icon(icon, primary, 20), text, this);
        b->setAccessibleName(text);
        QuorvTheme::setButtonVariant(b, ButtonVariant::Text);
        return b;
    };
    m_camera = button(QStringLiteral("Cámara"), QStringLiteral("camera_alt"));
    m_gallery = button(QStringLiteral("Galería"), QStringLiteral("photo_library"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_camera);
    row->addWidget(m_gallery);
    col->addLayout(row);
    // accept() comes first, so the dialog is already hidden when listeners run and does not stand
    // in front of a window they open. Emitting afterwards still works with WA_DeleteOnClose,
    // because QDialog then deletes itself through deleteLater() and not inside accept().
    connect(m_camera, &QPushButton::clicked, this, [this] {
        accept();
        emit sourceChosen(Source::Camera);
    });
    connect(m_gallery, &QPushButton::clicked, this, [this] {
        accept();
        emit sourceChosen(Source::Gallery);
    });
}
