/*
 * Builds the columns of an in-memory recordset from a folder's field mapping and user-defined
 * fields, and copies one item's values into a new row of such a recordset. Columns start as text
 * entries, a plain name for most mapped fields and "name:type" for user fields; a plain name gets
 * its type from the value a probe item holds under it. Row filling goes by the recordset's own
 * column names, so it also serves a recordset laid out for another folder. Single fields are read
 * inside Try, so one that fails costs one column or value, not the whole result. The script
 * members reach this code through a shared link that is cleared when their handle goes.
 */
#include "addin/sync/folder_recordsets.h"

#include <optional>
#include <utility>
#include <vector>

#include "addin/links/field_mapping.h"
#include "addin/parameters/client_object.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::sync {

namespace {

std::string LowerOf(std::string_view s) { return vb::LCase(std::string(s)); }

// Text with n separators gives n + 1 parts, empty ones included: "|Name:1|Due Date:5" cut at '|'
// gives "", "Name:1" and "Due Date:5". Empty text gives one empty part, so callers may read
// parts[0] without a check.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(std::move(part));
  return parts;
}

// A whole decimal number of at most 16 bits, as the user-field list writes
// a type; nothing for any other text.
std::optional<std::int32_t> TypeNumber(const std::string& text) {
  // Six characters hold at most 999999, so the sum below cannot overflow 32 bits; the 16-bit range
  // is tested only at the end.
  if (text.empty() || text.size() > 6) return std::nullopt;
  std::int32_t value = 0;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return std::nullopt;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return value;
}

std::string WithoutBlanks(std::string name) {
  std::erase(name, ' ');
  return name;
}

// The folder's items' first, when it takes no new item: the probe whose
// properties decide the mapped columns' types. Released unsaved.
Variant ProbeItem(const Variant& folder) {
  Variant items;
  if (!Try([&] { items = GetMember(folder, "Items"); })) return Variant::Nothing();
  Variant probe = Variant::Nothing();
  if (Try([&] { probe = CallMember(items, "Add"); }) && probe.HoldsObject()) return probe;
  Try([&] { probe = CallMember(items, "Item", {Variant(1)}); });
  return probe.HoldsObject() ? probe : Variant::Nothing();
}

bool IsEmptyValue(const Variant& v) { return v.IsEmpty() || v.IsNull() || (v.IsString() && v.ToString().empty()); }

}  // namespace

std::int32_t UserFieldColumnType(std::int32_t userPropertyType) {
  switch (userPropertyType) {
    case 1:   // text
    case 11:  // keywords
    case 18:  // formula
    case 19:  // combination
    case 22:  // smart-from
    case 23:
      return ado::adVarChar;
    case 3:   // number
    case 7:   // duration
    case 20:  // integer
    case 21:  // enumeration
      return ado::adInteger;
    case 5:  // date/time
      return ado::adDBTimeStamp;
    case 6:  // yes/no
      return ado::adUnsignedTinyInt;
    case 12:  // percent: made a double when the column is built
      // A marker, not the final type: FolderFieldsToRS stores it in the entry as "Name:12" and
      // replaces it by adDouble when it takes the entry apart. Any other caller has to make the
      // same replacement.
      return 12;
    case 14:  // currency
      return ado::adCurrency;
    default:
      return ado::adVarChar;
  }
}

// The name is tested before the value, so a number under a name that ends in "id" still gets a
// text column. Names containing "key" become text as well, but "searchkey" is exempt from that
// rule and normally follows its value's type.
std::int32_t ValueColumnType(const Variant& value, const std::string& name) {
  const std::string lower = LowerOf(name);
  if ((value.IsString() && vb::Like(lower, "*entryid*")) || vb::Like(lower, "*id") || vb::Like(lower, "*links*") ||
      vb::Like(lower, "*users*") || (vb::Like(lower, "*key*") && !vb::Like(lower, "*searchkey*"))) {
    return ado::adVarChar;
  }
  switch (value.Type()) {
    case VarType::Date:
      return ado::adDBTimeStamp;
    case VarType::Long:
      return ado::adDouble;
    case VarType::String:
      return ado::adVarChar;
    case VarType::Boolean:
      return ado::adUnsignedTinyInt;
    case VarType::Integer:
      return ado::adInteger;
    default:
      // The variant's own type number is passed on as the column type. If the recordset refuses
      // it, Append fails inside Try in FolderFieldsToRS and the column is left out.
      return static_cast<std::int32_t>(value.Type());
  }
}

