#include "addin/links/field_list_copy.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

constexpr const char* kFieldListModule = "ClientObject";
// Outlook's "no date", 4501-01-01, as a serial date.
constexpr double kFieldListNoDate = 949998.0;

bool FieldListIsSet(const Variant& v) { return v.IsObject() && v.AsObject() != nullptr; }

long FieldListCount(const Variant& list) { return GetMember(list, "Count").ToLong(); }

long FieldListAssociations(const Variant& folderClass) {
  if (!FieldListIsSet(folderClass)) return 0;
  return FieldListCount(GetMember(folderClass, "Associations"));
}

bool FieldListIsZero(const Variant& value) {
  bool zero = false;
  Try([&] { zero = !value.IsArray() && Compare(value, Variant::Long(0)) == CompareResult::Equal; });
  return zero;
}

struct CommonContactField {
  const char* name;
  bool business;  // copied with businessOnly too
};

// The common contact fields, in the order they are copied.
const std::vector<CommonContactField>& CommonContactFields() {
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

}  // namespace

bool ParseFieldListEntry(const std::string& text, bool associating, FieldListEntry& entry) {
  entry = {};
  const std::size_t equals = text.find('=');
  const std::string left = equals == std::string::npos ? text : text.substr(0, equals);
  const std::size_t colons = static_cast<std::size_t>(std::count(left.begin(), left.end(), ':'));
  if (colons == 1) {
    const std::size_t colon = left.find(':');
    entry.alias = left.substr(0, colon);
    entry.target = left.substr(colon + 1);
  } else {
    entry.target = left;
  }
  if (equals == std::string::npos) {
    const std::size_t last = text.rfind(':');
    entry.source = last == std::string::npos ? text : text.substr(last + 1);
  } else {
    const std::size_t second = text.find('=', equals + 1);
    std::string right = text.substr(equals + 1, second == std::string::npos ? std::string::npos : second - equals - 1);
    if (associating) {
      const std::size_t colon = right.find(':');
      if (colon != std::string::npos) {
        const std::size_t next = right.find(':', colon + 1);
        if (entry.alias.empty()) entry.alias = right.substr(0, colon);
        right = right.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
      }
      // An alias on the left with a source on the right: the source's own field.
      if (colons == 1) entry.target = right;
    }
    entry.source = right;
  }
  return !entry.target.empty() && !entry.source.empty();
}

bool FieldListCopy::EntryApplies(const FieldListEntry& entry, const std::string& itemAlias) {
  if (entry.alias.empty()) return true;
  // "Association", "Associations" in any letter case.
  if (EqualsNoCase(modQVL::Singular(n_.tracer, n_.boxes, LowerAscii(entry.alias)), "Association")) {
    return FieldListAssociations(n_.classes.FolderClassByAlias(itemAlias)) == 2;
  }
  return entry.alias == itemAlias;
}

bool FieldListCopy::IsEmptyValue(const Variant& value) {
  return value.IsEmpty() || value.IsNull() || (value.IsString() && value.AsString().empty());
}

Variant FieldListCopy::ValueOf(const Variant& item, const std::string& field) {
  return n_.fields.FormFieldValue(item, field, true);
}

bool FieldListCopy::SetByName(const Variant& item, const std::string& field, const Variant& value) {
  return Try([&] { LetMember(item, field, value); });
}

void FieldListCopy::WriteAssociatedFields(const Variant& folderClass, const Variant& associated, const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, kFieldListModule, "WriteAssociatedFields");
  auto failed = CaughtError([&] {
    if (!GetMember(folderClass, "GetAssociatedFields").ToBool()) return;
    const Variant list = GetMember(folderClass, "AssociatedFields");
    const long count = FieldListCount(list);
    if (count == 0) {
      WriteCommonContactFields(associated, item);
      return;
    }
    std::string itemAlias;
    const Variant itemClass = n_.classes.FolderClassByItem(item);
    if (FieldListIsSet(itemClass)) {
      itemAlias = GetMember(itemClass, "FolderAlias").ToString();
    } else if (FieldListAssociations(folderClass) == 2) {
      itemAlias = GetMember(folderClass, "FolderAlias").ToString();
    } else {
      return;
    }
    const bool isNew = inspectors::StoredEntryID(item).empty();
    for (long i = 1; i <= count; ++i) {
      std::string text;
      FieldListEntry entry;
      if (!Try([&] { text = CallMember(list, "Item", {Variant::Long(i)}).ToString(); })) return;
      if (!ParseFieldListEntry(text, false, entry)) return;
      Try([&] {
        if (!EntryApplies(entry, itemAlias)) return;
        const Variant value = ValueOf(isNew ? associated : item, entry.source);
        if (IsEmptyValue(value)) return;
        if (isNew && IsEmptyValue(ValueOf(item, entry.target))) {
          if (!SetByName(item, entry.target, value) && IsEmptyValue(ValueOf(item, entry.target)) &&
              !EqualsNoCase(entry.target, "Email1DisplayName")) {
            n_.fields.WriteOutlookField(item, entry.target, value);
          }
        } else if (IsEmptyValue(ValueOf(associated, entry.target))) {
          if (!SetByName(associated, entry.target, value) &&
              modQVL::FormFieldExists(n_.tracer, associated, entry.target)) {
            n_.fields.WriteOutlookField(associated, entry.target, value);
          }
        }
      });
    }
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "WriteAssociatedFields", *failed);
}

