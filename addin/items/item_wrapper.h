#pragma once
// The item wrappers (clsContactItem, clsDocumentItem, clsMeetingItem,
// clsAppointmentItem, clsPublicAppointments, clsTaskItem, clsPublicTaskItem,
// clsJournalItem, clsAssociations, clsPostItem, clsMailItem): one object per
// item open in a window, made by the item-window routing, registered in the
// open-wrapper collection and bound to the window through its binding member
// (SetContactObject ...). All eleven are this one class; the class's row in
// ItemWrapperKinds() names it and says what its events call.
//
// Bound, a wrapper hears its item's events and hands them to the common
// handlers (ItemWrapperNeighbours): Open, PropertyChange and
// CustomPropertyChange, Write, Send and Close. Every call runs step by step:
// a handler that fails is passed over, and a test that cannot be made lets
// the opening or the write go on. Each event handler traces its entry and
// exit under the class's name.
//
// Everything else is reached by name (ItemID, Alias, AssociatedAlias,
// Associated, GetClassItem, NewItem, ItemChanged, KillItem, OpenEvent,
// EventManager, FieldChanges, Controls, ShutDown, QVCommandBar, SearchForm;
// OpenMail and ReplyMail of the mail wrapper, PersonalCalendarItem and
// PersonalTaskItem of the public copies, SetSubject of the task and
// appointment wrappers).
#include <memory>
#include <string>

#include "addin/items/item_event_handlers.h"
#include "addin/items/item_wrapper_kinds.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv::items {

class ItemWrapper : public Object {
 public:
  // The wrapper of that class, bound to nothing yet.
  static std::shared_ptr<ItemWrapper> Create(const ItemWrapperKind& kind, const ItemWrapperNeighbours& neighbours);
  ItemWrapper(const ItemWrapperKind& kind, const ItemWrapperNeighbours& neighbours);
  ~ItemWrapper() override;
  ItemWrapper(const ItemWrapper&) = delete;
  ItemWrapper& operator=(const ItemWrapper&) = delete;

  std::string TypeName() const override { return kind_.className; }
  const MemberTable& Members() const override;
  const ItemWrapperKind& Kind() const { return kind_; }

  // The binding member: the window's CurrentItem becomes the wrapped item
  // and its events are heard; Nothing lets go of both. The contact wrapper
  // takes contact items only (13 for any other).
  void Bind(const Variant& inspector);
  // Lets go of the item's events, the item, its window and the window's
  // wrapper, the associated item and the control wrappers. The wrapper is
  // not bound afterwards (GetClassItem is Nothing).
  void ShutDown();
  // The mail wrapper takes the item shown in its window (a new ItemID) and
  // opens it again.
  void OpenMail(const Variant& item);

  // The events, as the item raises them. Each answers whether the event is
  // to be cancelled.
  bool OnOpen();
  void OnPropertyChange(const std::string& name);
  bool OnWrite();
  void OnSend();
  void OnClose();

  // The members read and set by name.
  std::string itemId;
  std::string alias;
  std::string associatedAlias;
  bool newItem = false;
  bool itemChanged = false;
  bool killItem = false;
  bool openEvent = false;
  bool replyMail = false;
  std::string eventManager;
  Variant fieldChanges = Variant::Nothing();
  Variant controls;
  Variant searchForm = Variant::Nothing();
  Variant personalItem = Variant::Nothing();

  const Variant& Item() const { return item_; }
  const Variant& Window() const { return window_; }
  const Variant& Associated() const { return associated_; }
  // Runs CommonAssociatedProperty and keeps what it answers.
  void SetAssociated(const Variant& associated);
  const Variant& WindowWrapper() const { return windowWrapper_; }

 private:
  Variant Me();
  void Hook(const Variant& item);
  void Dispatch(std::string_view event, Args& args);
  // A window whose opening is cancelled before it showed: the wrapper goes
  // with it.
  bool CancelOpening();
  // A window that did not open because a handler said so: closed as the
  // item wrappers close.
  bool CloseAtOpening();
  void MakeWindowWrapper();
  void TellWindowOfClose();

  const ItemWrapperKind& kind_;
  ItemWrapperNeighbours n_;
  Variant item_ = Variant::Nothing();
  Variant window_ = Variant::Nothing();
  Variant associated_ = Variant::Nothing();
  Variant windowWrapper_ = Variant::Nothing();
  Connection sink_;
  // Set while the wrapper's own Write or Close handler runs: the save or
  // close that a handler makes of the same item raises the event again,
  // which then passes through.
  bool writing_ = false;
  bool closing_ = false;
};

}  // namespace qv::items