// The name counts only for adVarChar, in any letter case. The search-key pattern is anchored at
// both ends: "qvOldSearchKey" gets 32, while plain "SearchKey" gets the general 512.
long ColumnSize(std::int32_t adoType, const std::string& name) {
  switch (adoType) {
    case ado::adVarChar:
      if (vb::Like(LowerOf(name), "qv*searchkey")) return 32;
      if (vb::UCase(name) == "BODY") return 4000;
      return 512;
    case ado::adChar:
    case ado::adVarWChar:
    case ado::adVarBinary:
      return 8000;
    default:
      return 0;
  }
}

// The patterns end in "*", so they also match an entry that carries a type. For an appointment
// probe "StartDate:135" becomes "Start": the type is dropped with the old name, and
// FolderFieldsToRS then reads the type from the probe. Entries are lowered before the test, so
// entry patterns in the table must be lower case.
std::string RenamedEntry(const std::string& messageClass, const std::string& entry) {
  static const struct {
    const char* messageClass;
    const char* entry;
    const char* column;
  } kRenames[] = {
      {"IPM.Appointment*", "enddate*", "End"},
      {"IPM.Appointment*", "startdate*", "Start"},
      {"IPM.Appointment*", "recurrencepattern*", "RecurrenceState"},
      {"IPM.Activity*", "companyname*", "Companies"},
      {"IPM.Activity*", "startdate*", "Start"},
      {"IPM.Activity*", "recurrencepattern*", "RecurrenceState"},
  };
  const std::string lower = LowerOf(entry);
  for (const auto& r : kRenames) {
    if (vb::Like(messageClass, r.messageClass) && vb::Like(lower, r.entry)) return r.column;
  }
  return entry;
}

// Each entry is used as a prefix pattern: "Sub;Start" lets "Subject" and "StartDate" through but
// not "Body". A trailing ";" adds an empty entry, whose pattern "*" matches any name and so
// switches the filter off.
bool PassesInclude(const std::string& name, const std::string& include) {
  if (include.empty()) return true;
  const std::string lower = LowerOf(name);
  for (const std::string& entry : SplitAt(include, ';')) {
    if (vb::Like(lower, LowerOf(entry) + "*")) return true;
  }
  return false;
}

// A number outside the table gives an empty name, for which FieldMapOf answers Nothing; the
// folder's recordset then stays without columns.
std::string ItemTypeOfFolderItems(std::int32_t defaultItemType) {
  switch (defaultItemType) {
    case 0:
      return "Mail Item";
    case 1:
      return "Appointment Item";
    case 2:
      return "Contact Item";
    case 3:
      return "Task Item";
    case 4:
      return "Journal Item";
    case 5:
      return "Note Item";
    case 6:
      return "Post Item";
    case 7:
      return "Distributionlist Item";
    default:
      return {};
  }
}

Variant FolderRecordsets::FieldMapOf(const std::string& itemType) {
  const Variant maps = n_.FieldMaps();
  if (!maps.HoldsObject() || itemType.empty()) return Variant::Nothing();
  Variant map = Variant::Nothing();
  // If the lookup raises, map stays Nothing, which the caller treats as an item type without a
  // mapping.
  Try([&] { map = CallMember(maps, "Item", {Variant(itemType)}); });
  return map;
}

