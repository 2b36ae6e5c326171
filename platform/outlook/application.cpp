/*
 * Implements the client's top-level Application and NameSpace objects and the events raised on
 * them. Script calls arrive through member tables cached per client major version, whose entries
 * check the argument count and reach the live Session through S(). The session leads to the
 * profile, its stores and their folders and messages, and wraps what is found before it goes back
 * to the script. Errors of the mail storage layer are mostly turned into the client's own numbers
 * and texts on the way out.
 */
#include "platform/outlook/application.h"

#include <filesystem>
#include <functional>
#include <map>

#include "platform/automation/progid.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/read_scope.h"
#include "platform/mapi/source.h"
#include "platform/mapi/store.h"
#include "platform/windows/presenter.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/misc_objects.h"

namespace qv::outlook {

// Returns true when the send may go on. The second argument starts as False and is read back after
// the event, so a handler cancels by setting it to True; without one the item is sent.
bool RaiseItemSend(Session& s, const ItemPtr& item) {
  Args a{Variant(item), Variant(false)};
  s.App()->Events().Raise("ItemSend", a);
  return !a[1].ToBool();
}

void RaiseNewMail(Session& s, const std::string& entryIds) {
  s.App()->Events().Raise("NewMail");
  // NewMail comes first in each version; NewMailEx, which carries the entry ids, follows only from
  // major version 11. A version 10 session raises NewMail alone.
  if (s.Major() >= 11) {
    Args a{Variant(entryIds)};
    s.App()->Events().Raise("NewMailEx", a);
  }
}

namespace {

// A null pointer becomes Nothing, so a script can test the result with Is Nothing.
Variant ObjectOrNothing(const std::shared_ptr<Object>& o) { return o ? Variant(o) : Variant::Nothing(); }

[[noreturn]] void BadParameters() {
  Fail(err::InvalidArg, "Could not complete the operation. One or more parameter values are not valid.");
}

mapi::Bytes IdBytes(const std::string& hex) {
  mapi::Bytes b;
  // Empty text is refused like malformed hex. Callers with an optional id must therefore test for
  // empty before they call.
  if (hex.empty() || !mapi::TryFromHex(hex, b)) BadParameters();
  return b;
}

}  // namespace

// ----- Application --------------------------------------------------------------------

ItemPtr Application::CreateItem(std::int32_t type) {
  Session& s = S();
  ItemKind kind = KindFromItemType(type);
  std::int32_t folderNumber = olFolderInbox;
  // The kind decides which default folder the message is created in. Contacts and distribution
  // lists share Contacts, mail starts in Drafts, and kinds without a case of their own go to the
  // Inbox.
  switch (kind) {
    case ItemKind::Mail: folderNumber = olFolderDrafts; break;
    case ItemKind::Appointment: folderNumber = olFolderCalendar; break;
    case ItemKind::Contact:
    case ItemKind::DistList:
      folderNumber = olFolderContacts;
      break;
    case ItemKind::Task: folderNumber = olFolderTasks; break;
    case ItemKind::Journal: folderNumber = olFolderJournal; break;
    case ItemKind::Note: folderNumber = olFolderNotes; break;
    default: folderNumber = olFolderInbox; break;
  }
  auto folder = DefaultFolder(s, folderNumber);
  auto m = folder->CreateMessage();
  m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(InfoOf(kind).messageClass));
  std::int32_t flags = mapi::MSGFLAG_READ;
  // Only mail counts as unsent. A new mail item gets READ and UNSENT together, 1 | 8 = 9, while a
  // new contact gets READ alone, 1.
  if (kind == ItemKind::Mail) flags |= mapi::MSGFLAG_UNSENT;
  m->Set(mapi::tags::PR_MESSAGE_FLAGS, mapi::PropValue::Long(flags));
  return s.WrapMessage(m);
}

