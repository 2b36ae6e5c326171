/*
 * Wraps a stored message as a client item: fields are read and written by name, events are raised
 * around changes, and actions such as save, send, move and reply work on the message beneath. A
 * field write passes from SetBuiltIn to SetStored, which converts the value and touches the
 * message only on a real difference; derived contact and attendee fields follow from there.
 * changed_ and the message's own modified state together tell whether a save is due. The session
 * keeps track of stored items, so code that moves or replaces the message must pair ForgetItem
 * with RememberItem. Handlers can delete the item, so RequireLive is repeated after events that
 * precede more work.
 */
#include "platform/outlook/item.h"

#include <fstream>
#include <map>
#include <optional>

#include "platform/automation/undo_on_throw.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/read_scope.h"
#include "platform/mapi/store.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/windows/desktop.h"
#include "platform/windows/message_box.h"
#include "platform/outlook/application.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item_print.h"
#include "platform/outlook/links.h"
#include "platform/outlook/propconv.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/userprops.h"
#include "platform/outlook/view_columns.h"

namespace qv::outlook {

namespace {

// The mail row must stay first, as InfoOf falls back to it for a kind with no row. The last column
// is the window's name in captions, as in "Untitled - Message".
const ItemKindInfo kInfos[] = {
    {ItemKind::Mail, "MailItem", olMail, "IPM.Note", "Message"},
    {ItemKind::Post, "PostItem", olPost, "IPM.Post", "Discussion"},
    {ItemKind::Appointment, "AppointmentItem", olAppointment, "IPM.Appointment", "Appointment"},
    {ItemKind::Meeting, "MeetingItem", olMeetingRequest, "IPM.Schedule.Meeting.Request", "Meeting"},
    {ItemKind::Task, "TaskItem", olTask, "IPM.Task", "Task"},
    {ItemKind::Journal, "JournalItem", olJournal, "IPM.Activity", "Journal Entry"},
    {ItemKind::Contact, "ContactItem", olContact, "IPM.Contact", "Contact"},
    {ItemKind::DistList, "DistListItem", olDistributionList, "IPM.DistList", "Distribution List"},
    {ItemKind::Document, "DocumentItem", olDocument, "IPM.Document", "Document"},
    {ItemKind::Report, "ReportItem", olReport, "REPORT.IPM.Note.NDR", "Report"},
    {ItemKind::Note, "NoteItem", olNote, "IPM.StickyNote", "Note"},
};

// Matches whole dotted parts: "IPM.Contact" and "ipm.contact.Custom" start with "IPM.Contact",
// while "IPM.Contacts" does not. The size test comes before the look at the character behind the
// prefix.
bool StartsNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix) &&
         (s.size() == prefix.size() || s[prefix.size()] == '.');
}

constexpr mapi::PropTag kDisplayTo = 0x0E04001E;
constexpr mapi::PropTag kSentMailEntryId = 0x0E0A0102;

}  // namespace

const ItemKindInfo& InfoOf(ItemKind kind) {
  for (const auto& i : kInfos) {
    if (i.kind == kind) return i;
  }
  return kInfos[0];
}

// Custom classes take the kind of the standard class they extend. An unknown or empty class is
// treated as mail, so this does not fail.
ItemKind KindFromMessageClass(std::string_view cls) {
  if (StartsNoCase(cls, "IPM.Contact")) return ItemKind::Contact;
  if (StartsNoCase(cls, "IPM.DistList")) return ItemKind::DistList;
  if (StartsNoCase(cls, "IPM.Appointment")) return ItemKind::Appointment;
  if (StartsNoCase(cls, "IPM.Schedule.Meeting")) return ItemKind::Meeting;
  if (StartsNoCase(cls, "IPM.Task")) return ItemKind::Task;
  if (StartsNoCase(cls, "IPM.Activity")) return ItemKind::Journal;
  if (StartsNoCase(cls, "IPM.Post")) return ItemKind::Post;
  if (StartsNoCase(cls, "IPM.Document")) return ItemKind::Document;
  if (StartsNoCase(cls, "IPM.StickyNote")) return ItemKind::Note;
  // Compared directly because the prefix already ends in a dot: StartsNoCase would want a second
  // dot after it and refuse "REPORT.IPM.Note.NDR".
  if (cls.size() >= 7 && EqualsNoCase(cls.substr(0, 7), "REPORT.")) return ItemKind::Report;
  return ItemKind::Mail;
}

ItemKind KindFromItemType(std::int32_t t) {
  switch (t) {
    case olMailItem: return ItemKind::Mail;
    case olAppointmentItem: return ItemKind::Appointment;
    case olContactItem: return ItemKind::Contact;
    case olTaskItem: return ItemKind::Task;
    case olJournalItem: return ItemKind::Journal;
    case olNoteItem: return ItemKind::Note;
    case olPostItem: return ItemKind::Post;
    case olDistributionListItem: return ItemKind::DistList;
    // Unlike an unknown message class, an unknown item type is the caller's error and raises.
    default: Raise(qv::err::InvalidCall, "CreateItem");
  }
}

ItemPtr AsItem(const Variant& v) {
  // A plain value, Nothing and an object of another type all give null; the caller chooses which
  // error to raise.
  if (!v.IsObject() || v.IsNothing()) return nullptr;
  return std::dynamic_pointer_cast<Item>(v.AsObject());
}

// The caller keeps one read transaction open for as long as it holds the result. Null, for
// something that is not an item or an item whose session has ended, means that nothing is held.
std::shared_ptr<void> HoldProfileReads(const Variant& item) {
  const ItemPtr client = AsItem(item);
  if (!client || client->SessionWeak().expired()) return nullptr;
  return std::make_shared<mapi::ProfileReads>(client->S().Profile());
}

