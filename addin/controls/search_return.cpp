#include "addin/controls/search_return.h"

#include "addin/controls/control_tags.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

bool SearchReturn::ReturnValueFromTag(const Variant& chosen, const Variant& formItem) {
  modQVL::TraceScope trace(n_.tracer, "modQuorvel", "ReturnValueFromTag");
  bool returned = false;
  const auto failed = CaughtError([&] {
    if (!chosen.HoldsObject() || !formItem.HoldsObject()) return;
    Variant control = n_.sources.ActiveFormControl();
    if (!control.HoldsObject()) return;
    Variant source = chosen;
    Variant target = formItem;
    if (!modQVL::ReturnFieldsFromTag(n_.tracer, n_.boxes, control, source, target)) return;

    const SearchReturnTag asked = ReadSearchReturnTag(n_.tracer, n_.boxes, GetMember(control, "Tag").Text());
    if (asked.link && GetMember(chosen, "MessageClass").Text().rfind("IPM.Contact", 0) == 0 &&
        !n_.linking.LinkExistsByID(formItem, chosen)) {
      n_.linking.AddLink(formItem, chosen);
    }
    if (!asked.linkKey.empty()) {
      const std::string storeId = GetMember(GetMember(chosen, "Parent"), "StoreID").Text();
      n_.properties.WriteUserProperty(formItem, asked.linkKey,
                                      Variant(n_.entryIds.SafeEntryID(chosen) + ";" + storeId));
    }
    returned = true;
  });
  if (failed) {
    runtime::ShowStandardError(n_.boxes, "ReturnValueFromTag", *failed);
    return false;
  }
  return returned;
}

}  // namespace qv::controls
