#include "addin/links/item_change_key.h"

#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

std::string ChangeKeys::GetChangeKey(const Variant& item) {
  modQVL::TraceScope trace(tracer_, "ClientObject", "GetChangeKey");
  if (!item.IsObject() || item.IsNothing()) return {};
  std::string key;
  Try([&] {
    if (stores_.IsPSTstore(item)) {
      const Variant modified = GetMember(item, "LastModificationTime");
      key = identity_.SearchKey(item) + vb::Format(modified, "YYMMDDHHNNSS");
    } else {
      const Variant value = fields_.SafeFieldValue(item, Variant(kPR_CHANGE_KEY));
      if (!value.IsEmpty() && !value.IsNull()) key = value.ToString();
    }
  });
  return key;
}

}  // namespace qv::links
