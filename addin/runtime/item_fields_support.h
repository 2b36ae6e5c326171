#pragma once
// Small pieces shared by the item field access files.
#include <string>
#include <string_view>

#include "platform/automation/object.h"
#include "platform/automation/variant.h"
#include "platform/mapi/proptags.h"
#include "platform/redemption/mapiutils.h"
#include "platform/redemption/safeitem.h"

namespace qv::modQVL::fields {

inline constexpr const char* kModule = "modQVL";

// An object of one of the safe item classes.
bool IsSafeItem(const Variant& v);
// A CDO message.
bool IsCdoMessage(const Variant& v);
// VB's `value = ""`: True for the empty text and Empty; False for Null, other
// values and values that cannot be compared.
bool EqualsEmptyText(const Variant& v);

// The item's UserProperties.Find(name): the property, or Nothing.
Variant FindUserProperty(const Variant& item, const std::string& name);
// UserProperties.Find(name), then UserProperties.Item(name); Nothing when
// neither gives one (their failures are passed over). The client's own
// collection is not asked its Item after a miss: it finds the same.
Variant LookUpUserProperty(const Variant& item, const std::string& name);
// Whether LookUpUserProperty finds a property: a client item is asked by
// its type, with no property object made (a rebuild of a mail's link list
// asks it of every linked item).
bool HasUserProperty(const Variant& item, const std::string& name);

// The safe item the object is, or Nothing.
std::shared_ptr<redemption::SafeItem> SafeItemIn(const Variant& v);
// A new safe item of the given class ("SafeMailItem") bound to the object.
std::shared_ptr<redemption::SafeItem> NewSafeItem(const char* className, const Variant& item);
// The named-property tag the safe item gives for a name of PS_PUBLIC_STRINGS
// without mapping a name that is new (0 then: nothing can carry it).
mapi::PropTag PublicStringsTag(const redemption::SafeItem& safeItem, const std::string& name);
// The program's MAPIUtils as the store session gives it: raises 91 when the
// session has none (Nothing).
std::shared_ptr<redemption::MAPIUtils> ProgramUtils(const Variant& utils);
// A tag as the add-in keeps it (a Long, negative for 0x8000xxxx and above).
inline mapi::PropTag TagOf(std::int32_t tag) { return static_cast<mapi::PropTag>(static_cast<std::uint32_t>(tag)); }
// The value of the field `key` of an object: a CDO message's Field gives its
// Value, a safe item the value itself.
Variant FieldOf(const Variant& object, const Variant& key);

// Whether the name is numeric by VB's test ("12", "1e3").
bool IsNumericName(const std::string& name);

}  // namespace qv::modQVL::fields
