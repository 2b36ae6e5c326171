/*
 * Writes the live folder set as one XML text into a property of a message in the root folder, and
 * reads the saved defaults back from there. A write runs in a fixed order: find the target
 * message, turn each eligible class into a row, build the recordset, persist it to text, store the
 * text and compare what comes back. Each step that fails ends the run before the next, so the
 * message is touched only once the whole text exists. Calls into the mail store and the status
 * window run inside Try or ValueOr, which turn a raised error into a fallback or a reported
 * failure.
 */
#include "addin/folders/folder_definition_store.h"

#include <vector>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/root_test.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::folders {

namespace {

constexpr const char* kDefinitionModule = "modFolders";

// Every traced call is logged while the table is written, whatever the
// user's switch says; the switch is put back on every way out.
class DefinitionLogSwitch {
 public:
  // The old value is taken before the flag is set; the initializers follow the order in which log_
  // and was_ are declared.
  explicit DefinitionLogSwitch(modQVL::ExecutionLog& log) : log_(log), was_(log.LoggingOn) { log_.LoggingOn = true; }
  ~DefinitionLogSwitch() { log_.LoggingOn = was_; }
  DefinitionLogSwitch(const DefinitionLogSwitch&) = delete;
  DefinitionLogSwitch& operator=(const DefinitionLogSwitch&) = delete;

 private:
  modQVL::ExecutionLog& log_;
  bool was_;
};

// Null, Empty and a value that cannot be converted all become an empty text, so callers have one
// case to test for a missing property.
std::string DefinitionStoredText(const Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return {};
  return ValueOr([&] { return value.ToString(); }, std::string());
}

Variant DefinitionStoreField(const Variant& message, const std::string& name) {
  return CallMember(message, "Fields", {Variant(name)});
}

}  // namespace

std::string WritingDefaultsStatus(std::size_t count) {
  return "Writing {" + std::to_string(count) + "} Quorvel Folder Defaults...";
}

Variant FolderDefinitionStores::FindStartupDefaults() {
  Variant found = Variant::Nothing();
  // A raise in either step leaves `found` at Nothing, so a folder that cannot be resolved and a
  // post that does not exist look the same to the caller.
  Try([&] {
    Variant folder = n_.conversions.ResolveFolder(stores::QuorvelFolderOf(n_.objects));
    found = n_.search.FindMessageByKeyField(stores::kKeySubject, kStartupDefaultsSubject, folder, false, false);
  });
  return found.HoldsObject() ? found : Variant::Nothing();
}

Variant FolderDefinitionStores::FindRootMarker() {
  Variant found = Variant::Nothing();
  Try([&] {
    found = n_.rootTest.FindMessageBySubjectAndType(stores::QuorvelFolderOf(n_.objects), "",
                                                    stores::kFolderLocationClass, true, false, "");
  });
  return found.HoldsObject() ? found : Variant::Nothing();
}

void FolderDefinitionStores::ShowStatus(std::size_t count) {
  // Progress display is a courtesy: an error from the window or the translator is dropped here so
  // that it cannot stop the write. DoEvents lets the modeless window paint before the long loop
  // starts.
  Try([&] {
    n_.status.SetProgress(0, static_cast<int>(count));
    n_.status.SetStatusLine(n_.translator.Translate(WritingDefaultsStatus(count)));
    n_.status.ShowModeless();
    modQVL::DoEvents(n_.tracer);
  });
}