Variant FolderRecordsets::FolderFieldsToRS(const Variant& folder, const std::string& include) {
  modQVL::TraceScope trace(n_.Tracer(), "ClientObject", "FolderFieldsToRS");
  if (!folder.HoldsObject()) return Variant::Nothing();
  stores::FolderClassPtr folderClass;
  Try([&] { folderClass = n_.FolderClassOf(folder); });
  if (!folderClass) return Variant::Nothing();

  auto rs = ado::Recordset::Create();
  std::string itemType;
  // A failure in here leaves itemType empty, which leads to the same result as a missing field
  // mapping.
  Try([&] {
    if (folderClass->FolderAlias() == "E-Mail") {
      itemType = "Mail Item";
    } else {
      itemType = ItemTypeOfFolderItems(GetMember(folderClass->Folder(), "DefaultItemType").ToLong());
    }
  });
  Variant map = FieldMapOf(itemType);
  if (!map.HoldsObject()) {
    if (itemType == "Activity Item") map = FieldMapOf("Journal Item");
    // A notes folder without a mapping of its own takes the mail item's.
    if (itemType == "Note Item") map = FieldMapOf("Mail Item");
  }

  // The user-defined fields, each kept as "name:type".
  std::vector<std::string> userEntries;
  std::string userFields;
  Try([&] { userFields = n_.UserDefinedFields(folderClass->Folder()); });
  // For "|Name:1|Due Date:5" the leading empty part is skipped, and the rest become "Name:200" and
  // "DueDate:135": blanks go, and the Outlook type is already exchanged for the column type. An
  // entry without a readable type number is dropped.
  for (const std::string& entry : SplitAt(userFields, '|')) {
    if (entry.empty()) continue;
    const std::vector<std::string> parts = SplitAt(entry, ':');
    std::string name = parts[0];
    if (name.empty()) continue;
    name = WithoutBlanks(std::move(name));
    const auto type = TypeNumber(parts.size() > 1 ? parts[1] : std::string());
    if (!type) continue;
    if (!PassesInclude(name, include)) continue;
    userEntries.push_back(name + ":" + std::to_string(UserFieldColumnType(*type)));
  }
  // Without a mapping the user fields gathered above are not used either; the caller gets a
  // recordset that was never opened.
  if (!map.HoldsObject()) return Variant(std::static_pointer_cast<Object>(rs));

  std::vector<std::string> entries;
  Try([&] {
    auto mapped = std::dynamic_pointer_cast<Collection>(map.AsObject());
    if (!mapped) return;
    for (const Variant& mapping : mapped->Items()) {
      const auto* entry = runtime::AsAddinObject<clsFieldMappingItem>(mapping);
      if (!entry) continue;
      // Each mapping has its own Try, so one whose name cannot be read drops out alone.
      Try([&] { entries.push_back(entry->OutLookFieldName.ToString()); });
    }
  });
  // Mapped fields must stay ahead of user fields: readers rely on the column order, and of two
  // equal names the first one appended becomes the column.
  entries.insert(entries.end(), userEntries.begin(), userEntries.end());

  const Variant probe = ProbeItem(folderClass->Folder());
  Variant safe = Variant::Nothing();
  std::string probeClass;
  if (probe.HoldsObject()) {
    Try([&] { safe = n_.SafeItem(probe); });
    // Without a probe the class stays empty, no rename pattern matches, and entries keep their
    // names.
    Try([&] { probeClass = GetMember(probe, "MessageClass").ToString(); });
  }
  for (const std::string& original : entries) {
    const std::string entry = RenamedEntry(probeClass, original);
    std::string name;
    std::int32_t type = 0;
    // A colon means that the type is already known and the probe is not asked. Only the text up to
    // a second colon counts as the number.
    if (const auto colon = entry.find(':'); colon != std::string::npos) {
      name = entry.substr(0, colon);
      const std::string rest = entry.substr(colon + 1);
      const auto number = TypeNumber(rest.substr(0, rest.find(':')));
      if (!number) continue;
      type = *number == 12 ? static_cast<std::int32_t>(ado::adDouble) : *number;
    } else {
      name = entry;
      Variant value;
      // A field watched by the object-model guard is read through the safe wrapper when there is
      // one, otherwise from the probe itself. If the guard question raises, the field counts as
      // unreadable.
      const bool read = probe.HoldsObject() && Try([&] {
                          const bool guarded = n_.SecureField(name, probe) && safe.HoldsObject();
                          value = GetMember(guarded ? safe : probe, name);
                        });
      if (read) {
        type = ValueColumnType(value, name);
      } else {
        const std::string upper = vb::UCase(name);
        // Recipient fields are kept as text even when the probe cannot give them; any other
        // unreadable name gets no column.
        if (upper != "TO" && upper != "CC" && upper != "BCC") continue;
        type = ado::adVarChar;
      }
    }
    // The filter runs on the final name, so a renamed user field has to pass twice: with include
    // "StartDate" that field passes when gathered, but fails here once it is called "Start".
    if (!PassesInclude(name, include)) continue;
    const long size = ColumnSize(type, name);
    // A name already a column, or a type the recordset refuses, is left out.
    Try([&] { rs->Fields().Append(name, type, size, ado::adFldIsNullable); });
  }
  // ADO takes new fields only while the recordset is closed, so Open has to follow the last
  // Append.
  Try([&] { rs->Open(); });
  return Variant(std::static_pointer_cast<Object>(rs));
}

