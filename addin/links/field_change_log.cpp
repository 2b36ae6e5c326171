#include "addin/links/field_change_log.h"

#include <cstdint>

#include "addin/runtime/trace_execution.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

constexpr long kFieldChangeNameWidth = 255;
constexpr std::int32_t kFieldChangeTextProperty = 1;  // olText

bool FieldChangeIsSet(const Variant& value) { return value.IsObject() && !value.IsNothing(); }

// A text user property of the new history item, made for it alone (not
// added to the folder's fields).
void WriteHistoryText(const Variant& history, const std::string& name, const std::string& value) {
  Variant property = CallMember(GetMember(history, "UserProperties"), "Add",
                                {Variant(name), Variant(kFieldChangeTextProperty), Variant(false)});
  LetMember(property, "Value", Variant(value));
}

// What the history item is called: the changed item's Subject, else (a
// contact, whose Subject the client leaves empty) its FullName.
std::string HistoryName(const Variant& item) {
  std::string name = GetMember(item, "Subject").ToString();
  if (name.empty() && HasMember(item, "FullName")) name = GetMember(item, "FullName").ToString();
  return name;
}

}  // namespace

std::string FieldChangeRecords(const Variant& changes) {
  auto records = ado::Recordset::Create();
  auto& fields = records->Fields();
  fields.Append("FieldName", ado::adVarWChar, kFieldChangeNameWidth);
  fields.Append("OldValue", ado::adLongVarWChar, 0, ado::adFldMayBeNull);
  fields.Append("NewValue", ado::adLongVarWChar, 0, ado::adFldMayBeNull);
  fields.Append("ModifyDate", ado::adDate, 0, ado::adFldMayBeNull);
  fields.Append("ItemType", ado::adInteger);
  fields.Append("NewItem", ado::adBoolean);
  fields.Append("CustomField", ado::adBoolean);
  fields.Append("Status", ado::adVarWChar, kFieldChangeNameWidth, ado::adFldMayBeNull);
  records->Open();
  for (const Variant& change : Target(changes).Enumerate()) {
    records->AddNew();
    records->Field(Variant("FieldName")).SetValue(Variant(GetMember(change, "FieldName").ToString()));
    records->Field(Variant("OldValue")).SetValue(Variant(GetMember(change, "OldValue").ToString()));
    records->Field(Variant("NewValue")).SetValue(Variant(GetMember(change, "NewValue").ToString()));
    Variant when = GetMember(change, "ModifyDate");
    if (when.IsDate()) records->Field(Variant("ModifyDate")).SetValue(when);
    records->Field(Variant("ItemType")).SetValue(Variant(GetMember(change, "ItemType").ToLong()));
    records->Field(Variant("NewItem")).SetValue(Variant(GetMember(change, "NewItem").ToBool()));
    records->Field(Variant("CustomField")).SetValue(Variant(GetMember(change, "CustomField").ToBool()));
    records->Field(Variant("Status")).SetValue(Variant(GetMember(change, "Status").ToString()));
    records->Update();
  }
  return records->SaveToString();
}

std::string FieldChangeLog::Prefix() {
  std::string prefix = runtime::kDefaultFieldPrefix;
  Try([&] { prefix = n_.prefix.Prefix(); });
  return prefix;
}

std::string FieldChangeLog::RootReference() {
  Variant root = n_.folders.RootFolder();
  if (!FieldChangeIsSet(root)) return {};
  return GetMember(root, "EntryID").ToString() + ";" + GetMember(root, "StoreID").ToString();
}

bool FieldChangeLog::WriteFieldChanges(const Variant&, const Variant& item, const Variant& changes, const Variant&) {
  modQVL::TraceScope trace(n_.tracer, "clsFieldChange", "WriteFieldChanges");
  if (!FieldChangeIsSet(changes) || GetMember(changes, "Count").ToLong() < 1) return true;
  Variant history = Variant::Nothing();
  auto failed = CaughtError([&] {
    Variant folder = n_.folders.HistoryFolder();
    if (!FieldChangeIsSet(folder)) return;
    const std::string entryId = GetMember(item, "EntryID").ToString();
    if (entryId.empty()) return;
    const std::string records = FieldChangeRecords(changes);
    const std::string prefix = Prefix();
    history = CallMember(GetMember(folder, "Items"), "Add", {Variant(std::string(kFieldChangeItemClass))});
    LetMember(history, "Subject", Variant(HistoryName(item)));
    WriteHistoryText(history, prefix + "SearchKey", n_.identity.SearchKey(item));
    WriteHistoryText(history, prefix + "RootFolder", RootReference());
    WriteHistoryText(history, prefix + "ItemEntryID", entryId);
    WriteHistoryText(history, prefix + kFieldChangesProperty, records);
    CallMember(history, "Save");
  });
  if (failed || !FieldChangeIsSet(history)) return false;
  return !GetMember(history, "EntryID").ToString().empty();
}

}  // namespace qv::links
