#include "addin/stores/store_services.h"

#include <typeinfo>

#include "addin/stores/cls_cdo.h"
#include "addin/stores/mapi_message.h"
#include "platform/automation/object.h"
#include "platform/redemption/mapiutils.h"

namespace qv::stores {

Variant StoreServices::MAPIUtils() { return stores::MAPIUtils(objects_); }

Variant StoreServices::CdoMessageOf(const Variant& item, std::string& storeId) {
  return OutlookMessage2MapiMessage(objects_, item, storeId);
}

void StoreServices::CleanupMAPIUtils() {
  // Made after every traced call: the store session's own MAPIUtils is
  // cleaned up directly, anything else in its place by name as before.
  // Looked at in place, not copied: a copy of the clsCDO and its MAPIUtils
  // at every traced call added up to a share of a session's start.
  const Variant* held = objects_.CDO ? objects_.CDO->HeldMAPIUtils() : nullptr;
  if (held == nullptr) {
    CallMember(Variant::Nothing(), "Cleanup");
    return;
  }
  const Variant& utils = *held;
  Object* object = utils.IsObject() ? utils.AsObject().get() : nullptr;
  // The session's own MAPIUtils is told by its exact type first: a cast
  // searching the class tree took most of each call, and there are
  // thousands a new item window. Anything else is cast as before.
  if (object != nullptr && typeid(*object) == typeid(redemption::MAPIUtils)) {
    static_cast<redemption::MAPIUtils*>(object)->Cleanup();
    return;
  }
  if (auto* own = dynamic_cast<redemption::MAPIUtils*>(object)) {
    own->Cleanup();
    return;
  }
  CallMember(utils, "Cleanup");
}

}  // namespace qv::stores
