/*
 * Mirrors the explorer's bar groups as tool-box pages of list widgets, and turns an activated row
 * into a folder switch. Sync flattens the model into one string and calls Rebuild only when that
 * string differs from the last one shown. The lists hold positions and text, not model pointers,
 * so ChooseShortcut looks the group and shortcut up again when it runs. The explorer is held
 * weakly, so the view does not keep it alive.
 */
#include "host/gui/outlook_bar_view.h"

#include <QListWidget>
#include <QStyle>

#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/panes.h"

namespace qv::host::gui {

namespace {

QString OutlookBarText(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// Serves both as the tooltip and as part of Sync's comparison: a folder object gives its path,
// another object only its type name.
std::string ShortcutTargetText(const Variant& target) {
  if (target.HoldsObject()) {
    if (auto folder = std::dynamic_pointer_cast<outlook::MAPIFolder>(target.AsObject())) return outlook::PathOf(*folder->Folder());
    return target.AsObject()->TypeName();
  }
  return target.Text();
}

// A shortcut's folder: a folder object, or a folder's path ("\\Store\Folder").
mapi::FolderPtr ShortcutFolder(outlook::Session& session, const Variant& target) {
  if (target.HoldsObject()) {
    if (auto folder = std::dynamic_pointer_cast<outlook::MAPIFolder>(target.AsObject())) return folder->Folder();
    return nullptr;
  }
  const std::string path = target.Text();
  std::vector<mapi::FolderPtr> queue;
  for (const auto& store : session.Profile().Stores()) queue.push_back(store->Root());
  // Breadth-first over the stores' trees. The loop goes by index because push_back may reallocate
  // the queue, which would invalidate iterators.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    if (EqualsNoCase(outlook::PathOf(*queue[i]), path)) return queue[i];
    for (const auto& sub : queue[i]->Subfolders()) queue.push_back(sub);
  }
  return nullptr;
}

}  // namespace

OutlookBarView::OutlookBarView(std::shared_ptr<outlook::Explorer> explorer, PersonActions& actions, QWidget* parent)
    : QToolBox(parent), explorer_(explorer), actions_(actions) {
  setObjectName("outlookBar");
}

void OutlookBarView::Sync() {
  auto explorer = explorer_.lock();
  if (!explorer || !explorer->IsOpen()) return;
  // A group "Mail" holding "Inbox" adds "[Mail]", a newline, then "Inbox", a tab and its target.
  // Order counts, so moved entries also cause a rebuild.
  std::string look;
  for (const auto& group : explorer->GetPanes()->Bar()->Groups()->List()) {
    look += "[" + group->Name() + "]\n";
    for (const auto& shortcut : group->Shortcuts()->List()) look += shortcut->Name() + "\t" + ShortcutTargetText(shortcut->Target()) + "\n";
  }
  if (look == shown_) return;
  shown_ = std::move(look);
  Rebuild();
}

void OutlookBarView::Rebuild() {
  auto explorer = explorer_.lock();
  const int open = currentIndex();
  while (count() > 0) {
    QWidget* page = widget(0);
    removeItem(0);
    // removeItem only detaches the page. Deletion waits for the event loop, so a list still
    // emitting a signal is not destroyed under it.
    page->deleteLater();
  }
  const auto& groups = explorer->GetPanes()->Bar()->Groups()->List();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    auto* list = new QListWidget(this);
    list->setObjectName(OutlookBarText(groups[g]->Name()));
    for (const auto& shortcut : groups[g]->Shortcuts()->List()) {
      auto* entry = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), OutlookBarText(shortcut->Name()), list);
      entry->setToolTip(OutlookBarText(ShortcutTargetText(shortcut->Target())));
    }
    const int group = static_cast<int>(g);
    connect(list, &QListWidget::itemActivated, this, [this, list, group](QListWidgetItem* entry) {
      ChooseShortcut(group, list->row(entry));
    });
    addItem(list, OutlookBarText(groups[g]->Name()));
  }
  if (open >= 0 && open < count()) setCurrentIndex(open);
}

void OutlookBarView::ChooseShortcut(int group, int index) {
  std::weak_ptr<outlook::Explorer> weak = explorer_;
  // Captures the weak pointer and indexes, not the view; the bounds are checked against the
  // model's current lists, which may have changed since the page was built.
  actions_.Run([weak, group, index] {
    auto explorer = weak.lock();
    if (!explorer || !explorer->IsOpen()) return;
    const auto& groups = explorer->GetPanes()->Bar()->Groups()->List();
    if (group < 0 || static_cast<std::size_t>(group) >= groups.size()) return;
    const auto& shortcuts = groups[static_cast<std::size_t>(group)]->Shortcuts()->List();
    if (index < 0 || static_cast<std::size_t>(index) >= shortcuts.size()) return;
    if (auto folder = ShortcutFolder(explorer->S(), shortcuts[static_cast<std::size_t>(index)]->Target()))
      explorer->SetCurrentFolder(folder);
  });
}

}  // namespace qv::host::gui
