#pragma once
// An item window (Inspector) and the collection of them (Inspectors).
//
// Order of events for one window:
//   Inspectors.NewInspector(Inspector)   the window object exists, not shown
//   item Open(Cancel)                    a cancel ends here: no window shows
//   the window shows; Inspector Activate
//   ... edits: PropertyChange / CustomPropertyChange
//   item Write(Cancel) on each Save      (EntryID assigned by the first)
//   item Send(Cancel), Application ItemSend(Item, Cancel)
//   item Close(Cancel)
//   Inspector Deactivate (when active), Inspector Close
#include <memory>
#include <string>
#include <vector>

#include "platform/outlook/item.h"
#include "platform/outlook/window.h"

namespace qv::forms {
class Control;
class FormPageList;
}

namespace qv::outlook {

class Inspector : public ClientWindow {
 public:
  Inspector(SessionRef session, ItemPtr item);
  ~Inspector() override;

  std::string TypeName() const override { return "Inspector"; }
  const MemberTable& Members() const override;

  // Makes the window object for an item and raises NewInspector.
  static std::shared_ptr<Inspector> Create(const SessionRef& session, const ItemPtr& item);

  const ItemPtr& CurrentItem() const { return item_; }
  std::string ComputeCaption() const override;

  // Open(Cancel), show, Activate. False (and the window object gone) when
  // a handler cancelled the open. A window already showing is activated.
  bool Show();
  // Inspector.Close(mode): the item's close (Close(Cancel), save or
  // discard), then the window closes.
  void Close(std::int32_t mode);
  // The item has closed: Deactivate (when active) and Close are raised and
  // the window goes.
  void WindowClosed();
  // A window whose open was cancelled: it goes without events.
  void Discard();
  bool Shown() const { return shown_; }

  // Captions end in " (Read-Only)" or " (Design)" in these states; in
  // design mode the window's "Form Design" bar is visible.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool on);
  bool DesignMode() const { return design_; }
  void SetDesignMode(bool on);
  bool IsWordMail() const { return wordMail_; }
  void SetWordMail(bool on) { wordMail_ = on; }

  // The pages of the item's custom form (empty for standard forms).
  std::shared_ptr<forms::FormPageList> ModifiedFormPages();
  void SetCurrentPage(std::string name) { currentPage_ = std::move(name); }

  // office::CommandBarHost
  void RunDefaultAction(const office::DefaultActionRecord& action) override;
  // "Add Sender to Contacts" of a mail window.
  void AddSenderToContacts();

 private:
  ItemPtr item_;
  bool shown_ = false;
  bool closing_ = false;
  bool readOnly_ = false;
  bool design_ = false;
  bool wordMail_ = false;
  std::string currentPage_;
  // The item's values shown again in its bound controls, as a window does
  // whenever its item changes (a handler's write, a link returned from
  // another window, a script's). Controls already showing the value are
  // left alone, and what is shown is not written back to the item.
  void ShowItemValues();

  std::shared_ptr<forms::FormPageList> pages_;
  std::vector<Connection> bindings_;
  struct BoundControl {
    std::weak_ptr<forms::Control> control;
    std::string field;
  };
  std::vector<BoundControl> bound_;
  bool showingValues_ = false;
};

class Inspectors : public Object {
 public:
  explicit Inspectors(SessionRef session) : session_(std::move(session)) {}
  std::string TypeName() const override { return "Inspectors"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  EventSource& Events() const { return events_; }
  long Count() const { return static_cast<long>(list_.size()); }
  // 1-based; raises "Array index out of bounds." otherwise.
  std::shared_ptr<Inspector> Item(long index) const;
  const std::vector<std::shared_ptr<Inspector>>& List() const { return list_; }
  // Inspectors.Add(Item): a new window object for the item (not shown).
  std::shared_ptr<Inspector> Add(const ItemPtr& item);

  // For Inspector.
  void Register(const std::shared_ptr<Inspector>& inspector) { list_.push_back(inspector); }
  void Unregister(const Inspector& inspector);

 private:
  SessionRef session_;
  std::vector<std::shared_ptr<Inspector>> list_;
  mutable EventSource events_;
};

}  // namespace qv::outlook
