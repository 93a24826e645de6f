#pragma once

#include <functional>

class QWidget;

// The main window's size, limits, position and title, applied once before it is shown.
class WindowConfig {
public:
    static void initialize(QWidget *window);
    // Calls `then` once from the event loop when the shown window has drawn its first frame on
    // the screen (what the paint queued has run first), or after limitMs (a window that is never
    // exposed). Nothing is called once the window is gone.
    static void afterFirstFrame(QWidget *window, std::function<void()> then, int limitMs = 2000);
};
