/*
 * Rebuilds the folder set from one XML table kept in a message property, sparing the walk of the
 * folder tree. ReadFolderProperties finds the message, turns its text into a recordset, checks
 * through the recordset's filter that the needed rows exist and belong to this root, and then
 * loads row by row into a set of its own. The model changes only after the last row and the
 * minimum count have passed, so a refusal at any step leaves it as it was.
 */
#include "addin/folders/folder_cache_read.h"

#include <memory>

#include "addin/runtime/error_report.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::folders {

namespace {

constexpr const char* kCacheReadModule = "modFolders";
// Columns the reader leaves to the class (their names occur in this text).
constexpr const char* kCacheUnreadColumns = "parentfolderalias, folderpath, folderitems";
constexpr const char* kAssociationsPrefix = "Associations ";
// Exchange connection modes: offline, and the cached modes from
// olCachedConnectedHeaders up (and online).
constexpr std::int32_t kCacheOfflineMode = 100;
constexpr std::int32_t kCacheConnectedModes = 500;

// Null, empty and unconvertible values all become the empty text, so a missing value reads like a
// blank one.
std::string CacheText(const Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return {};
  return ValueOr([&] { return value.ToString(); }, std::string());
}

// The EntryID with its 43rd character (the mark of a cached copy of a
// public folder) set to "0".
std::string CacheComparableId(std::string id) {
  if (id.size() >= 43) id[42] = '0';
  return id;
}

// A message whose own StoreID is blank or cannot be read takes that of its parent folder; the
// result is empty when neither answers.
std::string CacheStoreIdOf(const Variant& message) {
  std::string id = ValueOr([&] { return GetMember(message, "StoreID").ToString(); }, std::string());
  if (id.empty()) id = ValueOr([&] { return GetMember(GetMember(message, "Parent"), "StoreID").ToString(); }, std::string());
  return id;
}

// A row's classes collected aside; the session's set is replaced only when
// every row was loaded.
struct CacheLoad {
  std::unique_ptr<colFolders> set;
  std::vector<FolderClassPtr> links;
};

}  // namespace

std::string CacheTextLengthLine(std::size_t length) { return "XML = " + std::to_string(length); }

std::string ProcessingFoldersStatus(std::size_t count) {
  return "Processing {" + std::to_string(count) + "} Quorvel Folders...";
}

// Looks in three stages: the stores' own search, the online public folder, and at last a new post
// in the root folder. The connection mode steers the middle stage: 600 searches online, 100 only
// logs, and 200 logs and goes on only for a setup that begins with PST. When the mode cannot be
// read, that stage is skipped and the right to write decides.
Variant FolderCacheReader::FindCacheMessage() {
  Variant message = stores_.FindStartupDefaults();
  if (message.HoldsObject()) return message;
  modQVL::WriteErrorReport(kCacheNoPost1);
  const Variant root = stores::QuorvelFolderOf(n_.objects);
  Variant nameSpace = ValueOr([&] { return stores::NameSpaceOf(n_.objects); }, Variant::Nothing());
  Variant mode;
  if (Try([&] { mode = GetMember(nameSpace, "ExchangeConnectionMode"); })) {
    const std::int32_t connection = ValueOr([&] { return mode.ToLong(); }, 0);
    if (connection >= kCacheConnectedModes) {
      Try([&] {
        Variant online = session_.GetPublicFolder(root);
        if (online.HoldsObject()) {
          message = n_.search.FindMessageByKeyField(stores::kKeySubject, kStartupDefaultsSubject, online, false, false);
        }
      });
    } else if (connection == kCacheOfflineMode) {
      modQVL::WriteErrorReport(kCacheNoPost2);
    } else {
      modQVL::WriteErrorReport(kCacheNoPost3);
      if (!vb::Like(stores::SetupAsOf(n_.objects), "PST*")) {
        modQVL::WriteErrorReport(kCacheNoPost4);
        // Leaves before the creation step below, so such a setup gets no new post here, whatever
        // the user's rights.
        return Variant::Nothing();
      }
    }
  }
  if (message.HoldsObject()) return message;
  // Only the folder set's owner makes the post the cache is written into.
  if (!ValueOr([&] { return n_.rights.MayWriteFolderCache(); }, false)) {
    modQVL::WriteErrorReport(kCacheNotAdministrator);
    return Variant::Nothing();
  }
  Try([&] {
    Variant post = CallMember(GetMember(root, "Items"), "Add", {Variant(std::string(kStartupDefaultsClass))});
    LetMember(post, "Subject", Variant(std::string(kStartupDefaultsSubject)));
    CallMember(post, "Save");
    // Handed over only after Save has succeeded; a post that fails to save is not returned.
    message = post;
  });
  return message.HoldsObject() ? message : Variant::Nothing();
}