void FieldListCopy::WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item,
                                           bool writeIfEmpty, bool, bool) {
  modQVL::TraceScope trace(n_.tracer, kFieldListModule, "WriteAssociatingFields");
  auto failed = CaughtError([&] {
    if (!GetMember(folderClass, "GetAssociatingFields").ToBool()) return;
    const Variant list = GetMember(folderClass, "AssociatingFields");
    const long count = FieldListCount(list);
    if (count == 0) {
      WriteCommonContactFields(associated, item);
      return;
    }
    const Variant itemClass = n_.classes.FolderClassByItem(item);
    if (!FieldListIsSet(itemClass)) return;
    const std::string itemAlias = GetMember(itemClass, "FolderAlias").ToString();
    // A saved contact gives its values; any other associated item takes them.
    bool fromAssociated = false;
    Try([&] {
      fromAssociated = vb::Like(GetMember(associated, "MessageClass").ToString(), "IPM.Contact*") &&
                       !inspectors::StoredEntryID(associated).empty();
    });
    for (long i = 1; i <= count; ++i) {
      std::string text;
      FieldListEntry entry;
      if (!Try([&] { text = CallMember(list, "Item", {Variant::Long(i)}).ToString(); })) return;
      if (!ParseFieldListEntry(text, true, entry)) return;
      Try([&] {
        if (!EntryApplies(entry, itemAlias)) return;
        const Variant value = ValueOf(fromAssociated ? associated : item, entry.source);
        if (!writeIfEmpty && IsEmptyValue(value)) return;
        const Variant& into = fromAssociated ? item : associated;
        const Variant current = ValueOf(into, entry.target);
        if (!IsEmptyValue(current) && !(fromAssociated && FieldListIsZero(current))) return;
        if (!SetByName(into, entry.target, value) && modQVL::FormFieldExists(n_.tracer, into, entry.target)) {
          n_.fields.WriteOutlookField(into, entry.target, value);
        }
      });
    }
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "WriteAssociatingFields", *failed);
}

void FieldListCopy::WriteCommonContactFields(const Variant& from, const Variant& to, bool businessOnly) {
  modQVL::TraceScope trace(n_.tracer, kFieldListModule, "WriteCommonContactFields");
  bool fullNameDisplay = false;
  Try([&] {
    const Variant toClass = n_.classes.FolderClassByItem(to);
    fullNameDisplay = FieldListIsSet(toClass) && EqualsNoCase(GetMember(toClass, "DefaultField").ToString(), "FULLNAME");
  });
  const bool toSaved = !inspectors::StoredEntryID(to).empty();
  // Guarded fields go through the safe items, made once.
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
        if (FieldListIsSet(made)) *faces.second = made;
      });
    }
  };

  for (const CommonContactField& field : CommonContactFields()) {
    const std::string name = field.name;
    if (businessOnly && !field.business) continue;
    if (fullNameDisplay && (name == "Title" || name == "Initials")) continue;
    Try([&] {
      const bool guarded = modQVL::SecureField(n_.tracer, name, to);
      if (guarded) makeSafe();
      const Variant& source = guarded ? safeFrom : from;
      const Variant& target = guarded ? safeTo : to;
      Variant value;
      if (!Try([&] { value = GetMember(source, name); }) || IsEmptyValue(value)) return;
      if (name.find("Title") != std::string::npos) {
        std::string fullName;
        if (!Try([&] { fullName = GetMember(to, "FullName").ToString(); }) || !fullName.empty()) return;
      }
      if (toSaved) {
        Variant current;
        if (!Try([&] { current = GetMember(target, name); }) || !IsEmptyValue(current)) return;
      }
      if (name == "Email1Address") {
        Try([&] {
          Variant recipient = n_.addresses.ResolveRecipient(value.ToString(), true);
          if (!FieldListIsSet(recipient)) return;
          value = GetMember(recipient, "Address");
          if (GetMember(GetMember(recipient, "AddressEntry"), "Type").ToString() == "EX") {
            LetMember(target, "Email1AddressType", Variant("EX"));
          }
        });
      }
      if (value.IsDate() && std::floor(value.ToDouble()) == kFieldListNoDate) return;
      LetMember(target, name, value);
      if (EqualsNoCase(name, "CompanyName")) LetMember(to, "Companies", GetMember(from, "CompanyName"));
    });
  }
  Try([&] { LetMember(to, "SelectedMailingAddress", GetMember(from, "SelectedMailingAddress")); });
}

}  // namespace qv::links
