/*
 * Works out which alias and folder class belong to an Outlook folder, a CDO folder, an item or a
 * message. These lookups meet in GetAliasByFolder, which turns the object into a folder ID and
 * tries the cache, the folder set, the default folders and last a hidden message in the folder.
 * The class lookups hand the alias to the model's Directory(), and GetTopLevelAlias climbs from
 * class to class by parent alias. NewFolderAlias starts from the same lookup to propose a free
 * alias. Many automation calls run inside Try, ValueOr or Test, so a failed one leaves a default
 * behind.
 */
#include "addin/folders/folder_lookups.h"

#include <unordered_set>

#include "addin/folders/folder_model.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::folders {

namespace {

constexpr const char* kLookupsModule = "ClientObject";
// The parent alias that stands for the root. GetTopLevelAlias ends its climb on meeting it,
// whatever its case.
constexpr const char* kRootParentAlias = "IPM.Note.Quorvel";
// Outlook's default folder numbers, in the form GetDefaultFolder takes them.
constexpr std::int32_t kLookupsInbox = 6;
constexpr std::int32_t kLookupsCalendar = 9;
constexpr std::int32_t kLookupsTasks = 13;
// MAPI property tags. The low 16 bits give the property type: 0102 is binary, as for the entry
// IDs, and 001E an 8-bit string.
constexpr std::int32_t kTagParentEntryId = 0x0E090102;
constexpr std::int32_t kTagEntryId = 0x0FFF0102;
constexpr std::int32_t kTagOnlineEntryId = 0x663C0102;
constexpr std::int32_t kTagComment = 0x3004001E;
constexpr std::int32_t kTagMessageClass = 0x001A001E;
// Parent aliases a top-level walk follows at most: far more than any folder
// tree is deep.
constexpr int kTopLevelSteps = 256;

}  // namespace

// Both steps depend on the length: the character at index 42 is overwritten from 43 characters up,
// and an ID of three characters or fewer gives an empty key. "ABCDE" gives "AB".
std::string PublicFolderKey(const std::string& entryId) {
  std::string key = entryId;
  if (key.size() >= 43) key[42] = '0';
  return key.size() >= 3 ? key.substr(0, key.size() - 3) : std::string();
}

// Both references are kept, so the model and the neighbours must outlive this object.
FolderLookupsByFolder::FolderLookupsByFolder(FolderModel& model, FolderLookupNeighbours& neighbours)
    : model_(model), neighbours_(neighbours) {}

// Gives the alias of the first class whose folder ID matches. For a public store both sides go
// through PublicFolderKey, so IDs that differ just in the characters it masks or drops still
// match.
std::string FolderLookupsByFolder::ScanFolderSet(const std::string& id, bool publicStore) {
  const std::string wanted = publicStore ? PublicFolderKey(id) : id;
  for (const FolderClassPtr& cls : model_.Folders().Classes()) {
    const std::string held = publicStore ? PublicFolderKey(cls->FolderID()) : cls->FolderID();
    // A class without a folder ID, or with one too short for a public key, has an empty key here
    // and must not match another empty key.
    if (!held.empty() && held == wanted) return cls->FolderAlias();
  }
  return {};
}

std::string FolderLookupsByFolder::FolderLocationAlias(const Variant& folder) {
  std::string alias;
  Try([&] {
    Variant wrapper(CreateObject("Redemption.MAPIFolder"));
    LetMember(wrapper, "Item", folder);
    std::string comment;
    // A comment that was read and is something else ends the search. One that cannot be read does
    // not: the hidden items are still searched.
    if (Try([&] { comment = CallMember(wrapper, "Fields", {Variant::Long(kTagComment)}).ToString(); }) &&
        comment != "Quorvel") {
      return;
    }
    Variant hidden = GetMember(wrapper, "HiddenItems");
    const std::int32_t count = GetMember(hidden, "Count").ToLong();
    // Item counts from 1, so the loop includes count itself.
    for (std::int32_t i = 1; i <= count; ++i) {
      Variant item = CallMember(hidden, "Item", {Variant::Long(i)});
      std::string messageClass;
      // One hidden item whose message class cannot be read ends the whole search with an empty
      // alias, even if a later item would match.
      if (!Try([&] { messageClass = CallMember(item, "Fields", {Variant::Long(kTagMessageClass)}).ToString(); })) {
        return;
      }
      if (messageClass == "IPM.Quorvel.FolderLocation") {
        alias = GetMember(item, "Subject").ToString();
        return;
      }
    }
  });
  return alias;
}