Item::Item(SessionRef session, mapi::MessagePtr message)
    : session_(std::move(session)), message_(std::move(message)) {
  // A stored class is read in place: every item wrapped (each one a search
  // finds) asks it.
  const mapi::PropValue* stored =
      message_->Peek(mapi::WithType(mapi::tags::PR_MESSAGE_CLASS, mapi::PT_STRING8));
  // Peek finds the class when it is stored as an 8-bit string; otherwise GetString is asked, with
  // plain mail as the default for a message without a class.
  kind_ = stored ? KindFromMessageClass(stored->Str())
                 : KindFromMessageClass(message_->GetString(mapi::tags::PR_MESSAGE_CLASS, "IPM.Note"));
}

Item::~Item() {
  // An item may outlive its session, which then has nothing left to forget.
  if (auto s = session_.lock()) s->ForgetItem(*this);
}

std::string Item::TypeName() const { return InfoOf(kind_).typeName; }

void Item::RequireLive() const {
  if (deleted_) Fail(err::ObjectDeleted, text::kMovedOrDeleted);
}

// ----- properties ----------------------------------------------------------

namespace {

mapi::PropTag TagFor(mapi::Message& m, const PropertyDef& def, bool create) {
  // A named property has no fixed tag: the message is asked for the number its name is mapped to.
  // With create false an unmapped name gives 0, which callers test, so a mere read adds no name to
  // the store.
  if (!def.IsNamed()) return def.tag;
  mapi::NamedProp np = def.stringName ? mapi::NamedProp::Name(*def.set, def.stringName)
                                      : mapi::NamedProp::Id(*def.set, def.lid);
  return m.NamedTag(np, def.StoreType(), create);
}

// Looks a field up by name alone, with no regard to item kind or client version, so internal code
// can store fields a script on this version might not see. A misspelt name raises.
const PropertyDef& Def(std::string_view name) {
  for (const auto& d : AllProperties()) {
    if (EqualsNoCase(d.name, name)) return d;
  }
  Raise(qv::err::NoSuchMember, std::string(name));
}

std::string Text(Item& item, std::string_view name) {
  // A fixed version is passed instead of the session's, so the rules in this file can read fields
  // whatever client version is being run. A field this kind lacks reads as an empty string.
  const PropertyDef* d = FindProperty(name, item.Kind(), 12);
  return d ? item.GetBuiltIn(*d).Text() : std::string();
}

}  // namespace

Variant Item::StoredValue(std::string_view name) const {
  RequireLive();
  // A message that was not saved yet has no stored state to load, so the result is Empty.
  if (message_->IsNew()) return Variant();
  // A fresh read of the stored message: the edits of this object stay on it.
  mapi::MessagePtr stored = mapi::Message::Load(message_->GetStore(), message_->Id());
  if (const PropertyDef* d = FindProperty(name, kind_, S().Major())) {
    mapi::PropTag tag = TagFor(*stored, *d, false);
    std::optional<mapi::PropValue> value;
    if (tag != 0) value = stored->Get(tag);
    return ReadField(d->type, value);
  }
  const auto& store = stored->GetStore();
  // Not a built-in field, so it is searched for as a user property: a string-named property of the
  // public set, compared without regard to case. Each stored tag must be turned back into its
  // name, since the number alone does not tell it.
  for (mapi::PropTag tag : stored->PropTags()) {
    if (!mapi::IsNamedId(mapi::IdOf(tag))) continue;
    auto named = store->NameFromTag(tag);
    if (!named || named->set != mapi::psets::PS_PUBLIC_STRINGS || named->IsId()) continue;
    if (!EqualsNoCase(named->Text(), name)) continue;
    return ReadField(FieldTypeOf(mapi::TypeOf(tag)), stored->Get(tag));
  }
  return Variant();
}

Variant Item::GetBuiltIn(const PropertyDef& def) {
  RequireLive();
  // The access is noted before the value is read. ShownBuiltIn is the same read without the note,
  // for the client's own display.
  if (def.guarded) {
    if (auto s = session_.lock()) s->RecordGuarded(TypeName() + "." + def.name);
  }
  return ShownBuiltIn(def);
}

Variant Item::ShownBuiltIn(const PropertyDef& def) {
  RequireLive();
  // Attendee fields are computed from the recipients at each read, so they follow direct changes
  // to the recipient list even before a save updates the stored text.
  if (const std::int32_t type = AttendeeType(def); type >= 0) return Variant(RecipientList()->NamesOfType(type));
  mapi::PropTag tag = TagFor(*message_, def, false);
  std::optional<mapi::PropValue> stored;
  if (tag != 0) stored = message_->Get(tag);
  return ReadField(def.type, stored);
}

// Returns whether the message really changed, and raises no event; SetBuiltIn relies on both, to
// stay silent on equal values and to set derived fields quietly. A value that converts to nothing
// removes the property.
bool Item::SetStored(const PropertyDef& def, const Variant& value) {
  std::optional<mapi::PropValue> v = ToStored(def.type, def.StoreType(), value);
  // The name is mapped only when there is a value to store. Clearing a field whose name is
  // unmapped gives tag 0 and no old value, and so returns before DeleteProp.
  mapi::PropTag tag = TagFor(*message_, def, v.has_value());
  std::optional<mapi::PropValue> old;
  if (tag != 0) old = message_->Get(tag);
  if (v && old && *v == *old) return false;
  if (!v && !old) return false;
  if (v) {
    message_->Set(mapi::WithType(tag, def.StoreType()), *v);
  } else {
    message_->DeleteProp(tag);
  }
  changed_ = true;
  return true;
}

namespace {

// The client keeps no attendee text of its own: each of these fields is
// the "; "-joined display names of the appointment's recipients of a type.
struct AttendeeField {
  std::string_view name;
  std::int32_t type;
};
constexpr AttendeeField kAttendeeFields[] = {
    {"RequiredAttendees", olRequired},
    {"OptionalAttendees", olOptional},
    {"Resources", olResource},
};

// A typed list of names as the recipients would give it back.
std::string JoinedNames(const std::string& names) {
  // Parts are trimmed and empty ones dropped: " A ;;B; " becomes "A; B", the form NamesOfType is
  // compared in.
  std::string out;
  for (const auto& part : vb::Split(names, ";")) {
    const std::string name = vb::Trim(part);
    if (name.empty()) continue;
    if (!out.empty()) out += "; ";
    out += name;
  }
  return out;
}

}  // namespace

