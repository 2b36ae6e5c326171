/*
 * Implements small automation objects that scripts reach by member name: fixed property bags,
 * address entries and their lists, recipients outside an item, option pages and send/receive
 * groups. Apart from the property bag, which searches its own list of values, each class answers
 * through a member table whose functions take the object as an argument. Address entries hand
 * their session on to the lists and entries made from them, so that a nested list can still be
 * expanded later. A send/receive group runs entirely inside Start and reports through its events.
 */
#include "platform/outlook/misc_objects.h"

#include <functional>

#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/constants.h"

namespace qv::outlook {

PropertyBag::PropertyBag(std::string typeName, std::vector<std::pair<std::string, Variant>> values,
                         std::string defaultMember)
    : typeName_(std::move(typeName)), values_(std::move(values)), default_(std::move(defaultMember)) {}

// An empty name stands for the default member. Names match without regard to case and the first
// match in list order wins, so a duplicate later in the list is never reached. The values take no
// arguments, and passing some to a known name is an error of its own, distinct from an unknown
// name.
Variant PropertyBag::Get(std::string_view name, Args& args) {
  std::string_view n = name.empty() ? std::string_view(default_) : name;
  for (const auto& [k, v] : values_) {
    if (EqualsNoCase(k, n)) {
      if (!args.empty()) Raise(qv::err::WrongArguments, std::string(n));
      return v;
    }
  }
  Raise(qv::err::NoSuchMember, std::string(name));
}

// Every known name gives the same DynamicMember(), since the bag has no table entry per value; the
// value itself comes from Get. Unlike Get, this does not turn an empty name into the default
// member.
const Member* PropertyBag::FindMember(std::string_view name) const {
  for (const auto& kv : values_) {
    if (EqualsNoCase(kv.first, name)) return &DynamicMember();
  }
  return nullptr;
}

ObjectPtr MakeAddressEntry(const mapi::AddressEntry& e, SessionRef session) {
  return std::make_shared<AddressEntryObj>(e, std::move(session));
}

const MemberTable& AddressEntryObj::Members() const {
  // Built once, on the first call, and shared by all objects of the class; this works because the
  // functions capture nothing and get their object as a parameter.
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<AddressEntryObj>("Name", [](AddressEntryObj& a) { return Variant(a.entry_.name); });
    m.Property<AddressEntryObj>("Address", [](AddressEntryObj& a) { return Variant(a.entry_.address); });
    m.Property<AddressEntryObj>("Type", [](AddressEntryObj& a) { return Variant(a.entry_.type); });
    m.Property<AddressEntryObj>("ID", [](AddressEntryObj& a) { return Variant(mapi::ToHex(a.entry_.EntryId())); });
    m.Property<AddressEntryObj>("DisplayType", [](AddressEntryObj& a) {
      // The personal list test comes first, so an entry that is both a personal list and a list
      // gives 5, not 1.
      return Variant(std::int32_t{a.entry_.IsPersonalList() ? 5 : a.entry_.isList ? 1 : 0});
    });
    m.Property<AddressEntryObj>("Class", [](AddressEntryObj&) { return Variant::Long(olAddressEntry); });
    m.ObjectProperty<AddressEntryObj>("Members", [](AddressEntryObj& a) -> Variant {
      if (!a.entry_.isList) return Variant::Nothing();
      // The members are looked up anew at each ask, so two reads can differ if the address book
      // changed between them. The resulting collection keeps its own fixed set of entries.
      return Variant(std::make_shared<AddressEntriesObj>(Live(a.session_).Profile().ListMembers(a.entry_), a.session_));
    });
    m.Default("Name");
    return m;
  }();
  return t;
}

// Makes new objects on each call, so the same entry read twice gives two distinct objects with
// equal contents.
std::vector<Variant> AddressEntriesObj::Enumerate() {
  std::vector<Variant> out;
  for (const auto& e : entries_) out.emplace_back(MakeAddressEntry(e, session_));
  return out;
}

