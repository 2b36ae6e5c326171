#pragma once
// The explorer's Outlook Bar: one page per group (the product adds its own
// group), each listing the group's shortcuts. Choosing a shortcut to a
// folder shows that folder in the explorer.
#include <QToolBox>
#include <string>

#include "host/gui/person_action.h"

namespace qv::outlook {
class Explorer;
}

namespace qv::host::gui {

class OutlookBarView : public QToolBox {
 public:
  OutlookBarView(std::shared_ptr<outlook::Explorer> explorer, PersonActions& actions, QWidget* parent);
  // Shows the groups and shortcuts as they are now (rebuilt when changed).
  void Sync();
  // Chooses shortcut `index` (0-based) of group `group` (0-based), as a click does.
  void ChooseShortcut(int group, int index);

 private:
  void Rebuild();

  std::weak_ptr<outlook::Explorer> explorer_;
  PersonActions& actions_;
  std::string shown_;
};

}  // namespace qv::host::gui
