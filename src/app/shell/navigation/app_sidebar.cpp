/*
 * Draws the side bar and keeps it in step with the router and the session. A click on an entry
 * asks the router to go to its path; the router's signal then brings the bar back to refresh(),
 * which reads the location and the access rule again and hides or marks each entry. A change of
 * session takes the same way and also renews the workshop name, logo and user. Entries draw their
 * own icon and text, while the bar's style sheet gives their background and focus ring through
 * properties. The height of the bar switches header and entries between a regular and a compact
 * size.
 */
#include "shell/navigation/app_sidebar.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "core/utils/square_image.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/quorv_theme.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/sesion_shell.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// Also the ground against which the sign-out and badge text colours are worked out, so those
// follow a change here.
const QColor kBackground(0x1E, 0x29, 0x3B);
const QString kDefaultName = QStringLiteral("Quorvex Workshop");
constexpr int kLogoSize = 64;
constexpr int kCompactLogoSize = 44;

QColor white(double opacity)
{
    QColor c(Qt::white);
    c.setAlphaF(float(opacity));
    return c;
}

// At most `lines` lines of `width` pixels; the last one ends in an ellipsis when text is left.
QString elideToLines(const QString &text, const QFont &font, int width, int lines)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList out;
    while (out.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const QString part = text.mid(line.textStart(), line.textLength());
        // On the last allowed line with text still left, everything from this line's start is
        // handed to elidedText. This line alone would fit the width and show no ellipsis. With two
        // lines and a name that needs three, the first is kept as it is and the second is cut.
        // simplified() turns line breaks into spaces, so the result stays on one line.
        if (out.size() == lines - 1 && line.textStart() + line.textLength() < text.size()) {
            const QString rest = text.mid(line.textStart());
            out.append(QFontMetrics(font).elidedText(rest.simplified(), Qt::ElideRight, width));
        } else {
            out.append(part.trimmed());
        }
    }
    layout.endLayout();
    return out.join(QLatin1Char('\n'));
}

QFrame *divider(QWidget *parent, double opacity, const QString &name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background-color: %1;").arg(QuorvTheme::rgba(white(opacity))));
    return line;
}

QPixmap drawDefaultMark(const QColor &primary)
{
    QPixmap pm(kLogoSize, kLogoSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = primary;
    fill.setAlphaF(0.2f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, kLogoSize, kLogoSize), 8, 8);
    const QPixmap tool = MaterialIcons::pixmap(QStringLiteral("build"), primary, 36);
    // Centres the 36 pixel icon in the 64 pixel square: (64 - 36) / 2 leaves 14 on each side.
    p.drawPixmap((kLogoSize - 36) / 2, (kLogoSize - 36) / 2, tool);
    return pm;
}

} // namespace

// --- NavItem ---

NavItem::NavItem(const QString &icon, const QString &label, const QString &path, const QString &badge, QWidget *parent)
    : QPushButton(parent), m_iconName(icon), m_label(label), m_path(path), m_iconColor(white(0.7)),
      m_textColor(Qt::white)
{
    // The button's own text is empty, as the label is a child widget, so a screen reader needs the
    // name set here.
    setAccessibleName(label);
    setToolTip(QString());
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(14);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(24, 24);
    // Icon, text and badge let the mouse through, so hover and clicks reach the button wherever
    // the pointer stands.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_icon);
    m_text = new QLabel(label, this);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_text, 1);
    if (!badge.isEmpty()) {
        auto *b = new QLabel(badge, this);
        b->setObjectName(QStringLiteral("sidebarBadge"));
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(b);
    }
    // Comes last because it writes to the icon and text labels created above.
    applyLook();
}

void NavItem::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason r = event->reason();
    // Only focus that came by keyboard shows the ring; a mouse click gives none. The property is
    // not cleared when the focus leaves, as the style rule also asks for :focus. A change of
    // property alone does not restyle a widget, hence the repolish.
    const bool ring = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
    if (property("focusRing").toBool() != ring) {
        setProperty("focusRing", ring);
        QuorvTheme::repolish(this);
    }
    QPushButton::focusInEvent(event);
}

