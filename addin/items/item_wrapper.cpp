#include "addin/items/item_wrapper.h"

#include <optional>
#include <utility>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/item.h"
#include "platform/windows/message_box.h"

namespace qv::items {

namespace {


Variant NewWrapperCollection() { return Variant(std::static_pointer_cast<Object>(Collection::Create())); }

// The row of the class of that name: a wrapper may be made with a row of
// the caller's making, and answers the members of its class.
std::size_t RowOf(const ItemWrapperKind& kind) {
  const ItemWrapperKind* row = FindItemWrapperKind(kind.className);
  if (!row) Raise(err::InvalidCall, kind.className, "No item wrapper class of that name");
  return KindIndex(*row);
}

constexpr const char* kPublicCopyUnsaved = "Cannot create a New Item until all required fields have been filled in!";
constexpr const char* kNoRightToEdit = "Sorry, you do not have permissions to edit this item!";
constexpr std::int32_t kWrapperSave = 0;     // olSave
constexpr std::int32_t kWrapperDiscard = 1;  // olDiscard

}  // namespace

std::shared_ptr<ItemWrapper> ItemWrapper::Create(const ItemWrapperKind& kind, const ItemWrapperNeighbours& neighbours) {
  return std::make_shared<ItemWrapper>(kind, neighbours);
}

ItemWrapper::ItemWrapper(const ItemWrapperKind& kind, const ItemWrapperNeighbours& neighbours)
    : controls(NewWrapperCollection()),
      controlEvents(NewWrapperCollection()),
      kind_(kind),
      row_(RowOf(kind)),
      n_(neighbours) {
  if (kind_.madeWithCollections) {
    fieldChanges = NewWrapperCollection();
    rippleFields = NewWrapperCollection();
  }
  // The mail wrapper is made with an empty queue of items to link and
  // saving on (the window's buttons turn it off before they act).
  if (kind_.Has(member::MailMembers)) {
    links = NewWrapperCollection();
    autoSave = true;
  }
}

ItemWrapper::~ItemWrapper() { sink_.Disconnect(); }

Variant ItemWrapper::Me() { return Variant(shared_from_this()); }

std::string ItemWrapper::HandlerName(const char* event) const { return std::string(kind_.sourceName) + "_" + event; }

// ----- binding -------------------------------------------------------------------

void ItemWrapper::Bind(const Variant& inspector) {
  if (!inspector.HoldsObject()) {
    Hook(Variant::Nothing());
    window_ = Variant::Nothing();
    return;
  }
  Variant item = GetMember(inspector, "CurrentItem");
  if (kind_.acceptedClass != 0 && GetMember(item, "Class").ToLong() != kind_.acceptedClass) {
    Raise(err::TypeMismatch, kind_.className, "Type mismatch");
  }
  window_ = inspector;
  Hook(item);
}

void ItemWrapper::OpenMail(const Variant& item) {
  Require(member::MailMembers, runtime::WrapperMember::OpenMail);
  modQVL::TraceScope trace(n_.tracer, kind_.className, "OpenMail");
  // Held for the call: the window asked for below is announced to the
  // routing, which may register another wrapper in this one's place.
  auto keep = shared_from_this();
  Hook(item);
  Try([&] { window_ = GetMember(item, "GetInspector"); });
  itemId.clear();
  Try([&] { itemId = GetMember(item, "EntryID").ToString(); });
  openEvent = false;
  OnOpen();
}

void ItemWrapper::Hook(const Variant& item) {
  sink_.Disconnect();
  item_ = item.HoldsObject() ? item : Variant::Nothing();
  if (!item_.HoldsObject()) return;
  auto client = std::dynamic_pointer_cast<outlook::Item>(item_.AsObject());
  if (!client) return;
  std::weak_ptr<Object> self = weak_from_this();
  sink_ = client->Events().Connect("", [self](std::string_view event, Args& args) {
    if (auto wrapper = std::static_pointer_cast<ItemWrapper>(self.lock())) wrapper->Dispatch(event, args);
  });
}

void ItemWrapper::ShutDownWrapper() {
  modQVL::TraceScope trace(n_.tracer, kind_.className, "ShutDown");
  windowWrapper_ = Variant::Nothing();
  commandBar_ = Variant::Nothing();
  // Releasing the collection releases every control wrapper of the window;
  // an empty one stays for the readers that come late.
  controls = NewWrapperCollection();
  associated_ = Variant::Nothing();
  sink_.Disconnect();
  item_ = Variant::Nothing();
  window_ = Variant::Nothing();
  personalItem = Variant::Nothing();
  searchForm = Variant::Nothing();
}

void ItemWrapper::SetAssociated(const Variant& associated) {
  Require(member::Associated, runtime::WrapperMember::Associated);
  if (!associated.HoldsObject()) {
    associated_ = Variant::Nothing();
    return;
  }
  Variant kept = associated;
  Try([&] { kept = n_.open.CommonAssociatedProperty(Me(), associated); });
  associated_ = kept;
}

void ItemWrapper::Dispatch(std::string_view event, Args& args) {
  // Held for the handler's length: closing the item ends the wrapper's
  // entry in the open-wrapper collection, its last owner.
  auto keep = shared_from_this();
  // A class that runs the event in an order of its own; a hook that raises
  // has handled it (the common road would run the event a second time).
  if (ValueOr([&] { return Behaviour().HandleEvent(*this, event, args); }, true)) return;
  auto cancel = [&args](bool on) {
    if (on && !args.empty()) args[0] = Variant(true);
  };
  if (EqualsNoCase(event, "Open")) {
    cancel(OnOpen());
  } else if (EqualsNoCase(event, "PropertyChange") || EqualsNoCase(event, "CustomPropertyChange")) {
    if (kind_.Has(member::PropertyChange)) {
      OnPropertyChange(Arg(args, 0, Variant(std::string())).ToString(), EqualsNoCase(event, "CustomPropertyChange"));
    }
  } else if (EqualsNoCase(event, "Write")) {
    if (kind_.Has(member::Write)) cancel(OnWrite());
  } else if (EqualsNoCase(event, "AfterWrite")) {
    if (std::exchange(firstSaveHistory_, false)) Try([&] { n_.write.WriteFirstSaveHistory(Me()); });
  } else if (EqualsNoCase(event, "Send")) {
    // A class may hold the item back while it is busy with it (Cancel).
    if (kind_.Has(member::Send) && ValueOr([&] { return Behaviour().HoldsBack(*this); }, false)) {
      cancel(true);
    } else if (kind_.Has(member::Send)) {
      cancel(OnSend());
    }
  } else if (EqualsNoCase(event, "AttachmentAdd")) {
    if (kind_.Has(member::AttachmentAdd)) OnAttachmentAdd(Arg(args, 0, Variant::Nothing()));
  } else if (EqualsNoCase(event, "Close")) {
    if (ValueOr([&] { return Behaviour().HoldsBack(*this); }, false)) {
      cancel(true);
    } else {
      cancel(OnClose());
    }
  }
  // The item's other events (Reply, Forward, Read ...) are not the
  // wrappers' concern here.
}

// ----- Open --------------------------------------------------------------------------

void ItemWrapper::ReleaseUnlessShutDownByName() {
  if (!kind_.Has(member::ShutDown)) ShutDownWrapper();
}

bool ItemWrapper::CancelOpening() {
  killItem = true;
  Try([&] { n_.close.DropUnopenedWrapper(Me()); });
  ReleaseUnlessShutDownByName();
  return true;
}

bool ItemWrapper::CloseAtOpening() {
  Try([&] { n_.close.CloseItem(Me()); });
  ReleaseUnlessShutDownByName();
  return true;
}

void ItemWrapper::MakeFormControls() {
  // A wrapper outside the system folders binds no form controls and builds
  // no tab pages.
  if (alias.empty() && !ValueOr([&] { return Behaviour().BindsControlsOutsideSystemFolders(*this); }, false)) return;
  Try([&] { n_.window.MapItemControls(item_, controls, Me()); });
}

void ItemWrapper::MakeCommandBar() {
  if (!Holds([&] { return Behaviour().BuildsCommandBar(*this); })) return;
  Try([&] {
    Variant bar = n_.window.NewCommandBar();
    if (!bar.HoldsObject()) return;
    commandBar_ = bar;
    runtime::WrapperFace& builder = runtime::RequireAddinObject<runtime::WrapperFace>(bar);
    builder.SetParentItemClass(Me());
    builder.SetObject(item_);
  });
  if (!alias.empty() && Holds([&] { return Behaviour().BuildsTabPages(*this); })) {
    Try([&] { n_.window.InitializeMultiPage(Me(), controls); });
  }
}

void ItemWrapper::MakeWindowWrapper() {
  Variant wrapper = Variant::Nothing();
  Try([&] { wrapper = n_.open.NewWindowWrapper(); });
  if (!wrapper.HoldsObject()) return;
  windowWrapper_ = wrapper;
  Try([&] { n_.window.DoEvents(Me()); });
  Try([&] {
    runtime::WrapperFace& window = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper);
    window.SetActiveInspector(GetMember(item_, "GetInspector"));
    if (kind_.mail) {
      window.SetItemID(itemId);
    } else {
      window.SetAlias(alias);
    }
  });
}

