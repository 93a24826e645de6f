/*
 * Builds a first-run screen once, in the constructor, that tells the user which workshop details
 * will be asked for next. Nothing is read or saved here: the only behaviour is navigation, back to
 * the welcome route from the header's signal and on to the set-up form from the button. The
 * widgets built along the way are kept in members for the accessors.
 */
#include "onboarding/pages/setup_intro_page.h"

#include "shell/navigation/app_router.h"
#include "l10n/app_localizations.h"
#include "onboarding/widgets/icon_tile.h"
#include "onboarding/widgets/info_box.h"
#include "onboarding/widgets/onboarding_header.h"
#include "onboarding/widgets/onboarding_ui.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SetupIntroPage::SetupIntroPage(QWidget *parent) : ModulePage(QString(), parent)
{
    setObjectName(QStringLiteral("setupIntroPage"));
    const AppLocalizations &t = AppLocalizations::of();
    // The frame supplies both the header and the column, so it comes before the first addWidget;
    // from here on, the order of calls is the order on screen.
    const OnboardingUi::Frame f = OnboardingUi::frame(this, true);
    m_header = f.header;
    connect(m_header, &OnboardingHeader::backRequested, this,
            [this] { router().go(QStringLiteral("/onboarding/welcome")); });
    QVBoxLayout *col = f.column;

    col->addWidget(new IconTile(QStringLiteral("storefront"), ThemeColor::Primary,
                                {.size = 100, .radius = 20, .iconSize = 52, .fillOpacity = 0.1}, this),
                   0, Qt::AlignHCenter);
    col->addSpacing(32);
    col->addWidget(OnboardingUi::title(t.setupIntroTitle(), this));
    col->addSpacing(12);
    col->addWidget(OnboardingUi::subtitle(t.setupIntroSubtitle(), this));
    col->addSpacing(32);

    m_preview = new InfoBox(this);
    m_preview->setObjectName(QStringLiteral("setupIntroPreview"));
    m_preview->addHeading(QString(), ThemeColor::Primary, t.setupIntroPreviewTitle());
    m_preview->addPoint(QStringLiteral("business"), t.setupIntroItemName());
    m_preview->addPoint(QStringLiteral("location_on"), t.setupIntroItemAddress());
    m_preview->addPoint(QStringLiteral("phone"), t.setupIntroItemContact());
    m_preview->addPoint(QStringLiteral("image"), t.setupIntroItemLogo());
    col->addWidget(m_preview);
    col->addSpacing(32);

    m_configurar = OnboardingUi::primaryButton(t.setupIntroBeginButton(), this);
    connect(m_configurar, &QPushButton::clicked, this,
            [this] { router().go(QStringLiteral("/onboarding/taller-config")); });
    col->addWidget(m_configurar);
    // Needs the finished button, hence last; it makes the keyboard start on the step forward.
    setDefaultFocusWidget(m_configurar);
}