void NavItem::keyPressEvent(QKeyEvent *event)
{
    // Outside a dialog a push button answers Space but not Enter. The keypad modifier is masked
    // out because the keypad's Enter key carries it; with Ctrl, Alt or Shift the key goes to the
    // base class. animateClick() shows the pressed state before the click is sent.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void NavItem::setColors(const QColor &icon, const QColor &text)
{
    // The icon colour shows only while the entry is inactive, since paintIcon() uses the primary
    // colour for the active one. The text colour holds in both states.
    m_iconColor = icon;
    m_textColor = text;
    applyLook();
}

void NavItem::setCompact(bool compact)
{
    // The heights are the 24 pixel icon plus the margins: 24 + 7 + 7 = 38 and 24 + 10 + 10 = 44.
    // Change them together with the margins below.
    setMinimumHeight(compact ? 38 : 44);
    layout()->setContentsMargins(12, compact ? 7 : 10, 12, compact ? 7 : 10);
}

void NavItem::setActive(bool active)
{
    // The side bar sets every entry on each navigation; most keep their state.
    if (active == m_active) {
        // The window may have moved to a screen of another pixel ratio meanwhile.
        if (m_iconRatio != devicePixelRatioF())
            paintIcon();
        return;
    }
    // Set before applyLook(), which takes the font weight and the icon colour from it.
    m_active = active;
    applyLook();
}

void NavItem::applyLook()
{
    // A style sheet on the label itself wins over the white that the side bar's sheet gives to its
    // labels.
    m_text->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px; font-weight: %2; background: transparent;")
            .arg(QuorvTheme::rgba(m_textColor), m_active ? QStringLiteral("600") : QStringLiteral("400")));
    paintIcon();
    QuorvTheme::repolish(this);
}

void NavItem::paintIcon()
{
    const QColor color = m_active ? QuorvTheme::current().colors.primary : m_iconColor;
    // Remembered so that setActive() can tell when the icon was drawn for another pixel ratio.
    m_iconRatio = devicePixelRatioF();
    m_icon->setPixmap(MaterialIcons::pixmap(m_iconName, color, 24, m_iconRatio));
}

// --- AppSidebar ---