std::int32_t Item::AttendeeType(const PropertyDef& def) const {
  // -1 stands for "not an attendee field"; callers test for 0 or more. On other kinds a field of
  // the same name is an ordinary stored one.
  if (kind_ != ItemKind::Appointment) return -1;
  for (const auto& field : kAttendeeFields) {
    if (EqualsNoCase(def.name, field.name)) return field.type;
  }
  return -1;
}

bool Item::SetAttendees(const PropertyDef& def, std::int32_t type, const std::string& names) {
  auto list = RecipientList();
  // Names that are already the recipients' leave them as they are,
  // resolved entries included.
  if (JoinedNames(names) == list->NamesOfType(type)) return false;
  // The list is replaced first and the new entries are resolved by index afterwards; entries of
  // other types and those already resolved are passed over.
  list->SetNamesOfType(type, names);
  auto self = Self<Item>();
  const auto& recipients = message_->Recipients();
  for (std::size_t i = 0; i < recipients.size(); ++i) {
    Recipient recipient(self, i);
    if (recipient.Type() == type && !recipient.Resolved()) recipient.Resolve();
  }
  // The text is read back from the list instead of taken from the caller, because resolving can
  // change the display names.
  SetStored(def, Variant(list->NamesOfType(type)));
  // Set even if SetStored found the text equal, since the recipients themselves were replaced.
  changed_ = true;
  return true;
}

// Save calls this so the stored texts match recipients that were changed directly. A type with no
// names loses its property, and no name is mapped just to find that out.
void Item::StoreAttendeeFields() {
  if (kind_ != ItemKind::Appointment) return;
  auto list = RecipientList();
  for (const auto& field : kAttendeeFields) {
    const std::string names = list->NamesOfType(field.type);
    const PropertyDef& def = Def(field.name);
    const mapi::PropTag tag = TagFor(*message_, def, !names.empty());
    if (names.empty()) {
      if (tag != 0 && message_->Get(tag)) message_->DeleteProp(tag);
    } else {
      message_->Set(mapi::WithType(tag, def.StoreType()), mapi::PropValue::String(names));
    }
  }
}

namespace {

// "First Middle Last" or "Last, First Middle" into its parts.
void SplitFullName(const std::string& full, std::string& first, std::string& middle, std::string& last) {
  // Words are split at blanks and empty ones dropped. "A B C D" gives first A, middle "B C", last
  // D; "D, A B C" gives the same parts. A single word is a first name, and a blank text clears all
  // three.
  first.clear();
  middle.clear();
  last.clear();
  std::string s = vb::Trim(full);
  if (s.empty()) return;
  std::vector<std::string> words;
  auto comma = s.find(',');
  if (comma != std::string::npos) {
    last = vb::Trim(s.substr(0, comma));
    for (auto& w : vb::Split(vb::Trim(s.substr(comma + 1)), " ")) {
      if (!w.empty()) words.push_back(w);
    }
    if (!words.empty()) first = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) middle += (middle.empty() ? "" : " ") + words[i];
    return;
  }
  for (auto& w : vb::Split(s, " ")) {
    if (!w.empty()) words.push_back(w);
  }
  if (words.size() == 1) {
    first = words[0];
    return;
  }
  first = words.front();
  last = words.back();
  for (std::size_t i = 1; i + 1 < words.size(); ++i) middle += (middle.empty() ? "" : " ") + words[i];
}

}  // namespace

void Item::SetBuiltIn(const PropertyDef& def, const Variant& value) {
  RequireLive();
  // A field typed in raises its change handlers, which read the store many
  // times: one read transaction for all of it.
  mapi::ProfileReads reads(S().Profile());
  int major = S().Major();
  // A read-only field can become writable from a given version: with writableFrom 11 a write fails
  // on 10 and passes on 11. A writableFrom of 0 keeps it read-only on all versions.
  bool writable = !def.readOnly || (def.writableFrom != 0 && major >= def.writableFrom);
  if (!writable) Fail(err::Exception, "Property is read-only.");
  if (const std::int32_t type = AttendeeType(def); type >= 0) {
    // An unchanged value ends here with no derived fields and no event, which also stops handlers
    // that write the same value back from looping.
    if (!SetAttendees(def, type, value.Text())) return;
  } else if (!SetStored(def, value)) {
    return;
  }
  if (kind_ == ItemKind::Contact) {
    // def.name carries the table's spelling, so these exact comparisons hold however the caller
    // wrote the name. Derived fields go through SetStored and raise no PropertyChange of their
    // own.
    std::string n = def.name;
    if (n == "FullName") {
      std::string first, middle, last;
      SplitFullName(value.Text(), first, middle, last);
      SetStored(Def("FirstName"), first);
      SetStored(Def("MiddleName"), middle);
      SetStored(Def("LastName"), last);
    } else if (n == "FirstName" || n == "MiddleName" || n == "LastName") {
      // Rebuilt from the stored parts, the one just written included: first "A", no middle and
      // last "C" give "A C" without a double blank.
      std::string full;
      for (const char* part : {"FirstName", "MiddleName", "LastName"}) {
        std::string t = vb::Trim(Text(*this, part));
        if (!t.empty()) full += (full.empty() ? "" : " ") + t;
      }
      SetStored(Def("FullName"), full);
    } else if (n == "Email1Address" || n == "Email2Address" || n == "Email3Address") {
      // The display name follows the address, as the client sets it.
      std::string prefix = n.substr(0, 6);
      std::string addr = value.Text();
      std::string full = Text(*this, "FullName");
      // With a full name this gives "Full Name (address)", without one the bare address, and an
      // empty address clears the display name.
      std::string display = addr.empty() ? std::string() : (full.empty() ? addr : full + " (" + addr + ")");
      SetStored(Def(prefix + "DisplayName"), display);
      // An address type that is already set is kept, so SMTP is just the default for a new
      // address.
      if (!addr.empty() && Text(*this, prefix + "AddressType").empty()) SetStored(Def(prefix + "AddressType"), "SMTP");
    }
  }
  // Raised after the derived fields are stored, so a handler sees them in step with the new value.
  RaisePropertyChange(def.name);
  if (auto insp = inspector_.lock()) insp->RefreshCaption();
}

