#pragma once
// An item window (inspector): its command bars, and the item's form: the
// custom form's pages, each a page of controls bound to the item, or the
// standard page of the item's kind. Closing the window closes the
// inspector as the client does (Close with the save question, which the
// add-in's handlers hear); when a handler or the person keeps it open, the
// window stays.
#include <QMainWindow>
#include <memory>
#include <vector>

#include "host/gui/person_action.h"

class QTabWidget;

namespace qv::outlook {
class Inspector;
}

namespace qv::host::gui {

class CommandBarView;
class StandardPage;

class ItemWindow : public QMainWindow {
 public:
  ItemWindow(std::shared_ptr<outlook::Inspector> inspector, PersonActions& actions);
  void Sync();
  std::shared_ptr<outlook::Inspector> Model() const { return inspector_.lock(); }
  QTabWidget& Pages() const { return *pages_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildPages();

  std::weak_ptr<outlook::Inspector> inspector_;
  PersonActions& actions_;
  CommandBarView* bars_;
  QTabWidget* pages_;
  StandardPage* standard_ = nullptr;
  std::vector<std::string> shownPages_;
};

}  // namespace qv::host::gui