ItemPtr Application::CreateItemFromTemplate(const std::string& path, const Variant& folderArg) {
  Session& s = S();
  // A missing path gets the short text here; a file that exists but cannot be loaded gets the
  // longer text below. Both raise the same error number.
  if (!std::filesystem::exists(path)) Fail(err::Exception, "Cannot open file: " + path + ".");
  mapi::MessagePtr loaded;
  try {
    loaded = mapi::Message::LoadFromFile(path);
  } catch (const AutomationError&) {
    Fail(err::Exception, "Cannot open file: " + path + ". The file may not exist, you may not have permission to open it, or it may be open in another program.");
  }
  mapi::FolderPtr folder;
  // A folder passed by the caller wins over the message class. When AsFolder finds none, the class
  // chooses, and a file without a class counts as IPM.Note.
  if (auto f = AsFolder(folderArg)) {
    folder = f->Folder();
  } else {
    ItemKind kind = KindFromMessageClass(loaded->GetString(mapi::tags::PR_MESSAGE_CLASS, "IPM.Note"));
    // Only these four kinds have a folder of their own here. Other kinds, a distribution list or a
    // note among them, end up in Drafts, unlike in CreateItem.
    folder = DefaultFolder(s, kind == ItemKind::Contact ? olFolderContacts
                              : kind == ItemKind::Appointment ? olFolderCalendar
                              : kind == ItemKind::Task ? olFolderTasks
                              : kind == ItemKind::Journal ? olFolderJournal
                                                          : olFolderDrafts);
  }
  auto m = folder->CreateMessage();
  for (auto tag : loaded->PropTags()) {
    // The number of a named property is assigned per store, so the file's tag could mean something
    // else in the target. It is translated through its name into the new message's own tag, and a
    // tag whose name cannot be found is left out.
    if (mapi::IsNamedId(mapi::IdOf(tag))) {
      auto np = loaded->GetStore()->NameFromTag(tag);
      if (!np) continue;
      if (auto v = loaded->Get(tag)) m->Set(m->NamedTag(*np, mapi::TypeOf(tag), true), *v);
      continue;
    }
    // These identify or describe the loaded message itself: ids, keys, access, size and times.
    // Copied over, they would make the new item claim the template's identity and state.
    if (tag == mapi::tags::PR_ENTRYID || tag == mapi::tags::PR_PARENT_ENTRYID || tag == mapi::tags::PR_STORE_ENTRYID ||
        tag == mapi::tags::PR_RECORD_KEY || tag == mapi::tags::PR_SEARCH_KEY || tag == mapi::tags::PR_CHANGE_KEY ||
        tag == mapi::tags::PR_INSTANCE_KEY || tag == mapi::tags::PR_STORE_RECORD_KEY || tag == mapi::tags::PR_OBJECT_TYPE ||
        tag == mapi::tags::PR_ACCESS || tag == mapi::tags::PR_ACCESS_LEVEL || tag == mapi::tags::PR_HASATTACH ||
        tag == mapi::tags::PR_MESSAGE_SIZE || tag == mapi::tags::PR_CREATION_TIME ||
        tag == mapi::tags::PR_LAST_MODIFICATION_TIME)
      continue;
    if (auto v = loaded->Get(tag)) {
      // A property that the new message refuses is dropped and the copy goes on with the next one.
      try {
        m->Set(tag, *v);
      } catch (const AutomationError&) {
      }
    }
  }
  for (const auto& r : loaded->Recipients()) {
    // The empty row is only a place to write to: the returned reference is overwritten with the
    // whole loaded recipient, type and other fields included.
    auto& added = m->AddRecipient("", "", "");
    added = r;
  }
  return s.WrapMessage(m);
}

std::shared_ptr<PropertyPages> Application::ShowOptions() {
  auto pages = std::make_shared<PropertyPages>();
  Args a{Variant(pages)};
  // Handlers add their pages to the shared object during this call, so the count recorded below is
  // right only after it.
  events_.Raise("OptionsPagesAdd", a);
  S().RecordAction("Options dialog: " + std::to_string(pages->Pages().size()) + " added page(s)");
  return pages;
}

const Member* Application::FindMember(std::string_view name) const {
  // The built-in table is searched first, here and in Get, so a published name cannot hide a
  // built-in member. Published names share one dynamic member, and Get finds the value.
  if (const Member* m = Members().Find(name)) return m;
  return published_.count(std::string(name)) != 0 ? &DynamicMember() : nullptr;
}

