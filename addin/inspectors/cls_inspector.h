#pragma once
// clsInspector, the wrapper of one item window (the client's Inspector).
// Each item wrapper makes one when its item opens and binds it to the item's
// window. It follows the window rather than the item: it keeps clsGeneral's
// record of the active item window, tells the session the user now works in
// an item window (ActivateFromFolder False), keeps the client's contact name
// parsing in step with the kind of contact shown, and finishes the window
// when it closes: the product's bars leave it, a contact joins the recent
// items, the item's wrapper ends, a personal appointment or task refreshes
// its public copy and a contact made from an e-mail gets its link. Its
// handlers trace their entry and exit under "clsInspector", run step by step
// and report nothing.
//
// Members by name (the item wrappers set them): ItemID (the mail wrapper's
// key), ItemCloseEvent (set by the mail wrapper once the item's own Close or
// Send ran), Alias (the wrapper's folder alias; all wrappers but the mail
// wrapper) and ActiveInspector (set binds the window, get answers it).
#include <memory>
#include <string>

#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/runtime/addin_objects.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv {

inline constexpr const char* kInspectorModule = "clsInspector";

class clsInspector : public Object, public runtime::WrapperFace {
 public:
  // A new wrapper: ActivateFromFolder is lowered at once.
  static std::shared_ptr<clsInspector> Create(const inspectors::InspectorWrapperNeighbours& neighbours);
  explicit clsInspector(const inspectors::InspectorWrapperNeighbours& neighbours);
  // While the window is still bound and is the session's active item window
  // (same caption), the record of the active window is cleared - only while
  // the neighbours are alive.
  ~clsInspector() override;
  clsInspector(const clsInspector&) = delete;
  clsInspector& operator=(const clsInspector&) = delete;

  std::string TypeName() const override { return "clsInspector"; }
  const MemberTable& Members() const override;

  // runtime::WrapperFace: ItemID, Alias and ItemCloseEvent.
  bool Answers(runtime::WrapperMember member) const override;
  std::string ItemID() const override { return itemId_; }
  void SetItemID(const std::string& id) override { itemId_ = id; }
  bool ItemCloseEvent() const { return itemCloseEvent_; }
  void SetItemCloseEvent(bool ran) override { itemCloseEvent_ = ran; }
  std::string Alias() const override { return alias_; }
  void SetAlias(const std::string& alias) override { alias_ = alias; }

  // The bound window; Nothing before binding and after its close.
  Variant ActiveInspector() const;
  // Binds the window: its events are heard (and keep this object alive
  // until its close), it becomes clsGeneral's active item window and its
  // current item is kept as the window's item. Nothing only unbinds.
  void SetActiveInspector(const Variant& window) override;

  // The window's events (the bound window raises them; tests and hosts
  // without the client's windows may call them directly).
  void OnActivate();
  void OnClose();

 private:
  void Dispatch(std::string_view event);
  void Unhook();
  bool OtherItemWindowsOpen(const Variant& closing);
  // The item's open wrapper: by its EntryID or search key, else the entry
  // that holds this very item; Nothing when it has ended.
  Variant ItemWrapperOf(const Variant& item);

  inspectors::InspectorWrapperNeighbours n_;
  std::string itemId_;
  bool itemCloseEvent_ = false;
  std::string alias_;
  std::weak_ptr<Object> window_;
  Variant item_ = Variant::Nothing();
  Connection sink_;
};

}  // namespace qv
