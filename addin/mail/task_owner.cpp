/*
 * Reads single MAPI text properties of an item through MAPIUtils, with the empty text as the
 * answer until a value has been read. A named property first needs its tag looked up, a fixed one
 * does not.
 */
#include "addin/mail/task_owner.h"

#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::mail {

namespace {

constexpr std::int32_t kTaskOwnerStringType = 0x001E;

}  // namespace

std::string GetTaskOwner(const runtime::SessionObjects& objects, const Variant& task) {
  std::string owner;
  Try([&] {
    if (!task.IsObject() || !task.AsObject()) return;
    const Variant utils = stores::MAPIUtils(objects);
    if (!utils.IsObject() || !utils.AsObject()) return;
    const std::int32_t id =
        CallMember(utils, "GetIDsFromNames",
                   {task, Variant(std::string(kTaskPropertySet)), Variant::Long(kTaskOwnerId), Variant(false)})
            .ToLong();
    if (id == 0) return;
    // The type goes into the low 16 bits of the tag: an id of 0x81230000 is read as 0x8123001E, a
    // string property.
    const Variant value = CallMember(utils, "HrGetOneProp", {task, Variant::Long(id | kTaskOwnerStringType)});
    if (value.IsEmpty() || value.IsNull()) return;
    owner = value.ToString();
  });
  return owner;
}

std::string GetSentRepresentingName(const runtime::SessionObjects& objects, const Variant& item) {
  std::string name;
  Try([&] {
    if (!item.IsObject() || !item.AsObject()) return;
    const Variant utils = stores::MAPIUtils(objects);
    if (!utils.IsObject() || !utils.AsObject()) return;
    // This tag is the same in every store and already ends in the string type 001E, so no name
    // lookup comes first.
    const Variant value = CallMember(utils, "HrGetOneProp", {item, Variant::Long(kSentRepresentingNameTag)});
    if (value.IsEmpty() || value.IsNull()) return;
    name = value.ToString();
  });
  return name;
}

}  // namespace qv::mail
