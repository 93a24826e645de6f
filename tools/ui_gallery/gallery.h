#pragma once

// What the gallery's sheets share. Each file of sheets registers its builders with GALLERY_SHEET;
// main.cpp renders every sheet in both themes as <name>-<light|dark>.png. A new kit piece gets a
// sheet (or a place on one) in the file of its kind, or a new sheets_<kind>.cpp listed in
// CMakeLists.txt.

#include "shared/widgets/quorv_theme.h"

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace Gallery {

using Builder = std::unique_ptr<QWidget> (*)();
int registerSheet(int order, const QString &name, Builder builder);

void settle();
QLabel *styled(const QString &text, TextRole role, QWidget *parent);
QPushButton *button(const QString &text, ButtonVariant v, QWidget *parent, bool enabled = true);
// A page-coloured sheet of the given size with a column layout.
std::unique_ptr<QWidget> sheet(QSize size);
// Shows a dialog, lets it settle, and answers its picture as the sheet (the dialog is closed).
std::unique_ptr<QWidget> dialogShot(QWidget *dialog);

} // namespace Gallery

#define GALLERY_SHEET_CAT2(a, b) a##b
#define GALLERY_SHEET_CAT(a, b) GALLERY_SHEET_CAT2(a, b)
#define GALLERY_SHEET(order, name, builder)                                                                            \
    namespace {                                                                                                        \
    [[maybe_unused]] const int GALLERY_SHEET_CAT(kSheet, __LINE__) = Gallery::registerSheet(order, name, builder);     \
    }
