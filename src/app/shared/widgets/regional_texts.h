#pragma once

#include <functional>

class QWidget;

// Texts a widget takes from AppLocalizations follow the workshop's country while the widget is
// on screen: `apply` sets them now and again every time the texts' regional variant changes
// (the country saved in the settings), so a form built before the change reads the new wording
// at once ("Regístralo" instead of Uruguay's "Registralo"). Rides on Qt's LanguageChange, which
// AppLocalizations sends when its table changes and which reaches every widget.
//
//   RegionalTexts::follow(campo, [campo] { campo->setLabel(AppLocalizations::of().describeProblem()); });
namespace RegionalTexts {
void follow(QWidget *widget, std::function<void()> apply);
}
