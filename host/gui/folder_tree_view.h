#pragma once
// The folder list of an explorer: every store of the profile with its
// folders, the explorer's current folder selected. Choosing a folder
// switches the explorer (BeforeFolderSwitch may refuse; the tree then shows
// the current folder again).
#include <QTreeWidget>
#include <string>
#include <vector>

#include "host/gui/person_action.h"
#include "platform/mapi/fwd.h"

namespace qv::outlook {
class Explorer;
}

namespace qv::host::gui {

class FolderTreeView : public QTreeWidget {
 public:
  FolderTreeView(std::shared_ptr<outlook::Explorer> explorer, PersonActions& actions, QWidget* parent);
  // Shows the stores' folders as they are now and selects the current folder.
  void Sync();
  // The tree item of a folder by its path ("\\Store\Folder"); null when none.
  QTreeWidgetItem* ItemOfPath(const std::string& path) const;

 private:
  void Rebuild();
  void Chosen(QTreeWidgetItem* item);

  std::weak_ptr<outlook::Explorer> explorer_;
  PersonActions& actions_;
  std::string shownLook_;
  std::string shownCurrent_;
  std::vector<mapi::FolderPtr> folders_;  // by the items' data
  bool syncing_ = false;
};

}  // namespace qv::host::gui
