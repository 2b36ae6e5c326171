#pragma once
// A folder window (Explorer) and the collection of them (Explorers).
//
// Explorers.Add raises NewExplorer before it returns, with CurrentFolder
// set; the window shows on Display. Setting CurrentFolder raises
// BeforeFolderSwitch(NewFolder, Cancel) and, unless cancelled,
// FolderSwitch and (when the selection changed) SelectionChange; the first
// display raises no folder switch. Close raises Deactivate (when active)
// and Close; the client ends when its last window closes.
#include <memory>
#include <string>
#include <vector>

#include "platform/outlook/item.h"
#include "platform/outlook/window.h"

namespace qv::outlook {

class Panes;
class Selection;

class Explorer : public ClientWindow {
 public:
  Explorer(SessionRef session, mapi::FolderPtr folder, std::int32_t displayMode);
  ~Explorer() override;

  std::string TypeName() const override { return "Explorer"; }
  const MemberTable& Members() const override;

  const mapi::FolderPtr& CurrentFolder() const { return folder_; }
  // BeforeFolderSwitch, then FolderSwitch; false when cancelled.
  bool SetCurrentFolder(const mapi::FolderPtr& folder);
  std::string CurrentView() const { return view_; }
  // BeforeViewSwitch(NewView, Cancel), then ViewSwitch.
  bool SetCurrentView(const std::string& view);

  // The items selected in the window, in order.
  const std::vector<ItemPtr>& SelectedItems() const { return selection_; }
  // SelectionChange when the selection differs.
  void Select(std::vector<ItemPtr> items);
  // Select All (control 756): every item the folder's current view shows,
  // through the <filter> of the view's XML when it has one.
  void SelectAllShown();

  std::string ComputeCaption() const override;
  // Shows the window (activating it).
  void Display();
  void Close();
  std::int32_t DisplayMode() const { return displayMode_; }
  std::shared_ptr<Panes> GetPanes();

  // For Explorers.
  void OpenAsWindow();

  // office::CommandBarHost
  void RunDefaultAction(const office::DefaultActionRecord& action) override;

 private:
  mapi::FolderPtr folder_;
  std::int32_t displayMode_;
  std::string view_;
  std::vector<ItemPtr> selection_;
  std::shared_ptr<Panes> panes_;
  bool closed_ = false;
};

class Explorers : public Object {
 public:
  explicit Explorers(SessionRef session) : session_(std::move(session)) {}
  std::string TypeName() const override { return "Explorers"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  EventSource& Events() const { return events_; }
  long Count() const { return static_cast<long>(list_.size()); }
  std::shared_ptr<Explorer> Item(long index) const;
  const std::vector<std::shared_ptr<Explorer>>& List() const { return list_; }
  // A new window on the folder; NewExplorer is raised before it returns.
  std::shared_ptr<Explorer> Add(const mapi::FolderPtr& folder, std::int32_t displayMode = 0);

  void Unregister(const Explorer& explorer);
  // Registers a window object, opens its window (hidden) and raises NewExplorer.
  void Adopt(const std::shared_ptr<Explorer>& explorer);

 private:
  SessionRef session_;
  std::vector<std::shared_ptr<Explorer>> list_;
  mutable EventSource events_;
};

// The active explorer: the last one activated that is still open, else the
// first open one; null when none.
std::shared_ptr<Explorer> ActiveExplorer(Session& s);
std::shared_ptr<Inspector> ActiveInspector(Session& s);

}  // namespace qv::outlook
