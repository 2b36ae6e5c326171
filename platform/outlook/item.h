#pragma once
// The mail client's items (ContactItem, MailItem, PostItem, AppointmentItem,
// MeetingItem, TaskItem, JournalItem, DocumentItem, DistListItem,
// ReportItem, NoteItem): one class, a property table over one store message.
// The built-in properties come from the catalogue; user properties are the
// message's named properties in PS_PUBLIC_STRINGS, so a property written
// through another face of the store is seen here too.
//
// Events (raised synchronously, handlers may re-enter): Open(Cancel),
// PropertyChange(Name), CustomPropertyChange(Name), Write(Cancel),
// Send(Cancel), Close(Cancel), AttachmentAdd(Attachment), Reply(Response,
// Cancel), ReplyAll(Response, Cancel), Forward(Forward, Cancel), Read.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/events.h"
#include "platform/automation/object.h"
#include "platform/mapi/fwd.h"
#include "platform/mapi/source.h"
#include "platform/outlook/catalogue.h"
#include "platform/outlook/session.h"

namespace qv::outlook {

class UserProperties;
class Recipients;
class Attachments;
class Links;
class Inspector;

struct ItemKindInfo {
  ItemKind kind;
  const char* typeName;      // "ContactItem"
  std::int32_t objectClass;  // OlObjectClass: 40
  const char* messageClass;  // the default message class: "IPM.Contact"
  const char* windowName;    // what an item window's caption calls it: "Contact"
};

const ItemKindInfo& InfoOf(ItemKind kind);
// The class of item a message class makes ("IPM.Contact.Customer" a contact).
ItemKind KindFromMessageClass(std::string_view messageClass);
// The item kind and message class of CreateItem's type (OlItemType); 5 for others.
ItemKind KindFromItemType(std::int32_t olItemType);

class Item : public Object, public mapi::MessageSource {
 public:
  Item(SessionRef session, mapi::MessagePtr message);
  ~Item() override;

  std::string TypeName() const override;
  const MemberTable& Members() const override;

  EventSource& Events() const { return events_; }
  ItemKind Kind() const { return kind_; }
  const ItemKindInfo& Info() const { return InfoOf(kind_); }
  const mapi::MessagePtr& Message() const { return message_; }
  const SessionRef& SessionWeak() const { return session_; }
  Session& S() const { return Live(session_); }

  // ----- properties -----------------------------------------------------
  Variant GetBuiltIn(const PropertyDef& def);
  // The value as the item's window shows it to the person at the screen:
  // the object-model guard, which stands between programs and the
  // addresses, does not ask.
  Variant ShownBuiltIn(const PropertyDef& def);
  void SetBuiltIn(const PropertyDef& def, const Variant& value);
  // Any built-in property of this class by name; 438 when it has none.
  Variant GetField(std::string_view name);
  void SetField(std::string_view name, const Variant& value);

  // The field - a built-in property of this class by name, else a user
  // property - as the store holds it now, without this object's unsaved
  // edits: what another session that opened the item would read. Empty for
  // an item never saved and for a user property the stored item lacks.
  Variant StoredValue(std::string_view name) const;

  std::string EntryId() const;  // "" until the item is saved
  std::string StoreId() const;
  std::string MessageClass() const;
  void SetMessageClass(const std::string& cls);
  // The script of the form published for the item's class, as its
  // FormDescription's ScriptText reads it; empty when the message carries
  // a one-off form of its own (OneOff). Read without the description: each
  // FormDescription is a copy of the form's whole definition.
  std::string PublishedFormScript();
  std::string Subject() const;
  // A contact's FullName, else the subject; what windows call the item.
  std::string DisplayText() const;
  // What lists and captions the item: its folder's display field
  // (Session::DisplayFieldOf) when that has a value, else DisplayText(),
  // else a contact's FileAs, else what the folder's owner says of an item
  // it leaves unnamed (Session::DescriptionOf). Empty only when all are.
  std::string ShownName();
  bool IsNew() const;
  bool Saved() const;
  bool UnRead() const;
  void SetUnRead(bool unread);
  bool Sent() const;
  // The folder the item lies in (null for a new item of no folder).
  mapi::FolderPtr ParentFolder() const;
  Variant ParentObject() const;