Variant Item::GetField(std::string_view name) {
  // A field not known for this kind and version falls through to the object's member table, so
  // computed members can be reached by name as well.
  const PropertyDef* d = FindProperty(name, kind_, S().Major());
  if (!d) {
    Args none;
    return Object::Get(name, none);
  }
  return GetBuiltIn(*d);
}

void Item::SetField(std::string_view name, const Variant& value) {
  const PropertyDef* d = FindProperty(name, kind_, S().Major());
  if (!d) {
    Args none;
    Object::Let(name, none, value);
    return;
  }
  // Built-in fields take the full path, with the read-only check, derived fields and events.
  SetBuiltIn(*d, value);
}

void Item::RaisePropertyChange(const std::string& name) {
  Args a{Variant(name)};
  events_.Raise("PropertyChange", a);
}

void Item::RaiseCustomPropertyChange(const std::string& name) {
  Args a{Variant(name)};
  events_.Raise("CustomPropertyChange", a);
}

std::string Item::EntryId() const {
  RequireLive();
  // An item has no EntryID until its first save; callers get an empty string until then.
  if (message_->IsNew()) return {};
  return mapi::ToHex(message_->EntryId());
}

std::string Item::StoreId() const { return message_->GetStore()->EntryIdHex(); }

std::string Item::MessageClass() const { return message_->GetString(mapi::tags::PR_MESSAGE_CLASS, "IPM.Note"); }

// Goes through the ordinary field write, so PropertyChange is raised. kind_ was set from the class
// at construction and is not worked out again here.
void Item::SetMessageClass(const std::string& cls) { SetBuiltIn(Def("MessageClass"), cls); }

std::string Item::PublishedFormScript() {
  // The same lookups as the FormDescription member: the folder's forms are
  // searched for a class the registry does not know yet.
  const std::shared_ptr<const FormDefinition> def = S().Forms().SharedFor(MessageClass(), ParentFolder());
  // A script the message carries itself takes the place of the published one, so none is reported
  // here. The lookup comes first all the same, and it enters a folder's form in the registry.
  if (message_ && CarriedFormScript(*message_)) return std::string();
  return def ? def->scriptText : std::string();
}

std::string Item::Subject() const { return message_->GetString(mapi::tags::PR_SUBJECT); }

std::string Item::DisplayText() const {
  // A contact is known by its display name and falls back to the subject when that is empty.
  if (kind_ == ItemKind::Contact) {
    std::string full = message_->GetString(mapi::tags::PR_DISPLAY_NAME);
    if (!full.empty()) return full;
  }
  return Subject();
}

std::string Item::ShownName() {
  // Tries in turn the field the folder displays, the item's own text, FileAs for a contact and the
  // session's description. The window caption says "Untitled" only when all of these are empty.
  const std::string field = S().DisplayFieldOf(ParentFolder());
  if (!field.empty()) {
    std::string shown = ShownFieldText(*this, field);
    if (!shown.empty()) return shown;
  }
  std::string own = DisplayText();
  if (own.empty() && kind_ == ItemKind::Contact) own = Text(*this, "FileAs");
  if (own.empty()) own = S().DescriptionOf(*this);
  return own;
}

bool Item::IsNew() const { return message_->IsNew(); }

// changed_ records edits made through this object, while IsModified also catches those made on the
// message itself.
bool Item::Saved() const { return !deleted_ && !message_->IsNew() && !changed_ && !message_->IsModified(); }

bool Item::UnRead() const {
  auto f = message_->Get(mapi::tags::PR_MESSAGE_FLAGS);
  // A message without flags counts as read.
  return f && (f->Int() & mapi::MSGFLAG_READ) == 0;
}

void Item::SetUnRead(bool unread) {
  RequireLive();
  if (unread == UnRead()) return;
  auto f = message_->Get(mapi::tags::PR_MESSAGE_FLAGS);
  std::int32_t flags = f ? static_cast<std::int32_t>(f->Int()) : 0;
  // Only the read bit is touched and the rest are kept: flags 9, read and unsent, become 8 when
  // marked unread.
  flags = unread ? (flags & ~mapi::MSGFLAG_READ) : (flags | mapi::MSGFLAG_READ);
  message_->Set(mapi::tags::PR_MESSAGE_FLAGS, mapi::PropValue::Long(flags));
  changed_ = true;
  RaisePropertyChange("UnRead");
}

bool Item::Sent() const {
  auto f = message_->Get(mapi::tags::PR_MESSAGE_FLAGS);
  // A message not yet stored does not count as sent, whatever its flags say.
  return f && (f->Int() & mapi::MSGFLAG_UNSENT) == 0 && !message_->IsNew();
}

mapi::FolderPtr Item::ParentFolder() const {
  // An embedded message lives in an attachment and has no folder. A failed lookup also gives null,
  // so callers must be ready for an item without a parent.
  if (message_->IsEmbedded()) return nullptr;
  try {
    return message_->Parent();
  } catch (const AutomationError&) {
    return nullptr;
  }
}

Variant Item::ParentObject() const {
  auto f = ParentFolder();
  if (!f) return Variant::Nothing();
  return Variant(S().WrapFolder(f));
}

std::shared_ptr<UserProperties> Item::UserProps() {
  // Made on first use and kept, so repeated calls give the same collection object; the three
  // accessors below work the same way.
  if (!userProps_) userProps_ = std::make_shared<UserProperties>(Self<Item>());
  return userProps_;
}
std::shared_ptr<Recipients> Item::RecipientList() {
  if (!recipients_) recipients_ = std::make_shared<Recipients>(Self<Item>());
  return recipients_;
}
std::shared_ptr<Attachments> Item::AttachmentList() {
  if (!attachments_) attachments_ = std::make_shared<Attachments>(Self<Item>());
  return attachments_;
}
std::shared_ptr<Links> Item::LinkList() {
  if (!links_) links_ = std::make_shared<Links>(Self<Item>());
  return links_;
}