bool ItemWrapper::OnOpen() {
  const std::string name = HandlerName("Open");
  modQVL::TraceScope trace(n_.tracer, kind_.className, name.c_str());
  if (killItem || !item_.HoldsObject()) return CancelOpening();
  Try([&] { Behaviour().PrepareOpen(*this); });
  if (ValueOr([&] { return Behaviour().RefusesOpen(*this); }, false)) return CancelOpening();
  if (!Holds([&] { return n_.open.SetAssociated(Me()); }) &&
      !ValueOr([&] { return Behaviour().OpensWhateverSetAssociatedSays(*this); }, false)) {
    return CancelOpening();
  }
  if (kind_.savedContact && associated_.HoldsObject() &&
      !Holds([&] { return n_.open.ItemWasSaved(associated_); })) {
    runtime::ShowMessage(n_.boxes, kPublicCopyUnsaved);
    return CancelOpening();
  }
  Try([&] { Behaviour().AfterSetAssociated(*this); });
  if (ValueOr([&] { return Behaviour().OpensElsewhere(*this); }, false)) return CancelOpening();
  if (kind_.commonOpen) Try([&] { n_.open.CommonOpenEventHandler(Me()); });
  if (kind_.associationOpen && !Holds([&] { return n_.open.AssociationItemOpen(Me(), item_, associated_); })) {
    return CloseAtOpening();
  }
  if (kind_.associatedOpen &&
      !Holds([&] { return n_.open.CommonAssociatedOpenEvent(associated_, item_, Me()); })) {
    return CloseAtOpening();
  }
  if (kind_.associatedOpen) Try([&] { Behaviour().AfterAssociatedOpen(*this); });
  if (kind_.searchFormOpen) Try([&] { n_.open.SearchFormItemOpen(Me()); });
  // A handler of the opening may have decided that the window is not to open.
  if (killItem) return CancelOpening();
  MakeFormControls();
  MakeCommandBar();
  Try([&] { Behaviour().FinishOpen(*this); });
  MakeWindowWrapper();
  newItem = ValueOr([&] { return GetMember(item_, "EntryID").ToString().empty(); }, newItem);
  itemChanged = false;
  openEvent = true;
  Try([&] { Behaviour().OpenDone(*this); });
  openFinished_ = true;
  return false;
}

