#pragma once

// What screen readers and accessibility tools see of two kinds of controls, for the whole program:
// - a drop-down tells both its label and its current entry, preselected or chosen: its value is
//   the entry and its list marks it as selected; its name is the label (the accessible name its
//   field gives it) except on Linux, whose bridge reads the entry from the name and the label
//   from the labelled-by relation (a label whose buddy is the drop-down, as the kit's field sets);
//   an entry chosen in its open list is what the focus coming back to it tells (Qt gives the focus
//   back before it takes the entry, and a reader speaks the focus, not the change after it);
// - a button acts on its accessibility actions as on a click, also one that keeps a checked state
//   (a filter chip, a colour, a radio button), so that what a page does on a click also happens
//   (Qt's own only flips such a state, which no page hears); a button that shows only an icon is
//   named by its tooltip.
// install() puts both in force once, with the focus's return (FocusReturn); pages, dialogs and the
// app root call it.
class QString;
class QWidget;

namespace KitAccessibility {
void install();

// Makes `w` a notice (a message bar, a field's message): screen readers take it for a notification,
// which readers on Linux speak as soon as it shows. Set before the widget is first shown.
void setNotice(QWidget *w);
// Tells screen readers what the notice `w` says now (its accessible name): the toolkit's alert
// event, and, since the Linux bridge carries no alert, with `showAgain` the notice showing once
// more for one that was on screen already (a field's message refused again).
void announce(QWidget *w, bool showAgain);

// Makes `w` a named group (a pad of keys that together enter one thing): screen readers take it
// for a grouping named by its accessible name, which they say as the focus enters it.
void setGroup(QWidget *w);
// Tells screen readers `text` as a notification that the screen shows in its own way (a count the
// marks of a PIN show): a notice without room of its own inside `near` carries it. Nothing is told
// while `near` is hidden.
void tell(QWidget *near, const QString &text);
// Says `text` to screen readers as a notification in the window of `context`, without showing
// anything: for a change the screen shows only as a line gone or a figure changed (a part removed,
// a photo added, a new period's figures). Said once the keyboard is back in that window (a dialog
// that led to the change has closed and given the focus back), so that it comes after the focus.
void notify(QWidget *context, const QString &text);

// Makes `w` a Tab stop that reads as what it says (its accessible name and description): a card
// of a list built from widgets, which the keyboard reaches by itself (where the focus goes when the
// card before it was removed, rather than to the next card's button).
void setReadable(QWidget *w);

// Puts the Tab stops inside `container` (a page, a dialog) in the order the screen shows them:
// lines from the top and, along a line, from the left, region by region (a side-by-side pair of
// columns is read column by column), after the stop that comes before the container. For pieces
// whose parts are built at different times (a section's cards made after the section below it,
// a step's content made after the dialog's buttons); pages and dialogs run it when shown, when
// their content changes and before Tab moves on. Not proportional to anything but the widgets
// shown.
void followScreen(QWidget *container);

// The stop Tab (`next`) or Shift+Tab reaches from `from` going round `region` only (a page, whose
// surroundings are reached otherwise): the focus chain's next stop inside it, the first one again
// after its last. Null when the region holds none.
QWidget *nextStopWithin(QWidget *region, QWidget *from, bool next);
// The first stop of `region` in the focus chain's order (null when it has none).
QWidget *firstStopWithin(QWidget *region);

// Names `w` for screen readers when its name changes: the toolkit tells listeners of every call,
// and a figure or a count set again to the same text on a reload would be heard, and asked about,
// each time.
void setName(QWidget *w, const QString &name);
// The same for its description.
void setDescription(QWidget *w, const QString &description);
}
