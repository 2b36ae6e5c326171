/*
 * Provides the session object from which scripts reach stores, folders, messages and address
 * entries. RegisterProgIds installs a factory that gives each new session a profile provider;
 * Logon asks that provider for the profile and keeps it, and the lookups go through Profile, which
 * throws until then. What they find is wrapped in CDO objects that carry the session along, so
 * those can make further lookups themselves. Store wrappers are built anew on each request and
 * numbered from 1 in the profile's order.
 */
#include "platform/cdo/session.h"

#include "platform/automation/progid.h"
#include "platform/cdo/acl.h"
#include "platform/cdo/addressentry.h"
#include "platform/cdo/fields.h"
#include "platform/cdo/folder.h"
#include "platform/cdo/message.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/text.h"

namespace qv::cdo {

namespace {
// The literal does not fit a signed 32-bit integer, so it is cast to the negative value with the
// same bits, -2147221231.
constexpr std::int32_t MAPI_E_LOGON_FAILED = static_cast<std::int32_t>(0x80040111);

}  // namespace

void Session::Logon() {
  // A session without a provider and a provider that returns null fail alike.
  std::shared_ptr<mapi::Profile> p = provider_ ? provider_() : nullptr;
  if (!p) throw AutomationError(MAPI_E_LOGON_FAILED, "Collaboration Data Objects", "[Collaboration Data Objects - [MAPI_E_LOGON_FAILED(80040111)]]");
  // Replaced just on success: a failed repeat of Logon leaves the earlier profile in use.
  profile_ = std::move(p);
}

// The gate for whatever needs a logon. The reference is to the profile the session holds, so use
// it at once rather than keep it past a new Logon.
mapi::Profile& Session::Profile() const {
  if (!profile_) {
    throw AutomationError(mapi::err::NOT_INITIALIZED, "Collaboration Data Objects",
                          "[Collaboration Data Objects - [MAPI_E_NOT_INITIALIZED(80040605)]]");
  }
  return *profile_;
}

ObjectPtr Session::InfoStores() {
  // Called for its check alone, so a session that is not logged on fails here and not at the first
  // use of the collection.
  Profile();
  // The cdo:: is needed because inside Session the plain name means this method, not the class.
  return std::make_shared<cdo::InfoStores>(Self());
}

ObjectPtr Session::GetInfoStore(const mapi::Bytes& storeId) {
  mapi::Profile& p = Profile();
  // An empty id stands for the default store.
  mapi::StorePtr store = storeId.empty() ? p.DefaultStore() : p.FindStore(storeId);
  if (!store) NotFound("no information store " + mapi::ToHex(storeId));
  // Finds the store's 1-based place among the profile's stores, so that Index agrees with the
  // InfoStores collection: the second store in the list gets 2, whether it was found by id or as
  // the default.
  long index = 1;
  for (const auto& s : p.Stores()) {
    if (s == store) break;
    ++index;
  }
  return std::make_shared<InfoStore>(Self(), store, index);
}

ObjectPtr Session::GetFolder(const mapi::Bytes& folderId, const mapi::Bytes& storeId) {
  return std::make_shared<Folder>(Self(), Profile().OpenFolder(folderId, storeId));
}

ObjectPtr Session::GetMessage(const mapi::Bytes& messageId, const mapi::Bytes& storeId) {
  return std::make_shared<Message>(Self(), Profile().OpenMessage(messageId, storeId));
}

ObjectPtr Session::GetDefaultFolder(int type) {
  // The position in this array is the number scripts pass: 0 gives Calendar, 1 Inbox, 5 Contacts
  // and 8 Tasks. Reordering it changes what existing scripts open, and a new entry needs the range
  // check below raised with it.
  static const mapi::DefaultFolder map[] = {
      mapi::DefaultFolder::Calendar, mapi::DefaultFolder::Inbox,        mapi::DefaultFolder::Outbox,
      mapi::DefaultFolder::SentItems, mapi::DefaultFolder::DeletedItems, mapi::DefaultFolder::Contacts,
      mapi::DefaultFolder::Journal,  mapi::DefaultFolder::Notes,        mapi::DefaultFolder::Tasks};
  if (type < 0 || type > 8) {
    mapi::Fail(mapi::err::INVALID_PARAMETER, "no default folder " + std::to_string(type));
  }
  // Looks in the default store, whichever other stores the profile has.
  return std::make_shared<Folder>(Self(), Profile().DefaultStore()->GetDefaultFolder(map[type]));
}

ObjectPtr Session::CurrentUser() { return std::make_shared<AddressEntry>(Self(), Profile().CurrentUser()); }

ObjectPtr Session::GetAddressEntry(const mapi::Bytes& id) {
  auto e = Profile().FindAddressEntry(id);
  // Checked before the result is dereferenced below; the error carries the id in hex.
  if (!e) NotFound("no address entry " + mapi::ToHex(id));
  return std::make_shared<AddressEntry>(Self(), *e);
}

const MemberTable& Session::Members() const {
  // One table serves every session, so the accessors work on the session passed to them and
  // capture nothing.
  static const MemberTable table = [] {
    MemberTable t;
    t.Method<Session>("Logon", [](Session& s, Args&) {
      s.Logon();
      return Variant();
    });
    t.Method<Session>("Logoff", [](Session& s, Args&) {
      s.Logoff();
      return Variant();
    });
    t.Property<Session>("CurrentUser", [](Session& s) { return Obj(s.CurrentUser()); });
    t.IndexedProperty<Session>("InfoStores", [](Session& s, Args& a) {
      // Without an argument the collection itself is returned; with one, as in InfoStores(2), its
      // item is looked up straight away. The collection is made first in both cases, which also
      // checks the logon.
      ObjectPtr all = s.InfoStores();
      if (a.empty()) return Obj(all);
      return Obj(static_cast<cdo::InfoStores&>(*all).Item(a[0]));
    });
    t.Method<Session>("GetInfoStore", [](Session& s, Args& a) { return Obj(s.GetInfoStore(IdArg(a, 0, false))); });
    t.Method<Session>("GetFolder",
                      [](Session& s, Args& a) { return Obj(s.GetFolder(IdArg(a, 0, true), IdArg(a, 1, false))); });
    t.Method<Session>("GetMessage",
                      [](Session& s, Args& a) { return Obj(s.GetMessage(IdArg(a, 0, true), IdArg(a, 1, false))); });
    t.Method<Session>("GetDefaultFolder", [](Session& s, Args& a) {
      ArgCount(a, 1, 2, "GetDefaultFolder");
      return Obj(s.GetDefaultFolder(a[0].ToLong()));
    });
    t.Method<Session>("GetAddressEntry", [](Session& s, Args& a) { return Obj(s.GetAddressEntry(IdArg(a, 0, true))); });
    t.IndexedProperty<Session>("AddressLists", [](Session& s, Args& a) {
      // The result is not used: the call makes a session that is not logged on fail before any
      // list is built.
      s.Profile();
      auto lists = std::make_shared<AddressLists>(s.Self());
      if (a.empty()) return Obj(lists);
      auto all = lists->Enumerate();
      const Variant& key = a[0];
      // An index counts from 1, so 1 returns all[0], and 0 or a number past the end is an error.
      // Other keys are taken as names.
      if (IsIndex(key)) {
        long i = key.ToLong();
        if (i < 1 || i > static_cast<long>(all.size())) NotFound("no address list " + std::to_string(i));
        return all[static_cast<std::size_t>(i - 1)];
      }
      for (auto& l : all) {
        // The elements are plain values here, so the name is read through the member table as a
        // script would read it. Of two lists with equal names the first is returned.
        if (mapi::EqualsFolded(GetMember(l, "Name").ToString(), key.ToString())) return l;
      }
      NotFound("no address list \"" + key.ToString() + "\"");
    });
    t.Property<Session>("Inbox", [](Session& s) { return Obj(s.GetDefaultFolder(CdoDefaultFolderInbox)); });
    t.Property<Session>("Outbox", [](Session& s) { return Obj(s.GetDefaultFolder(CdoDefaultFolderOutbox)); });
    t.Property<Session>("MAPIOBJECT", [](Session& s) {
      // Profile returns a reference, so shared_from_this is what gets a shared pointer to the same
      // profile for the handle.
      return Obj(mapi::MakeSessionHandle(s.Profile().shared_from_this()));
    });
    t.Property<Session>("Name", [](Session& s) {
      // Makes Name fail before Logon although the text is fixed; Version, Class and Session answer
      // at any time.
      s.Profile();
      return Variant("Outlook");
    });
    t.Property<Session>("Version", [](Session&) { return Variant("1.21"); });
    t.Property<Session>("Class", [](Session&) { return Variant::Long(CdoSession); });
    t.Property<Session>("Session", [](Session& s) { return Obj(s.Self()); });
    return t;
  }();
  return table;
}

// ----- InfoStore -----

const MemberTable& InfoStore::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<InfoStore>("Name", [](InfoStore& s) { return Variant(s.store_->DisplayName()); });
    t.Property<InfoStore>("ID", [](InfoStore& s) { return Variant(s.store_->EntryIdHex()); });
    t.Property<InfoStore>("ProviderName", [](InfoStore& s) {
      auto v = s.store_->GetProp(mapi::tags::PR_PROVIDER_DISPLAY);
      // A store without this property gives an empty string, not an error.
      return Variant(v ? v->Str() : std::string());
    });
    t.Property<InfoStore>("RootFolder",
                          [](InfoStore& s) { return Obj(std::make_shared<Folder>(s.session_, s.store_->Root())); });
    t.IndexedProperty<InfoStore>("Fields", [](InfoStore& s, Args& a) {
      // A new Fields object is made on each read; with arguments the item is returned directly.
      auto fields = std::make_shared<Fields>(mapi::TargetOf(s.store_));
      if (a.empty()) return Obj(fields);
      return Obj(fields->Item(a));
    });
    t.Property<InfoStore>("Index", [](InfoStore& s) { return Variant::Long(s.index_); });
    t.Property<InfoStore>("Class", [](InfoStore&) { return Variant::Long(CdoInfoStore); });
    t.Property<InfoStore>("Session", [](InfoStore& s) { return Obj(s.session_); });
    // Builds a new collection each time, so two reads of Parent give different objects over the
    // same stores.
    t.Property<InfoStore>("Parent", [](InfoStore& s) { return Obj(s.session_->InfoStores()); });
    return t;
  }();
  return table;
}