const MemberTable& AddressEntriesObj::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<AddressEntriesObj>("Count", [](AddressEntriesObj& c) { return Variant::Long(c.entries_.size()); });
    m.Property<AddressEntriesObj>("Class", [](AddressEntriesObj&) { return Variant::Long(olAddressEntries); });
    m.Method<AddressEntriesObj>("Item", [](AddressEntriesObj& c, Args& a) {
      ArgCount(a, 1, 1, "Item");
      const long i = a[0].ToLong();
      // Checked while still signed: an index of 0 would otherwise become -1 and wrap to a huge
      // position in the cast below.
      if (i < 1 || i > static_cast<long>(c.entries_.size())) Fail(err::Exception, text::kArrayIndex);
      return Variant(MakeAddressEntry(c.entries_[static_cast<std::size_t>(i - 1)], c.session_));
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

// ----- FreeRecipient -------------------------------------------------------------

bool FreeRecipient::Resolve() {
  // Once resolved, a recipient keeps its entry and is not looked up again. A failed try changes
  // neither name nor state, so Resolve can be called again.
  if (entry_) return true;
  entry_ = Live(session_).Profile().TryResolveRecipient(name_);
  // The typed name gives way to the entry's own, so Name can read differently after a successful
  // Resolve.
  if (entry_) name_ = entry_->name;
  return entry_.has_value();
}

const MemberTable& FreeRecipient::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<FreeRecipient>("Name", [](FreeRecipient& r) { return Variant(r.Name()); });
    // Reading a property never resolves. Until Resolve succeeds, Address and EntryID are empty
    // text and AddressEntry is Nothing.
    m.Property<FreeRecipient>("Address", [](FreeRecipient& r) {
      return Variant(r.Entry() ? r.Entry()->address : std::string());
    });
    m.Property<FreeRecipient>("Resolved", [](FreeRecipient& r) { return Variant(r.Entry().has_value()); });
    m.Property<FreeRecipient>("Class", [](FreeRecipient&) { return Variant::Long(olRecipient); });
    m.Property<FreeRecipient>("EntryID", [](FreeRecipient& r) {
      return Variant(r.Entry() ? mapi::ToHex(r.Entry()->EntryId()) : std::string());
    });
    m.ObjectProperty<FreeRecipient>("AddressEntry", [](FreeRecipient& r) {
      if (!r.Entry()) return Variant::Nothing();
      return Variant(MakeAddressEntry(*r.Entry(), r.session_));
    });
    m.Method<FreeRecipient>("Resolve", [](FreeRecipient& r, Args& a) {
      ArgCount(a, 0, 0, "Resolve");
      return Variant(r.Resolve());
    });
    m.Default("Name");
    return m;
  }();
  return t;
}

// ----- PropertyPages --------------------------------------------------------------

void PropertyPages::Add(Variant page, std::string title) {
  if (page.IsString() && page.AsString().empty()) Fail(err::InvalidArg, "The page is not valid.");
  // A page is either non-empty text or a real object; numbers, a missing value and Nothing are
  // refused here, before the list is touched.
  if (!page.IsString() && (!page.IsObject() || page.IsNothing())) Raise(qv::err::TypeMismatch, "PropertyPages.Add");
  pages_.push_back(Page{std::move(page), std::move(title)});
}

void PropertyPages::Remove(long index) {
  if (index < 1 || index > static_cast<long>(pages_.size())) Fail(err::Exception, text::kArrayIndex);
  // Later pages move down by one: of three pages, Remove(1) leaves the former second as Item(1). A
  // caller removing several should go from the highest index down.
  pages_.erase(pages_.begin() + (index - 1));
}

std::vector<Variant> PropertyPages::Enumerate() {
  std::vector<Variant> out;
  for (const auto& p : pages_) out.push_back(p.page);
  return out;
}

