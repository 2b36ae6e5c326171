/*
 * Moves folder classes between the session's live folder set and the saved defaults, a table whose
 * rows are found by folder alias. Restore does the reading for RestoreFolderDefaults,
 * GetFolderClassDefaults and ResetFolderClass: it narrows the table to one alias or walks it
 * whole, fills a new class from each row through FillFromRow and hands it the live class's IDs. In
 * Register mode that class then takes the live one's place; in ReadOnly mode the folder set, link
 * list and messages stay as they are. A step inside Try that fails leaves its variable at the
 * starting value, and the code after it decides by that value.
 */
#include "addin/folders/folder_class_defaults.h"

#include <algorithm>
#include <vector>

#include "addin/folders/folder_definition_table.h"
#include "addin/folders/folder_directory.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/personal_store.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::folders {

namespace {

constexpr const char* kDefaultsModule = "ClientObject";
constexpr const char* kDefaultsAssociationsPrefix = "Associations ";
// A folder ID this short is no entry ID.
constexpr std::size_t kDefaultsShortestFolderId = 10;

std::string DefaultsAssociationAlias(const std::string& first, const std::string& second) {
  return std::string(kDefaultsAssociationsPrefix) + first + " to " + second;
}

// "Associations A to B": the pair, each part trimmed, empty parts dropped.
FolderTextList DefaultsPairOfAlias(const std::string& alias) {
  // The alias must start with the 13-character prefix, or substr would throw or cut into a name;
  // Restore checks this with Like before calling. "Associations Companies to Contacts" leaves
  // "Companies to Contacts", which splits into "Companies" and "Contacts".
  FolderTextList pair;
  for (const std::string& part : vb::Split(alias.substr(std::string(kDefaultsAssociationsPrefix).size()), " to ")) {
    const std::string trimmed = vb::Trim(part);
    if (!trimmed.empty()) pair.push_back(trimmed);
  }
  return pair;
}

}  // namespace

FolderClassPtr FolderClassDefaults::AddFolderClass(const FolderClassPtr& cls) {
  modQVL::TraceScope trace(n_.model.Services().tracer, kDefaultsModule, "AddFolderClass");
  if (!cls) return nullptr;
  FolderClassPtr added;
  if (!Try([&] { added = n_.model.Folders().add(cls, cls->FolderAlias()); })) return nullptr;
  return added;
}

FolderClassPtr FolderClassDefaults::NewFolderClass() {
  modQVL::TraceScope trace(n_.model.Services().tracer, kDefaultsModule, "NewFolderClass");
  return n_.model.NewFolderClass();
}

Variant FolderClassDefaults::WriteFolderDefaults(const std::shared_ptr<ado::Recordset>& table) {
  FolderClassServices& services = n_.model.Services();
  if (!table) {
    // This is a copy of the list, so a class added or removed while events run or messages are
    // written disturbs neither the loop nor the count shown.
    const std::vector<FolderClassPtr> classes = n_.model.Folders().Classes();
    const int count = static_cast<int>(classes.size());
    Try([&] {
      n_.status.SetProgress(0, count);
      n_.status.SetStatusLine(
          n_.translator.Translate("Updating {" + std::to_string(count) + "} Quorvel Folder Defaults..."));
      n_.status.ShowModeless();
    });
    modQVL::DoEvents(services.tracer);
    int done = 0;
    for (const FolderClassPtr& cls : classes) {
      bool hasFolder = false;
      // Asking for the folder may open it, and that can raise; such a class counts as having no
      // folder and gets no message, but still moves the progress on.
      Try([&] { hasFolder = cls->Folder().HoldsObject(); });
      if (hasFolder) {
        Variant message = Variant::Nothing();
        Variant root = Variant::Nothing();
        Try([&] { n_.writer.WriteFolderHiddenMessage(cls, message, root, false); });
      }
      ++done;
      Try([&] { n_.status.SetProgress(done, count); });
    }
    // After the messages: writing the root's class makes the root marker
    // anew, and the defaults go onto the marker as it is now.
    Try([&] { n_.store.WriteFolderProperties(true); });
    Try([&] { n_.status.Unload(); });
    return Variant();
  }

  long rows = 0;
  // A count that raises leaves rows at 0, so an unreadable table is treated as an empty one and
  // the marker keeps what it has.
  Try([&] { rows = table->RecordCount(); });
  if (rows < 1) return Variant();
  std::string xml;
  // The text is made before the marker is looked up, so a table that cannot be turned into XML
  // changes nothing in the store.
  if (!Try([&] { xml = table->SaveToString(); })) return Variant();
  Variant marker = Variant::Nothing();
  Try([&] { marker = n_.store.FindRootMarker(); });
  if (!marker.HoldsObject()) return Variant();
  // Adding the field and updating the message count as one step: if either raises, the answer is
  // Empty and not the table.
  const bool saved = Try([&] {
    CallMember(GetMember(marker, "Fields"), "Add",
               {Variant(kFolderDefaultsXmlField), Variant::Long(8), Variant(xml)});
    CallMember(marker, "Update");
  });
  if (!saved) return Variant();
  return Variant(ObjectPtr(table));
}