bool FolderDefinitionStores::WriteFolderProperties(bool savedDefaults) {
  modQVL::TraceScope trace(n_.tracer, kDefinitionModule, "WriteFolderProperties");
  // Declared after the trace scope, so it is destroyed first: the user's switch is back in place
  // before that scope closes.
  DefinitionLogSwitch logging(n_.tracer);
  const bool running = n_.objects.SessionStarted;

  // Only the cache needs the right; saved defaults skip this test. A check that raises counts as a
  // refusal.
  if (!savedDefaults && !ValueOr([&] { return n_.rights.MayWriteFolderCache(); }, false)) return false;

  const Variant target = savedDefaults ? FindRootMarker() : FindStartupDefaults();
  if (!target.HoldsObject()) return false;
  // The target lies in the root folder, so its parent entry ID is the ID to match against each
  // FolderID. If it cannot be read, rootId stays empty and no row is renamed.
  std::string rootId = DefinitionStoredText(ValueOr([&] { return n_.fields.MAPIFieldValue(target, kParentEntryIdField); },
                                              Variant()));

  const std::vector<FolderClassPtr> classes = model_.Folders().Classes();
  if (running) ShowStatus(classes.size());

  std::vector<FolderDefinitionRow> rows;
  const FolderDefinitionColumn* alias = FindDefinitionColumn("FolderAlias");
  // The pointer points into the column array, so the subtraction gives the slot that FolderAlias
  // has in every row. The lookup must succeed for this, which holds while the column table lists
  // that name.
  const std::size_t aliasIndex = static_cast<std::size_t>(alias - FolderDefinitionColumns().data());
  int progress = 0;
  for (const FolderClassPtr& cls : classes) {
    const std::string folderId = cls->FolderID();
    if (!folderId.empty() || cls->FolderAlias() == kPersonalFolderAlias) {
      FolderDefinitionRow row = DefinitionRowOf(*cls);
      // The root folder's row is the one the cache reader looks for by
      // this alias; the live class keeps its own alias and key.
      if (!rootId.empty() && folderId == rootId) {
        row[aliasIndex] = Variant(std::string(kRootFolderAlias));
        // Clearing the ID ends the search: if two classes share the root's FolderID, only the
        // first in the set's order gets the root alias.
        rootId.clear();
      }
      rows.push_back(std::move(row));
    }
    // Counts classes, not rows: with 40 classes of which 35 give a row, the bar still runs to 40,
    // the maximum set by ShowStatus.
    if (running) Try([&] { n_.status.SetProgress(++progress, static_cast<int>(classes.size())); });
  }

  if (rows.empty()) {
    runtime::ShowMessage(n_.boxes, kNoRowsText);
    return false;
  }
  std::shared_ptr<ado::Recordset> table;
  AutomationError error(0, {}, {});
  if (!Try([&] { table = BuildFolderDefinitionTable(rows); }, &error)) {
    runtime::ShowStandardError(n_.boxes, "WriteFolderProperties", error);
    return false;
  }
  std::string xml;
  if (!Try([&] { xml = FolderDefinitionTableXml(*table); }, &error)) {
    runtime::ShowMessage(n_.boxes, kStreamErrorText + error.Description());
    return false;
  }
  if (xml.empty()) {
    runtime::ShowMessage(n_.boxes, kNoXmlText);
    return false;
  }
  const TableWrite written =
      WriteTableText(target, savedDefaults ? kSavedDefaultsProperty : kFolderCacheProperty, xml);
  if (written != TableWrite::SaveFailed && running) Try([&] { n_.status.Unload(); });
  return written == TableWrite::Written;
}

FolderDefinitionStores::TableWrite FolderDefinitionStores::WriteTableText(const Variant& target,
                                                                         const std::string& property,
                                                                         const std::string& xml) {
  AutomationError error(0, {}, {});
  const bool saved = Try(
      [&] {
        Variant field = Variant::Nothing();
        Try([&] { field = DefinitionStoreField(target, property); });
        // Only a field of another type is deleted; resetting `field` then leads into the Add
        // below, which creates it as a string field. An existing string field keeps its place and
        // just gets the new value.
        if (field.HoldsObject() && GetMember(field, "Type").ToLong() != kCdoStringFieldClass) {
          CallMember(field, "Delete");
          field = Variant::Nothing();
        }
        if (!field.HoldsObject()) {
          field = CallMember(GetMember(target, "Fields"), "Add",
                             {Variant(property), Variant::Long(kCdoStringFieldClass), Variant(xml)});
        }
        LetMember(field, "Value", Variant(xml));
        // CDO holds field changes in memory until Update; the two arguments ask it to make them
        // permanent and to refresh the message object.
        CallMember(target, "Update", {Variant(true), Variant(true)});
      },
      &error);
  if (!saved) {
    runtime::ShowMessage(n_.boxes, kSaveErrorText + error.Description());
    return TableWrite::SaveFailed;
  }
  modQVL::DoEvents(n_.tracer);
  // The text must come back whole: a store that cut it would leave a table
  // the readers refuse, or one with rows missing.
  std::string back = DefinitionStoredText(ValueOr([&] { return n_.fields.MAPIFieldValue(target, property); }, Variant()));
  if (back == xml) return TableWrite::Written;
  // Second attempt, through the mail client's own item, when the CDO read-back differs. `back` is
  // replaced only after the item has been saved and read again, so a raise or an item that will
  // not open leaves the earlier mismatch and ends in NotReadBack.
  Try([&] {
    Variant item = n_.fields.MapiMessage2OutlookItem(target);
    if (!item.HoldsObject()) return;
    n_.fields.WriteUserProperty(item, property, Variant(xml));
    CallMember(item, "Save");
    back = DefinitionStoredText(n_.fields.FormFieldValue(item, property));
  });
  if (back == xml) return TableWrite::Written;
  runtime::ShowMessage(n_.boxes, kNotWrittenText);
  return TableWrite::NotReadBack;
}

std::shared_ptr<ado::Recordset> FolderDefinitionStores::ReadFolderDefaults() {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "ReadFolderDefaults");
  const Variant marker = FindRootMarker();
  if (!marker.HoldsObject()) return nullptr;
  const std::string xml =
      DefinitionStoredText(ValueOr([&] { return n_.fields.MAPIFieldValue(marker, kSavedDefaultsProperty); }, Variant()));
  std::shared_ptr<ado::Recordset> table;
  // Both outcomes need a test: an empty text gives nullptr without raising, while a failed load
  // makes Try return false. A record count that cannot be read is taken as 0 below and also ends
  // in nullptr.
  if (!Try([&] { table = LoadFolderDefinitionTable(xml); }) || !table) return nullptr;
  if (ValueOr([&] { return table->RecordCount(); }, 0L) < 1) return nullptr;
  return table;
}

}  // namespace qv::folders