// On success the filter stays on the alias's row, which RootRowMatches needs to read the root row;
// on failure the whole table is visible again.
bool FolderCacheReader::HasRow(ado::Recordset& table, const std::string& alias, const char* missing) {
  table.SetFilter(Variant(""));
  table.SetFilter(Variant(DefinitionAliasFilter(alias)));
  // Under a filter RecordCount counts just the matching rows.
  if (table.RecordCount() > 0) return true;
  modQVL::WriteErrorReport(missing);
  table.SetFilter(Variant(""));
  return false;
}

// Expects the table filtered to the root row. Compares its FolderID with the message's parent
// entry ID, from cheap to costly: the plain texts, the texts with the 43rd character levelled, and
// finally the two opened folders. A folder that cannot be opened counts as no match.
bool FolderCacheReader::RootRowMatches(ado::Recordset& table, const Variant& message) {
  const std::string rowId = CacheText(DefinitionTableValue(table, *FindDefinitionColumn("FolderID")));
  const std::string folderId =
      CacheText(ValueOr([&] { return n_.fields.MAPIFieldValue(message, kParentEntryIdField); }, Variant()));
  if (rowId == folderId) return true;
  if (CacheComparableId(rowId) == CacheComparableId(folderId)) return true;
  return ValueOr(
      [&] {
        Variant nameSpace = stores::NameSpaceOf(n_.objects);
        Variant storeId = GetMember(stores::QuorvelFolderOf(n_.objects), "StoreID");
        Variant rowFolder = CallMember(nameSpace, "GetFolderFromID", {Variant(rowId), storeId});
        Variant holder = CallMember(nameSpace, "GetFolderFromID", {Variant(folderId), storeId});
        if (!rowFolder.HoldsObject() || !holder.HoldsObject()) return false;
        return n_.conversions.IsSameFolderOrItem(rowFolder, holder) ||
               GetMember(rowFolder, "EntryID").ToString() == GetMember(holder, "EntryID").ToString();
      },
      false);
}

void FolderCacheReader::ShowProgress(long rows) {
  Try([&] {
    n_.status.SetProgress(0, static_cast<int>(rows));
    n_.status.SetStatusLine(n_.translator.Translate(ProcessingFoldersStatus(static_cast<std::size_t>(rows))));
    modQVL::DoEvents(n_.tracer);
  });
}