Variant Application::Get(std::string_view name, Args& args) {
  if (!Members().Find(name)) {
    auto it = published_.find(std::string(name));
    // A published value answers only a call without arguments. With arguments, or for an unknown
    // name, the base class decides the outcome.
    if (it != published_.end() && args.empty()) return it->second;
  }
  return Object::Get(name, args);
}

void Application::Publish(const std::string& name, Variant value) {
  // Publishing Empty withdraws the name, so Empty itself cannot be a published value.
  if (value.IsEmpty()) {
    published_.erase(name);
  } else {
    published_[name] = std::move(value);
  }
}

namespace {

MemberTable BuildApplicationTable(int version) {
  MemberTable m;
  m.Property<Application>("Application", [](Application& a) { return Variant(a.S().App()); });
  m.Property<Application>("Class", [](Application&) { return Variant::Long(olApplication); });
  m.Property<Application>("Session", [](Application& a) { return Variant(a.S().Namespace()); });
  m.Property<Application>("Parent", [](Application&) { return Variant::Nothing(); });
  m.Property<Application>("Name", [](Application&) { return Variant("Outlook"); });
  m.Property<Application>("Version", [](Application& a) { return Variant(a.S().Version()); });
  m.ObjectProperty<Application>("Explorers", [](Application& a) { return Variant(a.S().ExplorerList()); });
  m.ObjectProperty<Application>("Inspectors", [](Application& a) { return Variant(a.S().InspectorList()); });
  m.Method<Application>("ActiveExplorer", [](Application& a, Args& args) {
    ArgCount(args, 0, 0, "ActiveExplorer");
    return ObjectOrNothing(ActiveExplorer(a.S()));
  });
  m.Method<Application>("ActiveInspector", [](Application& a, Args& args) {
    ArgCount(args, 0, 0, "ActiveInspector");
    return ObjectOrNothing(ActiveInspector(a.S()));
  });
  m.Method<Application>("ActiveWindow", [](Application& a, Args& args) {
    ArgCount(args, 0, 0, "ActiveWindow");
    auto w = a.S().ActiveWindow();
    return w ? Variant(std::static_pointer_cast<Object>(w)) : Variant::Nothing();
  });
  m.Method<Application>("GetNamespace", [](Application& a, Args& args) {
    ArgCount(args, 1, 1, "GetNamespace");
    // MAPI is the only accepted namespace, in any letter case.
    if (!EqualsNoCase(args[0].ToString(), "MAPI")) BadParameters();
    return Variant(a.S().Namespace());
  });
  m.Method<Application>("CreateItem", [](Application& a, Args& args) {
    ArgCount(args, 1, 1, "CreateItem");
    return Variant(a.CreateItem(args[0].ToLong()));
  });
  m.Method<Application>("CreateItemFromTemplate", [](Application& a, Args& args) {
    ArgCount(args, 1, 2, "CreateItemFromTemplate");
    return Variant(a.CreateItemFromTemplate(args[0].ToString(), Arg(args, 1)));
  });
  m.Method<Application>("CreateObject", [](Application&, Args& args) {
    ArgCount(args, 1, 1, "CreateObject");
    return Variant(CreateObject(args[0].ToString()));
  });
  m.Method<Application>("Quit", [](Application& a, Args& args) {
    ArgCount(args, 0, 0, "Quit");
    a.S().Quit();
    return Variant();
  });
  (void)version;
  m.Default("Name");
  return m;
}

}  // namespace

const MemberTable& Application::Members() const {
  static std::map<int, MemberTable> tables;
  // Stands in when the session is gone, so that looking up a member still finds a table.
  int v = 11;
  if (auto s = session_.lock()) v = s->Major();
  auto it = tables.find(v);
  // Each version's table is built on first use. Map nodes do not move, so references handed out
  // earlier stay valid when another version is added.
  if (it == tables.end()) it = tables.emplace(v, BuildApplicationTable(v)).first;
  return it->second;
}

// ----- NameSpace ------------------------------------------------------------------------

