// The CDO message filter: one field condition on the folder's Messages.
// CDO compares text conditions as case-insensitive substrings (what a link
// list needs), so a single text result is compared again, whole.
#include "addin/links/key_field_forms.h"
#include "addin/links/key_field_search.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

// The message's key field as text, read by tag or by name.
bool KeySearchCdoFieldEquals(const Variant& message, const CdoKeyCondition& condition, const std::string& wanted) {
  const Variant key = condition.tag ? Variant::Long(*condition.tag) : Variant(condition.name);
  return vb::LCase(GetMember(CallMember(message, "Fields", {key}), "Value").ToString()) == wanted;
}

}  // namespace

Variant KeyFieldSearch::CdoFilter(const KeySearchRequest& request) {
  Variant result = Variant::Nothing();
  Variant messages = Variant::Nothing();
  CdoKeyCondition condition;
  // Without its condition the filter would select every message: the
  // search ends unless the condition is in place.
  if (!Try([&] {
        const Variant cdoFolder =
            TypeNameOf(request.folder) == "MAPIFolder" ? n_.OutlookFolder2MapiFolder(request.folder) : request.folder;
        messages = GetMember(cdoFolder, "Messages");
        const Variant filter = GetMember(messages, "Filter");
        // The condition selects the matches, not the others.
        LetMember(filter, "Not", Variant(false));
        condition = CdoKeyConditionOf(request.keyField, request.keyValue);
        const Variant fields = GetMember(filter, "Fields");
        if (condition.tag) {
          CallMember(fields, "Add", {Variant::Long(*condition.tag), request.keyValue});
        } else {
          CallMember(fields, "Add", {Variant(condition.name), Variant::Long(condition.fieldClass), request.keyValue});
        }
      })) {
    return result;
  }
  std::int32_t count = 0;
  if (!Try([&] { count = GetMember(messages, "Count").ToLong(); })) return result;
  if (count == 0) {
    if (request.singleOnly) return result;
    return request.asOutlookItem ? Variant(Collection::Create()) : messages;
  }
  if (request.singleOnly) {
    const VarType type = request.keyValue.Type();
    if (type == VarType::String) {
      const std::string wanted = vb::LCase(request.keyValue.AsString());
      for (std::int32_t i = 1; i <= count && !result.HoldsObject(); ++i) {
        Try([&] {
          const Variant message = CallMember(messages, "Item", {Variant::Long(i)});
          if (KeySearchCdoFieldEquals(message, condition, wanted)) result = message;
        });
      }
    } else if (type == VarType::Long) {
      Try([&] { result = CallMember(messages, "Item", {Variant::Long(1)}); });
    }
    if (request.asOutlookItem && result.HoldsObject()) {
      const Variant message = result;
      result = Variant::Nothing();
      Try([&] { result = n_.MapiMessage2OutlookItem(message); });
    }
    return result;
  }
  if (!request.asOutlookItem) return messages;
  auto items = Collection::Create();
  for (std::int32_t i = 1; i <= count; ++i) {
    Try([&] { items->Add(n_.MapiMessage2OutlookItem(CallMember(messages, "Item", {Variant::Long(i)}))); });
  }
  return Variant(items);
}

}  // namespace qv::links