// The order of the steps decides the answer. The folder set is asked before the default folders,
// so a class that claims the user's Calendar wins over the built-in "Appointments", and the hidden
// message is read last, when nothing else has answered.
std::string FolderLookupsByFolder::GetAliasByFolder(const Variant& given) {
  FolderClassServices& services = model_.Services();
  modQVL::TraceScope trace(services.tracer, kLookupsModule, "GetAliasByFolder");
  if (!services.objects.ClientObject.HoldsObject()) return {};

  const std::string rootId = runtime::StoredEntryID(stores::QuorvelFolderOf(services.objects));
  // The kept aliases belong to one root folder, so a changed root ID empties all three maps before
  // any of them is read. The first root met is just noted.
  if (rootId != cacheRootId_) {
    if (!cacheRootId_.empty()) {
      cache_.clear();
      keptByFolderRow_.clear();
      heldByFolderRow_.clear();
    }
    cacheRootId_ = rootId;
  }

  Variant object = given;
  if (!object.HoldsObject()) {
    object = Variant::Nothing();
    Try([&] { object = GetMember(GetMember(services.objects.Application, "ActiveExplorer"), "CurrentFolder"); });
    if (!object.HoldsObject()) return {};
  }

  // The type name picks how the ID is read: CDO objects give it as ID, Outlook folders through
  // StoredEntryID. A type not listed leaves the ID empty, which ends the call at the empty test
  // further down.
  const std::string type = TypeNameOf(object);
  Variant folder = object;
  std::string id;
  if (type == "Message") {
    folder = model_.Directory().GetFolderByMessage(object);
    Try([&] { id = GetMember(folder, "ID").ToString(); });
  } else if (vb::Like(type, "*Item")) {
    Try([&] { folder = GetMember(object, "Parent"); });
    id = runtime::StoredEntryID(folder);
  } else if (type == "Folder") {
    Try([&] { id = GetMember(object, "ID").ToString(); });
  } else if (type == "MAPIFolder") {
    id = runtime::StoredEntryID(object);
  } else if (type == "Session") {
    return {};
  }
  auto cached = cache_.find(id);
  if (cached != cache_.end() && !cached->second.empty()) return cached->second;

  // Only the default folders' test below reads the store: a kept alias,
  // the answer for nearly every call, needs none.
  std::string storeId;
  Try([&] { storeId = GetMember(folder, "StoreID").ToString(); });

  Variant nameSpace = Variant::Nothing();
  Try([&] { nameSpace = stores::NameSpaceOf(services.objects); });
  auto defaultFolder = [&](std::int32_t number) {
    return ValueOr([&] { return CallMember(nameSpace, "GetDefaultFolder", {Variant::Long(number)}); },
                   Variant::Nothing());
  };
  // This test stands before the writes to the cache, so this method stores no entry for the Inbox
  // or for an empty ID.
  if (id.empty() || id == runtime::StoredEntryID(defaultFolder(kLookupsInbox))) return {};

  bool publicStore = false;
  Try([&] { publicStore = neighbours_.classes.IsPublicStore(folder); });
  std::string alias = ScanFolderSet(id, publicStore);
  // A folder remembered as having no class is still looked for in the set,
  // so a class added for it later is found; the slower steps are not taken
  // again.
  if (cached != cache_.end()) {
    if (!alias.empty()) cached->second = alias;
    return alias;
  }

  if (alias.empty()) {
    // A match needs the default folder's ID and also the store ID of that folder's Parent.
    // Anything but a definite True from the store test leaves the alias empty.
    for (const auto& [number, name] : {std::pair{kLookupsCalendar, "Appointments"}, std::pair{kLookupsTasks, "Tasks"}}) {
      Variant own = defaultFolder(number);
      if (!own.HoldsObject() || runtime::StoredEntryID(own) != id) continue;
      if (Test([&] { return GetMember(GetMember(own, "Parent"), "StoreID").ToString() == storeId; }) == Tri::True) {
        alias = name;
        break;
      }
    }
  }
  if (alias.empty()) {
    bool mailbox = false;
    Try([&] { mailbox = neighbours_.classes.IsMailboxStore(folder); });
    if (mailbox) {
      // The empty entry spares a mailbox folder the slower steps on the next call. A folder of
      // another store gets no such entry, so it goes through them again on each call until an
      // alias is found.
      cache_.emplace(id, std::string());
      return {};
    }
    Variant verify = neighbours_.loaded.Value("Verify Non-Quorvel Folders");
    // A parameter that is Empty or cannot be read as a Boolean counts as on. Just a value that
    // converts to False turns the search off.
    const bool verifyOn = verify.IsEmpty() || ValueOr([&] { return verify.ToBool(); }, true);
    if (verifyOn) alias = FolderLocationAlias(folder);
  }
  if (!alias.empty()) cache_.emplace(id, alias);
  return alias;
}