std::string FolderClassDefaults::RootStoreId() {
  std::string id;
  Try([&] { id = GetMember(stores::QuorvelFolderOf(n_.model.Services().objects), "StoreID").ToString(); });
  return id;
}

bool FolderClassDefaults::SelectAlias(ado::Recordset& table, const std::string& alias) {
  // The alias is one quoted value whatever it holds; a selection that
  // cannot be made selects nothing rather than every row.
  if (!Try([&] {
        if (table.RecordCount() > 0) table.MoveFirst();
        table.SetFilter(Variant(DefinitionAliasFilter(alias)));
      })) {
    return false;
  }
  // The filter may succeed and still match no row, so the answer rests on the count and on the
  // cursor standing on a row.
  bool any = false;
  Try([&] { any = table.RecordCount() > 0 && !table.Eof(); });
  return any;
}

bool FolderClassDefaults::FillFromRow(ado::Recordset& table, clsFolder& cls) {
  const std::vector<ado::FieldDef>& columns = table.Definitions();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string& name = columns[i].name;
    Variant value;
    // An unreadable column is passed over and the member keeps the value the new class started
    // with.
    if (!Try([&] { value = table.Value(i); })) continue;
    // These three depend on where the folder lives now, not on the saved row. Restore sets the
    // store ID and the path itself, and the parent alias can be resolved from the folder.
    if (vb::LCase(name) == "parentfolderalias" || vb::LCase(name) == "folderpath" || vb::LCase(name) == "storeid") {
      continue;
    }
    if (name == "FolderID") {
      // Null and Empty become an empty ID, which is accepted: a 9-character ID refuses the row,
      // while 10 characters or none at all pass.
      const std::string id = value.IsNull() || value.IsEmpty() ? std::string() : value.ToString();
      // A row whose folder ID is no entry ID is refused whole.
      if (!id.empty() && id.size() < kDefaultsShortestFolderId) return false;
      cls.SetFolderID(id);
      continue;
    }
    const FolderDefinitionColumn* column = FindDefinitionColumn(name);
    if (!column) continue;
    Try([&] { SetDefinitionMember(*column, cls, value); });
  }
  return true;
}