AppSidebar::AppSidebar(AppRouter *router, QWidget *parent) : QWidget(parent), m_router(router)
{
    setObjectName(QStringLiteral("appSidebar"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(kWidth);
    // The resting border is transparent but as wide as the focus ring, so the content does not
    // shift when the ring appears. The active rule comes after hover and pressed with equal
    // weight, so an active entry keeps its fill under the pointer.
    setStyleSheet(
        QStringLiteral("AppSidebar { background-color: %1; }"
                       "AppSidebar QLabel { background: transparent; color: #FFFFFF; }"
                       "AppSidebar QScrollArea { background: transparent; border: none; }"
                       "AppSidebar QWidget#sidebarList { background: transparent; }"
                       "NavItem { border: 2px solid transparent; border-radius: 8px; padding: 0px; margin: 0px;"
                       "  background-color: transparent; text-align: left; }"
                       "NavItem:hover { background-color: rgba(255, 255, 255, 20); }"
                       "NavItem:pressed { background-color: rgba(255, 255, 255, 36); }"
                       "NavItem[focusRing=\"true\"]:focus { border: 2px solid #5EEAD4; padding: 0px; }"
                       "NavItem[active=\"true\"] { background-color: %2; }"
                       "QLabel#sidebarBadge { color: %3; background-color: %4;"
                       "  border: 1px solid #FF9800; border-radius: 4px; font-size: 9pt; font-weight: bold;"
                       "  padding: 1px 5px; }")
            .arg(kBackground.name(), QuorvTheme::rgba(activeFill()), badgeTextColor().name(),
                 QuorvTheme::rgba(badgeFill())));

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 12);
    col->setSpacing(0);
    buildHeader(col);
    col->addWidget(divider(this, 0.12, QStringLiteral("sidebarDivider")));

    // Only the list of entries scrolls; the header above and the settings and sign-out entries
    // below keep their place in a low window.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not a Tab stop: Tab goes from entry to entry.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("sidebarList"));
    auto *entries = new QVBoxLayout(list);
    entries->setContentsMargins(12, 12, 12, 8);
    entries->setSpacing(4);
    // The order of these calls is the order on screen and in `m_items`. The path does three jobs:
    // it is where a click goes, what the access rule is asked about and what the location is
    // compared with.
    addItem(entries, QStringLiteral("dashboard"), QStringLiteral("Dashboard"), QStringLiteral("/dashboard"));
    addItem(entries, QStringLiteral("assignment"), QStringLiteral("Órdenes"), QStringLiteral("/ordenes"));
    addItem(entries, QStringLiteral("people"), QStringLiteral("Clientes"), QStringLiteral("/clientes"));
    addItem(entries, QStringLiteral("devices"), QStringLiteral("Equipos"), QStringLiteral("/equipos"));
    addItem(entries, QStringLiteral("inventory_2"), QStringLiteral("Inventario"), QStringLiteral("/inventario"));
    addItem(entries, QStringLiteral("bar_chart"), QStringLiteral("Reportes"), QStringLiteral("/reportes"));
    entries->addSpacing(4);
    entries->addWidget(divider(list, 0.2, QStringLiteral("sidebarThinDivider")));
    entries->addSpacing(4);
    addItem(entries, QStringLiteral("menu_book"), QStringLiteral("Manual"), QStringLiteral("/documentacion"),
            QStringLiteral("¡NUEVO!"));
    entries->addStretch(1);
    scroll->setWidget(list);
    col->addWidget(scroll, 1);

    col->addWidget(divider(this, 0.12, QStringLiteral("sidebarDivider")));
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(12, 8, 12, 0);
    bottom->setSpacing(4);
    addItem(bottom, QStringLiteral("settings"), QStringLiteral("Configuración"), QStringLiteral("/configuracion"));
    // Not added to `m_items`: it has no path, so refresh() neither hides nor marks it, and
    // applyHeight() has to resize it separately.
    auto *signOut = new NavItem(QStringLiteral("logout"), QStringLiteral("Cerrar sesión"), QString(), QString(), this);
    signOut->setObjectName(QStringLiteral("cerrarSesion"));
    signOut->setColors(signOutColor(), signOutColor());
    connect(signOut, &QPushButton::clicked, this, [this] {
        // leaveThen() may run this only after the user has answered, when the click handler has
        // long returned. It therefore holds its own copy of the router pointer, checks it again
        // and does not use `this`.
        const auto salir = [router = m_router] {
            SesionShell::cerrarSesion();
            if (router)
                router->go(QStringLiteral("/login"));
        };
        // Typing not yet saved is asked about before the session ends, not after.
        if (m_router)
            m_router->leaveThen(salir);
        else
            salir();
    });
    bottom->addWidget(signOut);
    m_signOut = signOut;
    col->addLayout(bottom);

    // The location sent with the signal is not used; refresh() asks the router itself, so it can
    // serve both callers.
    if (router)
        connect(router, &AppRouter::navigated, this, &AppSidebar::refresh);
    // Queued: a holder that notifies while somebody reads it must not re-enter our drawing.
    SesionShell::alCambiar(this, [this] { refresh(); });
    // Gives the bar its first state without waiting for a signal. It needs the entries and the
    // header labels, so it stays at the end.
    refresh();
}

bool AppSidebar::focusNextPrevChild(bool next)
{
    // Keeps Tab inside the side bar while the focus is there; F6 is the way out to the page. When
    // there is no other stop, the window's usual order applies. The Tab reasons passed to
    // setFocus() are what makes NavItem show its ring.
    QWidget *from = QApplication::focusWidget();
    if (isVisible() && from && isAncestorOf(from))
        if (QWidget *to = KitAccessibility::nextStopWithin(this, from, next); to && to != from) {
            to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    return QWidget::focusNextPrevChild(next);
}

void AppSidebar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyHeight();
}

void AppSidebar::applyHeight()
{
    // Work is done only when the height crosses the limit, not on each resize. Until the first
    // switch the sizes from buildHeader() and the NavItem constructor stand, so the regular values
    // here (64, 24, 16, 8) must agree with those.
    const bool compact = height() < kCompactBelow;
    if (compact == m_compact)
        return;
    m_compact = compact;
    // A smaller logo, less room around the header and lower entries.
    const int logo = compact ? kCompactLogoSize : kLogoSize;
    m_logo->setFixedSize(logo, logo);
    m_header->setContentsMargins(16, compact ? 12 : 24, 16, compact ? 8 : 16);
    m_header->setSpacing(compact ? 4 : 8);
    for (NavItem *i : std::as_const(m_items))
        i->setCompact(compact);
    // The cast holds because the constructor stores a NavItem here.
    static_cast<NavItem *>(m_signOut)->setCompact(compact);
}

void AppSidebar::buildHeader(QVBoxLayout *layout)
{
    auto *header = new QVBoxLayout;
    m_header = header;
    header->setContentsMargins(16, 24, 16, 16);
    header->setSpacing(8);
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("sidebarLogo"));
    m_logo->setFixedSize(kLogoSize, kLogoSize);
    // The pixmaps are drawn at 64 pixels in both modes; the label scales them down to 44 in the
    // compact one.
    m_logo->setScaledContents(true);
    header->addWidget(m_logo, 0, Qt::AlignHCenter);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("sidebarWorkshopName"));
    m_name->setAlignment(Qt::AlignCenter);
    // The name is entered data: as plain text a "<b>" in it is shown as typed, where automatic
    // detection could take it for formatting.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #FFFFFF;"));
    header->addWidget(m_name);

    // Name and role share one widget, so refreshHeader() can hide both at once, with their
    // margins.
    m_userBlock = new QWidget(this);
    auto *user = new QVBoxLayout(m_userBlock);
    user->setContentsMargins(0, 4, 0, 0);
    user->setSpacing(2);
    m_userName = new QLabel(m_userBlock);
    m_userName->setObjectName(QStringLiteral("sidebarUserName"));
    m_userName->setAlignment(Qt::AlignCenter);
    m_userName->setTextFormat(Qt::PlainText);
    m_userName->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(QuorvTheme::rgba(white(0.8))));
    user->addWidget(m_userName);
    m_userRole = new QLabel(m_userBlock);
    m_userRole->setObjectName(QStringLiteral("sidebarUserRole"));
    m_userRole->setAlignment(Qt::AlignCenter);
    m_userRole->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(QuorvTheme::rgba(white(0.6))));
    user->addWidget(m_userRole);
    header->addWidget(m_userBlock);
    layout->addLayout(header);
}