// ----- actions -----------------------------------------------------------------

void Item::ApplyContactRules() {
  // A FileAs that is already there is left alone. Otherwise last "B" and first "A" give "B, A"; a
  // first name with no last name falls through to FullName, and CompanyName is the last resort.
  if (!Text(*this, "FileAs").empty()) return;
  std::string last = Text(*this, "LastName"), first = Text(*this, "FirstName");
  std::string fileAs;
  if (!last.empty()) {
    fileAs = first.empty() ? last : last + ", " + first;
  } else if (!Text(*this, "FullName").empty()) {
    fileAs = Text(*this, "FullName");
  } else {
    fileAs = Text(*this, "CompanyName");
  }
  if (!fileAs.empty()) SetStored(Def("FileAs"), fileAs);
}

void Item::Save() {
  RequireLive();
  Session& s = S();
  // One unit of work on the item's store from the Write event to the
  // folder's ItemAdd or ItemChange: what the event handlers write with the
  // item in the same store (a history item, link updates) lands with the
  // item's own save or, after a failure or a kill on the way, not at all.
  std::optional<mapi::UnitOfWork> unit;
  try {
    unit.emplace(message_->GetStore());
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
  Args a{Variant(false)};
  events_.Raise("Write", a);
  // The item stays unsaved and no later event is raised.
  if (a[0].ToBool()) {
    // A cancelled write keeps what the handlers wrote, as it always has.
    unit->Commit();
    return;
  }
  // A Write handler may have deleted the item.
  RequireLive();
  // The derived fields are filled after Write, so they take in what its handlers changed, and
  // before SaveChanges, so they are stored with the rest.
  if (kind_ == ItemKind::Contact) ApplyContactRules();
  StoreAttendeeFields();
  s.CheckSaveFault(*this);
  // Asked before SaveChanges, after which the message is no longer new; the choice between ItemAdd
  // and ItemChange rests on it.
  bool wasNew = IsNew();
  try {
    // Whatever the save raises leaves this call, and `unit` with it: the
    // unit undoes the half-written save with everything else it holds.
    message_->SaveChanges(false, mapi::Message::FailedSave::UndoneByCaller);
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
  // Cleared before AfterWrite and the folder events, so their handlers see the item as saved.
  changed_ = false;
  // A commit that fails leaves the item unsaved, as the store has it.
  UndoOnThrow stillChanged([this] { changed_ = true; });
  auto self = Self<Item>();
  if (wasNew) s.RememberItem(self);
  // Stored now, with its EntryID, and still inside the save's unit: what a
  // handler can only write once the item is stored (a new item's history)
  // lands with the item, or not at all.
  Args after;
  events_.Raise("AfterWrite", after);
  // An item without a folder, such as an embedded one, raises no folder event.
  if (auto f = ParentFolder()) {
    if (wasNew) {
      s.RaiseItemAdd(*f, self);
    } else {
      s.RaiseItemChange(*f, self);
    }
  }
  try {
    unit->Commit();
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
  if (auto insp = inspector_.lock()) insp->RefreshCaption();
}

void Item::Close(std::int32_t mode) {
  if (mode < olSave || mode > olPromptForSave) Raise(qv::err::InvalidCall, "Close");
  // The end of the window can release the last reference to the item while this call is still
  // running.
  auto self = Self<Item>();
  // The close's handlers, its save and the window's end (the history the
  // product writes there) read in one read transaction; not across the
  // save question asked here.
  std::optional<mapi::ProfileReads> reads;
  if (auto session = session_.lock()) reads.emplace(session->Profile());
  Args a{Variant(false)};
  events_.Raise("Close", a);
  // A cancelled close leaves the item unsaved and its window open.
  if (a[0].ToBool()) return;
  if (!deleted_ && !Saved()) {
    int choice = mode;
    if (mode == olPromptForSave) {
      reads.reset();
      auto r = win::ShowMessageBox(text::kSaveChangesQuestion, win::mb::YesNoCancel | win::mb::Exclamation,
                                   kClientTitle);
      // The session is locked anew, as it may have ended while the question was on screen.
      if (auto session = session_.lock()) reads.emplace(session->Profile());
      // Cancel, or a box that gave no answer, stops the close after the Close event has already
      // been raised.
      if (r == static_cast<std::int32_t>(win::BoxResult::Cancel) || r == 0) return;
      choice = r == static_cast<std::int32_t>(win::BoxResult::Yes) ? olSave : olDiscard;
    }
    if (choice == olSave) {
      Save();
    } else {
      // A stored message goes back to its stored state; a new one has no such state and is just
      // dropped.
      if (!IsNew()) message_->Revert();
      changed_ = false;
    }
  }
  if (auto insp = inspector_.lock()) insp->WindowClosed();
}

std::shared_ptr<Inspector> Item::GetInspector() {
  RequireLive();
  // A window that was closed but is still referenced elsewhere does not count, so a new one is
  // made. It is returned without being shown.
  if (auto insp = inspector_.lock(); insp && insp->IsOpen()) return insp;
  return Inspector::Create(session_, Self<Item>());
}

std::shared_ptr<Inspector> Item::Display(bool modal) {
  RequireLive();
  // The window's form fills its lists and view controls: one read
  // transaction for all of it.
  mapi::ProfileReads reads(S().Profile());
  auto insp = GetInspector();
  // Null tells the caller that an Open handler cancelled and the window is gone.
  if (!insp->Show()) return nullptr;
  if (modal) S().RecordAction("Display modal: " + DisplayText());
  return insp;
}

void Item::Delete() {
  RequireLive();
  Session& s = S();
  auto self = Self<Item>();
  auto folder = ParentFolder();
  if (IsNew()) {
    // Nothing is stored yet, so no folder changes and no folder event is due.
    deleted_ = true;
  } else {
    auto store = message_->GetStore();
    mapi::FolderPtr trash;
    // A store without a Deleted Items folder leaves trash null, which leads to the soft delete
    // below.
    try {
      trash = store->GetDefaultFolder(mapi::DefaultFolder::DeletedItems);
    } catch (const AutomationError&) {
    }
    try {
      // An item already in Deleted Items, or one without a folder, is soft-deleted instead of
      // being moved.
      if (trash && folder && trash->Id() != folder->Id()) {
        message_->MoveTo(*trash);
        // Marked deleted and forgotten before the events, so handlers find this object dead. The
        // message in Deleted Items gets a wrapper of its own, opened by the EntryID it has after
        // the move.
        deleted_ = true;
        s.ForgetItem(*this);
        if (folder) s.RaiseItemRemove(*folder);
        auto moved = s.WrapMessage(store->OpenMessage(message_->EntryId()));
        s.RaiseItemAdd(*trash, moved);
      } else {
        message_->Delete(mapi::DeleteMode::Soft);
        deleted_ = true;
        s.ForgetItem(*this);
        if (folder) s.RaiseItemRemove(*folder);
      }
    } catch (const AutomationError& e) {
      RethrowAsClientError(e);
    }
  }
  // The window goes without the item's Close event, so a handler cannot cancel at this point.
  if (auto insp = inspector_.lock()) insp->WindowClosed();
}

ItemPtr Item::Copy() {
  RequireLive();
  auto folder = ParentFolder();
  if (!folder) Fail(err::Exception, text::kOperationFailed);
  // The copy is made from a stored message, so a new item is saved first.
  if (IsNew()) Save();
  mapi::MessagePtr copy;
  try {
    copy = message_->CopyTo(*folder);
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
  auto item = S().WrapMessage(copy);
  S().RaiseItemAdd(*folder, item);
  return item;
}

ItemPtr Item::Move(const mapi::FolderPtr& dest) {
  RequireLive();
  if (!dest) Raise(qv::err::ObjectRequired, "Move");
  Session& s = S();
  auto self = Self<Item>();
  auto from = ParentFolder();
  if (IsNew()) Save();
  // Forgotten before the move and remembered after it, on failure too; otherwise the session would
  // lose track of an item that still exists. Unlike Delete, this same object goes along to the new
  // folder.
  s.ForgetItem(*this);
  try {
    message_->MoveTo(*dest);
  } catch (const AutomationError& e) {
    s.RememberItem(self);
    RethrowAsClientError(e);
  }
  s.RememberItem(self);
  if (from) s.RaiseItemRemove(*from);
  s.RaiseItemAdd(*dest, self);
  return self;
}

void Item::Rebind(mapi::MessagePtr message) {
  S().ForgetItem(*this);
  message_ = std::move(message);
  // A new message is left out here; Save registers it once it is stored.
  if (!message_->IsNew()) S().RememberItem(Self<Item>());
}

void Item::DeliverToSelf() {
  Session& s = S();
  // When the current user is among the recipients, the sent message is copied straight to the
  // user's Inbox.
  const auto& me = s.Profile().CurrentUser();
  bool toMe = false;
  for (const auto& r : message_->Recipients()) {
    // The display name is compared too, for a recipient whose name is the address itself. Empty
    // values are skipped on both sides, so a user without an address matches nothing.
    for (auto tag : {mapi::tags::PR_EMAIL_ADDRESS, mapi::tags::PR_SMTP_ADDRESS, mapi::tags::PR_DISPLAY_NAME}) {
      auto v = r.Get(tag);
      if (!v || v->Type() != mapi::PT_STRING8 || v->Str().empty()) continue;
      if ((!me.smtp.empty() && EqualsNoCase(v->Str(), me.smtp)) ||
          (!me.address.empty() && EqualsNoCase(v->Str(), me.address)))
        toMe = true;
    }
  }
  if (!toMe) return;
  mapi::FolderPtr inbox;
  try {
    inbox = s.Profile().DefaultStore()->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  } catch (const AutomationError&) {
    return;
  }
  auto copy = message_->CopyTo(*inbox);
  // Flags of 0 make the copy unread and no longer a draft, whatever the original had.
  copy->Set(mapi::tags::PR_MESSAGE_FLAGS, mapi::PropValue::Long(0));
  copy->Set(mapi::tags::PR_MESSAGE_DELIVERY_TIME, mapi::PropValue::Systime(vb::Now()));
  copy->SaveChanges(true);
  auto item = s.WrapMessage(copy);
  // The copy is saved and wrapped first, so ItemAdd and then the new-mail event speak of an item
  // with an EntryID.
  s.RaiseItemAdd(*inbox, item);
  RaiseNewMail(s, item->EntryId());
}

void Item::Send() {
  RequireLive();
  Session& s = S();
  auto self = Self<Item>();
  bool addressed = kind_ == ItemKind::Mail || kind_ == ItemKind::Meeting || kind_ == ItemKind::Task ||
                   kind_ == ItemKind::Appointment || kind_ == ItemKind::Post || kind_ == ItemKind::Journal;
  if (!addressed) Raise(qv::err::NoSuchMember, "Send");
  // A post goes to a folder and needs no recipients. For the other kinds names are resolved before
  // the Send event, so its handlers see resolved ones.
  if (kind_ != ItemKind::Post) {
    if (message_->Recipients().empty()) Fail(err::Exception, "There must be at least one name or distribution list in the To, Cc, or Bcc box.");
    if (!RecipientList()->ResolveAll()) Fail(err::Exception, std::string(kClientTitle) + " does not recognize one or more names. ");
  }
  Args a{Variant(false)};
  events_.Raise("Send", a);
  if (a[0].ToBool()) return;
  // The application's ItemSend comes after the item's own Send; a cancel in either leaves the item
  // unsent and its window open.
  if (!RaiseItemSend(s, self)) return;
  // A handler of either event may have deleted the item.
  RequireLive();
  const auto& me = s.Profile().CurrentUser();
  message_->Set(mapi::tags::PR_SENDER_NAME, mapi::PropValue::String(me.name));
  message_->Set(mapi::tags::PR_SENDER_EMAIL_ADDRESS, mapi::PropValue::String(me.address));
  message_->Set(mapi::tags::PR_SENDER_ADDRTYPE, mapi::PropValue::String(me.type.empty() ? "SMTP" : me.type));
  message_->Set(mapi::tags::PR_SENT_REPRESENTING_NAME, mapi::PropValue::String(me.name));
  message_->Set(mapi::tags::PR_CLIENT_SUBMIT_TIME, mapi::PropValue::Systime(vb::Now()));
  message_->Set(mapi::tags::PR_MESSAGE_DELIVERY_TIME, mapi::PropValue::Systime(vb::Now()));
  // The flags are replaced as a whole, which drops the unsent bit and so makes Sent true once the
  // message is stored.
  message_->Set(mapi::tags::PR_MESSAGE_FLAGS, mapi::PropValue::Long(mapi::MSGFLAG_READ | mapi::MSGFLAG_FROMME));
  message_->Set(kDisplayTo, mapi::PropValue::String(RecipientList()->NamesOfType(olTo)));
  s.RecordAction("Send: " + Subject());
  // Mail and meeting items leave their folder; the other kinds are saved where they are, with
  // Save's own events.
  if (kind_ == ItemKind::Mail || kind_ == ItemKind::Meeting) {
    auto from = ParentFolder();
    bool wasNew = IsNew();
    mapi::FolderPtr sent;
    // The item may name its own folder for sent mail. One that cannot be opened falls back to Sent
    // Items.
    if (auto v = message_->Get(kSentMailEntryId); v && v->Type() == mapi::PT_BINARY) {
      try {
        sent = s.Profile().OpenFolder(v->Bin());
      } catch (const AutomationError&) {
      }
    }
    if (!sent) sent = message_->GetStore()->GetDefaultFolder(mapi::DefaultFolder::SentItems);
    // Read while the message still exists, as it decides whether the message is deleted below.
    bool deleteAfter = GetField("DeleteAfterSubmit").ToBool();
    try {
      // Copying and moving need a stored message, so a new one is saved first, without the Write
      // event that Save would raise.
      if (wasNew) message_->SaveChanges();
      s.ForgetItem(*this);
      DeliverToSelf();
      if (deleteAfter) {
        message_->Delete(mapi::DeleteMode::Hard);
        deleted_ = true;
        // An item that was new had not been announced to the folder with ItemAdd, so no removal is
        // raised for it either.
        if (from && !wasNew) s.RaiseItemRemove(*from);
      } else {
        message_->MoveTo(*sent);
        changed_ = false;
        s.RememberItem(self);
        if (from && !wasNew) s.RaiseItemRemove(*from);
        s.RaiseItemAdd(*sent, self);
      }
    } catch (const AutomationError& e) {
      RethrowAsClientError(e);
    }
  } else {
    Save();
  }
  // Close is raised for the handlers' sake, but its Cancel is not read: the item has already been
  // sent.
  if (auto insp = inspector_.lock()) {
    Args c{Variant(false)};
    events_.Raise("Close", c);
    insp->WindowClosed();
  }
}

namespace {

std::string QuotedOriginal(Item& item) {
  std::string from = item.Message()->GetString(mapi::tags::PR_SENDER_NAME);
  std::string out = "\r\n\r\n-----Original Message-----\r\n";
  out += "From: " + from + "\r\n";
  auto sent = item.Message()->Get(mapi::tags::PR_CLIENT_SUBMIT_TIME);
  // An original that was not submitted has no submit time, and the Sent line is left out.
  if (sent) out += "Sent: " + vb::DateToString(sent->Time()) + "\r\n";
  out += "Subject: " + item.Subject() + "\r\n\r\n";
  out += item.Message()->GetString(mapi::tags::PR_BODY);
  return out;
}

// Where a response is made: the Drafts of the answered item's store, and
// for an item of a store without one (a public folder's) the Drafts of the
// user's own mailbox, as the client does.
mapi::FolderPtr ResponseDrafts(Session& s, mapi::Message& message) {
  try {
    return message.GetStore()->GetDefaultFolder(mapi::DefaultFolder::Drafts);
  } catch (const AutomationError&) {
    return s.Profile().DefaultStore()->GetDefaultFolder(mapi::DefaultFolder::Drafts);
  }
}

}  // namespace

ItemPtr Item::Reply(bool all) {
  RequireLive();
  Session& s = S();
  auto m = ResponseDrafts(s, *message_)->CreateMessage();
  m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String("IPM.Note"));
  m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("RE: " + Subject()));
  m->Set(mapi::tags::PR_BODY, mapi::PropValue::String(QuotedOriginal(*this)));
  m->Set(mapi::tags::PR_MESSAGE_FLAGS, mapi::PropValue::Long(mapi::MSGFLAG_READ | mapi::MSGFLAG_UNSENT));
  std::string senderName = message_->GetString(mapi::tags::PR_SENDER_NAME);
  std::string senderAddr = message_->GetString(mapi::tags::PR_SENDER_EMAIL_ADDRESS);
  // With neither a name nor an address the reply starts without a recipient; a missing name is
  // replaced by the address.
  if (!senderName.empty() || !senderAddr.empty()) {
    m->AddRecipient(senderName.empty() ? senderAddr : senderName, senderAddr,
                    message_->GetString(mapi::tags::PR_SENDER_ADDRTYPE, "SMTP"), mapi::MAPI_TO);
  }
  if (all) {
    const auto& me = s.Profile().CurrentUser();
    for (const auto& r : message_->Recipients()) {
      auto type = r.Get(mapi::tags::PR_RECIPIENT_TYPE);
      // A recipient without a type counts as To, and Bcc recipients are left out of the reply.
      std::int32_t t = type ? static_cast<std::int32_t>(type->Int()) : mapi::MAPI_TO;
      if (t == mapi::MAPI_BCC) continue;
      auto addr = r.Get(mapi::tags::PR_EMAIL_ADDRESS);
      auto name = r.Get(mapi::tags::PR_DISPLAY_NAME);
      std::string a = addr ? addr->Str() : std::string();
      // The user is dropped, and so is the sender, who is on the To line already. A recipient
      // without an address cannot be compared and is kept.
      if (!a.empty() && (EqualsNoCase(a, me.address) || EqualsNoCase(a, me.smtp) || EqualsNoCase(a, senderAddr)))
        continue;
      auto at = r.Get(mapi::tags::PR_ADDRTYPE);
      m->AddRecipient(name ? name->Str() : a, a, at ? at->Str() : "SMTP",
                      static_cast<mapi::RecipientType>(t == mapi::MAPI_CC ? mapi::MAPI_CC : mapi::MAPI_TO));
    }
  }
  auto reply = std::make_shared<Item>(session_, m);
  // Clients before version 10 raise no event here. A cancel returns null before a window is made.
  if (s.Major() >= 10) {
    Args a{Variant(reply), Variant(false)};
    events_.Raise(all ? "ReplyAll" : "Reply", a);
    if (a[1].ToBool()) return nullptr;
  }
  // The window is made but not shown; its place in the collection keeps the reply alive until it
  // is displayed or closed.
  Inspector::Create(session_, reply);
  return reply;
}

ItemPtr Item::Forward() {
  RequireLive();
  Session& s = S();
  auto m = ResponseDrafts(s, *message_)->CreateMessage();
  bool isMail = kind_ == ItemKind::Mail || kind_ == ItemKind::Post || kind_ == ItemKind::Meeting;
  m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String("IPM.Note"));
  m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("FW: " + Subject()));
  m->Set(mapi::tags::PR_MESSAGE_FLAGS, mapi::PropValue::Long(mapi::MSGFLAG_READ | mapi::MSGFLAG_UNSENT));
  if (isMail) {
    m->Set(mapi::tags::PR_BODY, mapi::PropValue::String(QuotedOriginal(*this)));
    for (const auto& att : message_->Attachments()) {
      auto copy = m->CreateAttachment();
      for (const auto& [tag, value] : att->Props().Raw()) {
        // The attachment number belongs to the original message; the copy keeps the one
        // CreateAttachment gave it.
        if (tag != mapi::tags::PR_ATTACH_NUM) copy->Set(tag, value);
      }
    }
  } else {
    // Other items travel as an attachment of the forward.
    if (IsNew()) Save();
    auto att = m->CreateAttachment();
    auto embedded = att->EmbeddedMessage(true);
    for (auto tag : message_->PropTags()) {
      // Ids from 0x8000 up are named properties, whose numbers are assigned per store and could
      // mean another field in the response's store.
      if (mapi::IdOf(tag) >= 0x8000) continue;
      // These identify the original or describe access to it; the embedded copy must not pass for
      // the same stored object.
      if (tag == mapi::tags::PR_ENTRYID || tag == mapi::tags::PR_PARENT_ENTRYID || tag == mapi::tags::PR_STORE_ENTRYID ||
          tag == mapi::tags::PR_RECORD_KEY || tag == mapi::tags::PR_SEARCH_KEY || tag == mapi::tags::PR_CHANGE_KEY ||
          tag == mapi::tags::PR_INSTANCE_KEY || tag == mapi::tags::PR_STORE_RECORD_KEY ||
          tag == mapi::tags::PR_OBJECT_TYPE || tag == mapi::tags::PR_ACCESS || tag == mapi::tags::PR_ACCESS_LEVEL)
        continue;
      if (auto v = message_->Get(tag)) {
        // A property the embedded message refuses is left out, so that one of them does not stop
        // the whole forward.
        try {
          embedded->Set(tag, *v);
        } catch (const AutomationError&) {
        }
      }
    }
    att->Set(mapi::tags::PR_DISPLAY_NAME, mapi::PropValue::String(DisplayText()));
  }
  auto fwd = std::make_shared<Item>(session_, m);
  if (s.Major() >= 10) {
    Args a{Variant(fwd), Variant(false)};
    events_.Raise("Forward", a);
    if (a[1].ToBool()) return nullptr;
  }
  Inspector::Create(session_, fwd);
  return fwd;
}

