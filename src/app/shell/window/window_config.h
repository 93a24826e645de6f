#pragma once

class QWidget;

// The main window's size, limits, position and title, applied once before it is shown.
class WindowConfig {
public:
    static void initialize(QWidget *window);
    // Runs the event loop until the shown window has drawn its first frame on the screen, or
    // until limitMs have passed (a window that is never exposed). Answers whether it was drawn.
    static bool waitForFirstFrame(QWidget *window, int limitMs = 2000);
};