NavItem *AppSidebar::addItem(QVBoxLayout *layout, const QString &icon, const QString &label, const QString &path,
                             const QString &badge)
{
    // The entry goes into the widget that holds the layout: the scrolled list for `entries`. The
    // bottom layout is attached to the column only after its entries are added, so it has no
    // parent widget yet and the side bar is used.
    auto *item = new NavItem(icon, label, path, badge, layout->parentWidget() ? layout->parentWidget() : this);
    connect(item, &QPushButton::clicked, this, [this, path] {
        if (m_router)
            m_router->go(path);
    });
    layout->addWidget(item);
    m_items.append(item);
    return item;
}

QColor AppSidebar::background()
{
    return kBackground;
}

QColor AppSidebar::signOutColor()
{
    return ColorContrast::readableOn(QuorvTheme::current().colors.error, kBackground);
}

QColor AppSidebar::badgeFill()
{
    // An alpha of 51 out of 255 is 20 %, so what lies under the badge shows through and
    // badgeTextColor() has to allow for it.
    return QColor(255, 152, 0, 51);
}

QColor AppSidebar::activeFill()
{
    QColor fill = QuorvTheme::current().colors.primary;
    fill.setAlphaF(0.3f);
    return fill;
}

QColor AppSidebar::badgeTextColor()
{
    // The badge stands on the side bar, on a hovered entry and on the active one ("Manual" open).
    QList<QColor> under;
    // Colours are laid in drawing order: the entry's tile over the bar, then the translucent badge
    // over both. The white tile uses the alpha of the pressed rule, 36, which is stronger than the
    // 20 of hover.
    for (const QColor &tile : {QColor(Qt::transparent), QColor(255, 255, 255, 36), activeFill()})
        under << ColorContrast::over(badgeFill(), ColorContrast::over(tile, kBackground));
    // One text colour is chosen against all three grounds together, because the badge's style is
    // set once and not per state.
    return ColorContrast::nearestShade(QColor(0xC2, 0x41, 0x0C), under, ColorContrast::kNormalText);
}

bool AppSidebar::isActiveFor(const QString &entryPath, const QString &location)
{
    // Orders, customers and devices stay marked on their detail and editor pages, the settings on
    // the users and licence pages.
    static const QStringList prefixed = {QStringLiteral("/ordenes"), QStringLiteral("/clientes"),
                                         QStringLiteral("/equipos"), QStringLiteral("/configuracion")};
    // "/clientes/12" keeps "Clientes" marked. The other entries need their exact path, so
    // "/inventario/editar/3" marks none. An empty location matches no entry.
    if (prefixed.contains(entryPath))
        return location.startsWith(entryPath);
    return location == entryPath;
}

