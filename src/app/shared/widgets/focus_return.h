#pragma once

class QDialog;
class QWidget;

// Where the keyboard focus goes when what held it goes away for a while, for the whole program
// (install() puts it in force; KitAccessibility::install does it):
// - a control that loses the focus because it is hidden or disabled while its window stays (a
//   button disabled while its work runs, a page's content replaced by a progress ring while it
//   reloads) takes it back when it shows and is enabled again, unless the user pressed a key or a
//   mouse button in its window meanwhile (the focus is theirs again then);
// - a dialog of the kit gives the focus back to the control it was opened from when it closes,
//   also when it opened the next dialog as it closed (a choice that leads to a form): that one
//   gives it back to the first dialog's opener;
// - a menu opens with its first entry active, so that the keyboard and a screen reader start on it.
namespace FocusReturn {

void install();

// The control a dialog opening now is opened from: the focus widget, or, while the dialog that
// holds the focus is closing, the control that dialog was opened from.
QWidget *opener();

// Remembers opener() when `dialog` shows and gives the focus back to it once the dialog has
// finished (after the window it returns to has taken the focus it remembered); an opener hidden
// or disabled by then takes it when it comes back (see above).
void watch(QDialog *dialog);

// Gives the focus to `control` once the event loop is back, or when it shows and is enabled again.
void giveBack(QWidget *control);

} // namespace FocusReturn
