/*
 * Fills one centred column with a mark, title, subtitle, information box, two buttons and a
 * closing line of text. The two buttons share one handler, so which of them was pressed is neither
 * recorded nor passed on to the next page. The labels, the box and the buttons are kept in members
 * for the accessors in the header to hand out.
 */
#include "onboarding/pages/tecnicos_invitation_page.h"

#include "shell/navigation/app_router.h"
#include "shared/widgets/quorv_theme.h"
#include "l10n/app_localizations.h"
#include "onboarding/widgets/icon_tile.h"
#include "onboarding/widgets/info_box.h"
#include "onboarding/widgets/onboarding_header.h"
#include "onboarding/widgets/onboarding_ui.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TecnicosInvitationPage::TecnicosInvitationPage(QWidget *parent) : ModulePage(QString(), parent)
{
    setObjectName(QStringLiteral("tecnicosInvitationPage"));
    const AppLocalizations &t = AppLocalizations::of();
    const OnboardingUi::Frame f = OnboardingUi::frame(this, true);
    m_header = f.header;
    // Back opens a fixed route, not the page shown before, so it leads to the creation of the
    // administrator however this page was reached.
    connect(m_header, &OnboardingHeader::backRequested, this,
            [this] { router().go(QStringLiteral("/onboarding/admin-creation")); });
    QVBoxLayout *col = f.column;

    col->addWidget(new IconTile(QStringLiteral("groups"), ThemeColor::Primary,
                                {.size = 100, .radius = 20, .iconSize = 56, .fillOpacity = 0.1}, this),
                   0, Qt::AlignHCenter);
    col->addSpacing(32);
    m_title = OnboardingUi::title(t.tecnicosInvitationTitle(), this);
    col->addWidget(m_title);
    col->addSpacing(12);
    m_subtitle = OnboardingUi::subtitle(t.tecnicosInvitationSubtitle(), this);
    col->addWidget(m_subtitle);
    col->addSpacing(32);

    m_info = new InfoBox(this);
    m_info->setObjectName(QStringLiteral("tecnicosInfo"));
    m_info->addHeading(QStringLiteral("info_outline"), ThemeColor::Primary, t.tecnicosInvitationInfoTitle());
    m_info->addText(t.tecnicosInvitationInfoDescription());
    // Each point names an icon here, so the box puts an 18 px icon in the primary colour where an
    // empty name would give the dot.
    m_info->addPoint(QStringLiteral("engineering"), t.tecnicosInvitationInfoPoint1());
    m_info->addPoint(QStringLiteral("schedule"), t.tecnicosInvitationInfoPoint2());
    m_info->addPoint(QStringLiteral("add_circle_outline"), t.tecnicosInvitationInfoPoint3());
    col->addWidget(m_info);
    col->addSpacing(32);

    // Each connect call takes its own copy of this lambda. The page is the context object of both
    // connections, so they end with it and the captured pointer is not used afterwards.
    auto toLogin = [this] { router().go(QStringLiteral("/login")); };
    m_agregar = OnboardingUi::primaryButton(t.tecnicosInvitationAddButton(), this);
    connect(m_agregar, &QPushButton::clicked, this, toLogin);
    col->addWidget(m_agregar);
    col->addSpacing(8);
    m_despues = OnboardingUi::mutedTextButton(t.tecnicosInvitationSkipButton(), this);
    connect(m_despues, &QPushButton::clicked, this, toLogin);
    // With an alignment the button keeps the width of its text; without one the layout would
    // stretch it across the column like the primary button.
    col->addWidget(m_despues, 0, Qt::AlignHCenter);
    col->addSpacing(16);
    m_reassurance = new QLabel(t.tecnicosInvitationReassurance(), this);
    m_reassurance->setAlignment(Qt::AlignCenter);
    m_reassurance->setWordWrap(true);
    QuorvTheme::setTextStyle(m_reassurance, TextRole::BodySmall);
    col->addWidget(m_reassurance);
    setDefaultFocusWidget(m_agregar);
}
