#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/table.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/item.h"
#include "platform/outlook/userfields.h"
#include "platform/outlook/userprops.h"
#include "platform/sqlite/read_scope.h"

namespace qv::outlook {

Items::Items(SessionRef session, mapi::FolderPtr folder) : session_(std::move(session)), folder_(std::move(folder)) {}

namespace {

// Built-in fields the client refuses in a filter although they exist.
bool Refused(std::string_view name) {
  for (const char* n : {"EntryID", "Class", "Saved", "Sent", "Submitted", "Parent", "Session", "Application",
                        "UserProperties", "Links", "Attachments", "Recipients", "GetInspector", "FormDescription",
                        "Email1EntryID", "Email2EntryID", "Email3EntryID", "HTMLBody", "Body", "ConversationIndex"}) {
    if (EqualsNoCase(n, name)) return true;
  }
  return false;
}

FieldType TypeOfUserField(std::int32_t olType) {
  switch (olType) {
    case olNumber:
    case olPercent:
      return FieldType::Double;
    case olDateTime: return FieldType::Date;
    case olYesNo: return FieldType::Boolean;
    case olDuration:
    case olInteger:
      return FieldType::Long;
    case olCurrency: return FieldType::Currency;
    case olKeywords: return FieldType::Keywords;
    default: return FieldType::Text;
  }
}

// A field's name without its surrounding spaces, as vb::Trim gives it, in
// place: a search by one field (each linked item the links open) makes no
// copy of it.
std::string_view TrimmedName(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string StripBrackets(std::string s) {
  s = vb::Trim(s);
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
  return s;
}

// Filters name few fields; at most this many are kept resolved for a folder.
constexpr std::size_t kResolvedFieldsKept = 16;

// What a resolved field rests on may change through this session's store
// object or by another session's commit to the same file: the mark moves
// with either.
std::uint64_t ResolvedFieldsMark(mapi::Store& store) {
  const mapi::Store::ContentsStamp stamp = store.Stamp();
  return (stamp.changes * 0x9E3779B97F4A7C15ULL) ^ static_cast<std::uint64_t>(stamp.dataVersion);
}

}  // namespace

FilterField Items::Resolve(const SessionRef& session, const mapi::FolderPtr& folder, std::string_view name) {
  const std::uint64_t changes = ResolvedFieldsMark(*folder->GetStore());
  {
    Session::ResolvedFilterFields& kept = Live(session).ResolvedFilterFieldsOf(folder);
    if (kept.changes != changes) {
      kept.fields.clear();
      kept.changes = changes;
    }
    for (const FilterField& f : kept.fields) {
      if (f.name == name) return f;
    }
  }
  FilterField f = ResolveAfresh(session, folder, name);
  // Kept only when nothing changed the store while it was read.
  if (ResolvedFieldsMark(*folder->GetStore()) == changes) {
    Session::ResolvedFilterFields& kept = Live(session).ResolvedFilterFieldsOf(folder);
    if (kept.changes == changes && kept.fields.size() < kResolvedFieldsKept) kept.fields.push_back(f);
  }
  return f;
}

FilterField Items::ResolveAfresh(const SessionRef& session, const mapi::FolderPtr& folder, std::string_view name) {
  Session& s = Live(session);
  FilterField f;
  f.name = std::string(name);
  if (EqualsNoCase(name, "UnRead")) {
    f.type = FieldType::Boolean;
    f.build = [](mapi::RelOp op, const Variant& lit) {
      bool want = lit.IsString() ? (EqualsNoCase(vb::Trim(lit.AsString()), "True") || lit.AsString() == "-1")
                                 : lit.ToBool();
      if (op == mapi::RelOp::NE) want = !want;
      else if (op != mapi::RelOp::EQ) Fail(err::Exception, "Condition is not valid.");
      // Unread: the read bit is clear.
      return mapi::Restriction::BitMask(mapi::tags::PR_MESSAGE_FLAGS, mapi::MSGFLAG_READ, !want);
    };
    return f;
  }
  if (Refused(name)) FieldNotAllowed(name);
  MAPIFolder folderObj(session, folder);
  ItemKind kind = KindFromMessageClass(folderObj.DefaultMessageClass());
  const PropertyDef* d = FindProperty(name, kind, s.Major());
  if (!d) d = FindAnyProperty(name, s.Major());
  if (d) {
    if (!d->filterable) FieldNotAllowed(name);
    f.type = d->type;
    if (d->IsNamed()) {
      mapi::NamedProp np = d->stringName ? mapi::NamedProp::Name(*d->set, d->stringName)
                                         : mapi::NamedProp::Id(*d->set, d->lid);
      f.tag = folder->GetStore()->TagFromName(np, d->StoreType(), true);
    } else {
      f.tag = d->tag;
    }
    return f;
  }
  for (const auto& uf : FolderUserFields(*folder)) {
    if (EqualsNoCase(uf.name, name)) {
      f.type = TypeOfUserField(uf.type);
      f.tag = folder->GetStore()->TagFromName(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, uf.name),
                                              UserProperties::StoreTypeOf(uf.type == 0 ? olText : uf.type), true);
      return f;
    }
  }
  // A user property the folder's field list lacks but its items carry.
  auto np = mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, std::string(name));
  if (mapi::PropTag tag = folder->GetStore()->TagFromName(np, mapi::PT_UNSPECIFIED, false)) {
    f.type = FieldType::Text;
    f.tag = mapi::WithType(tag, mapi::PT_STRING8);
    // The stored type decides: that of the first item that has the property.
    if (auto stored = folder->FirstStoredTag(mapi::IdOf(tag))) {
      f.tag = mapi::WithType(tag, mapi::TypeOf(*stored));
      f.type = TypeOfUserField(UserProperties::OlTypeOf(mapi::TypeOf(*stored)));
    }
    return f;
  }
  UnknownField(name);
}

