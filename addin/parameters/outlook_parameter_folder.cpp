/*
 * Reads and adds parameter items through late-bound calls on an Outlook folder object. The count
 * and the item reads share one cached Items collection, fetched on first use and dropped after a
 * save, so the next call fetches it again. A failed read raises to the caller, while a failed
 * creation ends as nullopt.
 */
#include "addin/parameters/outlook_parameter_folder.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::parameters {

namespace {
inline constexpr std::int32_t olText = 1;
inline constexpr const char* kSearchKeyProperty = "qvSearchKey";
}  // namespace

OutlookParameterFolder::OutlookParameterFolder(Variant folder, runtime::ItemIdentity& identity)
    : folder_(std::move(folder)), identity_(identity) {}

Variant OutlookParameterFolder::Items() {
  if (items_.IsEmpty()) items_ = GetMember(folder_, "Items");
  return items_;
}

std::string OutlookParameterFolder::EntryIdHex() { return GetMember(folder_, "EntryID").ToString(); }

std::int32_t OutlookParameterFolder::Count() { return GetMember(Items(), "Count").ToLong(); }

bool OutlookParameterFolder::ReadItem(std::int32_t index, std::string& subject, std::string& body) {
  // The index reaches Item unchanged, so it counts as Outlook collections do, from 1.
  const Variant item = CallMember(Items(), "Item", {Variant(index)});
  subject = GetMember(item, "Subject").ToString();
  const Variant text = GetMember(item, "Body");
  body = text.IsNull() || text.IsEmpty() ? std::string() : text.ToString();
  return true;
}

std::optional<std::string> OutlookParameterFolder::CreateItem(const std::string& name, const std::string& body) {
  // An item that cannot be added or saved leaves the store as it was: nullopt.
  return ValueOr(
      [&]() -> std::optional<std::string> {
        const Variant item = CallMember(Items(), "Add");
        LetMember(item, "Subject", Variant(name));
        LetMember(item, "Body", Variant(body));
        const Variant property = CallMember(GetMember(item, "UserProperties"), "Add",
                                            {Variant(std::string(kSearchKeyProperty)), Variant(olText)});
        // The key is set before Save, so that one save stores it together with subject and body.
        LetMember(property, "Value", Variant(identity_.SearchKey(item)));
        CallMember(item, "Save");
        items_ = Variant();  // the count changed
        // Read back from the item, so the caller gets the body as the item holds it.
        return GetMember(item, "Body").ToString();
      },
      std::nullopt);
}

}  // namespace qv::parameters