FolderClassPtr FolderClassDefaults::Restore(bool saveDefaults, FolderClassPtr* cls, RestoreMode mode) {
  FolderClassServices& services = n_.model.Services();
  const bool one = cls && *cls;
  // Kept apart from *cls because the loop overwrites *cls with each new class, while the IDs of
  // the class given are still needed further down.
  const FolderClassPtr given = one ? *cls : nullptr;
  std::shared_ptr<ado::Recordset> table;
  Try([&] { table = n_.store.ReadFolderDefaults(); });
  if (table && one && !SelectAlias(*table, given->FolderAlias())) table.reset();
  if (!table) return nullptr;
  FolderClassPtr last;

  long rows = 0;
  Try([&] { rows = table->RecordCount(); });
  bool shown = false;
  if (rows > 0 && !one) {
    Try([&] {
      n_.status.SetProgress(0, static_cast<int>(rows));
      n_.status.SetStatusLine(
          n_.translator.Translate("Restoring {" + std::to_string(rows) + "} Quorvel Folder Defaults..."));
      n_.status.ShowModeless();
      shown = true;
    });
    modQVL::DoEvents(services.tracer);
  }

  const std::string rootStoreId = RootStoreId();
  long done = 0;
  // Stays true only if the table has rows and is walked without a failed move; the definition
  // cache is written at the end on that condition.
  bool complete = rows > 0;
  while (rows > 0) {
    bool atEnd = true;
    if (!Try([&] { atEnd = table->Eof(); }) || atEnd) break;
    FolderClassPtr restored = n_.model.NewFolderClass();
    if (cls) *cls = restored;
    std::string alias;
    Try([&] {
      const Variant value = DefinitionTableValue(*table, *FindDefinitionColumn("FolderAlias"));
      if (!value.IsNull()) alias = value.ToString();
    });
    if (alias != kDefaultsPersonalAlias) {
      if (n_.cancel.CancelRequested()) return last;
      if (FillFromRow(*table, *restored)) {
        const std::string restoredAlias = restored->FolderAlias();
        // A row may lack a usable association pair; the alias carries both names, so the pair is
        // rebuilt from it.
        if (vb::Like(restoredAlias, "Associations *") && restored->Associations.size() != 2) {
          restored->Associations = DefaultsPairOfAlias(restoredAlias);
        }
        // The live class keeps its place in the store: its folder and
        // store IDs go over to the restored class.
        FolderClassPtr live = n_.model.FolderClassByKey(restoredAlias);
        // ResetFolderClass takes the live class out of the set before it restores, so the lookup
        // by key can find nothing; the class it passes in then supplies the IDs.
        if (!live && given && given->FolderAlias() == restoredAlias) live = given;
        if (live && !live->FolderID().empty()) restored->SetFolderID(live->FolderID());
        // The live store ID comes first, and the root folder's store is used only when there is no
        // live class or its store ID is empty.
        restored->SetStoreID(live && !live->StoreID().empty() ? live->StoreID() : rootStoreId);
        restored->SetFolderPath("");
        last = restored;
        if (mode == RestoreMode::Register) {
          std::vector<FolderClassPtr>& links = n_.model.LinkFolders();
          // The link list is separate from the folder set, so the old class must leave it too, or
          // links would go on using the replaced object. Null entries go at the same time.
          std::erase_if(links, [&](const FolderClassPtr& c) { return !c || c->FolderAlias() == restoredAlias; });
          if (restored->IncludeInLinks) links.push_back(restored);
          n_.model.Folders().Remove(restoredAlias);
          n_.model.Folders().add(restored, restoredAlias);
          // Writing the root class's message would make the root marker anew, and that marker
          // holds the very defaults being restored.
          if (saveDefaults && restoredAlias != kDefaultsRootAlias) {
            Variant message = Variant::Nothing();
            Variant root = Variant::Nothing();
            Try([&] { n_.writer.WriteFolderHiddenMessage(restored, message, root, false); });
          }
        }
      }
    }
    // A table that cannot move on ends the restore; what was restored stays.
    if (!Try([&] { table->MoveNext(); })) {
      complete = false;
      break;
    }
    ++done;
    if (shown) {
      Try([&] { n_.status.SetProgress(static_cast<int>(done), static_cast<int>(rows)); });
      modQVL::DoEvents(services.tracer);
    }
  }
  if (complete && saveDefaults && mode == RestoreMode::Register) {
    Try([&] { n_.store.WriteFolderProperties(false); });
  }
  if (shown) {
    Try([&] {
      if (n_.status.Loaded()) n_.status.Unload();
    });
    modQVL::DoEvents(services.tracer);
  }
  return last;
}

void FolderClassDefaults::RestoreFolderDefaults(bool saveDefaults, FolderClassPtr* cls) {
  modQVL::TraceScope trace(n_.model.Services().tracer, kDefaultsModule, "RestoreFolderDefaults");
  Restore(saveDefaults, cls, RestoreMode::Register);
}

