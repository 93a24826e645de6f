#pragma once

#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

class AppRouter;
class QLabel;
class QVBoxLayout;

// One side-bar entry: icon, label and an optional badge. Its accessible name is the label.
class NavItem : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive)
public:
    NavItem(const QString &icon, const QString &label, const QString &path, const QString &badge = QString(),
            QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QString path() const { return m_path; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // Colour of the icon and label when the item is not active (the sign-out entry is red).
    void setColors(const QColor &icon, const QColor &text);
    // Lower entries on a short window.
    void setCompact(bool compact);

protected:
    // Enter opens the entry as Space and a click do, as a link's Enter does.
    void keyPressEvent(QKeyEvent *event) override;
    // The ring shows for focus the keyboard brought (Tab, Shift+Tab, a shortcut), not for focus
    // that fell on the first entry when the page that held it went away, nor for a click.
    void focusInEvent(QFocusEvent *event) override;

private:
    void applyLook();
    void paintIcon();

    QString m_iconName;
    QString m_label;
    QString m_path;
    bool m_active = false;
    QColor m_iconColor;
    QColor m_textColor;
    qreal m_iconRatio = 0; // the pixel ratio the icon was drawn for
    QLabel *m_icon;
    QLabel *m_text;
};

// The shell's side bar, 260 pixels wide on #1E293B in both themes: the workshop's logo and name,
// the signed-in technician with the role, the module entries (only those the user may open, by
// the router's access rule), "Manual", "Configuración" and "Cerrar sesión". It follows the
// router's location (active entry), the sign-in and the settings holder (workshop record,
// permissions), and reads only their caches while it draws.
class AppSidebar : public QWidget {
    Q_OBJECT
public:
    explicit AppSidebar(AppRouter *router, QWidget *parent = nullptr);

    static constexpr int kWidth = 260;
    // Below this height the header and the entries take less room, so that every entry shows
    // down to the minimum window of 650 pixels.
    static constexpr int kCompactBelow = 720;

    // The entries in their order (also those hidden for the user).
    const QList<NavItem *> &items() const { return m_items; }
    NavItem *item(const QString &label) const;
    // The labels of the entries the user sees, in order.
    QStringList visibleLabels() const;
    // The label of the highlighted entry; empty when none is.
    QString activeLabel() const;
    QPushButton *signOutButton() const { return m_signOut; }
    QString workshopName() const;
    // Whether the header shows the workshop's own logo (false: the default mark).
    bool showsWorkshopLogo() const { return m_customLogo; }

    // Whether an entry is active for a location.
    static bool isActiveFor(const QString &entryPath, const QString &location);

    // The side bar's fixed fill and the colours drawn on it; the sign-out text and the badge's
    // text take the shade of their colour (red, orange) that reads at 4.5 : 1 there.
    static QColor background();
    static QColor signOutColor();
    static QColor badgeFill();
    // The active entry's tile: the primary colour at 30 %.
    static QColor activeFill();
    static QColor badgeTextColor();

public Q_SLOTS:
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Tab goes round the side bar's entries; F6 goes to the page (AppScaffold).
    bool focusNextPrevChild(bool next) override;

private:
    void applyHeight();
    void buildHeader(QVBoxLayout *layout);
    NavItem *addItem(QVBoxLayout *layout, const QString &icon, const QString &label, const QString &path,
                     const QString &badge = QString());
    void refreshHeader();
    QPixmap logoPixmap();
    // The mark shown without a workshop logo, drawn again only when the theme's primary changes.
    QPixmap defaultMark();

    QPointer<AppRouter> m_router;
    QLabel *m_logo = nullptr;
    QLabel *m_name = nullptr;
    QString m_nameText;
    QWidget *m_userBlock = nullptr;
    QLabel *m_userName = nullptr;
    QLabel *m_userRole = nullptr;
    QList<NavItem *> m_items;
    QPushButton *m_signOut = nullptr;
    QVBoxLayout *m_header = nullptr;
    bool m_compact = false;
    bool m_customLogo = false;
    // The decoded logo and the file state it came from, so a navigation does not decode it again.
    QString m_logoKey;
    QPixmap m_logoCache;
    QPixmap m_defaultMark;
    QColor m_defaultMarkColor;
};
