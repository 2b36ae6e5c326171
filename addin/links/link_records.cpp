#include "addin/links/link_records.h"

#include "addin/links/item_lookup.h"
#include "addin/runtime/trace_execution.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

bool RecordsIsSet(const Variant& v) { return v.IsObject() && v.AsObject() != nullptr; }

std::string RecordsEntryIdOf(const Variant& object) {
  std::string id;
  if (RecordsIsSet(object)) Try([&] { id = GetMember(object, "EntryID").ToString(); });
  return id;
}

std::string RecordsTypeName(const Variant& object) {
  return RecordsIsSet(object) ? object.AsObject()->TypeName() : std::string();
}

// A wrapper of the program ("cls...") stands for its item.
Variant RecordsItemOf(const Variant& itemOrWrapper) {
  if (vb::Like(LowerAscii(RecordsTypeName(itemOrWrapper)), "cls*")) return GetMember(itemOrWrapper, "GetClassItem");
  return itemOrWrapper;
}

bool RecordsIsContactType(const Variant& item) { return vb::Like(RecordsTypeName(item), "Contact*"); }

std::shared_ptr<ado::Recordset> RecordsEmptySet() {
  auto recordset = ado::Recordset::Create();
  recordset->Fields().Append(kLinkEntryIdField, ado::adVarChar, kLinkEntryIdSize);
  recordset->Open();
  return recordset;
}

// The folder an item lies in; a folder stands for itself.
Variant RecordsFolderOf(const Variant& object) {
  if (vb::Like(LowerAscii(RecordsTypeName(object)), "*item*")) return GetMember(object, "Parent");
  return object;
}

}  // namespace

std::shared_ptr<ado::Recordset> LinkRecords::GetLinksRecordset(const Variant& item) {
  std::shared_ptr<ado::Recordset> recordset;
  Try([&] {
    const std::string text = n_.fields.FormFieldValue(item, kLinksRecordsetField, false).Text();
    if (!text.empty()) recordset = ado::Recordset::FromXmlString(text);
  });
  return recordset ? recordset : RecordsEmptySet();
}

std::vector<std::string> LinkRecords::LinkedEntryIDs(const Variant& item) {
  std::vector<std::string> ids;
  auto recordset = GetLinksRecordset(item);
  Try([&] {
    recordset->SetFilter(Variant(""));
    if (recordset->RecordCount() < 1) return;
    for (recordset->MoveFirst(); !recordset->Eof(); recordset->MoveNext()) {
      ids.push_back(recordset->Field(Variant(kLinkEntryIdField)).Value().Text());
    }
  });
  return ids;
}

void LinkRecords::SaveLinksRecordset(const Variant& item, ado::Recordset& recordset) {
  std::string text;
  Try([&] { recordset.SetFilter(Variant("")); });
  Try([&] {
    if (recordset.RecordCount() >= 1) text = recordset.SaveToString();
  });
  n_.fields.WriteUserProperty(item, kLinksRecordsetField, Variant(text));
}

void LinkRecords::AddLinkByID(const Variant& item, const std::string& entryId) {
  if (entryId.empty() || !RecordsIsSet(item)) return;
  auto recordset = GetLinksRecordset(item);
  bool present = true;
  Try([&] {
    // Compared as the filter compares, without regard to case; an
    // apostrophe in an EntryID is no hexadecimal digit and is refused.
    if (entryId.find('\'') != std::string::npos) return;
    recordset->SetFilter(Variant(std::string(kLinkEntryIdField) + " = '" + entryId + "'"));
    present = recordset->RecordCount() > 0;
  });
  if (present) return;
  Try([&] {
    recordset->SetFilter(Variant(""));
    recordset->AddNew();
    recordset->Field(Variant(kLinkEntryIdField)).SetValue(Variant(entryId));
    recordset->Update();
    SaveLinksRecordset(item, *recordset);
  });
  Try([&] {
    const std::string key = n_.identity.SearchKey(GetItemFromID(entryId));
    if (key.empty()) return;
    const std::string list = n_.fields.FormFieldValue(item, kLinkListField).Text();
    if (vb::InStr(list, key, vb::CompareMode::Text) > 0) return;
    n_.fields.WriteUserProperty(item, kLinkListField, Variant(list + key + ";"));
  });
}

