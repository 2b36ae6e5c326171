/*
 * Mirrors the folders of the profile's stores in a tree and sends the person's choice back to the
 * explorer. Sync compares two remembered texts, the look of all folders and the path of the
 * current one, and touches the tree only where they differ. Rebuild fills the items and folders_
 * together, and Chosen uses an item's stored index to find its folder again. The syncing_ flag
 * tells the tree's own changes from the person's.
 */
#include "host/gui/folder_tree_view.h"

#include <QHeaderView>
#include <functional>

#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"

namespace qv::host::gui {

namespace {

QString FolderTreeText(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// The stores' folders, one line each: a change of any name or place rebuilds the tree.
std::string FolderTreeLook(outlook::Session& session) {
  // Walks depth first, a folder before its subfolders: a root with one folder that has one
  // subfolder gives three lines. The order counts too, so folders that swap places give a
  // different text.
  std::string out;
  std::function<void(const mapi::FolderPtr&)> walk = [&](const mapi::FolderPtr& f) {
    out += outlook::PathOf(*f) + "\n";
    for (const auto& sub : f->Subfolders()) walk(sub);
  };
  for (const auto& store : session.Profile().Stores()) walk(store->Root());
  return out;
}

}  // namespace

FolderTreeView::FolderTreeView(std::shared_ptr<outlook::Explorer> explorer, PersonActions& actions, QWidget* parent)
    : QTreeWidget(parent), explorer_(explorer), actions_(actions) {
  setObjectName("folderTree");
  setHeaderLabel("Folder List");
  setColumnCount(2);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::Stretch);
  header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  setHeaderLabels({"Folder List", ""});
  // Clearing the tree and setting the current item raise this signal too; without the flag a Sync
  // would switch the explorer's folder.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
    if (!syncing_ && item) Chosen(item);
  });
}

void FolderTreeView::Rebuild() {
  auto explorer = explorer_.lock();
  clear();
  folders_.clear();
  std::function<void(const mapi::FolderPtr&, QTreeWidgetItem*)> add = [&](const mapi::FolderPtr& f, QTreeWidgetItem* above) {
    auto* item = above ? new QTreeWidgetItem(above) : new QTreeWidgetItem(this);
    item->setText(0, FolderTreeText(f->IsRoot() ? f->GetStore()->DisplayName() : f->Name()));
    const long count = f->IsRoot() ? 0 : f->ContentCount();
    if (count > 0) item->setText(1, QString::number(count));
    // The index is the folder's place in folders_, so it must be read before the push_back: a root
    // gets 0, its first subfolder 1, and that one's first child 2.
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(folders_.size()));
    item->setData(0, Qt::UserRole + 1, FolderTreeText(outlook::PathOf(*f)));
    folders_.push_back(f);
    for (const auto& sub : f->Subfolders()) add(sub, item);
  };
  for (const auto& store : explorer->S().Profile().Stores()) add(store->Root(), nullptr);
  // The stores and their first level open, as the client shows them first.
  for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setExpanded(true);
}

void FolderTreeView::Sync() {
  auto explorer = explorer_.lock();
  if (!explorer || !explorer->IsOpen()) return;
  syncing_ = true;
  std::string look = FolderTreeLook(explorer->S());
  if (look != shownLook_) {
    shownLook_ = std::move(look);
    // The rebuild drops the selection, so the remembered path is emptied to make the step below
    // select the current folder again.
    shownCurrent_.clear();
    Rebuild();
  }
  const std::string current = outlook::PathOf(*explorer->CurrentFolder());
  // An unchanged folder is not selected again, which leaves the person's scrolling and folding as
  // they are.
  if (current != shownCurrent_) {
    shownCurrent_ = current;
    if (QTreeWidgetItem* item = ItemOfPath(current)) {
      for (QTreeWidgetItem* above = item->parent(); above; above = above->parent()) above->setExpanded(true);
      setCurrentItem(item);
      scrollToItem(item);
    }
  }
  syncing_ = false;
}

// Compares paths without regard to case and gives the first match in tree order.
QTreeWidgetItem* FolderTreeView::ItemOfPath(const std::string& path) const {
  const QString wanted = FolderTreeText(path);
  for (QTreeWidgetItemIterator it(const_cast<FolderTreeView*>(this)); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole + 1).toString().compare(wanted, Qt::CaseInsensitive) == 0) return *it;
  }
  return nullptr;
}

void FolderTreeView::Chosen(QTreeWidgetItem* item) {
  const auto index = item->data(0, Qt::UserRole).toULongLong();
  if (index >= folders_.size()) return;
  // Held by its own pointer, so the action does not depend on folders_, which a rebuild empties.
  mapi::FolderPtr folder = folders_[index];
  std::weak_ptr<outlook::Explorer> weak = explorer_;
  actions_.Run([weak, folder] {
    if (auto explorer = weak.lock(); explorer && explorer->IsOpen()) explorer->SetCurrentFolder(folder);
  });
  // Refused or not, the tree shows the explorer's folder at the next sync.
  shownCurrent_.clear();
}

}  // namespace qv::host::gui
