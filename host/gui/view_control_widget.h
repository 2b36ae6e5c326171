#pragma once
// The view control of a form page (the list of a folder's items, linked
// items on the product's pages) as a list under its view's columns. A
// person's selection selects the control's rows (SelectionChange goes to
// the form); a double click opens the selected items (the control's Open).
#include <QTreeWidget>
#include <string>

#include "host/gui/person_action.h"

namespace qv::outlook {
class ViewControl;
}

namespace qv::host::gui {

class ViewControlWidget : public QTreeWidget {
 public:
  ViewControlWidget(std::shared_ptr<outlook::ViewControl> control, PersonActions& actions, QWidget* parent);
  ~ViewControlWidget() override;
  // Shows the control's rows as they are now (rebuilt when they changed).
  void Sync();

 private:
  std::weak_ptr<outlook::ViewControl> control_;
  PersonActions& actions_;
  std::string shown_;
  bool syncing_ = false;
  std::uint64_t observer_ = 0;
};

}  // namespace qv::host::gui
