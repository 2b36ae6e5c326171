#include "addin/links/item_event_links.h"

#include <memory>

#include "platform/ado/recordset.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

Variant ItemEventLinks::ItemFromID(const std::string& entryId) {
  return ValueOr([&] { return records_.GetItemFromID(entryId); }, Variant::Nothing());
}

Variant ItemEventLinks::LinksRecordset(const Variant& item) {
  std::shared_ptr<ado::Recordset> recordset = records_.GetLinksRecordset(item);
  return recordset ? Variant(ObjectPtr(recordset)) : Variant::Nothing();
}

}  // namespace qv::links