bool Items::KnowsField(std::string_view name) const {
  if (vb::Trim(name).empty() || name.find_first_of("[]") != std::string_view::npos) return false;
  return Try([&] { ResolveAfresh(name); });
}

mapi::Restriction Items::Compile(const std::string& filter) const {
  return ParseFilter(filter, [this](std::string_view n) { return Resolve(n); });
}

bool Items::Includes(const mapi::Message& message) const {
  if (!restriction_) return true;
  return mapi::Evaluate(*restriction_, [&](mapi::PropTag tag) { return message.Get(tag); });
}

const std::vector<mapi::ObjectId>& Items::Rows() const {
  const mapi::Store::ContentsStamp stamp = folder_->GetStore()->Stamp();
  if (rows_ && rowsStamp_ == stamp) return *rows_;
  mapi::Table t(folder_);
  if (restriction_) t.Restrict(*restriction_);
  if (!sortField_.empty()) {
    FilterField f = Resolve(sortField_);
    if (f.build) f.tag = mapi::tags::PR_MESSAGE_FLAGS;
    t.Sort({mapi::SortKey{f.tag, sortDescending_}});
  }
  std::vector<mapi::ObjectId> ids;
  long n = t.RowCount();
  ids.reserve(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) ids.push_back(t.RowId(i));
  rows_ = std::move(ids);
  rowsStamp_ = stamp;
  return *rows_;
}

