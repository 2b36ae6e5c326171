/*
 * Answers questions about items and their fields for the field access code: what class an object
 * has, whether a user property exists, which tag a name maps to. The type tests cast the object
 * held in a Variant, so a value without an object simply fails them. The user property lookups
 * swallow automation failures and answer Nothing or false, whereas NewSafeItem, ProgramUtils and
 * FieldOf let theirs reach the caller.
 */
#include "addin/runtime/item_fields_support.h"

#include "addin/runtime/item_fields.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/cdo/message.h"
#include "platform/outlook/item.h"
#include "platform/outlook/userprops.h"
#include "platform/redemption/safeitem.h"

namespace qv::modQVL::fields {

bool IsSafeItem(const Variant& v) { return SafeItemIn(v) != nullptr; }

bool IsCdoMessage(const Variant& v) {
  return v.HoldsObject() && dynamic_cast<const cdo::Message*>(v.AsObject().get()) != nullptr;
}

// The returned pointer shares ownership, so the safe item stays alive as long as the caller keeps
// it.
std::shared_ptr<redemption::SafeItem> SafeItemIn(const Variant& v) {
  return v.HoldsObject() ? std::dynamic_pointer_cast<redemption::SafeItem>(v.AsObject()) : nullptr;
}

bool EqualsEmptyText(const Variant& v) {
  if (v.IsEmpty()) return true;
  if (!v.IsString()) return false;
  return v.AsString().empty();
}

Variant FindUserProperty(const Variant& item, const std::string& name) {
  Variant found = Variant::Nothing();
  Try([&] { found = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)}); });
  // A failed call leaves the initial Nothing, and a result that is no object becomes Nothing too,
  // so callers need only test HoldsObject.
  return found.HoldsObject() ? found : Variant::Nothing();
}

Variant LookUpUserProperty(const Variant& item, const std::string& name) {
  Variant properties = Variant::Nothing();
  Try([&] { properties = GetMember(item, "UserProperties"); });
  Variant found = Variant::Nothing();
  // Find and the later Item each have a Try of their own, so a foreign collection whose Find
  // raises is still asked its Item.
  Try([&] { found = CallMember(properties, "Find", {Variant(name)}); });
  if (found.HoldsObject()) return found;
  // The client's own collection finds by name what its Item finds: asking
  // Item after a miss would only raise.
  if (properties.HoldsObject() && dynamic_cast<outlook::UserProperties*>(properties.AsObject().get())) {
    return Variant::Nothing();
  }
  Try([&] { found = CallMember(properties, "Item", {Variant(name)}); });
  return found.HoldsObject() ? found : Variant::Nothing();
}

bool HasUserProperty(const Variant& item, const std::string& name) {
  const auto client = outlook::AsItem(item);
  if (!client) return LookUpUserProperty(item, name).HoldsObject();
  // As the client's Find: nothing for an item that is gone.
  bool found = false;
  Try([&] {
    // Must come first: when it raises, Try ends the block, the tag is not looked up and the answer
    // stays false.
    client->RequireLive();
    found = outlook::UserProperties::TagOf(*client, name) != 0;
  });
  return found;
}

std::shared_ptr<redemption::SafeItem> NewSafeItem(const char* className, const Variant& item) {
  const std::string progId = std::string("Redemption.") + className;
  auto safe = std::dynamic_pointer_cast<redemption::SafeItem>(CreateObject(progId));
  if (!safe) Raise(err::CannotCreateObject, progId, progId + " is no safe item class");
  // Bound before it is returned, so the caller gets no unbound object; "SafeMailItem" has become
  // the ProgID "Redemption.SafeMailItem" by now.
  safe->SetItem(item);
  return safe;
}

mapi::PropTag PublicStringsTag(const redemption::SafeItem& safeItem, const std::string& name) {
  return safeItem.GetIDsFromNames(Variant(kPublicStrings), Variant(name), false);
}

std::shared_ptr<redemption::MAPIUtils> ProgramUtils(const Variant& utils) {
  // A missing object and one of another class raise different errors, so a caller can tell them
  // apart.
  if (!utils.HoldsObject()) Raise(err::ObjectNotSet, "MAPIUtils");
  auto typed = std::dynamic_pointer_cast<redemption::MAPIUtils>(utils.AsObject());
  if (!typed) Raise(err::TypeMismatch, "MAPIUtils", "the session's MAPIUtils is no Redemption.MAPIUtils");
  return typed;
}

Variant FieldOf(const Variant& object, const Variant& key) { return GetMember(object, "Fields", {key}).Value(); }

bool IsNumericName(const std::string& name) { return vb::IsNumeric(Variant(name)); }

}  // namespace qv::modQVL::fields
