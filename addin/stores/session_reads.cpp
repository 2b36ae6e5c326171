/*
 * Small late-bound reads and writes on the session's objects, shared by the store procedures.
 * Reads of the session state object go through a presence check and fall back to a default, while
 * the other calls let errors through, so their callers wrap them in Try where a failure is
 * expected.
 */
#include "addin/stores/session_reads.h"

#include "addin/stores/cls_cdo.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"

namespace qv::stores {

Variant NameSpaceOf(const runtime::SessionObjects& objects) {
  return CallMember(objects.Application, "GetNamespace", {Variant("MAPI")});
}

Variant QuorvelFolderOf(const runtime::SessionObjects& objects) {
  if (!objects.General.HoldsObject()) return Variant::Nothing();
  // The fallback covers a property that raises, so callers need only test for Nothing.
  return ValueOr([&] { return GetMember(objects.General, "QuorvelFolder"); }, Variant::Nothing());
}

bool GeneralExists(const runtime::SessionObjects& objects) { return objects.General.HoldsObject(); }

std::string SetupAsOf(const runtime::SessionObjects& objects) {
  if (!objects.General.HoldsObject()) return {};
  return ValueOr([&] { return GetMember(objects.General, "SetupAs").ToString(); }, std::string());
}

void SetSetupAs(const runtime::SessionObjects& objects, const std::string& text) {
  LetMember(objects.General, "SetupAs", Variant(text));
}

Variant FieldValue(const Variant& object, std::int32_t tag) {
  // CDO's Fields gives a field object, so its Value is read in a second step; the Redemption read
  // below uses the result of Fields directly.
  return GetMember(CallMember(object, "Fields", {Variant::Long(tag)}), "Value");
}

Variant RedemptionFolderField(const Variant& folder, std::int32_t tag) {
  Variant wrapper(CreateObject("Redemption.MAPIFolder"));
  LetMember(wrapper, "Item", folder);
  return CallMember(wrapper, "Fields", {Variant::Long(tag)});
}

std::string RedemptionFolderHex(const runtime::SessionObjects& objects, const Variant& folder, std::int32_t tag) {
  Variant bytes = RedemptionFolderField(folder, tag);
  return CallMember(MAPIUtils(objects), "HrArrToString", {bytes}).ToString();
}

}  // namespace qv::stores
