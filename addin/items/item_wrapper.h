#pragma once
// The item wrappers (clsContactItem, clsDocumentItem, clsMeetingItem,
// clsAppointmentItem, clsPublicAppointments, clsTaskItem, clsPublicTaskItem,
// clsJournalItem, clsAssociations, clsPostItem, clsMailItem): one object per
// item open in a window, made by the item-window routing, registered in the
// open-wrapper collection and bound to the window through its binding member
// (SetContactObject ...). All eleven are this one class; the class's row in
// ItemWrapperKinds() names it, says which members it answers by name and
// what its events call.
//
// Bound, a wrapper hears its item's events and hands them to the common
// handlers (ItemWrapperNeighbours): Open, PropertyChange and
// CustomPropertyChange, Write, Send, AttachmentAdd and Close, as its class
// has them. Every call runs step by step: a handler that fails is passed
// over, and a test that cannot be made lets the opening or the write go on.
// Each event handler and method traces its entry and exit under the class's
// name ("oContactItem_Open", "ShutDown").
//
// Scripts and forms reach the members by name; the add-in's own C++ reaches
// the same members through runtime::WrapperFace, which answers only the
// members of the class's row, as its member table does (docs/addin/items.md
// lists them per class).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "addin/items/item_event_handlers.h"
#include "addin/items/item_wrapper_kinds.h"
#include "addin/runtime/addin_objects.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv {
class clsTimer;
}

namespace qv::items {

class ItemWrapper : public Object, public runtime::WrapperFace {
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
  // What the class adds to the common road.
  const ItemClassBehaviour& Behaviour() const { return n_.classes.For(kind_); }
  // The handlers the wrapper was made with, for a class's own behaviour.
  const ItemWrapperNeighbours& Neighbours() const { return n_; }

  // The binding member: the window's CurrentItem becomes the wrapped item
  // and its events are heard; Nothing lets go of both. The contact wrapper
  // takes contact items only (13 for any other).
  void Bind(const Variant& inspector);
  // Lets go, in this order, of the window's wrapper, the command-bar
  // builder, the control wrappers (Controls is left empty), the associated
  // item and the item (whose events are no longer heard). The text and flag
  // members stay. Failures are passed over.
  void ShutDownWrapper();
  // The mail wrapper takes the item shown in its window (a new ItemID) and
  // opens it again.
  void OpenMail(const Variant& item) override;

  // runtime::WrapperFace (item_wrapper_face.cpp): the members of the
  // class's row; one it lacks raises 438.
  bool Answers(runtime::WrapperMember member) const override;
  Variant ClassItem() const override { return item_; }
  std::string ItemID() const override { return itemId; }
  void SetItemID(const std::string& id) override { itemId = id; }
  std::string Alias() const override { return alias; }
  void SetAlias(const std::string& text) override;
  std::string EventManager() const override;
  void SetEventManager(const std::string& mode) override;
  Variant Associated() const override;
  std::string AssociatedAlias() const override;
  void SetAssociatedAlias(const std::string& text) override;
  bool OpenEvent() const override;
  void SetOpenEvent(bool ran) override;
  bool NewItem() const override;
  void SetNewItem(bool on) override;
  bool ItemChanged() const override;
  void SetItemChanged(bool on) override;
  bool KillItem() const override;
  void SetKillItem(bool on) override;
  void SetUpdateLinks(bool on) override;
  Variant FieldChanges() const override;
  void SetFieldChanges(const Variant& changes) override;
  void ShutDown() override;
  Variant ScriptControl() const override;
  Variant ScriptGlobals() const override;
  void SetScriptGlobals(const Variant& globals) override;
  Variant ControlEvents() const override;
  Variant QVCommandBar() const override;
  void SetSubject() override;
  void SetReplyMail(bool on) override;
  Variant SearchForm() const override;
  void SetSearchForm(const Variant& explorer) override;
  bool AskCopy() const override;
  void SetAskCopy(bool on) override;
  void SetAutoSave(bool on) override;
  void SetPersonalItem(const Variant& mailboxItem) override;
  Variant Controls() const override;

  // The events, as the item raises them. Each answers whether the event is
  // to be cancelled.
  bool OnOpen();
  // `custom`: a user property's change (CustomPropertyChange).
  void OnPropertyChange(const std::string& name, bool custom = false);
  bool OnWrite();
  bool OnSend();
  void OnAttachmentAdd(const Variant& attachment);
  // True cancels the close.
  bool OnClose();