// ----- InfoStores -----

std::vector<Variant> InfoStores::Enumerate() {
  std::vector<Variant> out;
  long i = 1;
  // Numbers the wrappers in the profile's order, the same count GetInfoStore makes for a single
  // store.
  for (const auto& s : session_->Profile().Stores()) out.emplace_back(std::make_shared<InfoStore>(session_, s, i++));
  return out;
}

ObjectPtr InfoStores::Item(const Variant& key) {
  auto all = Enumerate();
  if (IsIndex(key)) {
    long i = key.ToLong();
    if (i < 1 || i > static_cast<long>(all.size())) NotFound("no information store " + std::to_string(i));
    // The list counts from 0 and scripts from 1: with two stores, 2 returns all[1] and 3 has
    // already failed above.
    return all[static_cast<std::size_t>(i - 1)].AsObject();
  }
  std::string name = key.ToString();
  for (auto& s : all) {
    // The cast relies on Enumerate putting nothing but InfoStore objects in the list; change both
    // together. The first store with a matching name is returned.
    if (mapi::EqualsFolded(static_cast<InfoStore&>(*s.AsObject()).Store()->DisplayName(), name)) return s.AsObject();
  }
  NotFound("no information store \"" + name + "\"");
}

const MemberTable& InfoStores::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<InfoStores>("Count",
                           [](InfoStores& s) { return Variant::Long(s.Enumerate().size()); });
    t.Method<InfoStores>("Item", [](InfoStores& s, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Obj(s.Item(a[0]));
    });
    t.Property<InfoStores>("Class", [](InfoStores&) { return Variant::Long(17); });
    t.Default("Item");
    return t;
  }();
  return table;
}

// ----- registration -----

void RegisterProgIds(ProfileProvider profile) {
  // The factory keeps its own copy of the provider, and each creation makes a separate Session, so
  // one script's Logon does not log on another's.
  ProgIdRegistry::Instance().Register("MAPI.Session", [profile] { return std::make_shared<Session>(profile); });
  RegisterAclProgIds();
}

void RegisterProgIds(std::shared_ptr<mapi::Profile> profile) {
  // Wraps the fixed profile as a provider, which also picks the other overload instead of calling
  // this one again. The lambda shares ownership, so the profile lives as long as the registration;
  // a null one is accepted here and fails at Logon.
  RegisterProgIds(ProfileProvider([profile] { return profile; }));
}

}  // namespace qv::cdo
