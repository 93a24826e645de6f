#pragma once

class QLayout;

// Empties a layout that a page rebuilds from new data (a detail reloaded, a wizard step refilled):
// every item is taken out, nested layouts are emptied the same way and their widgets hidden at
// once and deleted later, so a handler running inside one of them is not cut short and nothing
// old paints over the new content in the meantime. The layout itself stays, ready to be filled;
// its first `keep` items (a card's caption) stay too.
void clearLayout(QLayout *layout, int keep = 0);
