/*
 * Builds a page whose content is fixed once the constructor ends: a success mark, title and
 * subtitle, a box of explanations and one button, stacked in the frame's column. The texts are
 * read from AppLocalizations during construction, and reload() does nothing, so they stay as they
 * were when the page was made. Both ways out are route changes: the header's back signal returns
 * to the workshop wizard and the button goes on to the creation of the administrator.
 */
#include "onboarding/pages/taller_created_page.h"

#include "shell/navigation/app_router.h"
#include "l10n/app_localizations.h"
#include "onboarding/widgets/icon_tile.h"
#include "onboarding/widgets/info_box.h"
#include "onboarding/widgets/onboarding_header.h"
#include "onboarding/widgets/onboarding_ui.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TallerCreatedPage::TallerCreatedPage(QWidget *parent) : ModulePage(QString(), parent)
{
    setObjectName(QStringLiteral("tallerCreatedPage"));
    const AppLocalizations &t = AppLocalizations::of();
    // The frame installs the page's layout, so it comes before any content; the column it answers
    // takes the widgets from top to bottom.
    const OnboardingUi::Frame f = OnboardingUi::frame(this, true);
    m_header = f.header;
    connect(m_header, &OnboardingHeader::backRequested, this,
            [this] { router().go(QStringLiteral("/onboarding/taller-config")); });
    QVBoxLayout *col = f.column;

    col->addWidget(new IconTile(QStringLiteral("check_circle"), ThemeColor::Success,
                                {.size = 100, .radius = 20, .iconSize = 56, .fillOpacity = 0.1}, this),
                   0, Qt::AlignHCenter);
    // The frame sets the column's spacing to 0, so each gap is written out here.
    col->addSpacing(32);
    col->addWidget(OnboardingUi::title(t.tallerCreatedTitle(), this));
    col->addSpacing(12);
    col->addWidget(OnboardingUi::subtitle(t.tallerCreatedSubtitle(), this));
    col->addSpacing(32);

    m_info = new InfoBox(this);
    m_info->setObjectName(QStringLiteral("adminInfo"));
    m_info->addHeading(QStringLiteral("admin_panel_settings"), ThemeColor::Primary, t.tallerCreatedAdminInfoTitle());
    m_info->addText(t.tallerCreatedAdminInfoDescription());
    // An empty icon name makes the point start with the small dot.
    m_info->addPoint(QString(), t.tallerCreatedAdminInfoPoint1());
    m_info->addPoint(QString(), t.tallerCreatedAdminInfoPoint2());
    m_info->addPoint(QString(), t.tallerCreatedAdminInfoPoint3());
    col->addWidget(m_info);
    col->addSpacing(32);

    m_crear = OnboardingUi::primaryButton(t.tallerCreatedCreateAdminButton(), this);
    connect(m_crear, &QPushButton::clicked, this,
            [this] { router().go(QStringLiteral("/onboarding/admin-creation")); });
    col->addWidget(m_crear);
    setDefaultFocusWidget(m_crear);
}
