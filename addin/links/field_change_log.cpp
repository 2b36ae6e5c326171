#include "addin/links/field_change_log.h"

#include <cstdint>
#include <memory>

#include "addin/inspectors/field_change_recording.h"
#include "addin/links/field_change_rows.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/item.h"
#include "platform/outlook/userprops.h"

namespace qv::links {

namespace {

constexpr std::int32_t kHistoryTextProperty = 1;   // olText
constexpr std::int32_t kHistoryYesNoProperty = 6;  // olYesNo


// A user property of the history item, added when it has none yet (made for
// the item alone, not for its folder's fields). The client's own item (what
// the history folder's Items.Add gives) is written as its UserProperties
// Find, Add and Value do, the name looked up once in C++ instead of three
// calls by name for each of the eleven properties; anything else by name.
void WriteHistoryProperty(const Variant& history, const std::string& name, const Variant& value, std::int32_t type) {
  if (const auto client = outlook::AsItem(history)) {
    const mapi::PropTag tag = outlook::UserProperties::TagOfOrAdded(*client, name, type);
    if (tag == 0) Raise(err::ObjectNotSet, "WriteFieldChanges", "The history item's property was not added");
    outlook::UserProperties::WriteValueAt(*client, tag, name, value);
    return;
  }
  Variant properties = GetMember(history, "UserProperties");
  Variant property = CallMember(properties, "Find", {Variant(name)});
  if (!property.HoldsObject()) {
    property = CallMember(properties, "Add", {Variant(name), Variant(type), Variant(false)});
  }
  LetMember(property, "Value", value);
}

// What the history item is called: the changed item's Subject, else (a
// contact, whose Subject the client leaves empty) its FullName.
std::string HistoryName(const Variant& item) {
  std::string name;
  Try([&] { name = GetMember(item, "Subject").ToString(); });
  if (name.empty() && HasMember(item, "FullName")) name = GetMember(item, "FullName").ToString();
  return name;
}

std::string HistoryTextOf(const Variant& value) {
  if (value.IsEmpty() || value.IsNull()) return {};
  std::string text;
  Try([&] { text = value.ToString(); });
  return text;
}

// Whether a change was noted while the item had no EntryID.
bool HistoryHasAddedChange(const Variant& changes) {
  bool added = false;
  for (const Variant& change : Target(changes).Enumerate()) {
    Try([&] { added = added || runtime::RequireAddinObject<inspectors::FieldChangeRecord>(change).NewItem.ToBool(); });
  }
  return added;
}

// An unassigned OldValue or NewValue is noted as the empty text, on the
// change itself, as the readers of the change expect.
void HistoryNormalise(const Variant& change) {
  auto* record = runtime::AsAddinObject<inspectors::FieldChangeRecord>(change);
  if (!record) return;
  for (Variant* value : {&record->OldValue, &record->NewValue}) {
    if (value->IsEmpty()) *value = Variant(std::string());
  }
}

// A text column of the row being added, by its place in the fixed layout:
// no look-up of its name for each value.
void HistorySetText(ado::Recordset& rows, ChangeRowColumnIndex column, const std::string& text) {
  rows.SetValue(column, Variant(FitChangeText(text, ChangeRowColumns()[column].definedSize)));
}

}  // namespace

std::string FieldChangeLog::Prefix() {
  std::string prefix = runtime::kDefaultFieldPrefix;
  Try([&] { prefix = n_.prefix.Prefix(); });
  return prefix;
}

std::string FieldChangeLog::RootReference() {
  Variant root = Variant::Nothing();
  Try([&] { root = n_.folders.RootFolder(); });
  if (!root.HoldsObject()) return ";";
  return GetMember(root, "EntryID").ToString() + ";" + GetMember(root, "StoreID").ToString();
}

std::string FieldChangeLog::FolderURL(const Variant& folder) {
  std::string url;
  Try([&] {
    bool save = false;
    Variant safeFolder = n_.identity.SafeItem(folder, save);
    if (!safeFolder.HoldsObject()) return;
    url = HistoryTextOf(CallMember(safeFolder, "Fields", {Variant(kPR_URL_NAME)}));
  });
  return url;
}

std::string FieldChangeLog::WrapperAlias(const Variant& wrapper) {
  std::string alias;
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
  if (face && face->Answers(runtime::WrapperMember::Alias)) Try([&] { alias = face->Alias(); });
  return alias;
}

bool FieldChangeLog::WriteFieldChanges(const Variant& folderGiven, const Variant& item, const Variant& changes,
                                       const Variant& wrapper, std::string& changeKey) {
  modQVL::TraceScope trace(n_.tracer, "clsFieldChange", "WriteFieldChanges");
  changeKey.clear();
  if (!item.HoldsObject()) return false;
  if (!changes.HoldsObject()) return true;

  Variant folder = folderGiven;
  if (!folder.HoldsObject()) Try([&] { folder = GetMember(item, "Parent"); });

  // Appointments and tasks have their own public copies; their changes are
  // not logged.
  std::string formClass;
  Try([&] { formClass = n_.folders.FolderMessageClass(folder); });
  if (vb::Like(formClass, "IPM.Appointment*") || vb::Like(formClass, "IPM.Task*")) return true;

  // A history item is never logged itself.
  const std::string wrapperAlias = WrapperAlias(wrapper);
  std::string alias = wrapperAlias;
  if (alias.empty()) Try([&] { alias = n_.aliases.GetAliasByFolder(folder); });
  std::string historyAlias = kFieldChangesKey;
  Try([&] { historyAlias = n_.folders.HistoryAlias(); });
  if (!alias.empty() && vb::LCase(alias) == vb::LCase(historyAlias)) return true;

  Variant historyFolder = Variant::Nothing();
  Try([&] { historyFolder = n_.folders.HistoryFolder(); });
  if (!historyFolder.HoldsObject()) return false;

  // What is only read about the changed item: a value that cannot be had
  // leaves its property empty and the history is written all the same.
  std::string entryId;
  Try([&] { entryId = GetMember(item, "EntryID").ToString(); });
  bool added = entryId.empty();
  if (!added) Try([&] { added = HistoryHasAddedChange(changes); });
  const std::string changeType = added ? "A" : "E";
  const std::string searchKey = n_.identity.SearchKey(item);
  std::string itemAlias = alias;
  if (wrapperAlias.empty()) Try([&] { itemAlias = n_.itemAliases.GetFolderAliasByItem(item); });
  Try([&] { changeKey = n_.changeKeys.GetChangeKey(item); });
  const std::string url = FolderURL(folder);
  std::string storeId;
  Try([&] { storeId = GetMember(folder, "StoreID").ToString(); });
  std::string historyClass;
  Try([&] { historyClass = n_.folders.FolderMessageClass(historyFolder); });
  // History items are posts: the history's grid lives on the post form. A
  // folder that names no post form of its own (its class then only follows
  // its container class, "IPM.Note") takes plain posts, as public folders do.
  if (!vb::Like(historyClass, "IPM.Post*")) historyClass = kFieldChangeItemClass;
  const std::string prefix = Prefix();

  // What makes the history: any failure here leaves no history item (a new
  // item that is never saved is not kept) and answers False.
  auto failed = CaughtError([&] {
    Variant history = CallMember(GetMember(historyFolder, "Items"), "Add", {Variant(historyClass)});
    LetMember(history, "Subject", Variant(HistoryName(item)));
    const std::string historyKey = n_.identity.SearchKey(history);
    std::string linkList = searchKey + ";";
    linkList = vb::Replace(linkList, ";;", ";");
    linkList += historyKey + ";";
    const auto text = [](const std::string& s) { return Variant(s); };
    WriteHistoryProperty(history, prefix + "FolderAlias", text(itemAlias), kHistoryTextProperty);
    WriteHistoryProperty(history, prefix + "Ripple", Variant(false), kHistoryYesNoProperty);
    WriteHistoryProperty(history, prefix + "Exported", Variant(false), kHistoryYesNoProperty);
    WriteHistoryProperty(history, prefix + "ItemSearchKey", text(searchKey), kHistoryTextProperty);
    WriteHistoryProperty(history, prefix + "ItemOldChangeKey", text(changeKey), kHistoryTextProperty);
    WriteHistoryProperty(history, prefix + "FolderURL", text(url), kHistoryTextProperty);
    WriteHistoryProperty(history, prefix + "FieldChangeType", text(changeType), kHistoryTextProperty);
    WriteHistoryProperty(history, prefix + "RootFolder", text(RootReference()), kHistoryTextProperty);
    WriteHistoryProperty(history, prefix + "SearchKey", text(historyKey), kHistoryTextProperty);
    WriteHistoryProperty(history, prefix + "Links", text(linkList), kHistoryTextProperty);

    std::shared_ptr<ado::Recordset> rows = NewChangeRows();
    for (const Variant& change : Target(changes).Enumerate()) {
      HistoryNormalise(change);
      rows->AddNew();
      HistorySetText(*rows, kChangeRowMessageID, entryId);
      HistorySetText(*rows, kChangeRowStoreID, storeId);
      const auto& record = runtime::RequireAddinObject<inspectors::FieldChangeRecord>(change);
      HistorySetText(*rows, kChangeRowFieldName, HistoryTextOf(record.FieldName));
      HistorySetText(*rows, kChangeRowOldValue, HistoryTextOf(record.OldValue));
      HistorySetText(*rows, kChangeRowNewValue, HistoryTextOf(record.NewValue));
      HistorySetText(*rows, kChangeRowAction, changeType);
      rows->SetValue(kChangeRowItemType, Variant(record.ItemType.ToLong()));
      rows->SetValue(kChangeRowNewItem, Variant(record.NewItem.ToBool()));
      rows->Update();
    }
    WriteHistoryProperty(history, prefix + "XML", text(rows->SaveToString()), kHistoryTextProperty);
    CallMember(history, "Save");
    if (GetMember(history, "EntryID").ToString().empty()) {
      Raise(err::ObjectNotSet, "WriteFieldChanges", "The history item was not stored");
    }
  });
  return !failed;
}

}  // namespace qv::links