// ----- PropertyChange, CustomPropertyChange -------------------------------------------

void ItemWrapper::HandChangeOn(const std::string& name) {
  Try([&] { n_.change.CommonPropertyChangeEventHandler(name, Me(), commandBar_); });
}

void ItemWrapper::OnPropertyChange(const std::string& name, bool custom) {
  const std::string handler = HandlerName("PropertyChange");
  modQVL::TraceScope trace(n_.tracer, kind_.className, handler.c_str());
  struct ChangeDone {
    ItemWrapper& wrapper;
    const std::string& name;
    ~ChangeDone() { Try([&] { wrapper.Behaviour().ChangeDone(wrapper, name); }); }
  } done{*this, name};
  ++changesRunning_;
  struct ChangeCount {
    int& running;
    ~ChangeCount() { --running; }
  } counted{changesRunning_};
  if (!Holds([&] { return Behaviour().NotesChange(*this, name, custom); })) return;
  // The system's own changes while the window opens are no user edits.
  if (openEvent) itemChanged = true;
  if (Holds([&] { return Behaviour().LogsChange(*this, name, custom); })) {
    Try([&] { n_.change.LogFieldChanges(Me(), name); });
  }
  if (!Holds([&] {
        return custom ? Behaviour().HandsCustomChangeOn(*this, name) : Behaviour().HandsChangeOn(*this, name);
      })) {
    return;
  }
  Try([&] { n_.change.CommonPropertyChangeEventHandler(name, Me(), commandBar_); });
}

