#pragma once

// What screen readers and accessibility tools see of two kinds of controls, for the whole program:
// - a drop-down is named by its label (the accessible name its field gives it) and its current
//   entry is its value, on every platform (Qt's own answers the entry as the name on Linux);
// - a button acts on its accessibility actions as on a click, also one that keeps a checked state
//   (a filter chip, a colour, a radio button), so that what a page does on a click also happens
//   (Qt's own only flips such a state, which no page hears); a button that shows only an icon is
//   named by its tooltip.
// install() puts both in force once; pages, dialogs and the app root call it.
namespace KitAccessibility {
void install();
}