FolderObjPtr NameSpace::GetFolderFromID(const std::string& entryId, const std::string& storeId) {
  Session& s = S();
  mapi::ProfileReads reads(s.Profile());
  // Decoded outside the try block, so malformed hex is reported as a bad parameter and not as a
  // folder that was not found.
  mapi::Bytes eid = IdBytes(entryId);
  mapi::Bytes sid;
  if (!storeId.empty()) sid = IdBytes(storeId);
  try {
    return s.WrapFolder(s.Profile().OpenFolder(eid, sid));
  } catch (const AutomationError& e) {
    // An invalid entry id keeps its number and other failures become NotFound; the text is the
    // same for both.
    Fail(e.Number() == qv::err::MAPI_E_INVALID_ENTRYID ? e.Number() : err::NotFound, text::kNotFound);
  }
}

ItemPtr NameSpace::GetItemFromID(const std::string& entryId, const std::string& storeId) {
  Session& s = S();
  mapi::Bytes eid = IdBytes(entryId);
  mapi::Bytes sid;
  if (!storeId.empty()) sid = IdBytes(storeId);
  mapi::MessagePtr m;
  try {
    // The store is settled first because a live item is looked up by store and message id
    // together. The message is opened only when no live item answers, so unsaved changes in an
    // open item stay visible to the caller.
    const mapi::StorePtr store = s.Profile().StoreToOpen(eid, sid);
    const mapi::ObjectId id = store->MessageIdOf(eid);
    // An item alive for the message is what WrapMessage answers below.
    if (ItemPtr live = s.LiveItem(*store, id)) return live;
    m = store->MessageById(id);
  } catch (const AutomationError& e) {
    // A store whose server cannot be reached says so: the item may well be
    // there, and a caller must not take it for gone.
    if (e.Number() == mapi::err::NETWORK_ERROR) Fail(e.Number(), e.Description());
    Fail(e.Number() == qv::err::MAPI_E_INVALID_ENTRYID ? e.Number() : err::NotFound, text::kNotFound);
  }
  return s.WrapMessage(m);
}

Variant NameSpace::PickFolder() {
  Session& s = S();
  win::FolderPickerRequest req;
  req.title = "Select Folder";
  // The dialog starts at the active explorer's folder; without an explorer or a current folder the
  // request keeps its default start.
  if (auto ex = ActiveExplorer(s); ex && ex->CurrentFolder()) req.startFolder = PathOf(*ex->CurrentFolder());
  auto chosen = win::BrowseForFolder(req);
  // A cancelled dialog gives Nothing, as does a chosen path that matches no folder below.
  if (!chosen) return Variant::Nothing();
  for (const auto& store : s.Profile().Stores()) {
    // The dialog answers with a path, so the folder is searched for depth first by comparing paths
    // without regard to case. The std::function has a name so that the lambda can call itself, and
    // it captures by reference because it is used only within this loop pass.
    std::function<mapi::FolderPtr(const mapi::FolderPtr&)> find = [&](const mapi::FolderPtr& f) -> mapi::FolderPtr {
      if (EqualsNoCase(PathOf(*f), *chosen)) return f;
      for (const auto& sub : f->Subfolders()) {
        if (auto hit = find(sub)) return hit;
      }
      return nullptr;
    };
    // The top of a store is matched by display name: for a store named Mail, the choice \\Mail
    // gives its root folder without a walk through the tree.
    if (EqualsNoCase("\\\\" + store->DisplayName(), *chosen)) return Variant(s.WrapFolder(store->Root()));
    if (auto hit = find(store->Root())) return Variant(s.WrapFolder(hit));
  }
  return Variant::Nothing();
}

std::shared_ptr<PropertyPages> NameSpace::ShowFolderProperties(const mapi::FolderPtr& folder) {
  Session& s = S();
  auto pages = std::make_shared<PropertyPages>();
  // Unlike ShowOptions, the event is raised on the namespace's own events and carries the folder
  // as a second argument, so handlers know whose properties are shown.
  Args a{Variant(pages), Variant(s.WrapFolder(folder))};
  events_.Raise("OptionsPagesAdd", a);
  s.RecordAction("Folder properties of " + folder->Name() + ": " + std::to_string(pages->Pages().size()) +
                 " added page(s)");
  return pages;
}

std::optional<std::string> DefaultFoldersStoreId(const Variant& nameSpace) {
  // Anything but a NameSpace gives nullopt, including a Variant without an object. The raw pointer
  // is good for this call because the caller's Variant holds the object.
  auto* ns = nameSpace.HoldsObject() ? dynamic_cast<NameSpace*>(nameSpace.AsObject().get()) : nullptr;
  if (!ns) return std::nullopt;
  try {
    return ns->S().Profile().DefaultStore()->EntryIdHex();
  } catch (const AutomationError&) {
    return std::nullopt;
  }
}