bool FolderCacheReader::ReadFolderProperties(bool savedDefaults) {
  modQVL::TraceScope trace(n_.tracer, kCacheReadModule, "ReadFolderProperties");
  const Variant message = savedDefaults ? stores_.FindRootMarker() : FindCacheMessage();
  if (!message.HoldsObject()) {
    modQVL::WriteErrorReport(kCacheNoMessage);
    return false;
  }
  const std::string property = savedDefaults ? kSavedDefaultsProperty : kFolderCacheProperty;
  const std::string xml = CacheText(ValueOr([&] { return n_.fields.MAPIFieldValue(message, property); }, Variant()));
  if (!savedDefaults) modQVL::WriteErrorReport(CacheTextLengthLine(static_cast<std::size_t>(vb::Len(xml))));
  std::shared_ptr<ado::Recordset> table;
  if (!Try([&] { table = LoadFolderDefinitionTable(xml); })) return false;
  if (!table) {
    modQVL::WriteErrorReport(kCacheEmpty);
    return false;
  }

  CacheLoad load{std::make_unique<colFolders>(n_.tracer), {}};
  const bool loaded = ValueOr(
      [&] {
        if (table->RecordCount() == 0) return false;
        if (!HasRow(*table, kUsersAlias, kCacheNoUsers)) return false;
        // The root row has to be checked last, as RootRowMatches reads through the filter this
        // call leaves behind.
        if (!HasRow(*table, kRootFolderAlias, kCacheNoRoot)) return false;
        if (!RootRowMatches(*table, message)) {
          modQVL::WriteErrorReport(kCacheForeignRoot);
          table->SetFilter(Variant(""));
          return false;
        }
        // With the filter still set, the row count and the loop would see just the root row.
        table->SetFilter(Variant(""));
        const long rows = table->RecordCount();
        const bool showing = ValueOr([&] { return n_.status.Loaded(); }, false);
        if (showing) ShowProgress(rows);
        const std::string storeId = CacheStoreIdOf(message);
        long count = 0;
        table->MoveFirst();
        while (!table->Eof()) {
          const std::string alias = CacheText(DefinitionTableValue(*table, *FindDefinitionColumn("FolderAlias")));
          // The skipped row still moves the cursor and the counter, so the progress ends at the
          // full row count.
          if (alias != kPersonalFolderAlias) {
            // Tested before each loaded row, so a cancel stops the load midway with the model's
            // folder set untouched.
            if (session_.CancelRequested()) {
              modQVL::WriteErrorReport(kCacheCancelled);
              return false;
            }
            FolderClassPtr cls = model_.NewFolderClass();
            for (const FolderDefinitionColumn& column : FolderDefinitionColumns()) {
              // The lower-case name is looked up as a substring of the unread columns.
              // "folderalias" also occurs inside "parentfolderalias", so FolderAlias is let
              // through by name; "folderitem" occurs inside "folderitems", and the last branch
              // lets both of these back in.
              const std::string lower = vb::LCase(std::string(column.name));
              const Variant value = DefinitionTableValue(*table, column);
              if (column.name == "FolderID") {
                const std::string id = CacheText(value);
                // An empty ID is accepted, but one of 1 to 9 characters refuses the whole table.
                if (!id.empty() && id.size() < 10) {
                  modQVL::WriteErrorReport(kCacheShortFolderId);
                  return false;
                }
                cls->SetFolderID(id);
              } else if (column.name == "StoreID") {
                cls->SetStoreID(storeId);
              } else if (column.name == "FolderAlias" ||
                         std::string_view(kCacheUnreadColumns).find(lower) == std::string_view::npos) {
                SetDefinitionMember(column, *cls, value);
              } else if (column.name == "FolderItems" || column.name == "FolderItem") {
                SetDefinitionMember(column, *cls, value);
              }
            }
            if (cls->IncludeInLinks) load.links.push_back(cls);
            // A list of any length but two is replaced by what the alias yields, since the class's
            // key fields read entries 0 and 1.
            if (vb::Like(cls->FolderAlias(), "Associations *") && cls->Associations.size() != 2) {
              cls->Associations = AssociationsFromAlias(cls->FolderAlias());
            }
            cls->SetFolderPath("");
            load.set->add(cls, cls->FolderAlias());
          }
          if (!Try([&] { table->MoveNext(); })) {
            modQVL::WriteErrorReport(kCacheNextRow);
            return false;
          }
          ++count;
          if (showing) {
            Try([&] {
              n_.status.SetProgress(static_cast<int>(count), static_cast<int>(rows));
              modQVL::DoEvents(n_.tracer);
            });
          }
        }
        return true;
      },
      false);
  // A cache that cannot rebuild the whole folder set is no folder set: the
  // set and the link-folder list stay as the caller had them, and the walk
  // of the folder tree starts from there.
  if (!loaded || load.set->Count() < kCacheMinimumClasses) return false;
  model_.PutFolderSet(std::move(load.set));
  model_.LinkFolders() = std::move(load.links);
  return true;
}

}  // namespace qv::folders
