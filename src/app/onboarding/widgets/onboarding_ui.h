#pragma once

#include <QString>

class CenteredPageColumn;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class OnboardingHeader;

// The pieces every first-run page is made of, so that they look alike.
namespace OnboardingUi {

// Gives `page` the page background and its layout: the header (when `withHeader`) over the
// centred column with the first-run margins. Answers the column's layout.
struct Frame {
    OnboardingHeader *header = nullptr;
    CenteredPageColumn *scroll = nullptr;
    QVBoxLayout *column = nullptr;
};
Frame frame(QWidget *page, bool withHeader);

// The large bold centred title and the muted centred subtitle.
QLabel *title(const QString &text, QWidget *parent);
QLabel *subtitle(const QString &text, QWidget *parent);
// The filled button across the column; the muted plain text button.
QPushButton *primaryButton(const QString &text, QWidget *parent);
QPushButton *mutedTextButton(const QString &text, QWidget *parent);

} // namespace OnboardingUi