std::vector<std::string> Items::EntryIds() const {
  // A copy: the rows are read again when the store changes.
  const std::vector<mapi::ObjectId> rows = Rows();
  std::unordered_map<mapi::ObjectId, std::string> known;
  known.reserve(rows.size());
  try {
    // The folder's contents table, walked row after row, reads its entry
    // ids across the folder rather than message by message.
    mapi::Table t(folder_);
    t.SetColumns({mapi::tags::PR_ENTRYID});
    const long n = t.RowCount();
    for (long i = 0; i < n; ++i) {
      const mapi::ObjectId id = t.RowId(i);
      std::optional<mapi::Row> row = t.QueryRow();
      if (row && !row->empty() && (*row)[0]) known.emplace(id, mapi::ToHex((*row)[0]->Bin()));
    }
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
  std::vector<std::string> ids;
  ids.reserve(rows.size());
  for (mapi::ObjectId id : rows) {
    auto found = known.find(id);
    // A row the table did not list is read as its item would be.
    ids.push_back(found != known.end() ? found->second : Open(id)->EntryId());
  }
  return ids;
}

ItemPtr Items::Open(mapi::ObjectId id) const {
  try {
    return S().WrapMessage(folder_->OpenMessage(id));
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
}

ItemPtr Items::Item(const Variant& indexOrSubject) const {
  Variant key = indexOrSubject.Value();
  const auto& rows = Rows();
  if (key.IsString()) {
    auto hits = folder_->FindByProperty(mapi::tags::PR_SUBJECT, mapi::PropValue::String(key.AsString()));
    std::set<mapi::ObjectId> hitSet(hits.begin(), hits.end());
    for (auto id : rows) {
      if (hitSet.count(id)) return Open(id);
    }
    Fail(err::Exception, text::kNotFound);
  }
  long i = key.ToLong();
  if (i < 1 || i > static_cast<long>(rows.size())) Fail(err::Exception, text::kArrayIndex);
  return Open(rows[static_cast<std::size_t>(i - 1)]);
}

ItemPtr Items::Add(const Variant& typeArg) {
  Session& s = S();
  // The folder's class, its form and the form's fields are read in one
  // read transaction: each read outside one takes and drops the log's
  // read lock with system calls of its own, a dozen times for a contact.
  const mapi::StorePtr store = folder_->GetStore();
  sql::ReadScope reads(store->Db());
  Variant type = typeArg.Value();
  std::string cls;
  if (type.IsEmpty() || type.IsMissing()) {
    cls = MAPIFolder(session_, folder_).DefaultMessageClass();
  } else if (type.IsString()) {
    cls = vb::Trim(type.AsString());
    if (cls.empty()) cls = MAPIFolder(session_, folder_).DefaultMessageClass();
  } else {
    cls = InfoOf(KindFromItemType(type.ToLong())).messageClass;
  }
  auto m = folder_->CreateMessage();
  m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(cls));
  ItemKind kind = KindFromMessageClass(cls);
  std::int32_t flags = mapi::MSGFLAG_READ;
  if (kind == ItemKind::Mail || kind == ItemKind::Meeting) flags |= mapi::MSGFLAG_UNSENT;
  m->Set(mapi::tags::PR_MESSAGE_FLAGS, mapi::PropValue::Long(flags));
  ItemPtr item = s.WrapMessage(m);
  // An item of a custom form carries the form's fields, not in the folder's list.
  if (auto form = s.Forms().SharedFor(cls, folder_)) {
    auto props = item->UserProps();
    for (const auto& u : form->userProperties) Try([&] { props->Add(u.name, u.type, false, 0); });
  }
  return item;
}

ItemPtr Items::Find(const std::string& filter) {
  // One store is read: its scope alone, ended before the store may go.
  const mapi::StorePtr store = folder_->GetStore();
  sql::ReadScope reads(store->Db());
  return FindMatching(Compile(filter));
}

ItemPtr Items::FindEqualToAny(const std::vector<std::pair<std::string, std::string>>& terms) {
  // One term (a search by one key) makes no lists.
  if (terms.size() == 1) return FindOneEqual(terms.front().first, terms.front().second);
  const mapi::StorePtr store = folder_->GetStore();
  sql::ReadScope reads(store->Db());
  // Each field resolved once, with whether its terms can match at all: a
  // text equality on a property the store keys finds its matches through
  // the key index, and when the folder has no key of that property no item
  // holds it - a batch of addresses asks its second and third address
  // fields, which most folders never fill, at every search.
  struct Named {
    std::string_view name;
    FilterField field;
    bool unheld = false;
  };
  std::vector<Named> fields;
  std::vector<mapi::Restriction> conditions;
  conditions.reserve(terms.size());
  for (const auto& term : terms) {
    const std::string& name = term.first;
    auto field = std::find_if(fields.begin(), fields.end(), [&](const Named& f) { return f.name == name; });
    if (field == fields.end()) {
      FilterField resolved = Resolve(vb::Trim(name));
      const bool text = resolved.type == FieldType::Text || resolved.type == FieldType::Keywords;
      const bool unheld = !resolved.build && text && store->Keyed(resolved.tag) &&
                          folder_->HasNoIndexKeys(mapi::IdOf(mapi::Canonical(resolved.tag)));
      fields.push_back({name, std::move(resolved), unheld});
      field = fields.end() - 1;
    }
    if (field->unheld) continue;
    conditions.push_back(FilterComparison(field->field, mapi::RelOp::EQ, term.second));
  }
  if (conditions.empty()) {
    found_.clear();
    findMessages_.clear();
    findPos_ = 0;
    return nullptr;
  }
  // A lone term makes no list, as in a filter.
  return FindMatching(conditions.size() == 1 ? std::move(conditions.front())
                                             : mapi::Restriction::Or(std::move(conditions)));
}

ItemPtr Items::FindEqualToAny(std::vector<std::pair<std::string, std::string>>&& terms) {
  if (terms.size() != 1) return FindEqualToAny(std::as_const(terms));
  return FindOneEqual(terms.front().first, std::move(terms.front().second));
}

ItemPtr Items::FindOneEqual(std::string_view field, std::string text) {
  const mapi::StorePtr store = folder_->GetStore();
  sql::ReadScope reads(store->Db());
  return FindMatching(FilterComparison(Resolve(TrimmedName(field)), mapi::RelOp::EQ, std::move(text)));
}

ItemPtr Items::FindFirstEqual(const MAPIFolder& folder, std::string_view field, std::string text) {
  const mapi::FolderPtr& contents = folder.Folder();
  const mapi::StorePtr store = contents->GetStore();
  sql::ReadScope reads(store->Db());
  mapi::Restriction r =
      FilterComparison(Resolve(folder.SessionWeak(), contents, TrimmedName(field)), mapi::RelOp::EQ, std::move(text));
  // A collection's table would find the one holder the same way, and the
  // collection would be dropped with its FindNext unused. With several
  // holders the collection's table asks the key index once more, before
  // reading them all.
  std::optional<mapi::MessagePtr> sole = mapi::Table::SoleMatch(contents, r);
  if (!sole) return folder.NewItems()->FindMatching(std::move(r));
  if (!*sole) return nullptr;
  try {
    return Live(folder.SessionWeak()).WrapMessage(*sole);
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
}

ItemPtr Items::FindMatching(mapi::Restriction r) {
  mapi::Table t(folder_);
  t.Restrict(restriction_ ? mapi::Restriction::And({*restriction_, std::move(r)}) : std::move(r));
  if (!sortField_.empty()) {
    FilterField f = Resolve(sortField_);
    if (!f.build) t.Sort({mapi::SortKey{f.tag, sortDescending_}});
  }
  found_.clear();
  findMessages_.clear();
  long n = t.RowCount();
  for (long i = 0; i < n; ++i) found_.push_back(t.RowId(i));
  findPos_ = 0;
  if (found_.empty()) return nullptr;
  // The first match was read when the restriction was tested: it is the item.
  findPos_ = 1;
  try {
    ItemPtr first = S().WrapMessage(t.OpenRow(0));
    // So were the others (the table keeps none read inside a transaction,
    // whose writes may still be undone). A lone match leaves FindNext none.
    if (found_.size() > 1) {
      findMessages_ = t.TakeRowMessages();
      findStamp_ = folder_->GetStore()->Stamp();
    }
    return first;
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
}

ItemPtr Items::FindNext() {
  if (findPos_ >= static_cast<long>(found_.size())) return nullptr;
  const mapi::ObjectId id = found_[static_cast<std::size_t>(findPos_++)];
  auto read = findMessages_.find(id);
  if (read == findMessages_.end()) return Open(id);
  mapi::MessagePtr message = std::move(read->second);
  findMessages_.erase(read);
  // A store changed since (through this session or by another's commit)
  // may have changed, moved or deleted the match: it is opened afresh.
  try {
    if (folder_->GetStore()->Db().InTransaction() || !(folder_->GetStore()->Stamp() == findStamp_)) return Open(id);
    return S().WrapMessage(message);
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
}

std::shared_ptr<Items> Items::Restrict(const std::string& filter) const {
  mapi::Restriction r = Compile(filter);
  auto out = std::make_shared<Items>(session_, folder_);
  out->restriction_ = restriction_ ? mapi::Restriction::And({*restriction_, r}) : r;
  out->sortField_ = sortField_;
  out->sortDescending_ = sortDescending_;
  S().TrackItems(out);
  return out;
}

void Items::Sort(const std::string& property, bool descending) {
  std::string name = StripBrackets(property);
  if (name.empty()) Fail(err::Exception, "The property \"\" is unknown.");
  Resolve(name);
  sortField_ = name;
  sortDescending_ = descending;
  rows_.reset();
  cursor_ = 0;
}

void Items::Remove(long index) {
  const auto& rows = Rows();
  if (index < 1 || index > static_cast<long>(rows.size())) Fail(err::Exception, text::kArrayIndex);
  Open(rows[static_cast<std::size_t>(index - 1)])->Delete();
}

ItemPtr Items::GetFirst() {
  cursor_ = 0;
  return GetNext();
}

ItemPtr Items::GetNext() {
  const auto& rows = Rows();
  if (cursor_ < 0 || cursor_ >= static_cast<long>(rows.size())) return nullptr;
  return Open(rows[static_cast<std::size_t>(cursor_++)]);
}

ItemPtr Items::GetLast() {
  const auto& rows = Rows();
  if (rows.empty()) return nullptr;
  cursor_ = static_cast<long>(rows.size()) - 1;
  return Open(rows[static_cast<std::size_t>(cursor_)]);
}

ItemPtr Items::GetPrevious() {
  const auto& rows = Rows();
  if (cursor_ <= 0 || rows.empty()) return nullptr;
  --cursor_;
  return Open(rows[static_cast<std::size_t>(cursor_)]);
}

std::vector<Variant> Items::Enumerate() {
  std::vector<Variant> out;
  // A copy: opening an item may have the rows read again.
  const std::vector<mapi::ObjectId> ids = Rows();
  for (auto id : ids) out.emplace_back(Open(id));
  return out;
}

namespace {
Variant ItemOrNothing(const ItemPtr& p) { return p ? Variant(p) : Variant::Nothing(); }
}  // namespace

const MemberTable& Items::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Items>("Count", [](Items& i) { return Variant::Long(i.Count()); });
    m.Property<Items>("Class", [](Items&) { return Variant::Long(olItems); });
    m.Property<Items>("Application", [](Items& i) { return Variant(i.S().App()); });
    m.Property<Items>("Session", [](Items& i) { return Variant(i.S().Namespace()); });
    m.Property<Items>("Parent", [](Items& i) { return Variant(i.S().WrapFolder(i.Folder())); });
    m.Method<Items>("Item", [](Items& i, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(i.Item(a[0]));
    });
    m.Method<Items>("Add", [](Items& i, Args& a) {
      ArgCount(a, 0, 1, "Add");
      return Variant(i.Add(Arg(a, 0)));
    });
    m.Method<Items>("Find", [](Items& i, Args& a) {
      ArgCount(a, 1, 1, "Find");
      // A filter given as text is read where it is.
      if (a[0].IsString()) return ItemOrNothing(i.Find(a[0].AsString()));
      return ItemOrNothing(i.Find(a[0].ToString()));
    });
    m.Method<Items>("FindNext", [](Items& i, Args& a) {
      ArgCount(a, 0, 0, "FindNext");
      return ItemOrNothing(i.FindNext());
    });
    m.Method<Items>("Restrict", [](Items& i, Args& a) {
      ArgCount(a, 1, 1, "Restrict");
      return Variant(i.Restrict(a[0].ToString()));
    });
    m.Method<Items>("Sort", [](Items& i, Args& a) {
      ArgCount(a, 1, 2, "Sort");
      Variant desc = Arg(a, 1, false);
      i.Sort(a[0].ToString(), !desc.IsMissing() && desc.ToBool());
      return Variant();
    });
    m.Method<Items>("ResetColumns", [](Items& i, Args& a) {
      ArgCount(a, 0, 0, "ResetColumns");
      i.Invalidate();
      return Variant();
    });
    m.Method<Items>("SetColumns", [](Items&, Args& a) {
      ArgCount(a, 1, 1, "SetColumns");
      return Variant();
    });
    m.Method<Items>("Remove", [](Items& i, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      i.Remove(a[0].ToLong());
      return Variant();
    });
    m.Method<Items>("GetFirst", [](Items& i, Args&) { return ItemOrNothing(i.GetFirst()); });
    m.Method<Items>("GetNext", [](Items& i, Args&) { return ItemOrNothing(i.GetNext()); });
    m.Method<Items>("GetLast", [](Items& i, Args&) { return ItemOrNothing(i.GetLast()); });
    m.Method<Items>("GetPrevious", [](Items& i, Args&) { return ItemOrNothing(i.GetPrevious()); });
    m.Default("Item");
    return m;
  }();
  return t;
}

}  // namespace qv::outlook