// ----- Write, Send, AttachmentAdd ---------------------------------------------------------

bool ItemWrapper::WindowIsReadOnly() {
  // A caption that cannot be read leaves the window editable.
  return ValueOr([&] { return vb::Like(GetMember(window_, "Caption").ToString(), "*(Read-Only)"); }, false);
}

bool ItemWrapper::WriteSystemItem(bool& refusedByClass) {
  // The classes that write the item as a system record ask for the right to
  // change it first; the mail, post and public-copy wrappers' writes are
  // their own.
  const bool asksRight = kind_.commonWrite || ValueOr([&] { return Behaviour().AsksRightToChange(*this); }, false);
  if (asksRight && !Holds([&] { return n_.write.MessageCanModify(item_); })) {
    runtime::ShowMessage(n_.boxes, kNoRightToEdit, win::mb::Exclamation);
    itemChanged = false;
    return true;
  }
  if (ValueOr([&] { return Behaviour().RefusesWrite(*this); }, false)) {
    itemChanged = false;
    refusedByClass = true;
    return true;
  }
  Try([&] { Behaviour().BeforeSharedWrite(*this); });
  bool cancelled = false;
  if (kind_.commonWrite && !Holds([&] { return n_.write.CommonWriteEventHandler(Me(), kind_.raiseEvents); })) {
    cancelled = true;
  } else {
    if (kind_.written == WrittenID::NewItemID) Try([&] { n_.write.WriteNewItemID(Me()); });
    if (kind_.written == WrittenID::Item) Try([&] { n_.write.WriteItem(Me()); });
    if (kind_.relationship) Try([&] { n_.write.AssociationRelationship(item_); });
    if (kind_.userName) Try([&] { n_.write.WriteQvUserName(Me()); });
    if (kind_.saveOnWrite) Try([&] { n_.write.CommonSaveEventHandler(Me()); });
    Try([&] { Behaviour().AfterSharedWrite(*this); });
  }
  itemChanged = false;
  return cancelled;
}

bool ItemWrapper::OnWrite() {
  if (writing_) return false;
  firstSaveHistory_ = false;
  writing_ = true;
  struct WriteDone {
    bool& flag;
    ~WriteDone() { flag = false; }
  } done{writing_};
  const std::string name = HandlerName("Write");
  modQVL::TraceScope trace(n_.tracer, kind_.className, name.c_str());
  struct WriteEnd {
    ItemWrapper& wrapper;
    ~WriteEnd() { Try([&] { wrapper.Behaviour().WriteEnded(wrapper); }); }
  } ended{*this};
  const auto gate = ValueOr([&] { return Behaviour().GateWrite(*this); }, ItemClassBehaviour::WriteGate::Common);
  if (gate == ItemClassBehaviour::WriteGate::Refuse) return true;
  if (gate == ItemClassBehaviour::WriteGate::PassOver) return false;
  if (auto own = ValueOr([&] { return Behaviour().OwnWrite(*this); }, std::nullopt)) return *own;
  // While the window opens, and while the system saves the item itself
  // (OpenEvent lowered first), the write is not the user's.
  if (!openEvent) return false;
  bool cancelled = false;
  bool refusedByClass = false;
  // Only a changed or new item of a system folder, in a window that may
  // edit it, is written as a system record.
  if (!alias.empty() && (itemChanged || newItem) && !WindowIsReadOnly() &&
      !ValueOr([&] { return Behaviour().LeavesWriteAlone(*this); }, false)) {
    const bool wasNew = newItem;
    cancelled = WriteSystemItem(refusedByClass);
    firstSaveHistory_ = wasNew && kind_.commonWrite && !cancelled;
  }
  // A save the class refused stored nothing: the item's first write, with
  // its first-save work, is still to come.
  if (!kind_.keepsNewItem && !refusedByClass) newItem = false;
  return cancelled;
}

