#pragma once

class QWidget;

// The main window's size, limits, position and title, applied once before it is shown.
class WindowConfig {
public:
    static void initialize(QWidget *window);
};