void Item::PrintOut() {
  RequireLive();
  // Recorded before printing, so an attempt that fails at the printer is on record too.
  S().RecordAction("PrintOut: " + DisplayText());
  // The client prints on the default printer without asking; with none it
  // fails as the printer's error.
  win::CurrentPrinters().PrintOnDefault(MemoStyleJob(*this));
}

void Item::SaveAs(const std::string& path, std::int32_t type) {
  RequireLive();
  if (path.empty()) Raise(qv::err::InvalidCall, "SaveAs");
  try {
    // The message writes these formats itself, with its properties; the rest are written below as
    // plain text files.
    if (type == olMSG || type == olMSGUnicode || type == olTemplate) {
      message_->SaveAsFile(path);
      return;
    }
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
  // Binary mode keeps the written line ends as they are, without turning "\r\n" into "\r\r\n" on
  // Windows. An existing file is overwritten.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) Fail(err::Exception, "Cannot save the file. The path does not exist or you do not have permission.");
  std::string body = message_->GetString(mapi::tags::PR_BODY);
  // A type with no branch of its own, a vCard asked of a non-contact included, ends as plain text
  // with a Subject line.
  if (type == olHTML) {
    out << "<html><head><title>" << Subject() << "</title></head><body><pre>" << body << "</pre></body></html>";
  } else if (type == olVCard && kind_ == ItemKind::Contact) {
    out << "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:" << DisplayText() << "\r\nORG:" << Text(*this, "CompanyName")
        << "\r\nEMAIL;PREF;INTERNET:" << Text(*this, "Email1Address") << "\r\nEND:VCARD\r\n";
  } else {
    out << "Subject: " << Subject() << "\r\n\r\n" << body;
  }
}

}  // namespace qv::outlook