// Sources are asked in order: the item's own member, the form field, then the item's user
// property. The optional separates "not found" from "found but Empty": a member that reads as
// Empty ends the search.
Variant FolderRecordsets::ColumnValue(const Variant& item, const Variant& safe, const std::string& column) {
  std::optional<Variant> found;
  {
    Variant value;
    bool guarded = false;
    // With a wrapper at hand, a failed guard question skips the direct read altogether, so a field
    // that may be guarded is not read from the bare item. The search then goes on with the form
    // field.
    const bool asked = !safe.HoldsObject() || Try([&] { guarded = n_.SecureField(column, item); });
    const Variant& target = guarded ? safe : item;
    // A column the item has no member for would only raise: most columns of
    // a history are another folder's.
    if (asked && HasMember(target, column) && Try([&] { value = GetMember(target, column); })) {
      found = std::move(value);
    }
  }
  if (!found) {
    Variant value;
    Try([&] { value = n_.FormFieldValue(item, column); });
    if (!IsEmptyValue(value)) {
      found = std::move(value);
    } else {
      Try([&] {
        const Variant property = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(column)});
        if (property.HoldsObject()) found = GetMember(property, "Value");
      });
    }
  }
  // The modifier's name read through the wrapper replaces whatever was found above; if it comes
  // back Empty, the earlier value stands.
  if (LowerOf(column) == "updatedby" && safe.HoldsObject()) {
    Variant modifier;
    Try([&] { modifier = n_.LastModifierName(safe); });
    if (!modifier.IsEmpty()) found = std::move(modifier);
  }
  if (!found) return Variant();
  // Null and array values go into the row as empty text; a plain Empty makes the caller leave the
  // column unset.
  if (found->IsNull() || found->IsArray()) return Variant(std::string());
  return *found;
}

Variant FolderRecordsets::ItemDataToRSData(const Variant& item, const Variant& structure) {
  const std::string typeName = TypeNameOf(item);
  Variant folder = Variant::Nothing();
  if (vb::Like(typeName, "*Item*")) {
    Try([&] { folder = GetMember(item, "Parent"); });
  } else if (vb::Like(typeName, "*Message*")) {
    // A message whose folder cannot be found is the caller's error.
    folder = n_.FolderOfMessage(item);
  } else {
    return Variant::Nothing();
  }
  if (!folder.HoldsObject()) return Variant::Nothing();

  Variant safe = Variant::Nothing();
  Try([&] { safe = n_.SafeItem(item); });
  // A given structure is filled as it stands; its columns are not compared with the item's folder.
  Variant target = structure.HoldsObject() ? structure : FolderFieldsToRS(folder);
  if (!target.HoldsObject()) return target;
  auto rs = std::dynamic_pointer_cast<ado::Recordset>(target.AsObject());
  if (!rs) return target;

  Try([&] { rs->AddNew(); });
  // The holder is never read; it only has to stay alive until the columns have been copied. If it
  // cannot be had, the values are still read, without that saving.
  const std::shared_ptr<void> held = ValueOr([&] { return n_.HoldItem(item); }, std::shared_ptr<void>());
  const long count = rs->Fields().Count();
  for (long i = 0; i < count; ++i) {
    std::string column;
    if (!Try([&] { column = rs->Fields().Item(Variant(static_cast<std::int32_t>(i))).Name(); })) continue;
    const Variant value = ColumnValue(item, safe, column);
    if (value.IsEmpty()) continue;
    // A value the column refuses leaves it unset.
    Try([&] { rs->Fields().Item(Variant(static_cast<std::int32_t>(i))).SetValue(value); });
  }
  // A failed Update is shown to the user, but the recordset is still returned, so a returned
  // object does not prove that the row was stored.
  AutomationError failure(0, "");
  if (!Try([&] { rs->Update(); }, &failure)) n_.ShowMessage(failure.Description());
  return target;
}

FolderRecordsetMembers::FolderRecordsetMembers(FolderRecordsets& recordsets)
    : link_(std::make_shared<Link>(Link{&recordsets})) {}

// The registered lambdas hold their own reference to the link and may outlive this handle.
// Clearing the pointer makes them answer Nothing instead of reaching a destroyed object.
FolderRecordsetMembers::~FolderRecordsetMembers() { link_->recordsets = nullptr; }

void FolderRecordsetMembers::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  // The lambdas capture the link, not this, because the member table can keep them after the
  // handle has gone.
  members.Add(kFolderRecordsetsFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("FolderFieldsToRS", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 2, "FolderFieldsToRS");
      if (!link->recordsets) return Variant::Nothing();
      const Variant folder = a[0].HoldsObject() ? a[0] : Variant::Nothing();
      // An include argument that cannot be turned into text counts as an empty list, so no field
      // is filtered out.
      const std::string include = a.size() > 1 ? ValueOr([&] { return a[1].ToString(); }, std::string()) : "";
      return link->recordsets->FolderFieldsToRS(folder, include);
    });
    t.Method<ClientObject>("ItemDataToRSData", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 2, "ItemDataToRSData");
      if (!link->recordsets) return Variant::Nothing();
      const Variant structure = a.size() > 1 && a[1].HoldsObject() ? a[1] : Variant::Nothing();
      return link->recordsets->ItemDataToRSData(a[0], structure);
    });
  });
}

}  // namespace qv::sync