const MemberTable& PropertyPages::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<PropertyPages>("Count", [](PropertyPages& p) { return Variant::Long(p.Pages().size()); });
    m.Property<PropertyPages>("Class", [](PropertyPages&) { return Variant::Long(olPropertyPages); });
    m.Method<PropertyPages>("Add", [](PropertyPages& p, Args& a) {
      ArgCount(a, 1, 2, "Add");
      Variant title = Arg(a, 1, std::string());
      p.Add(a[0], title.IsMissing() ? std::string() : title.Text());
      return Variant();
    });
    m.Method<PropertyPages>("Item", [](PropertyPages& p, Args& a) {
      ArgCount(a, 1, 1, "Item");
      long i = a[0].ToLong();
      if (i < 1 || i > static_cast<long>(p.Pages().size())) Fail(err::Exception, text::kArrayIndex);
      return p.Pages()[static_cast<std::size_t>(i - 1)].page;
    });
    m.Method<PropertyPages>("Remove", [](PropertyPages& p, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      p.Remove(a[0].ToLong());
      return Variant();
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

// ----- synchronisation ----------------------------------------------------------------

void SyncObject::Start() {
  Session& s = Live(session_);
  // Cleared before SyncStart is raised, so a Stop made during that event still holds and no folder
  // is processed.
  stopped_ = false;
  events_.Raise("SyncStart");
  std::vector<mapi::FolderPtr> folders;
  // All folders are gathered before any is stamped, because each Progress event carries the total.
  // A std::function is used so that the lambda can call itself.
  std::function<void(const mapi::FolderPtr&)> walk = [&](const mapi::FolderPtr& f) {
    auto flags = f->Get(mapi::tags::PR_OFFLINE_FLAGS);
    // A folder without the flags property is outside the application group. With flags 5, 5 & 4 is
    // 4 and the folder is in; with 3 the result is 0 and it is out.
    bool inGroup = appFolders_ ? (flags && (flags->Int() & 0x4) != 0) : true;
    if (inGroup && !f->IsRoot()) folders.push_back(f);
    // Subfolders are visited even when their parent was left out, so a group folder below an
    // ungrouped one, or below the root, is still found.
    for (const auto& sub : f->Subfolders()) walk(sub);
  };
  for (const auto& store : s.Profile().Stores()) {
    // Personal file stores are skipped only for the group that takes all folders; the application
    // group searches them too.
    if (!appFolders_ && store->Kind() == mapi::StoreKind::PersonalFile) continue;
    walk(store->Root());
  }
  std::int32_t done = 0, total = static_cast<std::int32_t>(folders.size());
  for (const auto& f : folders) {
    // Stop takes effect between folders, and SyncEnd is still raised after it.
    if (stopped_) break;
    try {
      f->Set(mapi::tags::PR_LAST_MODIFICATION_TIME, mapi::PropValue::Systime(vb::Now()));
    } catch (const AutomationError& e) {
      Args err{Variant(e.Number()), Variant(e.Description())};
      events_.Raise("OnError", err);
      // A failed folder does not end the run and is not counted: if the second of three fails,
      // Progress reports 1 of 3, then 2 of 3.
      continue;
    }
    ++done;
    Args p{Variant::Long(1), Variant(f->Name()), Variant(done), Variant(total)};
    events_.Raise("Progress", p);
  }
  events_.Raise("SyncEnd");
}

const MemberTable& SyncObject::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<SyncObject>("Name", [](SyncObject& o) { return Variant(o.Name()); });
    m.Property<SyncObject>("Class", [](SyncObject&) { return Variant::Long(olSyncObject); });
    m.Method<SyncObject>("Start", [](SyncObject& o, Args& a) {
      ArgCount(a, 0, 0, "Start");
      o.Start();
      return Variant();
    });
    m.Method<SyncObject>("Stop", [](SyncObject& o, Args& a) {
      ArgCount(a, 0, 0, "Stop");
      o.Stop();
      return Variant();
    });
    m.Default("Name");
    return m;
  }();
  return t;
}

SyncObjects::SyncObjects(SessionRef session) : session_(std::move(session)) {
  list_.push_back(std::make_shared<SyncObject>(session_, "All accounts", false));
  appFolders_ = std::make_shared<SyncObject>(session_, "Application Folders", true);
  // The same object is in the list and behind AppFolders, so Item(2) and AppFolders share one set
  // of events and one stop flag.
  list_.push_back(appFolders_);
}

std::shared_ptr<SyncObject> SyncObjects::Item(const Variant& indexOrName) const {
  Variant key = indexOrName.Value();
  // Text is always a name, even when it is digits: "2" is searched for as a group name, while the
  // number 2 gives the second group.
  if (key.IsString()) {
    for (const auto& o : list_) {
      if (EqualsNoCase(o->Name(), key.AsString())) return o;
    }
    Fail(err::Exception, text::kNotFound);
  }
  long i = key.ToLong();
  if (i < 1 || i > static_cast<long>(list_.size())) Fail(err::Exception, text::kArrayIndex);
  return list_[static_cast<std::size_t>(i - 1)];
}

std::vector<Variant> SyncObjects::Enumerate() {
  std::vector<Variant> out;
  for (const auto& o : list_) out.emplace_back(o);
  return out;
}

const MemberTable& SyncObjects::Members() const {
  // One table per major version, since AppFolders exists only from 10 on; a single table would fix
  // the choice of whichever session asked first. References returned earlier stay valid, as
  // std::map does not move its elements on insertion.
  static std::map<int, MemberTable> tables;
  // The version used when the session is already gone, which includes AppFolders.
  int v = 11;
  if (auto s = session_.lock()) v = s->Major();
  auto it = tables.find(v);
  if (it == tables.end()) {
    MemberTable m;
    m.Property<SyncObjects>("Count", [](SyncObjects& o) { return Variant::Long(o.Enumerate().size()); });
    m.Property<SyncObjects>("Class", [](SyncObjects&) { return Variant::Long(olSyncObjects); });
    m.Method<SyncObjects>("Item", [](SyncObjects& o, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(o.Item(a[0]));
    });
    if (v >= 10) m.ObjectProperty<SyncObjects>("AppFolders", [](SyncObjects& o) { return Variant(o.AppFolders()); });
    m.Default("Item");
    it = tables.emplace(v, std::move(m)).first;
  }
  return it->second;
}

}  // namespace qv::outlook