// Gives null for a folder without a class unless newClass is set. The reads that fill a new class
// each have their own Try, so one failure does not cost the other properties.
FolderClassPtr FolderLookupsByFolder::GetFolderClassByFolder(const Variant& folder, bool newClass) {
  FolderClassServices& services = model_.Services();
  modQVL::TraceScope trace(services.tracer, kLookupsModule, "GetFolderClassByFolder");
  FolderClassPtr found;
  const std::string alias = GetAliasByFolder(folder);
  if (!alias.empty()) found = model_.Directory().GetFolderClassByAlias(alias);
  if (found || !newClass) return found;

  FolderClassPtr cls = model_.NewFolderClass();
  std::string newAlias;
  Try([&] { newAlias = NewFolderAlias(folder); });
  // NewFolderAlias proposes nothing for a folder that already has an alias. That is the case when
  // GetAliasByFolder answers "Tasks", say, but the directory has no class under it; the new class
  // then takes "Tasks".
  cls->SetFolderAlias(newAlias.empty() ? alias : newAlias);
  Try([&] { cls->SetFolder(folder); });
  Try([&] { cls->SetFolderPath(services.conversions.GetFolderPath(folder)); });
  std::string parentAlias;
  Try([&] { parentAlias = GetAliasByFolder(GetMember(folder, "Parent")); });
  Try([&] { cls->SetParentFolderAlias(parentAlias); });
  if (vb::LCase(parentAlias) == "associations") {
    // Recovers the two linked names from the alias: "Associations Contacts to Tasks" becomes
    // "Contacts to Tasks", then "Contacts Tasks", and splits into "Contacts" and "Tasks".
    std::string rest = vb::Replace(cls->FolderAlias(), "associations ", "", 1, -1, vb::CompareMode::Text);
    rest = vb::Replace(rest, " to ", " ", 1, -1, vb::CompareMode::Text);
    std::vector<std::string> words = vb::Split(rest, " ");
    if (words.size() == 2) {
      cls->Associations = words;
    } else {
      // A name of several words does not split into a pair. Two empty strings then keep the list
      // at two entries.
      cls->Associations = {std::string(), std::string()};
    }
  }
  return cls;
}

FolderClassPtr FolderLookupsByFolder::GetFolderClassByItem(const Variant& item) {
  modQVL::TraceScope trace(model_.Services().tracer, kLookupsModule, "GetFolderClassByItem");
  bool inInbox = false;
  // A failed test counts as not in the Inbox, and the lookup goes on.
  Try([&] { inInbox = neighbours_.classes.IsPersonalFolder(item, kLookupsInbox); });
  if (inInbox) return nullptr;
  std::string alias;
  Try([&] { alias = GetAliasByFolder(GetMember(item, "Parent")); });
  if (alias.empty()) {
    Try([&] {
      bool entryIdOnly = false;
      Variant wrapper = neighbours_.openItems.WrapperOf(item, entryIdOnly);
      if (auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper)) alias = face->Alias();
    });
  }
  if (alias.empty()) return nullptr;
  return model_.Directory().GetFolderClassByAlias(alias);
}

Variant FolderLookupsByFolder::ParentByPath(const Variant& folder) {
  Variant parent = Variant::Nothing();
  Try([&] {
    std::vector<std::string> parts = vb::Split(model_.Services().conversions.GetFolderPath(folder), "\\");
    // "\\Store\Folder": two empty parts, then the names; a top folder of its
    // store has no parent.
    std::size_t names = 0;
    for (const std::string& part : parts) names += part.empty() ? 0 : 1;
    if (names < 2) return;
    // Dropping the last part and joining the rest gives the parent's path: "\\Store\A\B" splits
    // into two empty parts, "Store", "A" and "B", and comes back as "\\Store\A". The two empty
    // parts restore the leading backslashes.
    parts.pop_back();
    std::string path;
    for (const std::string& part : parts) path += part + "\\";
    path.pop_back();
    parent = model_.Services().conversions.GetFolderByPath(path);
  });
  return parent;
}

Variant FolderLookupsByFolder::ParentByEntryId(const Variant& folder) {
  Variant parent = Variant::Nothing();
  Try([&] {
    std::string parentId = stores::RedemptionFolderHex(model_.Services().objects, folder, kTagParentEntryId);
    if (parentId.empty()) return;
    // The parent is opened with the folder's own StoreID, since both lie in the same store.
    parent = CallMember(stores::NameSpaceOf(model_.Services().objects), "GetFolderFromID",
                        {Variant(parentId), GetMember(folder, "StoreID")});
  });
  return parent.HoldsObject() ? parent : Variant::Nothing();
}

