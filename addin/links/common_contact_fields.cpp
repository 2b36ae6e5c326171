#include "addin/links/common_contact_fields.h"

#include <cmath>
#include <utility>

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"

namespace qv::links {

namespace {

constexpr const char* kCommonContactModule = "ClientObject";
// Outlook's "no date", 4501-01-01, as a serial date.
constexpr double kCommonContactNoDate = 949998.0;

bool CommonContactIsEmpty(const Variant& value) {
  return value.IsEmpty() || value.IsNull() || (value.IsString() && value.AsString().empty());
}

// "Email1Address" gives "Email1": the address fields whose type is written
// with them. Empty for any other field.
std::string CommonContactAddressPrefix(const std::string& name) {
  for (const char* prefix : {"Email1", "Email2", "Email3"}) {
    if (name == std::string(prefix) + "Address") return prefix;
  }
  return {};
}

bool CommonContactIsAddressType(const std::string& name) {
  return name == "Email1AddressType" || name == "Email2AddressType" || name == "Email3AddressType";
}

}  // namespace

const std::vector<CommonContactField>& CommonContactFieldList() {
  static const std::vector<CommonContactField> fieldList = {
      {"CompanyName", true},
      {"BusinessAddressStreet", true},
      {"BusinessAddressCity", true},
      {"BusinessAddressState", true},
      {"BusinessAddressCountry", true},
      {"BusinessAddressPostalCode", true},
      {"BusinessAddressPostOfficeBox", true},
      {"BusinessTelephoneNumber", true},
      {"BusinessFaxNumber", true},
      {"OtherAddressCity", false},
      {"OtherAddressCountry", false},
      {"OtherAddressPostalCode", false},
      {"OtherAddressPostOfficeBox", false},
      {"OtherAddressState", false},
      {"OtherAddressStreet", false},
      {"HomeAddressCity", false},
      {"HomeAddressCountry", false},
      {"HomeAddressPostalCode", false},
      {"HomeAddressPostOfficeBox", false},
      {"HomeAddressState", false},
      {"HomeAddressStreet", false},
      {"Title", false},
      {"Department", false},
      {"WebPage", false},
      {"Hobby", false},
      {"JobTitle", false},
      {"NickName", false},
      {"Profession", false},
      {"Spouse", false},
      {"AssistantTelephoneNumber", false},
      {"AssistantName", false},
      {"Birthday", false},
      {"Business2TelephoneNumber", true},
      {"BusinessHomePage", true},
      {"CallbackTelephoneNumber", false},
      {"CarTelephoneNumber", false},
      {"MobileTelephoneNumber", false},
      {"Children", false},
      {"Email1Address", false},
      {"Email1AddressType", false},
      {"Email2AddressType", false},
      {"Email2Address", false},
      {"Email3Address", false},
      {"Email3AddressType", false},
      {"Home2TelephoneNumber", false},
      {"HomeFaxNumber", false},
      {"HomeTelephoneNumber", false},
      {"Initials", false},
      {"Language", false},
      {"ManagerName", false},
      {"RadioTelephoneNumber", false},
      {"ReferredBy", false},
  };
  return fieldList;
}

const std::vector<CommonContactFields::FieldFacts>& CommonContactFields::Facts() {
  // Whether a field is guarded depends on its name alone for every name of
  // the list (only "contacts" asks the item's type, and the list has no
  // such field): told once for the session instead of once a field a copy.
  if (facts_.empty()) {
    for (const CommonContactField& field : CommonContactFieldList()) {
      FieldFacts facts;
      facts.name = field.name;
      facts.business = field.business;
      facts.guarded = modQVL::SecureField(n_.tracer, facts.name, Variant::Nothing());
      facts.addressPrefix = CommonContactAddressPrefix(facts.name);
      facts.addressType = CommonContactIsAddressType(facts.name);
      facts.title = facts.name.find("Title") != std::string::npos;
      facts_.push_back(std::move(facts));
    }
  }
  return facts_;
}

const std::vector<const outlook::PropertyDef*>& CommonContactFields::EntriesFor(const outlook::Item& item) {
  // The version the item's members were made for.
  int version = 11;
  if (const auto session = item.SessionWeak().lock()) version = session->Major();
  if (entries_.version != version || entries_.kind != item.Kind() || entries_.defs.size() != Facts().size()) {
    entries_.kind = item.Kind();
    entries_.version = version;
    entries_.defs.clear();
    for (const FieldFacts& field : Facts()) entries_.defs.push_back(outlook::FindProperty(field.name, item.Kind(), version));
  }
  return entries_.defs;
}

void CommonContactFields::WriteCommonContactFields(const Variant& from, const Variant& to, bool businessOnly) {
  modQVL::TraceScope trace(n_.tracer, kCommonContactModule, "WriteCommonContactFields");
  bool fullNameDisplay = false;
  Try([&] {
    const Variant toClass = n_.classes.FolderClassByItem(to);
    fullNameDisplay =
        toClass.HoldsObject() && EqualsNoCase(runtime::RequireAddinObject<runtime::FolderClassFace>(toClass).DefaultField(), "FULLNAME");
  });
  const bool toSaved = !runtime::StoredEntryID(to).empty();
  // Guarded fields go through the safe items, made once, when the first of
  // them is met; an object without one is used itself.
  bool madeSafe = false;
  Variant safeFrom = from;
  Variant safeTo = to;
  auto makeSafe = [&] {
    if (madeSafe) return;
    madeSafe = true;
    for (const auto& faces : {std::pair<const Variant*, Variant*>{&from, &safeFrom}, {&to, &safeTo}}) {
      Try([&] {
        bool save = false;
        Variant made = n_.identity.SafeItem(*faces.first, save);
        if (made.HoldsObject()) *faces.second = made;
      });
    }
  };

  // A client item's built-in field is read as its member reads it, through
  // the catalogue's entry: the lookup of the member by name was most of a
  // read, and a copy reads some fifty fields. Anything else goes through
  // its members.
  const outlook::ItemPtr fromItem = outlook::AsItem(from);
  const outlook::ItemPtr toItem = outlook::AsItem(to);
  const auto read = [&](const Variant& object, const outlook::ItemPtr& item, std::size_t at) {
    if (item && object.HoldsObject() && object.AsObject() == item) {
      if (const outlook::PropertyDef* def = EntriesFor(*item)[at]) return item->GetBuiltIn(*def);
    }
    return GetMember(object, Facts()[at].name);
  };

  const std::vector<FieldFacts>& facts = Facts();
  for (std::size_t at = 0; at < facts.size(); ++at) {
    const FieldFacts& field = facts[at];
    const std::string& name = field.name;
    if (businessOnly && !field.business) continue;
    if (fullNameDisplay && (name == "Title" || name == "Initials")) continue;
    // A type is written with the address it describes, never on its own.
    if (field.addressType) continue;
    Try([&] {
      const bool guarded = field.guarded;
      if (guarded) makeSafe();
      const Variant& source = guarded ? safeFrom : from;
      const Variant& target = guarded ? safeTo : to;
      Variant value;
      if (!Try([&] { value = read(source, fromItem, at); }) || CommonContactIsEmpty(value)) return;
      if (field.title) {
        std::string fullName;
        if (!Try([&] { fullName = GetMember(to, "FullName").ToString(); }) || !fullName.empty()) return;
      }
      if (toSaved) {
        Variant current;
        if (!Try([&] { current = read(target, toItem, at); }) || !CommonContactIsEmpty(current)) return;
      }
      if (value.IsDate() && std::floor(value.ToDouble()) == kCommonContactNoDate) return;

      const std::string& addressPrefix = field.addressPrefix;
      Variant addressType;
      if (!addressPrefix.empty()) {
        Try([&] { addressType = GetMember(source, addressPrefix + "AddressType"); });
        if (name == "Email1Address") {
          Try([&] {
            const Variant recipient = n_.addresses.ResolveRecipient(value.ToString(), true);
            if (!recipient.HoldsObject()) return;
            const Variant address = GetMember(recipient, "Address");
            std::string type;
            Try([&] { type = GetMember(GetMember(recipient, "AddressEntry"), "Type").ToString(); });
            value = address;
            if (!type.empty()) addressType = Variant(type);
          });
        }
      }

      LetMember(target, name, value);
      if (!addressPrefix.empty()) {
        // A type that cannot be had is none: no type of an earlier address stays.
        if (addressType.IsEmpty() || addressType.IsNull()) addressType = Variant(std::string());
        LetMember(target, addressPrefix + "AddressType", addressType);
      }
      if (EqualsNoCase(name, "CompanyName")) LetMember(to, "Companies", GetMember(from, "CompanyName"));
    });
  }
  Try([&] { LetMember(to, "SelectedMailingAddress", GetMember(from, "SelectedMailingAddress")); });
}

}  // namespace qv::links
