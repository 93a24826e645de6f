#pragma once

#include "shared/widgets/message_bar.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <exception>
#include <functional>

class AppRouter;

// The base of every page the router shows, so that each one loads, reloads, takes the focus
// and shows its errors the same way:
//
//   class ClientesPage : public ModulePage {
//   public:
//       ClientesPage() : ModulePage(QStringLiteral("clientes")) { _construirUi(); setDefaultFocusWidget(m_buscar); }
//       void reload() override { run("Error al cargar clientes: ", [&] { m_model->setRows(...); }); }
//   };
//
// - reload() runs once, when the router first puts the page on top; afterwards the page calls
//   it itself (refresh button, after an edit). It may raise: the error shows as a red bar.
// - The default focus widget takes the keyboard focus each time the page comes on top.
// - moduleKey(): the module whose "ver" right opening the page needs ("clientes", "ordenes",
//   ...); empty for pages every signed-in user may open. Pushed without a path, the page passes
//   the same check as its path would.
// - closePage(value) closes the page when it was pushed and hands `value` to whoever pushed it.
// - A page that holds typing the user may lose answers hasUnsavedChanges(); every way out then
//   asks the discard question first: its own back or close (leaveConfirming), and the side bar,
//   a path, signing out and closing the window (AppRouter::leaveThen). The page asks nothing itself.
// - Tab goes through the page as the screen shows it (KitAccessibility::followScreen), also
//   through content the page builds later (loaded cards above a part built earlier).
class ModulePage : public QWidget {
    Q_OBJECT
public:
    explicit ModulePage(const QString &moduleKey = QString(), QWidget *parent = nullptr);

    QString moduleKey() const { return m_moduleKey; }

    // Loads again what the page shows.
    virtual void reload() = 0;
    // A page built ahead (PageRegistry::addBuiltAhead) may have waited for hours: the router calls
    // this just before it shows it, to read again what its constructor read and may have changed.
    virtual void prepareToOpen() {}
    bool isLoaded() const { return m_loaded; }

    void setDefaultFocusWidget(QWidget *widget) { m_defaultFocus = widget; }

    // A red bar (or `kind`): prefix followed by the error's text; a refusal of the user's input
    // shows alone, as a warning (MessageBar::failure).
    void showError(const QString &prefix, const std::exception &error, MessageBar::Kind kind = MessageBar::Kind::Error);
    // Runs `action`; whatever it raises becomes showError(prefix, …). True when nothing was
    // raised. Use it in every slot that calls something that can fail.
    bool run(const QString &prefix, const std::function<void()> &action,
             MessageBar::Kind kind = MessageBar::Kind::Error);

    // Closes this page if the router holds it on top of its stack; `result` reaches the
    // pusher's callback. False when there is nothing to close (the page was reached by go()).
    bool closePage(const QVariant &result = QVariant());
    AppRouter &router() const;

    // Whether leaving now would drop what the user typed or picked and has not saved (a form's
    // input against its start, an edit mode's changes). False by default.
    virtual bool hasUnsavedChanges() const { return false; }
    // True while unsaved changes stand that the user has not agreed to discard.
    bool asksBeforeLeaving() const { return !m_changesDiscarded && hasUnsavedChanges(); }
    // The page's own way out (its back or close arrow, a link away): `leave` runs at once when
    // nothing would be lost, else on "Descartar" of the discard question; "Cancelar" keeps the
    // page as it is. Returns at once; a second call while the question is open asks nothing more.
    void leaveConfirming(std::function<void()> leave);

    // Called by the router each time the page comes on top of the visible stack: loads it the
    // first time, then gives the focus to the default widget.
    void activate();

Q_SIGNALS:
    // After each activation (the page is on top again, e.g. a page pushed over it closed).
    void activated();

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class AppRouter;
    // Runs `leave` with the page's changes counted as discarded, so that what it does (close the
    // page, go elsewhere) asks nothing more; the mark goes again if the page outlives it.
    void _leaveDiscarding(const std::function<void()> &leave);

    QString m_moduleKey;
    bool m_changesDiscarded = false;
    QPointer<QWidget> m_defaultFocus;
    bool m_loaded = false;
    bool m_tabOrderQueued = false;
};
