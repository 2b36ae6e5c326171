#pragma once
// An explorer as a main window: its command bars, the folder list and the
// Outlook Bar on the left, the current folder's items on the right, the
// number of items in the status bar. Closing the window closes the
// explorer (the client ends with its last window).
#include <QMainWindow>
#include <memory>

#include "host/gui/person_action.h"

namespace qv::outlook {
class Explorer;
}

namespace qv::host::gui {

class CommandBarView;
class FolderTreeView;
class ItemListView;
class OutlookBarView;

class ExplorerWindow : public QMainWindow {
 public:
  ExplorerWindow(std::shared_ptr<outlook::Explorer> explorer, PersonActions& actions);
  // Shows the explorer as it is now.
  void Sync();
  std::shared_ptr<outlook::Explorer> Model() const { return explorer_.lock(); }
  FolderTreeView& FolderTree() const { return *tree_; }
  ItemListView& ItemList() const { return *list_; }
  OutlookBarView& OutlookBar() const { return *bar_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::weak_ptr<outlook::Explorer> explorer_;
  PersonActions& actions_;
  CommandBarView* bars_;
  FolderTreeView* tree_;
  ItemListView* list_;
  OutlookBarView* bar_;
};

}  // namespace qv::host::gui
