/*
 * Presents mapi folders to scripts as MAPIFolder and Folders objects. A script's member name is
 * looked up in a MemberTable, whose entry checks the arguments and calls the object's method or
 * the mapi folder beneath it; folders handed back are wrapped by the session. Many of the
 * operations that change the store catch its errors and raise them again in the client's form.
 * Both classes hold the session weakly, and a Folders object without a parent folder lists the top
 * folders of the profile's stores.
 */
#include "platform/outlook/folder.h"

#include <algorithm>
#include <map>

#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/mapi/table.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/item.h"
#include "platform/outlook/userfields.h"
#include "platform/outlook/userprops.h"
#include "platform/outlook/views.h"

namespace qv::outlook {

// Null covers a plain value, Nothing and an object of another class alike, so callers need one
// test; CopyTo and MoveTo turn it into a type mismatch.
std::shared_ptr<MAPIFolder> AsFolder(const Variant& v) {
  if (!v.IsObject() || v.IsNothing()) return nullptr;
  return std::dynamic_pointer_cast<MAPIFolder>(v.AsObject());
}

std::string PathOf(const mapi::Folder& folder) {
  // The store's name stands for its top folder, whose own name is not shown.
  std::string path = "\\\\" + folder.GetStore()->DisplayName();
  auto names = folder.PathNames();
  // Starts at 1 because the first name is that of the top folder. With a store shown as Mailbox
  // and the names Top, Inbox, Work, the path is \\Mailbox\Inbox\Work.
  for (std::size_t i = 1; i < names.size(); ++i) path += "\\" + names[i];
  return path;
}

mapi::FolderPtr DefaultFolder(Session& s, std::int32_t which) { return DefaultFolderOf(s, s.Profile().DefaultStore(), which); }

// Maps the client's folder number to the store's own kind and asks the given mailbox for it. An
// unknown number, an absent store and a folder the store cannot supply all end in the same error,
// so callers cannot tell them apart.
mapi::FolderPtr DefaultFolderOf(Session& s, const mapi::StorePtr& mailbox, std::int32_t which) {
  mapi::StorePtr store = mailbox;
  std::optional<mapi::DefaultFolder> kind;
  switch (which) {
    case olFolderDeletedItems: kind = mapi::DefaultFolder::DeletedItems; break;
    case olFolderOutbox: kind = mapi::DefaultFolder::Outbox; break;
    case olFolderSentMail: kind = mapi::DefaultFolder::SentItems; break;
    case olFolderInbox: kind = mapi::DefaultFolder::Inbox; break;
    case olFolderCalendar: kind = mapi::DefaultFolder::Calendar; break;
    case olFolderContacts: kind = mapi::DefaultFolder::Contacts; break;
    case olFolderJournal: kind = mapi::DefaultFolder::Journal; break;
    case olFolderNotes: kind = mapi::DefaultFolder::Notes; break;
    case olFolderTasks: kind = mapi::DefaultFolder::Tasks; break;
    case olFolderDrafts: kind = mapi::DefaultFolder::Drafts; break;
    case olPublicFoldersAllPublicFolders:
      // Public folders do not live in a mailbox, so the mailbox passed in is ignored here. A
      // profile without a public store is caught by the null check below.
      store = s.Profile().PublicStore();
      kind = mapi::DefaultFolder::PublicFolders;
      break;
    default: break;
  }
  if (!kind || !store) Fail(err::Exception, "The operation failed. An object could not be found.");
  try {
    return store->GetDefaultFolder(*kind);
  } catch (const AutomationError&) {
    Fail(err::Exception, "The operation failed. An object could not be found.");
  }
}

// ----- MAPIFolder -------------------------------------------------------------

MAPIFolder::MAPIFolder(SessionRef session, mapi::FolderPtr folder) : session_(std::move(session)), folder_(std::move(folder)) {}

std::string MAPIFolder::EntryId() const { return folder_->EntryIdHex(); }
std::string MAPIFolder::StoreId() const { return folder_->GetStore()->EntryIdHex(); }
std::string MAPIFolder::Name() const {
  try {
    // A store's top-level folder is named as the client lists it: the
    // store's display name. It is told by the store's kept root id, not by
    // reading the folder's parent: every folder a window's bars name asked
    // it. A folder without a name is one no longer in the store, which has
    // no parent either.
    if (folder_->IsRoot()) return folder_->GetStore()->DisplayName();
    if (auto name = folder_->Get(mapi::tags::PR_DISPLAY_NAME)) return name->Str();
    if (!folder_->Parent()) return folder_->GetStore()->DisplayName();
    // A folder that has a parent but no name property gives an empty name, not an error.
    return std::string();
  } catch (const AutomationError& e) {
    RethrowAsClientError(e);
  }
}

void MAPIFolder::SetName(const std::string& name) {
  // Only the test is trimmed: a name of nothing but spaces is refused, while spaces around a real
  // name are passed on as given.
  if (vb::Trim(name).empty()) Fail(err::InvalidArg, "The folder name is not valid.");
  try {
    folder_->SetName(name);
  } catch (const AutomationError& e) {
    // A name collision keeps its error number but gets a text that says what to do; other failures
    // go through the general conversion.
    if (e.Number() == qv::err::MAPI_E_COLLISION)
      Fail(e.Number(), "Cannot rename the folder. A folder with that name already exists.");
    RethrowAsClientError(e);
  }
  // Reached only after a successful rename. Windows showing this folder are found by id, not by
  // pointer, so one that holds a different object for the same folder has its caption refreshed
  // too.
  for (const auto& ex : S().ExplorerList()->List()) {
    if (ex->CurrentFolder() && ex->CurrentFolder()->Id() == folder_->Id()) ex->RefreshCaption();
  }
}

std::string MAPIFolder::FolderPath() const { return PathOf(*folder_); }

std::string MAPIFolder::DefaultMessageClass() const {
  // A message class set on the folder itself wins over whatever its container class suggests; an
  // empty one or one of another type counts as not set.
  if (auto v = folder_->Get(mapi::tags::PR_DEF_POST_MSGCLASS); v && v->Type() == mapi::PT_STRING8 && !v->Str().empty())
    return v->Str();
  std::string cc = folder_->ContainerClass();
  // Matches at position 0 only, so a longer class such as IPF.Contact.Custom is still treated as a
  // contact folder.
  auto starts = [&](const char* p) { return cc.rfind(p, 0) == 0; };
  if (starts("IPF.Contact")) return "IPM.Contact";
  if (starts("IPF.Appointment")) return "IPM.Appointment";
  if (starts("IPF.Task")) return "IPM.Task";
  if (starts("IPF.Journal")) return "IPM.Activity";
  if (starts("IPF.StickyNote")) return "IPM.StickyNote";
  if (starts("IPF.Post")) return "IPM.Post";
  // Container classes not matched above, IPF.Note among them, depend on the store: the same class
  // gives IPM.Post in a public store and IPM.Note elsewhere.
  if (folder_->GetStore()->Kind() == mapi::StoreKind::Public) return "IPM.Post";
  return "IPM.Note";
}

// Derived from the default message class, so the two properties agree. Distribution lists count as
// contacts, having no type of their own here, and a kind not listed falls back to mail.
std::int32_t MAPIFolder::DefaultItemType() const {
  switch (KindFromMessageClass(DefaultMessageClass())) {
    case ItemKind::Contact:
    case ItemKind::DistList:
      return olContactItem;
    case ItemKind::Appointment: return olAppointmentItem;
    case ItemKind::Task: return olTaskItem;
    case ItemKind::Journal: return olJournalItem;
    case ItemKind::Note: return olNoteItem;
    case ItemKind::Post: return olPostItem;
    default: return olMailItem;
  }
}

// The chain of parents ends at the Namespace: a top folder has no mapi parent and reports that
// object instead of Nothing.
Variant MAPIFolder::Parent() const {
  auto p = folder_->Parent();
  if (!p) return Variant(S().Namespace());
  return Variant(S().WrapFolder(p));
}

// Makes a new collection at each call and also registers it with the session. Two reads of a
// folder's Items property therefore give two separate objects.
std::shared_ptr<Items> MAPIFolder::NewItems() const {
  auto items = std::make_shared<Items>(session_, folder_);
  S().TrackItems(items);
  return items;
}

std::shared_ptr<Views> MAPIFolder::GetViews() {
  // Created on first use and kept, unlike Items, so Views and CurrentView read through the same
  // MAPIFolder work on one shared object.
  if (!views_) views_ = std::make_shared<Views>(session_, folder_);
  return views_;
}


namespace {

// The OlDefaultFolders type of Folders.Add into a container class.
std::string ContainerFor(std::int32_t type, const std::string& parentClass) {
  switch (type) {
    case olFolderCalendar: return "IPF.Appointment";
    case olFolderContacts: return "IPF.Contact";
    case olFolderJournal: return "IPF.Journal";
    case olFolderNotes: return "IPF.StickyNote";
    case olFolderTasks: return "IPF.Task";
    case olFolderInbox:
    case olFolderDrafts:
    case olFolderSentMail:
    case olFolderOutbox:
    case olFolderDeletedItems:
      return "IPF.Note";
    case -1: return parentClass.empty() ? "IPF.Note" : parentClass;
    default: Fail(err::InvalidArg, "The folder type is not valid.");
  }
}

// Builds the member list for one client version. Members belonging to later versions must stay
// inside the version test near the end, so that a script on an older client finds them missing.
MemberTable BuildFolderTable(int version) {
  MemberTable m;
  m.Property<MAPIFolder>("Application", [](MAPIFolder& f) { return Variant(f.S().App()); });
  m.Property<MAPIFolder>("Session", [](MAPIFolder& f) { return Variant(f.S().Namespace()); });
  m.Property<MAPIFolder>("Class", [](MAPIFolder&) { return Variant::Long(olFolder); });
  m.Property<MAPIFolder>("Parent", [](MAPIFolder& f) { return f.Parent(); });
  m.Property<MAPIFolder>("EntryID", [](MAPIFolder& f) { return Variant(f.EntryId()); });
  m.Property<MAPIFolder>("StoreID", [](MAPIFolder& f) { return Variant(f.StoreId()); });
  m.Property<MAPIFolder>("Name", [](MAPIFolder& f) { return Variant(f.Name()); },
                         [](MAPIFolder& f, const Variant& v) { f.SetName(v.ToString()); });
  m.Property<MAPIFolder>(
      "Description",
      [](MAPIFolder& f) {
        // The comment may be absent or of another property type; either way the script gets an
        // empty string.
        auto v = f.Folder()->Get(mapi::tags::PR_COMMENT);
        return Variant(v && v->Type() == mapi::PT_STRING8 ? v->Str() : std::string());
      },
      [](MAPIFolder& f, const Variant& v) { f.Folder()->Set(mapi::tags::PR_COMMENT, mapi::PropValue::String(v.Text())); });
  m.Property<MAPIFolder>("DefaultMessageClass", [](MAPIFolder& f) { return Variant(f.DefaultMessageClass()); });
  m.Property<MAPIFolder>("DefaultItemType", [](MAPIFolder& f) { return Variant(f.DefaultItemType()); });
  m.Property<MAPIFolder>("UnReadItemCount", [](MAPIFolder& f) {
    auto v = f.Folder()->Get(mapi::tags::PR_CONTENT_UNREAD);
    // A folder without the counter reports 0 unread items.
    return Variant(v ? static_cast<std::int32_t>(v->Int()) : std::int32_t{0});
  });
  m.ObjectProperty<MAPIFolder>("Folders", [](MAPIFolder& f) {
    return Variant(std::make_shared<Folders>(f.SessionWeak(), f.Folder()));
  });
  m.ObjectProperty<MAPIFolder>("Items", [](MAPIFolder& f) { return Variant(f.NewItems()); });
  m.Property<MAPIFolder>(
      "InAppFolderSyncObject",
      [](MAPIFolder& f) {
        auto v = f.Folder()->Get(mapi::tags::PR_OFFLINE_FLAGS);
        return Variant(v && (v->Int() & 0x4) != 0);
      },
      [](MAPIFolder& f, const Variant& v) {
        auto cur = f.Folder()->Get(mapi::tags::PR_OFFLINE_FLAGS);
        std::int32_t flags = cur ? static_cast<std::int32_t>(cur->Int()) : 0;
        // Changes one bit and writes the others back as they were: flags 1 become 5 when switched
        // on, and 5 becomes 1 when switched off. An absent property starts from 0.
        flags = v.ToBool() ? (flags | 0x4) : (flags & ~0x4);
        f.Folder()->Set(mapi::tags::PR_OFFLINE_FLAGS, mapi::PropValue::Long(flags));
      });
  // Only constructs the window object for the script and does not go through Explorers.Add, as
  // Display below does.
  m.Method<MAPIFolder>("GetExplorer", [](MAPIFolder& f, Args& a) {
    ArgCount(a, 0, 1, "GetExplorer");
    Variant mode = Arg(a, 0, std::int32_t{0});
    return Variant(std::make_shared<Explorer>(f.SessionWeak(), f.Folder(), mode.IsMissing() ? 0 : mode.ToLong()));
  });
  m.Method<MAPIFolder>("Display", [](MAPIFolder& f, Args& a) {
    ArgCount(a, 0, 0, "Display");
    f.S().ExplorerList()->Add(f.Folder(), 0)->Display();
    return Variant();
  });
  m.Method<MAPIFolder>("AddToPFFavorites", [](MAPIFolder& f, Args& a) {
    ArgCount(a, 0, 0, "AddToPFFavorites");
    if (f.Folder()->GetStore()->Kind() != mapi::StoreKind::Public)
      Fail(err::Exception, "This operation is supported only for public folders.");
    // A folder that already has its cached copy is left alone, so calling this twice does no harm
    // and raises nothing.
    if (f.Folder()->IsCachedCopy()) return Variant();
    // A collision moves on to the next number, and the first number that works ends the loop. Any
    // other error is raised at once, since another number would not cure it.
    for (int n = 0; n < 10; ++n) {
      try {
        f.Folder()->CreateCachedCopy(n);
        break;
      } catch (const AutomationError& e) {
        if (e.Number() != qv::err::MAPI_E_COLLISION) RethrowAsClientError(e);
      }
    }
    return Variant();
  });
  // Deletes in two stages, as a user would see it: a folder is first moved to its store's Deleted
  // Items, and deleted outright only when it already lies somewhere beneath that folder or the
  // store has none.
  m.Method<MAPIFolder>("Delete", [](MAPIFolder& f, Args& a) {
    ArgCount(a, 0, 0, "Delete");
    try {
      auto store = f.Folder()->GetStore();
      mapi::FolderPtr trash;
      try {
        // A store without a Deleted Items folder raises here. The error is swallowed on purpose:
        // the null pointer left behind selects the outright deletion below.
        trash = store->GetDefaultFolder(mapi::DefaultFolder::DeletedItems);
      } catch (const AutomationError&) {
      }
      bool inTrash = false;
      // Walks all the way up, not just one level. For Deleted Items\Old\Work the first parent,
      // Old, does not match, but the next one does, so Work is deleted outright.
      for (auto p = f.Folder()->Parent(); p && trash; p = p->Parent()) {
        if (p->Id() == trash->Id()) inTrash = true;
      }
      if (trash && !inTrash) f.Folder()->MoveTo(*trash);
      else f.Folder()->Delete();
    } catch (const AutomationError& e) {
      RethrowAsClientError(e);
    }
    return Variant();
  });
  m.Method<MAPIFolder>("CopyTo", [](MAPIFolder& f, Args& a) {
    ArgCount(a, 1, 1, "CopyTo");
    auto dest = AsFolder(a[0]);
    if (!dest) Raise(qv::err::TypeMismatch, "CopyTo");
    try {
      // The result is the new copy, wrapped for the script; this object goes on standing for the
      // source folder.
      return Variant(f.S().WrapFolder(f.Folder()->CopyTo(*dest->Folder())));
    } catch (const AutomationError& e) {
      RethrowAsClientError(e);
    }
  });
  m.Method<MAPIFolder>("MoveTo", [](MAPIFolder& f, Args& a) {
    ArgCount(a, 1, 1, "MoveTo");
    auto dest = AsFolder(a[0]);
    if (!dest) Raise(qv::err::TypeMismatch, "MoveTo");
    try {
      // Gives no return value, unlike CopyTo: no second folder comes into being.
      f.Folder()->MoveTo(*dest->Folder());
    } catch (const AutomationError& e) {
      RethrowAsClientError(e);
    }
    return Variant();
  });
  // Clients before version 10 do not have these members; the table for version 9, for example,
  // leaves them out.
  if (version >= 10) {
    m.Property<MAPIFolder>("FolderPath", [](MAPIFolder& f) { return Variant(f.FolderPath()); });
    m.ObjectProperty<MAPIFolder>("Views", [](MAPIFolder& f) { return Variant(f.GetViews()); });
    m.ObjectProperty<MAPIFolder>("CurrentView", [](MAPIFolder& f) { return Variant(f.GetViews()->Current()); });
  }
  m.Default("Name");
  return m;
}

}  // namespace

// Keeps one table for each client version, built when first asked for. The returned reference
// stays valid as further versions are added, because a std::map does not move its elements on
// insertion. When the session is gone, the version is taken to be 11.
const MemberTable& MAPIFolder::Members() const {
  static std::map<int, MemberTable> tables;
  int v = 11;
  if (auto s = session_.lock()) v = s->Major();
  auto it = tables.find(v);
  if (it == tables.end()) it = tables.emplace(v, BuildFolderTable(v)).first;
  return it->second;
}

// ----- Folders --------------------------------------------------------------------

std::vector<mapi::FolderPtr> Folders::List() const {
  // With no parent this is the session's top-level list, one root folder for each store in the
  // profile. The list is read afresh at each call and nothing is cached.
  if (parent_) return parent_->Subfolders();
  std::vector<mapi::FolderPtr> out;
  for (const auto& store : Live(session_).Profile().Stores()) out.push_back(store->Root());
  return out;
}

// Accepts a name or a position. A string is treated as a name even if it holds digits, so "2"
// looks for a folder called 2 and not for the second one. Names are compared without regard to
// case, and the first match wins.
std::shared_ptr<MAPIFolder> Folders::Item(const Variant& indexOrName) const {
  Session& s = Live(session_);
  Variant key = indexOrName.Value();
  auto list = List();
  if (key.IsString()) {
    for (const auto& f : list) {
      // At the top level the store's display name is compared, since that is what MAPIFolder::Name
      // shows for a root folder.
      std::string name = parent_ ? f->Name() : f->GetStore()->DisplayName();
      if (EqualsNoCase(name, key.AsString())) return s.WrapFolder(f);
    }
    Fail(err::Exception, text::kNotFound);
  }
  long i = key.ToLong();
  // Positions count from 1: in a list of three, 1 to 3 are valid, and 0 and 4 raise the error.
  if (i < 1 || i > static_cast<long>(list.size())) Fail(err::Exception, text::kArrayIndex);
  return s.WrapFolder(list[static_cast<std::size_t>(i - 1)]);
}

std::shared_ptr<MAPIFolder> Folders::Add(const std::string& name, std::int32_t type) {
  Session& s = Live(session_);
  // The top level lists stores, and a store cannot be made by adding a folder.
  if (!parent_) Fail(err::Exception, "Cannot create a folder here.");
  // A backslash is refused because it separates the names in FolderPath, where such a name would
  // read as two levels.
  if (vb::Trim(name).empty() || name.find('\\') != std::string::npos) Fail(err::InvalidArg, "The folder name is not valid.");
  try {
    return s.WrapFolder(parent_->CreateSubfolder(name, ContainerFor(type, parent_->ContainerClass())));
  } catch (const AutomationError& e) {
    if (e.Number() == qv::err::MAPI_E_COLLISION)
      Fail(e.Number(), "Cannot create the folder. A folder with that name already exists.");
    RethrowAsClientError(e);
  }
}

// The position counts from 1 in the list as it is now. An index worked out before a removal may
// name a different folder afterwards, so a caller removing several must look the position up again
// or work from the end.
void Folders::Remove(long index) {
  auto list = List();
  if (index < 1 || index > static_cast<long>(list.size())) Fail(err::Exception, text::kArrayIndex);
  list[static_cast<std::size_t>(index - 1)]->Delete();
}

// Wraps the whole list up front, so a script's loop runs over a fixed set even if it adds or
// removes folders on the way.
std::vector<Variant> Folders::Enumerate() {
  Session& s = Live(session_);
  std::vector<Variant> out;
  for (const auto& f : List()) out.emplace_back(s.WrapFolder(f));
  return out;
}

const MemberTable& Folders::Members() const {
  // One table serves all client versions, as no member here depends on the version; it is built at
  // the first call.
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Folders>("Count", [](Folders& f) { return Variant::Long(f.Count()); });
    m.Property<Folders>("Class", [](Folders&) { return Variant::Long(olFolders); });
    m.Method<Folders>("Item", [](Folders& f, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(f.Item(a[0]));
    });
    m.Method<Folders>("Add", [](Folders& f, Args& a) {
      ArgCount(a, 1, 2, "Add");
      // An omitted type becomes -1, which ContainerFor resolves to the parent folder's own class.
      Variant type = Arg(a, 1, std::int32_t{-1});
      return Variant(f.Add(a[0].ToString(), type.IsMissing() ? -1 : type.ToLong()));
    });
    m.Method<Folders>("Remove", [](Folders& f, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      f.Remove(a[0].ToLong());
      return Variant();
    });
    m.Method<Folders>("GetFirst", [](Folders& f, Args&) {
      auto l = f.List();
      // An empty list gives Nothing, not an error, so a script can test the result; Item raises in
      // the same case.
      return l.empty() ? Variant::Nothing() : Variant(Live(f.SessionWeak()).WrapFolder(l.front()));
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

}  // namespace qv::outlook
