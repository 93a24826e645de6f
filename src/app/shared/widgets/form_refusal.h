#pragma once

class QAbstractButton;
class QWidget;
class TextField;

// A save refused at its fields is heard and can be mended at once: while a save runs (the click of
// a watched button, Enter in a field), every field whose check refuses is noted; when the save is
// over (the event loop is back), the first of them on the screen that still shows its message
// takes the keyboard focus and its message is announced to screen readers. The kit's buttons that
// confirm (BusyButton: every editor's and dialog's save or confirm button, a wizard's primary) and
// its fields (TextField) take part by themselves; nothing is asked of a form.
namespace FormRefusal {

// A save starts now, through the end of what the event loop is handling.
void begin();
// The click of `button` starts a save (before any of its handlers runs).
void watch(QAbstractButton *button);
// `field` refused what it holds (TextField::setErrorText with a message).
void note(TextField *field);
// `field` lacks a choice the save needs and shows no message of its own (a lookup with nothing
// picked): it takes the focus as a refused field would, when it is the first on the screen, and
// `reason` (the message bar that says why), when given, is announced after it.
void noteMissing(TextField *field, QWidget *reason = nullptr);

} // namespace FormRefusal
