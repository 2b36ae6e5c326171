#include "addin/links/item_event_links.h"

#include <memory>

#include "platform/ado/recordset.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

// Publishes the item for the length of the addition, whatever way it ends.
class EventLinksPublished {
 public:
  EventLinksPublished(LinkInProgress& adding, const Variant& item) : adding_(adding) { adding_.item = item; }
  ~EventLinksPublished() { adding_.item = Variant::Nothing(); }
  EventLinksPublished(const EventLinksPublished&) = delete;
  EventLinksPublished& operator=(const EventLinksPublished&) = delete;

 private:
  LinkInProgress& adding_;
};

}  // namespace

void ItemEventLinks::AddLink(const Variant& target, const Variant& from) {
  EventLinksPublished published(adding_, from);
  records_.AddLink(target, from);
}

Variant ItemEventLinks::ItemFromID(const std::string& entryId) {
  return ValueOr([&] { return records_.GetItemFromID(entryId); }, Variant::Nothing());
}

Variant ItemEventLinks::LinksRecordset(const Variant& item) {
  std::shared_ptr<ado::Recordset> recordset = records_.GetLinksRecordset(item);
  return recordset ? Variant(ObjectPtr(recordset)) : Variant::Nothing();
}

}  // namespace qv::links