Variant FolderLookupsByFolder::GetParentFolderByFolder(const Variant& folder) {
  FolderClassServices& services = model_.Services();
  modQVL::TraceScope trace(services.tracer, kLookupsModule, "GetParentFolderByFolder");
  if (!folder.HoldsObject()) return Variant::Nothing();
  if (vb::Like(stores::SetupAsOf(services.objects), "Exch*")) return ParentByPath(folder);
  bool online = false;
  Try([&] {
    if (auto cdo = stores::CdoOf(services.objects)) online = cdo->OnLine();
  });
  const bool exchange = vb::Like(stores::SetupAsOf(services.objects), "Exch*");
  if (exchange && !online) return ParentByPath(folder);
  Variant subject = folder;
  if (exchange && online) {
    Try([&] {
      std::string id = stores::RedemptionFolderHex(services.objects, folder, kTagEntryId);
      if (id.size() < 43 || id[42] == '0') return;
      std::string publicId = stores::RedemptionFolderHex(services.objects, folder, kTagOnlineEntryId);
      Variant publicFolder =
          CallMember(stores::NameSpaceOf(services.objects), "GetFolderFromID",
                     {Variant(publicId), GetMember(stores::QuorvelFolderOf(services.objects), "StoreID")});
      if (publicFolder.HoldsObject()) subject = publicFolder;
    });
  }
  return ParentByEntryId(subject);
}

std::string FolderLookupsByFolder::GetParentFolderAlias(const Variant& folder) {
  modQVL::TraceScope trace(model_.Services().tracer, kLookupsModule, "GetParentFolderAlias");
  Variant parent = GetParentFolderByFolder(folder);
  // The test for an object matters: GetAliasByFolder would take Nothing as a request for the
  // active explorer's current folder.
  return parent.HoldsObject() ? GetAliasByFolder(parent) : std::string();
}

// Climbs by parent alias until the next parent is the root, then gives the alias of the class just
// reached. With C in B, B in A and A below the root, a start at C passes B and A and returns A.
std::string FolderLookupsByFolder::GetTopLevelAlias(const Variant& item) {
  modQVL::TraceScope trace(model_.Services().tracer, kLookupsModule, "GetTopLevelAlias");
  if (!model_.Services().objects.ClientObject.HoldsObject() || !item.HoldsObject()) return {};
  FolderClassPtr cls = vb::Like(vb::LCase(TypeNameOf(item)), "*folder*") ? GetFolderClassByFolder(item)
                                                                        : GetFolderClassByItem(item);
  if (!cls) {
    std::string parentAlias;
    Try([&] { parentAlias = GetAliasByFolder(GetMember(item, "Parent")); });
    if (parentAlias.empty()) return {};
    // Without a class of its own, the object gets a temporary one that carries just the parent
    // alias, so the climb can start from its parent. It joins no folder set.
    cls = model_.NewFolderClass();
    cls->SetParentFolderAlias(parentAlias);
  }
  std::string alias;
  std::unordered_set<std::string> seen;
  for (int step = 0; step < kTopLevelSteps; ++step) {
    const std::string parentAlias = cls->ParentFolderAlias();
    if (parentAlias.empty()) break;
    alias = parentAlias;
    if (EqualsNoCase(alias, kRootParentAlias)) {
      alias = cls->FolderAlias();
      break;
    }
    // A circle of parent aliases longer than one class has no folder below
    // the root on it.
    if (!seen.insert(LowerAscii(alias)).second) return {};
    cls = model_.Directory().GetFolderClassByAlias(alias);
    // The climb also ends at an alias without a class, or at a class that is its own parent. The
    // alias reached so far is then the answer.
    if (!cls || cls->ParentFolderAlias() == alias) break;
    // The last permitted step gives up with an empty alias, so a folder halfway up is not reported
    // as top level.
    if (step + 1 == kTopLevelSteps) return {};
  }
  // A root class that names itself as its parent leaves the root's own alias here, and the root
  // has no top-level folder above it.
  if (EqualsNoCase(alias, kRootParentAlias)) return {};
  return alias;
}

