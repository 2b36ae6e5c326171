#pragma once
// A window's command bars as Qt shows them: the menu bar as the window's
// menu bar, each visible toolbar as a toolbar; buttons with their faces and
// captions as the button's Style asks, popups as menus, combo boxes as
// combo boxes (a caption before them as Style 1 asks). A person's click,
// choice or typing goes to the model's control (UserClick, UserSelect,
// UserType), so the Click and Change fan-out reaches every sink as in the
// client. The bars are built again only when the model's bars changed.
#include <QObject>
#include <string>

#include "host/gui/person_action.h"

class QMainWindow;
class QMenu;
class QToolBar;

namespace qv::office {
class CommandBar;
class CommandBarSet;
}  // namespace qv::office

namespace qv::host::gui {

class CommandBarView : public QObject {
 public:
  CommandBarView(QMainWindow& window, PersonActions& actions);
  // Shows the bars as they are now; nothing is rebuilt when they are
  // unchanged since the last call.
  void Show(const office::CommandBarSet& bars);

 private:
  void Build(const office::CommandBarSet& bars);
  void FillToolBar(QToolBar& toolBar, const office::CommandBar& bar);

  QMainWindow& window_;
  PersonActions& actions_;
  std::string shown_;
  std::vector<QToolBar*> toolBars_;
};

// Puts a bar's controls into a menu (a menu bar's menu, a toolbar's popup, a
// context menu): buttons as entries with their faces, popups as sub-menus.
void FillMenuFromBar(QMenu& menu, const office::CommandBar& bar, PersonActions& actions);

// What the bars show, as text: two states with the same text look the same.
std::string CommandBarsLook(const office::CommandBarSet& bars);

}  // namespace qv::host::gui