std::shared_ptr<SyncObjects> NameSpace::Syncs() {
  // Created on first use and kept, so repeated reads of SyncObjects give the same object.
  if (!syncs_) syncs_ = std::make_shared<SyncObjects>(session_);
  return syncs_;
}


namespace {

// The version decides which members exist: Offline needs 10 and ExchangeConnectionMode needs 11.
// Version 9 has neither, and version 10 only the first.
MemberTable BuildNamespaceTable(int version) {
  MemberTable m;
  m.Property<NameSpace>("Application", [](NameSpace& n) { return Variant(n.S().App()); });
  m.Property<NameSpace>("Class", [](NameSpace&) { return Variant::Long(olNamespace); });
  m.Property<NameSpace>("Session", [](NameSpace& n) { return Variant(n.S().Namespace()); });
  m.Property<NameSpace>("Parent", [](NameSpace& n) { return Variant(n.S().App()); });
  m.Property<NameSpace>("Type", [](NameSpace&) { return Variant("MAPI"); });
  m.ObjectProperty<NameSpace>("CurrentUser", [](NameSpace& n) {
    const auto& u = n.S().Profile().CurrentUser();
    // The values are copied into a property bag when CurrentUser is read; later changes to the
    // profile's user do not show in a bag already handed out.
    return Variant(std::make_shared<PropertyBag>(
        "Recipient",
        std::vector<std::pair<std::string, Variant>>{{"Name", u.name},
                                                     {"Address", u.address},
                                                     {"Resolved", true},
                                                     {"EntryID", mapi::ToHex(u.EntryId())},
                                                     {"AddressEntry", Variant(MakeAddressEntry(u, n.S().shared_from_this()))}},
        "Name"));
  });
  m.ObjectProperty<NameSpace>("Folders", [](NameSpace& n) {
    return Variant(std::make_shared<Folders>(n.S().shared_from_this(), nullptr));
  });
  if (version >= 10) m.Property<NameSpace>("Offline", [](NameSpace& n) { return Variant(n.S().Profile().Offline()); });
  m.ObjectProperty<NameSpace>("SyncObjects", [](NameSpace& n) { return Variant(n.Syncs()); });
  m.ObjectProperty<NameSpace>("MAPIOBJECT", [](NameSpace& n) { return Variant(mapi::MakeSessionHandle(n.S().ProfilePtr())); });
  m.Method<NameSpace>("GetDefaultFolder", [](NameSpace& n, Args& a) {
    ArgCount(a, 1, 1, "GetDefaultFolder");
    return Variant(n.S().WrapFolder(DefaultFolder(n.S(), a[0].ToLong())));
  });
  m.Method<NameSpace>("GetFolderFromID", [](NameSpace& n, Args& a) {
    ArgCount(a, 1, 2, "GetFolderFromID");
    Variant store = Arg(a, 1, std::string());
    // An omitted store id becomes an empty string, which GetFolderFromID takes as no store given
    // instead of decoding it as hex.
    return Variant(n.GetFolderFromID(a[0].ToString(), store.IsMissing() ? std::string() : store.Text()));
  });
  m.Method<NameSpace>("GetItemFromID", [](NameSpace& n, Args& a) {
    ArgCount(a, 1, 2, "GetItemFromID");
    Variant store = Arg(a, 1, std::string());
    return Variant(n.GetItemFromID(a[0].ToString(), store.IsMissing() ? std::string() : store.Text()));
  });
  m.Method<NameSpace>("PickFolder", [](NameSpace& n, Args& a) {
    ArgCount(a, 0, 0, "PickFolder");
    return n.PickFolder();
  });
  m.Method<NameSpace>("AddStore", [](NameSpace& n, Args& a) {
    ArgCount(a, 1, 1, "AddStore");
    std::string path = a[0].ToString();
    if (path.empty()) BadParameters();
    try {
      // An existing file is attached and any other path creates a new store, so a mistyped name
      // makes a file rather than an error. Failures keep their number but get the text below.
      if (std::filesystem::exists(path)) n.S().Profile().AttachStoreFile(path);
      else n.S().Profile().CreateStoreFile(path);
    } catch (const AutomationError& e) {
      Fail(e.Number(), "The file " + path + " is not a personal folders file.");
    }
    return Variant();
  });
  m.Method<NameSpace>("RemoveStore", [](NameSpace& n, Args& a) {
    ArgCount(a, 1, 1, "RemoveStore");
    auto f = AsFolder(a[0]);
    if (!f) Raise(qv::err::TypeMismatch, "RemoveStore");
    // Required because the whole store is detached: passing a subfolder must not take its store
    // along.
    if (!f->Folder()->IsRoot()) Fail(err::Exception, "Only the top folder of a store can be removed.");
    try {
      n.S().Profile().DetachStore(*f->Folder()->GetStore());
    } catch (const AutomationError& e) {
      RethrowAsClientError(e);
    }
    return Variant();
  });
  m.Method<NameSpace>("CreateRecipient", [](NameSpace& n, Args& a) {
    ArgCount(a, 1, 1, "CreateRecipient");
    // The name is not resolved here; GetSharedDefaultFolder does that when it needs the address.
    return Variant(std::make_shared<FreeRecipient>(n.S().shared_from_this(), a[0].ToString()));
  });
  m.Method<NameSpace>("GetSharedDefaultFolder", [](NameSpace& n, Args& a) {
    ArgCount(a, 2, 2, "GetSharedDefaultFolder");
    auto r = std::dynamic_pointer_cast<FreeRecipient>(a[0].ToObject());
    if (!r) Raise(qv::err::TypeMismatch, "GetSharedDefaultFolder");
    // Resolving comes first because the address comparisons below read the recipient's entry.
    if (!r->Resolve()) Fail(err::Exception, "The operation failed because of a registry or installation problem.");
    const auto& me = n.S().Profile().CurrentUser();
    // The user's own address leads straight to the own default folder, without a search through
    // the stores.
    if (EqualsNoCase(r->Entry()->address, me.address)) return Variant(n.S().WrapFolder(DefaultFolder(n.S(), a[1].ToLong())));
    // Another user's mailbox among the profile's stores: the one whose X.500
    // path is the recipient's address.
    for (const auto& store : n.S().Profile().Stores()) {
      if (store->Kind() != mapi::StoreKind::Mailbox) continue;
      auto info = mapi::eid::ParseStoreId(store->EntryId());
      // A store id that cannot be parsed is skipped like a mailbox of someone else, and the search
      // goes on.
      if (info && EqualsNoCase(info->distinguishedName, r->Entry()->address))
        return Variant(n.S().WrapFolder(DefaultFolderOf(n.S(), store, a[1].ToLong())));
    }
    Fail(err::NotFound, "The operation failed. An object could not be found.");
  });
  // Only the number of arguments is checked, here and in Logoff; the session stays as it is.
  m.Method<NameSpace>("Logon", [](NameSpace&, Args& a) {
    ArgCount(a, 0, 4, "Logon");
    return Variant();
  });
  m.Method<NameSpace>("Logoff", [](NameSpace&, Args& a) {
    ArgCount(a, 0, 0, "Logoff");
    return Variant();
  });
  if (version >= 11) {
    m.Property<NameSpace>("ExchangeConnectionMode", [](NameSpace& n) {
      auto& p = n.S().Profile();
      // No Exchange is reported only when both signs are absent. A profile with a personal default
      // store but also a public store still reports its connection mode.
      if (!p.PublicStore() && p.DefaultStore()->Kind() != mapi::StoreKind::Mailbox) return Variant::Long(olNoExchange);
      return Variant::Long(p.ConnectionMode());
    });
  }
  m.Default("Type");
  return m;
}

}  // namespace

const MemberTable& NameSpace::Members() const {
  static std::map<int, MemberTable> tables;
  int v = 11;
  if (auto s = session_.lock()) v = s->Major();
  auto it = tables.find(v);
  // Caching by version matters here, since the members differ between versions.
  if (it == tables.end()) it = tables.emplace(v, BuildNamespaceTable(v)).first;
  return it->second;
}

}  // namespace qv::outlook