  std::shared_ptr<UserProperties> UserProps();
  std::shared_ptr<Recipients> RecipientList();
  std::shared_ptr<Attachments> AttachmentList();
  std::shared_ptr<Links> LinkList();

  // ----- actions ----------------------------------------------------------
  // Write(Cancel), then the store write; a cancelled Write saves nothing.
  // A failing write raises the client's error and leaves the stored item
  // as it was (the edits stay on this object).
  void Save();
  // Close(Cancel); then olSave saves, olDiscard drops the edits,
  // olPromptForSave asks; then the item's window (if any) closes.
  void Close(std::int32_t mode);
  // Opens the item's window: NewInspector (for a new window object),
  // Open(Cancel), the window shows, Activate. A cancelled Open shows nothing
  // and gives null.
  std::shared_ptr<Inspector> Display(bool modal = false);
  // The item's window object, made (NewInspector raised) when it has none.
  std::shared_ptr<Inspector> GetInspector();
  std::shared_ptr<Inspector> OpenInspector() const { return inspector_.lock(); }
  void SetInspector(const std::shared_ptr<Inspector>& inspector) { inspector_ = inspector; }
  void Delete();
  ItemPtr Copy();
  ItemPtr Move(const mapi::FolderPtr& dest);
  void Send();
  ItemPtr Reply(bool all);
  ItemPtr Forward();
  // Prints the item in the memo style (item_print.h) on the default printer;
  // the printer's error (482) when there is none.
  void PrintOut();
  void SaveAs(const std::string& path, std::int32_t type);
  bool Deleted() const { return deleted_; }

  // ----- for the collections and windows ------------------------------
  void RaisePropertyChange(const std::string& name);
  void RaiseCustomPropertyChange(const std::string& name);
  void MarkChanged() { changed_ = true; }
  // mapi::MessageSource: the safe-item and CDO faces bind to the message.
  mapi::MessagePtr SourceMessage() override { return message_; }

  // Raises the client's error when the item was moved or deleted.
  void RequireLive() const;
  // The item took the place of another message (after Send or Move).
  void Rebind(mapi::MessagePtr message);

 private:
  void ApplyContactRules();
  void DeliverToSelf();
  bool SetStored(const PropertyDef& def, const Variant& value);
  // An appointment's attendee fields are its recipients of one type: the
  // recipient type of the field, or -1 for any other field or kind.
  std::int32_t AttendeeType(const PropertyDef& def) const;
  // Setting one replaces the recipients of its type, resolved where the
  // address book knows them; false when the names were already those.
  bool SetAttendees(const PropertyDef& def, std::int32_t type, const std::string& names);
  // The stored copies of the attendee fields follow the recipients, so
  // that filters and views over the store read what the item shows.
  void StoreAttendeeFields();

  SessionRef session_;
  mapi::MessagePtr message_;
  ItemKind kind_;
  bool changed_ = false;
  bool deleted_ = false;
  std::weak_ptr<Inspector> inspector_;
  std::shared_ptr<UserProperties> userProps_;
  std::shared_ptr<Recipients> recipients_;
  std::shared_ptr<Attachments> attachments_;
  std::shared_ptr<Links> links_;
  mutable EventSource events_;
};

// The item behind a Variant (Nothing, another object: null).
ItemPtr AsItem(const Variant& v);

// One read transaction on every store of the item's profile, held while the
// handle lives (mapi::ProfileReads): for a caller's operation made of many
// reads. Null when the Variant is no live client item.
std::shared_ptr<void> HoldProfileReads(const Variant& item);

}  // namespace qv::outlook
