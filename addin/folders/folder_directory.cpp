/*
 * Resolves an alias, or the two aliases of an association, to a folder class of the session's set,
 * and goes from that class to its client folder or path. The folder and path lookups check for the
 * session's ClientObject first and then both go through GetFolderClassByAlias, which wraps the
 * search in FindByAlias and opens the folder of the class it finds. Default folders and the folder
 * of a message do not use the set: they ask the client's name space or the CDO session. Failed
 * reads mostly end as Nothing, an empty text or a left-out entry.
 */
#include "addin/folders/folder_directory.h"

#include <algorithm>
#include <array>

#include "addin/folders/folder_model.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/word_forms.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::folders {

namespace {

constexpr const char* kDirectoryModule = "ClientObject";

// The client's default folders by English name, in the client's numbering.
struct DefaultFolderName {
  // Must be in lower case: GetDefaultFolder lower-cases the name it is given and then compares
  // exactly, so "Sent Items" finds "sent items" and asks the client for folder 5.
  const char* name;
  std::int32_t number;
};
constexpr std::array<DefaultFolderName, 9> kDirectoryDefaultFolders{{{"inbox", 6},
                                                                     {"outbox", 4},
                                                                     {"tasks", 13},
                                                                     {"calendar", 9},
                                                                     {"drafts", 16},
                                                                     {"sent items", 5},
                                                                     {"journal", 11},
                                                                     {"deleted items", 3},
                                                                     {"contacts", 10}}};

// Removes every occurrence of `what` (letter case ignored).
std::string DirectoryRemoveNoCase(const std::string& text, const std::string& what) {
  return vb::Replace(text, what, "", 1, -1, vb::CompareMode::Text);
}

// Splits at an exact separator.
std::vector<std::string> DirectorySplitExact(const std::string& text, const std::string& separator) {
  // The text after the last separator is always added, so a text without the separator comes back
  // as one part and a trailing separator gives an empty last part. The separator must not be
  // empty, or the start position would never advance.
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

FolderDirectory::FolderDirectory(FolderModel& model) : model_(model) {}

bool FolderDirectory::SessionHasClientObject() const { return model_.Services().objects.ClientObject.HoldsObject(); }

FolderClassPtr FolderDirectory::PairClass(const std::string& alias1, const std::string& alias2) {
  // The same two keys, in either order, letter case included.
  std::array<std::string, 2> wanted{alias1, alias2};
  std::sort(wanted.begin(), wanted.end());
  for (const FolderClassPtr& cls : model_.Folders().Classes()) {
    if (cls->Associations.size() != 2) continue;
    // Sorting copies of both pairs makes the order irrelevant and leaves the class's own list
    // untouched: "Teams", "Accounts" and "Accounts", "Teams" both become "Accounts", "Teams". The
    // comparison is exact, so "teams" does not match "Teams".
    std::array<std::string, 2> held{cls->Associations[0], cls->Associations[1]};
    std::sort(held.begin(), held.end());
    if (held == wanted) return cls;
  }
  return nullptr;
}

FolderClassPtr FolderDirectory::FindByAlias(const std::string& givenAlias1, const std::string& givenAlias2) {
  if (givenAlias1.empty()) return nullptr;
  colFolders& set = model_.Folders();
  FolderClassPtr keyed = set.Item(givenAlias1);
  // A class with associations is taken even if a second alias was given. One without them is
  // passed over in that case, so that the pair search below can run.
  if (keyed && !keyed->Associations.empty()) return keyed;
  if (givenAlias2.empty()) {
    if (keyed) return keyed;
    // Reached when the key lookup found nothing. Without an exact match here the search goes on to
    // the loop, where a single "System X" or "A to B Association" still gets its turn.
    for (const FolderClassPtr& cls : set.Classes()) {
      if (cls->FolderAlias() == givenAlias1) return cls;
    }
  }
  // The aliases are rewritten from here on; the usual lookups above end
  // before and copy nothing.
  std::string alias1 = givenAlias1;
  std::string alias2 = givenAlias2;
  bool associationNameTried = false;
  // Runs at most twice. "Account to Contact Association" matches nothing in the first pass and is
  // split into "Account" and "Contact"; the second pass looks for the pair of their plurals, and
  // associationNameTried then ends the search. The rewriting at the top applies to the plurals as
  // well.
  for (;;) {
    if (alias1 == "User Teams") alias1 = "Teams";
    if (alias2 == "User Teams") alias2 = "Teams";
    if (vb::Like(vb::LCase(alias1), "system *")) {
      // "System Teams" is looked up as "Teams". If that finds nothing, the shortened alias stays
      // in alias1, so the pair and association steps below work without the prefix.
      if (FolderClassPtr system = set.Item(DirectoryRemoveNoCase(alias1, "system "))) return system;
      alias1 = DirectoryRemoveNoCase(alias1, "system ");
    }
    if (!alias1.empty() && !alias2.empty()) {
      if (FolderClassPtr pair = PairClass(alias1, alias2)) return pair;
    }
    if (associationNameTried || !alias2.empty() || !vb::Like(vb::LCase(alias1), "* association")) return nullptr;
    associationNameTried = true;
    // " association" is removed in any letter case, but " to " must be in lower case. A name with
    // no " to ", or with two of them, does not give exactly two parts and ends the search.
    std::vector<std::string> parts = DirectorySplitExact(DirectoryRemoveNoCase(alias1, " association"), " to ");
    if (parts.size() != 2) return nullptr;
    alias1 = modQVL::Plural(model_.Services().tracer, parts[0]);
    alias2 = modQVL::Plural(model_.Services().tracer, parts[1]);
  }
}

FolderClassPtr FolderDirectory::GetFolderClassByAlias(const std::string& alias1, const std::string& alias2) {
  modQVL::TraceScope trace(model_.Services().tracer, kDirectoryModule, "GetFolderClassByAlias");
  FolderClassPtr found;
  // Asked for dozens of times while a window opens: no error is built
  // unless the lookup raises one.
  if (auto failure = CaughtError([&] { found = FindByAlias(alias1, alias2); })) {
    // Only a lookup by two aliases shows its error. With one alias the caller gets nullptr in
    // silence, the same answer as for an unknown alias.
    if (!alias2.empty()) runtime::ShowStandardError(model_.Services().boxes, "GetFolderClassByAlias", *failure);
    return nullptr;
  }
  if (found) Try([&] { found->Folder(); });
  return found;
}

Variant FolderDirectory::GetFolderByAlias(const std::string& alias1, const std::string& alias2) {
  modQVL::TraceScope trace(model_.Services().tracer, kDirectoryModule, "GetFolderByAlias");
  if (!SessionHasClientObject()) return Variant::Nothing();
  FolderClassPtr cls = GetFolderClassByAlias(alias1, alias2);
  if (!cls) return Variant::Nothing();
  return cls->Folder();
}

std::string FolderDirectory::GetFolderPathByAlias(const std::string& alias1, const std::string& alias2) {
  modQVL::TraceScope trace(model_.Services().tracer, kDirectoryModule, "GetFolderPathByAlias");
  if (!SessionHasClientObject()) return {};
  FolderClassPtr cls = GetFolderClassByAlias(alias1, alias2);
  if (!cls) return {};
  // The path is worked out when first asked for and kept in the class, so later calls skip the
  // conversion. If the conversion fails, the error is shown and the class's path is returned as it
  // stands; while that is empty, the next call tries again.
  if (cls->FolderPath().empty()) {
    if (auto failure = CaughtError(
            [&] { cls->SetFolderPath(model_.Services().conversions.GetFolderPath(cls->Folder())); })) {
      runtime::ShowStandardError(model_.Services().boxes, "GetFolderPathByAlias", *failure);
    }
  }
  return cls->FolderPath();
}

std::vector<std::pair<std::string, Variant>> FolderDirectory::FoldersInAliasOrder() {
  modQVL::TraceScope trace(model_.Services().tracer, kDirectoryModule, "GetFolders");
  std::vector<std::pair<std::string, Variant>> folders;
  if (!SessionHasClientObject()) return folders;
  for (const FolderClassPtr& cls : SortFoldersClass(model_.Services().tracer, model_.Folders().Classes())) {
    // Starts as Nothing for each class, so a folder that fails to open is dropped by the check
    // below and the remaining classes are still visited.
    Variant folder = Variant::Nothing();
    Try([&] { folder = cls->Folder(); });
    if (folder.HoldsObject()) folders.emplace_back(cls->FolderAlias(), folder);
  }
  return folders;
}

Variant FolderDirectory::GetDefaultFolder(const std::string& folderName, bool asMapiFolder) {
  modQVL::TraceScope trace(model_.Services().tracer, kDirectoryModule, "GetDefaultFolder");
  const std::string name = vb::LCase(folderName);
  auto it = std::find_if(kDirectoryDefaultFolders.begin(), kDirectoryDefaultFolders.end(),
                         [&](const DefaultFolderName& d) { return name == d.name; });
  if (it == kDirectoryDefaultFolders.end()) return Variant::Nothing();
  Variant folder = Variant::Nothing();
  Try([&] {
    folder = CallMember(stores::NameSpaceOf(model_.Services().objects), "GetDefaultFolder", {Variant::Long(it->number)});
  });
  // A caller asking for the CDO form gets Nothing when the conversion fails, not the client
  // folder, so it need not tell the two kinds apart.
  if (asMapiFolder && folder.HoldsObject()) {
    Variant cdoFolder = Variant::Nothing();
    Try([&] { cdoFolder = model_.Services().conversions.OutlookFolder2MapiFolder(folder); });
    return cdoFolder;
  }
  return folder;
}

Variant FolderDirectory::GetFolderByMessage(const Variant& message) {
  modQVL::TraceScope trace(model_.Services().tracer, kDirectoryModule, "GetFolderByMessage");
  std::string folderId;
  std::string storeId;
  if (vb::Like(TypeNameOf(message), "*Message*")) {
    // The two IDs are read under separate Try calls: a store ID that cannot be read stays empty
    // and does not stop the folder from being asked for by its own ID.
    Try([&] { folderId = stores::FieldValue(message, 0x0E090102).ToString(); });
    Try([&] { storeId = GetMember(message, "StoreID").ToString(); });
  } else {
    Try([&] {
      Variant parent = GetMember(message, "Parent");
      folderId = GetMember(parent, "EntryID").ToString();
      storeId = GetMember(parent, "StoreID").ToString();
    });
  }
  // Only the folder ID is required. A client item whose parent gave its EntryID but failed on
  // StoreID also gets past this check, with an empty store ID.
  if (folderId.empty()) return Variant::Nothing();
  Variant folder = Variant::Nothing();
  Try([&] {
    folder = CallMember(stores::CdoSession(model_.Services().objects), "GetFolder", {Variant(folderId), Variant(storeId)});
  });
  return folder;
}

std::vector<FolderClassPtr> SortFoldersClass(modQVL::ExecutionLog& tracer, std::vector<FolderClassPtr> classes) {
  modQVL::TraceScope trace(tracer, "modQuorvel", "SortFoldersClass");
  // The vector is taken by value, so the set's own order does not change. The strict "less than
  // zero" makes aliases differing only in letter case equal, and the stable sort then keeps them
  // in set order.
  std::stable_sort(classes.begin(), classes.end(), [](const FolderClassPtr& a, const FolderClassPtr& b) {
    return vb::StrComp(a->FolderAlias(), b->FolderAlias(), vb::CompareMode::Text) < 0;
  });
  return classes;
}

}  // namespace qv::folders