Variant LinkRecords::GetItemFromID(const std::string& entryId, const std::string& storeId) {
  return links::GetItemFromID(n_.tracer, n_.objects, entryId, storeId);
}

bool LinkRecords::LinkExistsByID(const Variant& item, const Variant& linked) {
  if (!RecordsIsSet(item)) return true;
  const std::string linkedId = RecordsEntryIdOf(linked);
  if (linkedId.empty()) return false;
  if (RecordsIsContactType(item)) {
    for (const auto& id : LinkedEntryIDs(item)) {
      if (EqualsNoCase(id, linkedId)) return true;
    }
    return false;
  }
  bool exists = false;
  Try([&] {
    const Variant links = GetMember(item, "Links");
    const std::int32_t count = GetMember(links, "Count").ToLong();
    for (std::int32_t i = 1; i <= count && !exists; ++i) {
      Try([&] {
        exists = RecordsEntryIdOf(GetMember(CallMember(links, "Item", {Variant(i)}), "Item")) == linkedId;
      });
    }
  });
  return exists;
}

void LinkRecords::AddLink(const Variant& target, const Variant& source) {
  modQVL::TraceScope trace(n_.tracer, "modQuorvel", "AddLink");
  if (!RecordsIsSet(target) || !RecordsIsSet(source)) return;
  Variant item = target;
  if (!Try([&] { item = RecordsItemOf(target); }) || !RecordsIsSet(item)) return;
  bool contact = false;
  Try([&] { contact = vb::Like(GetMember(source, "MessageClass").ToString(), "IPM.Contact*"); });
  if (!contact || LinkExistsByID(item, source)) return;
  if (RecordsIsContactType(item)) {
    AddLinkByID(item, RecordsEntryIdOf(source));
  } else {
    Try([&] { CallMember(GetMember(item, "Links"), "Add", {source}); });
  }
}

void LinkRecords::AddPrimaryLinks(const Variant& target, const Variant& source) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "AddPrimaryLinks");
  if (!RecordsIsSet(target) || !RecordsIsSet(source)) return;
  std::vector<Variant> primaries;
  Try([&] {
    const Variant properties = GetMember(source, "UserProperties");
    const std::int32_t count = GetMember(properties, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Try([&] {
        const Variant property = CallMember(properties, "Item", {Variant(i)});
        if (GetMember(property, "Type").ToLong() != modQVL::olText) return;
        if (!vb::Like(LowerAscii(GetMember(property, "Name").ToString()), "qvprimary*")) return;
        const std::string value = GetMember(property, "Value").Text();
        if (value.empty()) return;
        const auto parts = vb::Split(value, ";");
        Variant found = Variant::Nothing();
        if (parts.size() == 2) {
          found = GetItemFromID(parts[0], parts[1]);
        } else if (parts.size() == 1) {
          found = GetItemFromID(value);
        }
        if (RecordsIsSet(found)) primaries.push_back(found);
      });
    }
  });
  const bool wrapper = vb::Like(LowerAscii(RecordsTypeName(target)), "cls*");
  Variant item = target;
  if (!Try([&] { item = RecordsItemOf(target); })) return;
  for (const auto& primary : primaries) {
    Try([&] {
      if (LinkExistsByID(item, primary)) return;
      AddLink(item, primary);
      if (wrapper) LetMember(target, "ItemChanged", Variant(true));
    });
  }
}

bool LinkRecords::IsAncestorFolder(const Variant& first, const Variant& second) {
  bool above = false;
  Try([&] {
    if (!RecordsIsSet(first) || !RecordsIsSet(second)) return;
    const std::string secondId = RecordsEntryIdOf(RecordsFolderOf(second));
    if (secondId.empty()) return;
    Variant folder = RecordsFolderOf(first);
    // Up the folder tree to the top folder of its store (whose parent is no
    // folder); the first folder itself is not compared.
    for (int depth = 0; depth < 256; ++depth) {
      const Variant parent = GetMember(folder, "Parent");
      if (RecordsTypeName(parent) != "MAPIFolder") return;
      if (RecordsEntryIdOf(parent) == secondId) {
        above = true;
        return;
      }
      folder = parent;
    }
  });
  return above;
}

}  // namespace qv::links