void AppSidebar::refresh()
{
    // Without a router the location is empty and every entry is hidden.
    const QString location = m_router ? m_router->location() : QString();
    for (NavItem *item : std::as_const(m_items)) {
        const QString module = AppRouter::moduleForPath(item->path());
        const bool visible = m_router && m_router->canOpen(module);
        item->setHidden(!visible);
        // Hidden entries get their state too, which is why activeLabel() also checks that an entry
        // is not hidden.
        item->setActive(isActiveFor(item->path(), location));
    }
    refreshHeader();
}

void AppSidebar::refreshHeader()
{
    const std::optional<TallerConfig> &taller = SesionShell::tallerConfig();
    // The configuration and the name in it may each be missing; either way the default name is
    // shown.
    m_nameText = taller && taller->nombreComercial ? *taller->nombreComercial : kDefaultName;
    // Measures with the same 16 pixel bold that buildHeader() sets by style sheet. The two must
    // stay equal, or the lines would be broken for another width than the one drawn.
    QFont nameFont = m_name->font();
    nameFont.setPixelSize(16);
    nameFont.setBold(true);
    // The 32 pixels are the header's left and right margins of 16, which are the same in both
    // height modes.
    m_name->setText(elideToLines(m_nameText, nameFont, kWidth - 32, 2));
    // The label may hold a shortened text with a line break, so the full name is passed on for
    // screen readers.
    KitAccessibility::setName(m_name, m_nameText);
    m_logo->setPixmap(logoPixmap());

    const std::optional<Tecnico> &tecnico = SesionShell::tecnicoActual();
    m_userBlock->setHidden(!tecnico);
    if (tecnico) {
        m_userName->setText(tecnico->nombre);
        // The role's own name ("Gerente", "Atención"), read at sign-in.
        m_userRole->setText(SesionShell::rolActualNombre());
    }
}

QPixmap AppSidebar::logoPixmap()
{
    // Cleared first, so each return of the default mark leaves it false; it turns true only where
    // the workshop's own logo is returned.
    m_customLogo = false;
    const std::optional<TallerConfig> &taller = SesionShell::tallerConfig();
    const QString path = taller && taller->logoPath ? *taller->logoPath : QString();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return defaultMark();
    // Size and modification time are part of the key, so a new image saved under the same path is
    // noticed. The cache matters because refresh() comes here on each navigation.
    const QString key = path + QLatin1Char('|') + QString::number(file.size()) + QLatin1Char('|') +
                        QString::number(file.lastModified().toMSecsSinceEpoch());
    if (key == m_logoKey && !m_logoCache.isNull()) {
        m_customLogo = true;
        return m_logoCache;
    }
    // If the image cannot be read, the empty key keeps the earlier picture from being reused, and
    // the next refresh tries the file again.
    m_logoKey.clear();
    // Cropped to fill the square, with rounded corners.
    const QImage image = squareImage(path, kLogoSize);
    if (image.isNull())
        return defaultMark();
    QPixmap pm(kLogoSize, kLogoSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, kLogoSize, kLogoSize), 8, 8);
    // The clip has to be set before drawing, as it is what rounds the corners of the square image.
    p.setClipPath(clip);
    p.drawImage(QPoint(0, 0), image);
    // The painter must let go of the pixmap before it is copied into the cache and returned.
    p.end();
    m_customLogo = true;
    m_logoKey = key;
    m_logoCache = pm;
    return pm;
}

QPixmap AppSidebar::defaultMark()
{
    const QColor primary = QuorvTheme::current().colors.primary;
    // Drawn again only when the theme's primary colour has changed since the last time.
    if (m_defaultMark.isNull() || primary != m_defaultMarkColor) {
        m_defaultMark = drawDefaultMark(primary);
        m_defaultMarkColor = primary;
    }
    return m_defaultMark;
}

NavItem *AppSidebar::item(const QString &label) const
{
    // Hidden entries are found as well. The sign-out button is not in the list, so its label gives
    // null, as an unknown one does.
    for (NavItem *i : m_items)
        if (i->label() == label)
            return i;
    return nullptr;
}

QStringList AppSidebar::visibleLabels() const
{
    // isHidden() tells whether an entry itself was hidden, so the answer is right even before the
    // window is shown, when isVisible() would be false for all.
    QStringList out;
    for (NavItem *i : m_items)
        if (!i->isHidden())
            out.append(i->label());
    return out;
}

QString AppSidebar::activeLabel() const
{
    for (NavItem *i : m_items)
        if (i->isActive() && !i->isHidden())
            return i->label();
    return QString();
}

QString AppSidebar::workshopName() const
{
    // The full name as refreshHeader() last read it, not the shortened text on the label.
    return m_nameText;
}
