#include "addin/items/item_wrapper.h"

#include <utility>

#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/item.h"

namespace qv::items {

namespace {

bool WrapperIsSet(const Variant& value) { return value.IsObject() && !value.IsNothing(); }

constexpr const char* kPublicCopyUnsaved = "Cannot create a New Item until all required fields have been filled in!";

}  // namespace

std::shared_ptr<ItemWrapper> ItemWrapper::Create(const ItemWrapperKind& kind, const ItemWrapperNeighbours& neighbours) {
  return std::make_shared<ItemWrapper>(kind, neighbours);
}

ItemWrapper::ItemWrapper(const ItemWrapperKind& kind, const ItemWrapperNeighbours& neighbours)
    : controls(Variant(std::static_pointer_cast<Object>(Collection::Create()))), kind_(kind), n_(neighbours) {}

ItemWrapper::~ItemWrapper() { sink_.Disconnect(); }

Variant ItemWrapper::Me() { return Variant(shared_from_this()); }

// ----- binding -------------------------------------------------------------------

void ItemWrapper::Bind(const Variant& inspector) {
  if (!WrapperIsSet(inspector)) {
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
  item_ = WrapperIsSet(item) ? item : Variant::Nothing();
  if (!WrapperIsSet(item_)) return;
  auto client = std::dynamic_pointer_cast<outlook::Item>(item_.AsObject());
  if (!client) return;
  std::weak_ptr<Object> self = weak_from_this();
  sink_ = client->Events().Connect("", [self](std::string_view event, Args& args) {
    if (auto wrapper = std::static_pointer_cast<ItemWrapper>(self.lock())) wrapper->Dispatch(event, args);
  });
}

void ItemWrapper::ShutDown() {
  sink_.Disconnect();
  item_ = Variant::Nothing();
  window_ = Variant::Nothing();
  windowWrapper_ = Variant::Nothing();
  associated_ = Variant::Nothing();
  personalItem = Variant::Nothing();
  searchForm = Variant::Nothing();
  controls = Variant(std::static_pointer_cast<Object>(Collection::Create()));
}

void ItemWrapper::SetAssociated(const Variant& associated) {
  Variant kept = associated;
  Try([&] { kept = n_.open.CommonAssociatedProperty(Me(), associated); });
  associated_ = kept;
  if (!WrapperIsSet(associated_)) associatedAlias.clear();
}

void ItemWrapper::Dispatch(std::string_view event, Args& args) {
  // Held for the handler's length: closing the item ends the wrapper's
  // entry in the open-wrapper collection, its last owner.
  auto keep = shared_from_this();
  auto cancel = [&args](bool on) {
    if (on && !args.empty()) args[0] = Variant(true);
  };
  if (EqualsNoCase(event, "Open")) {
    cancel(OnOpen());
  } else if (EqualsNoCase(event, "PropertyChange") || EqualsNoCase(event, "CustomPropertyChange")) {
    OnPropertyChange(Arg(args, 0, Variant(std::string())).ToString());
  } else if (EqualsNoCase(event, "Write")) {
    cancel(OnWrite());
  } else if (EqualsNoCase(event, "Send")) {
    OnSend();
  } else if (EqualsNoCase(event, "Close")) {
    OnClose();
  }
  // The item's other events (Reply, Forward, Read ...) are not the
  // wrappers' concern here.
}

// ----- Open --------------------------------------------------------------------------

bool ItemWrapper::CancelOpening() {
  killItem = true;
  Try([&] { n_.close.DropUnopenedWrapper(Me()); });
  return true;
}

bool ItemWrapper::CloseAtOpening() {
  Try([&] { n_.close.CloseItem(Me()); });
  return true;
}

void ItemWrapper::MakeWindowWrapper() {
  Try([&] {
    Variant wrapper = n_.open.NewWindowWrapper();
    if (!WrapperIsSet(wrapper)) return;
    windowWrapper_ = wrapper;
    Target(wrapper).Set("ActiveInspector", GetMember(item_, "GetInspector"));
    if (kind_.mail) {
      LetMember(wrapper, "ItemID", Variant(itemId));
    } else {
      LetMember(wrapper, "Alias", Variant(alias));
    }
  });
}

bool ItemWrapper::OnOpen() {
  modQVL::TraceScope trace(n_.tracer, kind_.className, "Item_Open");
  if (killItem) return CancelOpening();
  if (!Holds([&] { return n_.open.SetAssociated(Me()); })) return CancelOpening();
  if (kind_.savedContact && WrapperIsSet(associated_) &&
      !Holds([&] { return n_.open.ItemWasSaved(associated_); })) {
    runtime::ShowMessage(n_.boxes, kPublicCopyUnsaved);
    return CancelOpening();
  }
  if (kind_.commonOpen) Try([&] { n_.open.CommonOpenEventHandler(Me()); });
  if (kind_.associationOpen && !Holds([&] { return n_.open.AssociationItemOpen(Me(), item_, associated_); })) {
    return CloseAtOpening();
  }
  if (kind_.associatedOpen &&
      !Holds([&] { return n_.open.CommonAssociatedOpenEvent(associated_, item_, Me()); })) {
    return CloseAtOpening();
  }
  if (kind_.searchFormOpen) Try([&] { n_.open.SearchFormItemOpen(Me()); });
  // A handler of the opening may have decided that the window is not to open.
  if (killItem) return CancelOpening();
  MakeWindowWrapper();
  openEvent = true;
  return false;
}

// ----- PropertyChange, CustomPropertyChange -------------------------------------------

void ItemWrapper::OnPropertyChange(const std::string& name) {
  modQVL::TraceScope trace(n_.tracer, kind_.className, "Item_PropertyChange");
  itemChanged = true;
  Try([&] { n_.change.LogFieldChanges(Me(), name); });
  Try([&] { n_.change.CommonPropertyChangeEventHandler(name, Me(), Variant::Nothing()); });
}

// ----- Write, Send -------------------------------------------------------------------

bool ItemWrapper::OnWrite() {
  if (writing_) return false;
  writing_ = true;
  struct WriteDone {
    bool& flag;
    ~WriteDone() { flag = false; }
  } done{writing_};
  modQVL::TraceScope trace(n_.tracer, kind_.className, "Item_Write");
  if (kind_.commonWrite &&
      !Holds([&] { return n_.write.CommonWriteEventHandler(Me(), kind_.raiseEvents); })) {
    return true;
  }
  if (kind_.written == WrittenID::NewItemID) Try([&] { n_.write.WriteNewItemID(Me()); });
  if (kind_.written == WrittenID::Item) Try([&] { n_.write.WriteItem(Me()); });
  if (kind_.relationship) Try([&] { n_.write.AssociationRelationship(item_); });
  if (kind_.userName) Try([&] { n_.write.WriteQvUserName(Me()); });
  if (kind_.saveOnWrite) Try([&] { n_.write.CommonSaveEventHandler(Me()); });
  return false;
}

void ItemWrapper::TellWindowOfClose() {
  if (kind_.mail && WrapperIsSet(windowWrapper_)) {
    Try([&] { LetMember(windowWrapper_, "ItemCloseEvent", Variant(true)); });
  }
}

void ItemWrapper::OnSend() {
  modQVL::TraceScope trace(n_.tracer, kind_.className, "Item_Send");
  TellWindowOfClose();
  if (kind_.commonSend) Try([&] { n_.write.CommonSendEventHandler(Me()); });
}

// ----- Close -------------------------------------------------------------------------

void ItemWrapper::OnClose() {
  if (closing_) return;
  closing_ = true;
  struct CloseDone {
    bool& flag;
    ~CloseDone() { flag = false; }
  } done{closing_};
  modQVL::TraceScope trace(n_.tracer, kind_.className, "Item_Close");
  TellWindowOfClose();
  const bool plainWindow = Holds([&] {
    const std::string caption = GetMember(window_, "Caption").ToString();
    return !vb::Like(caption, "*(Read-Only)") && !vb::Like(caption, "*(Design)");
  });
  if (plainWindow) Try([&] { n_.close.SaveAndCloseInspector(Me()); });
  // Changes the user has not saved are the client's to ask about ("Do you
  // want to save changes?") once the Close is through: Yes saves them through
  // the Write handlers, No drops them. Saving them here would store what the
  // user may be about to discard, without asking.
  const bool nothingUnsaved = ValueOr([&] { return GetMember(item_, "Saved").ToBool(); }, false);
  if (kind_.saveOnClose && nothingUnsaved) Try([&] { n_.write.CommonSaveEventHandler(Me()); });
  if (kind_.commonClose) Try([&] { n_.close.CommonCloseEventHandler(Me()); });
  Try([&] { n_.close.CloseItem(Me()); });
}

}  // namespace qv::items
