#include "addin/controls/search_return.h"

#include "addin/controls/control_tags.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

namespace {

// "<prefix>Primary<S>EntryID", any case.
bool IsPrimaryEntryIdField(const std::string& field) { return vb::Like(vb::LCase(field), "*primary?*entryid"); }

}  // namespace

void SearchReturn::ChangePrimaryItem(const Variant& chosen, const Variant& formItem, const std::string& entryIdField,
                                     const std::string& before) {
  const std::string searchKeyField = vb::Replace(entryIdField, "entryid", "SearchKey", 1, -1, vb::CompareMode::Text);
  const std::string keyBefore = n_.primary.FieldText(formItem, searchKeyField);
  n_.properties.WriteUserProperty(formItem, searchKeyField, Variant(n_.primary.SearchKey(chosen)));
  // The item named before: "<EntryID>;<StoreID>" or a bare EntryID.
  const std::string entryIdBefore = before.substr(0, before.find(';'));
  if (entryIdBefore.empty() ||
      vb::StrComp(entryIdBefore, n_.entryIds.SafeEntryID(chosen), vb::CompareMode::Text) == 0) {
    return;
  }
  n_.primary.Unlink(formItem, entryIdBefore, keyBefore);
}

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
      const std::string before = n_.primary.FieldText(formItem, asked.linkKey);
      const std::string storeId = GetMember(GetMember(chosen, "Parent"), "StoreID").Text();
      n_.properties.WriteUserProperty(formItem, asked.linkKey,
                                      Variant(n_.entryIds.SafeEntryID(chosen) + ";" + storeId));
      if (IsPrimaryEntryIdField(asked.linkKey)) ChangePrimaryItem(chosen, formItem, asked.linkKey, before);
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
