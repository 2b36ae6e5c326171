#include "addin/links/key_field_search.h"

#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

bool KeyFieldIsTag(const std::string& keyField) {
  if (keyField.empty() || keyField.size() > 10) return false;
  for (char c : keyField) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

Variant KeyFieldFinder::FindMessageByKeyField(const std::string& keyField, const std::string& keyValue,
                                              const Variant& folder, bool returnAsOutlookItem, bool hidden) {
  Variant session = stores::CdoSession(objects_);
  if (!stores::IsSet(session)) Raise(err::ObjectNotSet, "Quorvel", "The store session is not logged on");
  Variant cdoFolder = folder;
  if (TypeNameOf(folder) != "Folder") {
    cdoFolder = CallMember(session, "GetFolder", {GetMember(folder, "EntryID"), GetMember(folder, "StoreID")});
  }
  Variant key;
  if (KeyFieldIsTag(keyField)) key = Variant::Long(static_cast<std::int32_t>(std::stoll(keyField)));
  else key = Variant(keyField);
  Variant messages = GetMember(cdoFolder, hidden ? "HiddenMessages" : "Messages");
  const std::int32_t count = GetMember(messages, "Count").ToLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    Variant message = CallMember(messages, "Item", {Variant::Long(i)});
    std::string value;
    if (!Try([&] { value = GetMember(CallMember(message, "Fields", {key}), "Value").ToString(); })) continue;
    if (vb::LCase(value) != vb::LCase(keyValue)) continue;
    if (!returnAsOutlookItem) return message;
    return CallMember(stores::NameSpaceOf(objects_), "GetItemFromID",
                      {GetMember(message, "ID"), GetMember(message, "StoreID")});
  }
  return Variant::Nothing();
}

}  // namespace qv::links