FolderClassPtr FolderClassDefaults::GetFolderClassDefaults(const std::string& alias1, const std::string& alias2) {
  FolderClassPtr live;
  Try([&] { live = n_.model.Directory().GetFolderClassByAlias(alias1, alias2); });
  FolderClassPtr cls = live;
  if (!cls) {
    cls = n_.model.NewFolderClass();
    cls->SetFolderAlias(alias1);
  }
  // Restore overwrites the pointer it is given, so it gets its own; cls still holds the live or
  // bare class for the fallback below.
  FolderClassPtr read = cls;
  FolderClassPtr restored = Restore(false, &read, RestoreMode::ReadOnly);
  // No row (or one refused): the class the caller would have had.
  return restored ? restored : cls;
}

void FolderClassDefaults::DeleteLocationMessages(const Variant& cdoFolder) {
  // Matches are gathered first and deleted afterwards, because deleting inside the loop would
  // shift the 1-based positions and skip messages.
  std::vector<Variant> found;
  Try([&] {
    Variant hidden = GetMember(cdoFolder, "HiddenMessages");
    const std::int32_t count = GetMember(hidden, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Variant message = CallMember(hidden, "Item", {Variant::Long(i)});
      if (vb::LCase(GetMember(message, "Type").ToString()) == vb::LCase(stores::kFolderLocationClass)) {
        found.push_back(message);
      }
    }
  });
  for (const Variant& message : found) {
    const bool deleted = Try([&] {
      // The message's subject serves as the key of its class in the folder set, so the class goes
      // together with its message.
      n_.model.Folders().Remove(GetMember(message, "Subject").ToString());
      CallMember(message, "Delete");
    });
    if (!deleted) return;
  }
}

FolderClassPtr FolderClassDefaults::ResetFolderClass(const std::string& alias, bool loadDefault) {
  FolderClassServices& services = n_.model.Services();
  modQVL::TraceScope trace(services.tracer, kDefaultsModule, "ResetFolderClass");
  FolderClassPtr live = n_.model.FolderClassByKey(alias);
  Variant cdoFolder = Variant::Nothing();
  std::string first, second;
  if (live) {
    Try([&] {
      Variant folder = live->Folder();
      // The CDO folder is taken from the live class now, as its hidden messages are needed after
      // the class has left the set.
      if (folder.HoldsObject()) cdoFolder = services.conversions.OutlookFolder2MapiFolder(folder);
    });
    if (live->Associations.size() >= 1) first = live->Associations[0];
    if (live->Associations.size() >= 2) second = live->Associations[1];
  }
  std::string target = alias;
  if (!first.empty() && !second.empty()) {
    Try([&] {
      // An association folder's class may be registered under another alias than the one asked
      // for, so its pair decides which entry is removed.
      FolderClassPtr pair = n_.model.Directory().GetFolderClassByAlias(first, second);
      if (pair) target = pair->FolderAlias();
    });
  }
  const std::string restoredAlias =
      !first.empty() && !second.empty() ? DefaultsAssociationAlias(first, second) : target;
  if (loadDefault) {
    // Nothing to come back to: the folder keeps its class and messages.
    std::shared_ptr<ado::Recordset> table;
    Try([&] { table = n_.store.ReadFolderDefaults(); });
    if (!table || !SelectAlias(*table, restoredAlias)) return live;
  }

  n_.model.Folders().Remove(target);
  bool hasHidden = false;
  // With no CDO folder, or one whose hidden messages cannot be read, this stays false and the
  // deletion is left out.
  Try([&] { hasHidden = GetMember(GetMember(cdoFolder, "HiddenMessages"), "Count").ToLong() > 0; });
  if (!hasHidden && !loadDefault) return nullptr;
  if (hasHidden) DeleteLocationMessages(cdoFolder);
  if (!loadDefault) return nullptr;

  FolderClassPtr cls = n_.model.NewFolderClass();
  cls->SetFolderAlias(restoredAlias);
  if (live) {
    // The new class carries the old IDs into Restore, which falls back on them once the live class
    // is gone from the set.
    cls->SetFolderID(live->FolderID());
    cls->SetStoreID(live->StoreID());
  }
  // Saving is on, so the restored class gets a new folder-location message in place of those just
  // deleted.
  FolderClassPtr restored = Restore(true, &cls, RestoreMode::Register);
  return restored ? restored : cls;
}

}  // namespace qv::folders