void ItemWrapper::TellWindowOfClose() {
  if (kind_.mail && windowWrapper_.HoldsObject()) {
    Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(windowWrapper_).SetItemCloseEvent(true); });
  }
}

bool ItemWrapper::OnSend() {
  const std::string name = HandlerName("Send");
  modQVL::TraceScope trace(n_.tracer, kind_.className, name.c_str());
  if (ValueOr([&] { return Behaviour().RefusesSend(*this); }, false)) return true;
  TellWindowOfClose();
  if (kind_.commonSend) Try([&] { n_.write.CommonSendEventHandler(Me()); });
  Try([&] { Behaviour().Send(*this); });
  return false;
}

void ItemWrapper::OnAttachmentAdd(const Variant& attachment) {
  // What an added attachment does is the contact's and the document's own
  // work; the contract hears the event, traces it and hands it on.
  const std::string name = HandlerName("AttachmentAdd");
  modQVL::TraceScope trace(n_.tracer, kind_.className, name.c_str());
  Try([&] { Behaviour().AttachmentAdd(*this, attachment); });
}

// ----- Close -------------------------------------------------------------------------

bool ItemWrapper::OnClose() {
  if (closing_) return false;
  closing_ = true;
  struct CloseDone {
    bool& flag;
    ~CloseDone() { flag = false; }
  } done{closing_};
  const std::string name = HandlerName("Close");
  modQVL::TraceScope trace(n_.tracer, kind_.className, name.c_str());
  using Settlement = ItemClassBehaviour::CloseSettlement;
  const Settlement settled = ValueOr([&] { return Behaviour().SettlesClose(*this); }, Settlement::GoOn);
  if (settled == Settlement::Cancel) return true;
  const Variant item = item_;
  Try([&] { Behaviour().PrepareClose(*this); });
  TellWindowOfClose();
  std::string caption;
  // Without a window there is no caption to read, and the error reading it
  // would raise matters only to a kind that reports it: the others skip
  // the raise, which every close of their items paid.
  std::optional<AutomationError> unreadable;
  if (window_.HoldsObject() || kind_.closeReportsErrors) {
    unreadable = CaughtError([&] { caption = GetMember(window_, "Caption").ToString(); });
  }
  bool plainWindow = !vb::Like(caption, "*(Read-Only)") && !vb::Like(caption, "*(Design)");
  if (unreadable && kind_.closeReportsErrors) {
    runtime::ShowStandardError(n_.boxes, name, *unreadable);
    plainWindow = false;
  }
  if (plainWindow) Try([&] { n_.close.SaveAndCloseInspector(Me()); });
  // Changes the user has not saved are the client's to ask about ("Do you
  // want to save changes?") once the Close is through: Yes saves them through
  // the Write handlers, No drops them. Saving them here would store what the
  // user may be about to discard, without asking.
  // Only a kind that saves at its close asks. A window closed by the save
  // and close above has ended this wrapper and let go of its item: there is
  // then nothing to read, and the error the read would raise at every such
  // close is not made.
  const bool nothingUnsaved =
      kind_.saveOnClose && item_.HoldsObject() && ValueOr([&] { return GetMember(item_, "Saved").ToBool(); }, false);
  if (nothingUnsaved) Try([&] { n_.write.CommonSaveEventHandler(Me()); });
  if (kind_.commonClose) Try([&] { n_.close.CommonCloseEventHandler(Me()); });
  Try([&] { Behaviour().Close(*this); });
  Try([&] { n_.close.CloseItem(Me()); });
  ReleaseUnlessShutDownByName();
  if (settled == Settlement::GoOn) return false;
  // The window closes here, saving its changes or without them, as the
  // client would once the Close is through; the client's close that raised
  // this one is then done with.
  const std::int32_t mode = settled == Settlement::Save ? kWrapperSave : kWrapperDiscard;
  Try([&] { CallMember(item, "Close", {Variant::Long(mode)}); });
  return true;
}

}  // namespace qv::items