std::string FolderLookupsByFolder::ProposedAlias(const Variant& folder) {
  FolderClassServices& services = model_.Services();
  Variant parent = Variant::Nothing();
  Try([&] { parent = GetMember(folder, "Parent"); });
  std::string parentAlias;
  // Nothing would ask for the active explorer's folder.
  if (parent.HoldsObject()) parentAlias = GetAliasByFolder(parent);
  // Any outcome other than True, a failed comparison included, is treated as not below the root.
  const bool belowRoot = Test([&] {
                           return parent.HoldsObject() && services.conversions.IsSameFolderOrItem(
                                                              parent, stores::QuorvelFolderOf(services.objects));
                         }) == Tri::True;
  if (belowRoot) {
    // The root's alias must not become a prefix of the names directly below it.
    parentAlias.clear();
  } else if (parentAlias.empty() && TypeNameOf(parent) == "MAPIFolder") {
    Try([&] { parentAlias = GetMember(parent, "Name").ToString(); });
  }
  const std::string name = ValueOr([&] { return GetMember(folder, "Name").ToString(); }, std::string());
  if (parentAlias.empty()) return name;
  const std::string lower = vb::LCase(name);
  if (vb::Like(lower, "* / *") || vb::Like(lower, "* to *")) {
    // Brings both spellings to one form: "Contacts / Tasks" becomes "Contacts to Tasks", then
    // "Contacts Tasks". The word "Associations" is cut out, so a name that repeats it still leaves
    // two words.
    std::string words = vb::Replace(name, " / ", " to ", 1, -1, vb::CompareMode::Text);
    words = vb::Replace(words, " to ", " ", 1, -1, vb::CompareMode::Text);
    words = vb::Trim(vb::Replace(words, "Associations", "", 1, -1, vb::CompareMode::Text));
    std::vector<std::string> pair = vb::Split(words, " ");
    if (pair.size() == 2) return parentAlias + " " + pair[0] + " to " + pair[1];
    // More or fewer than two words cannot be told apart as a pair, so the name is kept whole:
    // "Sales Leads to Tasks" below P gives "P Sales Leads to Tasks".
    return parentAlias + " " + name;
  }
  if (parentAlias == "System") return name;
  return parentAlias + " " + name;
}

// Compares the parent of the taken folder with the first folder under its store's root, the CDO ID
// against the Outlook EntryID. An empty first ID does not count as a match.
bool FolderLookupsByFolder::TakenBelowPersonalFileTop(const Variant& taken) {
  FolderClassServices& services = model_.Services();
  if (!vb::Like(stores::SetupAsOf(services.objects), "*PST*")) return false;
  return Test([&] {
           Variant parent = GetMember(taken, "Parent");
           Variant infoStore = neighbours_.classes.GetInfoStoreFromObject(parent);
           Variant first = CallMember(GetMember(GetMember(infoStore, "RootFolder"), "Folders"), "GetFirst");
           const std::string firstId = GetMember(first, "ID").ToString();
           return !firstId.empty() && firstId == GetMember(parent, "EntryID").ToString();
         }) == Tri::True;
}

std::string FolderLookupsByFolder::NewFolderAlias(const Variant& folder) {
  FolderClassServices& services = model_.Services();
  modQVL::TraceScope trace(services.tracer, kLookupsModule, "NewFolderAlias");
  if (!folder.HoldsObject() || !GetAliasByFolder(folder).empty()) return {};
  const std::string base = ProposedAlias(folder);
  if (base.empty()) return {};
  // Each taken alias moves on to the next number after the first
  // candidate, so the proposals never grow suffix upon suffix and the walk
  // ends; a stale class removed frees its alias for another look.
  std::string candidate = base;
  // The header has no increment because one path must try the same candidate again. With "Sales"
  // and "Sales (2)" both held by live folders, n goes from 1 to 3 and "Sales (3)" is tried next.
  for (int n = 1; n <= kMaxAliasNumber;) {
    Variant taken = ValueOr([&] { return model_.Directory().GetFolderByAlias(candidate); }, Variant::Nothing());
    if (!taken.HoldsObject()) return candidate;
    Variant cdoFolder =
        ValueOr([&] { return services.conversions.OutlookFolder2MapiFolder(taken); }, Variant::Nothing());
    if (!cdoFolder.HoldsObject()) {
      const std::int32_t before = model_.Folders().Count();
      model_.Folders().Remove(candidate);
      // Looking again without raising n is right just when the set really shrank. If Remove took
      // nothing out, the same candidate would stay taken and the loop would not end.
      if (model_.Folders().Count() < before) continue;
    } else if (TakenBelowPersonalFileTop(taken)) {
      return candidate;
    }
    ++n;
    // Built from base and not from the last candidate, which gives "Sales (3)" and not "Sales (2)
    // (3)".
    candidate = base + " (" + std::to_string(n) + ")";
  }
  return {};
}

}  // namespace qv::folders