  // The members read and set by name (those of the class's row).
  std::string itemId;
  std::string alias;
  std::string associatedAlias;
  std::string eventManager;
  bool newItem = false;
  bool itemChanged = false;
  bool killItem = false;
  bool openEvent = false;
  bool updateLinks = false;
  std::int32_t viewControlHeight = 0;
  Variant fieldChanges = Variant::Nothing();
  Variant controls;
  Variant controlEvents;
  Variant scriptControl = Variant::Nothing();
  // Kept and handed back only.
  Variant scriptGlobals = Variant::Nothing();
  Variant body = Variant(std::string());
  Variant rippleFields = Variant::Nothing();
  // The post wrapper's.
  bool refreshParameters = false;
  // The post wrapper's change mark: a property changed since the window
  // opened (kept for the window's life, unlike ItemChanged, which each
  // write lowers).
  bool propertiesChanged = false;
  // The mail wrapper's.
  bool replyMail = false;
  bool autoSave = false;
  bool askCopy = false;
  bool quorvelItem = false;
  Variant searchForm = Variant::Nothing();
  Variant saveSentMessageFolder = Variant::Nothing();
  Variant links = Variant::Nothing();
  // False while the mail's window opens and while one of its property
  // changes is handled: a save asked for meanwhile is refused.
  bool mailReady = false;
  // The EntryID the mail had when its opening began ("" for a mail never
  // stored).
  std::string mailOpenEntryID;
  // The task and appointment wrappers'.
  bool linkRecipients = false;
  // The association wrapper's.
  Variant openLink = Variant::Nothing();
  // The public copies' mailbox item.
  Variant personalItem = Variant::Nothing();
  // The appointment wrapper's: its attendee timer (made at the first need)
  // and what hears its ticks, the attendee address its opening found, and
  // its marks of a finished opening and of no property change under way.
  std::shared_ptr<clsTimer> attendeeTimer;
  Connection attendeeTimerSink;
  std::string attendeeAddress;
  bool openComplete = false;
  bool readyMark = false;
  // The journal wrapper's idle mark: False while its Open or one of its
  // property-change handlers runs (saves and closes meanwhile are refused).
  bool idleMark = false;

  const Variant& Item() const { return item_; }
  const Variant& Window() const { return window_; }
  const Variant& AssociatedItem() const { return associated_; }
  // An item runs CommonAssociatedProperty and keeps what it answers (which
  // sets AssociatedAlias); Nothing is kept as it is and leaves
  // AssociatedAlias alone. Errors are passed over.
  void SetAssociated(const Variant& associated) override;
  const Variant& WindowWrapper() const { return windowWrapper_; }
  // Whether the Open ran to its end (the window opened with the wrapper's
  // work done), and whether a property-change handler of the wrapper runs
  // now: a save or send made then comes from inside the wrapper's own work.
  bool OpenFinished() const { return openFinished_; }
  bool ChangeRunning() const { return changesRunning_ > 0; }
  const Variant& CommandBar() const { return commandBar_; }
  // For a class that makes its window's parts in an order of its own.
  void SetWindowWrapper(const Variant& wrapper) { windowWrapper_ = wrapper; }
  void SetCommandBar(const Variant& bar) { commandBar_ = bar; }
  // The shared property-change handler for the change, with the window's
  // command-bar builder, which the wrapper keeps as the handler hands it
  // back: for a class that notes its changes itself.
  void HandChangeOn(const std::string& name);

 private:
  Variant Me();
  void Hook(const Variant& item);
  void Dispatch(std::string_view event, Args& args);
  std::string HandlerName(const char* event) const;
  // A window whose opening is cancelled before it showed: the wrapper goes
  // with it.
  bool CancelOpening();
  // A window that did not open because a handler said so: closed as the
  // item wrappers close.
  bool CloseAtOpening();
  // A class that has no ShutDown by name still lets go of its item once it
  // is closed, so that it hears nothing more.
  void ReleaseUnlessShutDownByName();
  // Raises 438 naming the member unless the class's row has the bits.
  void Require(std::uint64_t bits, runtime::WrapperMember member) const;
  void MakeFormControls();
  void MakeCommandBar();
  void MakeWindowWrapper();
  void TellWindowOfClose();
  bool WindowIsReadOnly();
  // The common part of the Write, past its tests; answers whether the write
  // is cancelled, and tells whether the class's own test refused it.
  bool WriteSystemItem(bool& refusedByClass);

  const ItemWrapperKind& kind_;
  // The position of the class's row, whose members the wrapper answers.
  std::size_t row_;
  ItemWrapperNeighbours n_;
  Variant item_ = Variant::Nothing();
  Variant window_ = Variant::Nothing();
  Variant associated_ = Variant::Nothing();
  Variant windowWrapper_ = Variant::Nothing();
  Variant commandBar_ = Variant::Nothing();
  Connection sink_;
  // Set while the wrapper's own Write or Close handler runs: the save or
  // close that a handler makes of the same item raises the event again,
  // which then passes through.
  bool writing_ = false;
  // The Write that just ran was a new item's shared write: its AfterWrite,
  // inside the same save, writes the history the Write could not.
  bool firstSaveHistory_ = false;
  bool closing_ = false;
  bool openFinished_ = false;
  int changesRunning_ = 0;
};

}  // namespace qv::items
