// Reading fields: FormFieldValue, MAPIFieldValue, MAPIFieldExists,
// SafeFieldValue, SecureField and GetStringPropertyTag.
#include <cstdio>
#include <exception>
#include <string_view>

#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_fields_support.h"
#include "addin/runtime/named_properties.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/try.h"
#include "platform/automation/utf8.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/source.h"
#include "platform/outlook/item.h"
#include "platform/outlook/userprops.h"

namespace qv::modQVL {

namespace {

constexpr std::string_view kGuardedNames[] = {"owner",      "to",   "cc", "bcc", "receivedbyname",
                                              "sendername", "body", "netmeetingalias"};
constexpr std::string_view kGuardedParts[] = {"email",    "recipient",  "organizer",   "attendee",
                                              "resource", "referredby", "contactnames"};

// Two upper-case hexadecimal digits for one element of a binary value, as
// VB's Hex with a leading zero for a single digit.
std::string HexOf(const Variant& element) {
  std::uint32_t n;
  if (const auto* b = element.Get<std::uint8_t>()) {
    n = *b;
  } else if (const auto* i = element.Get<std::int16_t>()) {
    n = static_cast<std::uint16_t>(*i);
  } else {
    n = static_cast<std::uint32_t>(element.ToLong());
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", n);
  std::string text(buffer);
  return text.size() == 1 ? "0" + text : text;
}

// A binary value as hexadecimal text: empty below two elements or when an
// element is no number.
std::string BinaryText(const SafeArray& bytes) {
  std::string out;
  if (bytes.Dimensions() != 1 || bytes.UBound() < 1) return out;
  try {
    for (const Variant& element : bytes.data) out += HexOf(element);
  } catch (const AutomationError&) {
    return {};
  }
  return out;
}

}  // namespace

bool SecureField(modQVL::ExecutionLog& tracer, const std::string& name, const Variant& item) {
  TraceScope trace(tracer, fields::kModule, "SecureField", item);
  // Asked of every match of a related search and of every common field an
  // association copies: the names are compared by their lengths first, and
  // a short ASCII name is lowered on the stack. Any other name takes LCase,
  // as a letter beyond ASCII can lower onto an ASCII one.
  char ascii[64];
  std::string lowered;
  std::string_view text;
  if (name.size() <= sizeof ascii && vb::utf8::IsAscii(name)) {
    for (std::size_t i = 0; i < name.size(); ++i) ascii[i] = vb::utf8::LowerAsciiByte(name[i]);
    text = std::string_view(ascii, name.size());
  } else {
    lowered = vb::LCase(name);
    text = lowered;
  }
  for (const std::string_view guarded : kGuardedNames) {
    if (text == guarded) return true;
  }
  for (const std::string_view part : kGuardedParts) {
    if (text.find(part) != std::string_view::npos) return true;
  }
  // The object's type asked only for the one name it decides.
  return text == "contacts" && TypeNameOf(item) == "TaskItem";
}

}  // namespace qv::modQVL

namespace qv::runtime {

// The named-property tag of a name without mapping it when it is new: a read
// cannot find a property whose name the store has never seen, so there is
// nothing to gain by adding the name to the store's map.
std::int32_t ItemFields::ExistingStringPropertyTag(const Variant& item, const std::string& name) {
  std::int32_t tag = 0;
  Try([&] {
    const auto utils = Utils();
    tag = static_cast<std::int32_t>(utils->GetIDsFromNames(item, Variant(modQVL::kPublicStrings), Variant(name), false));
    tag |= modQVL::kPT_STRING8;
  });
  return tag;
}

// Step 2 of MAPIFieldValue: the item as something whose MAPI properties can
// be read. Raises when the item cannot be looked at.
Variant ItemFields::MapiObjectOf(const Variant& item, std::string& storeId) {
  // The mail client's mail item (known by its type name: this layer does not
  // see the client's classes) is read as it is too.
  if (modQVL::fields::IsCdoMessage(item) || modQVL::fields::IsSafeItem(item) || TypeNameOf(item) == "MailItem") return item;
  // Only a store the message's own folder gives is held: another store ID
  // opens it elsewhere.
  HeldMessage* held = storeId.empty() ? HeldFor(item) : nullptr;
  if (held != nullptr && held->message.HoldsObject()) {
    storeId = held->storeId;
    return held->message;
  }
  std::string entryId = GetMember(item, "EntryID").ToString();
  if (entryId.empty()) return Variant::Nothing();
  Variant message = Variant::Nothing();
  Try([&] { message = store_.CdoMessageOf(item, storeId); });
  if (held != nullptr && message.HoldsObject()) {
    held->message = message;
    held->storeId = storeId;
  }
  return message;
}

std::shared_ptr<void> ItemFields::HoldMessageOf(const Variant& item) {
  if (!item.HoldsObject()) return nullptr;
  auto held = std::make_shared<HeldMessage>();
  held->item = item.AsObject();
  held->outer = held_;
  held_ = held.get();
  // The holder's end restores the outer hold. A holder ends before its
  // ItemFields, as the caller's scope does.
  return std::shared_ptr<void>(held.get(), [this, held](void*) { held_ = held->outer; });
}

std::shared_ptr<redemption::SafeItem> ItemFields::SafeItemReading(const Variant& item, const Variant& message) {
  HeldMessage* held = HeldFor(item);
  // The same object may have been bound to another message since (a CDO
  // message reopened): the kept safe item counts only while it reads the
  // message the object stands for now.
  if (held != nullptr && held->safe && held->safeSource == message.AsObject() &&
      held->safe->Msg() == mapi::MessageOf(message)) {
    return held->safe;
  }
  auto safe = modQVL::fields::NewSafeItem("SafeMailItem", message);
  if (held != nullptr) {
    held->safeSource = message.AsObject();
    held->safe = safe;
    held->tags.clear();
  }
  return safe;
}

mapi::PropTag ItemFields::PublicStringsTagIn(const Variant& item, const redemption::SafeItem& safe,
                                             const std::string& name) {
  HeldMessage* held = HeldFor(item);
  if (held == nullptr || held->safe.get() != &safe) return modQVL::fields::PublicStringsTag(safe, name);
  if (auto kept = held->tags.find(name); kept != held->tags.end()) return kept->second;
  const mapi::PropTag tag = modQVL::fields::PublicStringsTag(safe, name);
  if (tag != 0) held->tags.emplace(name, tag);
  return tag;
}

std::int32_t ItemFields::GetStringPropertyTag(const Variant& item, const std::string& name) {
  std::shared_ptr<redemption::MAPIUtils> utils;
  if (!Try([&] { utils = Utils(); })) return 0;
  std::int32_t tag = 0;
  const auto idOf = [&](bool create) {
    return Try([&] {
      tag = static_cast<std::int32_t>(utils->GetIDsFromNames(item, Variant(modQVL::kPublicStrings), Variant(name), create));
    });
  };
  if (idOf(false)) return tag | modQVL::kPT_STRING8;
  return idOf(true) ? (tag | modQVL::kPT_STRING8) : 0;
}

Variant ItemFields::SafeFieldValue(const Variant& item, const Variant& field) {
  modQVL::TraceScope trace(tracer_, modQVL::fields::kModule, "SafeFieldValue", item);
  Variant safe = Variant::Nothing();
  if (modQVL::fields::IsSafeItem(item)) {
    safe = item;
  } else {
    bool save = false;
    safe = SafeItemOf(item, save);
  }
  if (!safe.HoldsObject()) return Variant();

  Variant value;
  if (Try([&] { value = modQVL::fields::FieldOf(safe, field); })) {
    if (!value.IsArray()) return value;
    // A binary value: the library's own hexadecimal text of two bytes or more.
    Variant result("");
    Try([&] {
      if (value.AsArray().UBound() >= 1) {
        result = Variant(Utils()->HrArrToString(value));
      }
    });
    return result;
  }

  // The field is no tag the safe item can read: read it by name.
  std::string name = field.Text();
  Variant result;
  bool byName = Try([&] {
    if (vb::StrComp(name, modQVL::kEmail1AddressField, vb::CompareMode::Text) == 0) {
      result = GetMember(safe, "Email1Address");
    } else if (vb::StrComp(name, modQVL::kFileAsField, vb::CompareMode::Text) == 0) {
      result = GetMember(safe, "FileAs");
    } else {
      result = ReadNamedProperty(safe, name);
    }
  });
  if (!byName && !SecureField(tracer_, name, item)) {
    Try([&] {
      Variant property = modQVL::fields::FindUserProperty(item, name);
      if (property.HoldsObject()) result = GetMember(property, "Value");
    });
  }
  return result;
}

Variant ItemFields::FormFieldValue(const Variant& item, const std::string& name, bool& mapiFallback) {
  modQVL::TraceScope trace(tracer_, modQVL::fields::kModule, "FormFieldValue", item);
  Variant value;
  bool found = false;
  if (SecureField(tracer_, name, item)) {
    value = SafeFieldValue(item, Variant(name));
    found = true;
  } else if (vb::Like(TypeNameOf(item), "Mail*") && vb::LCase(name) != modQVL::kMailIdField) {
    std::int32_t tag = ExistingStringPropertyTag(item, name);
    Variant named;
    if (tag != 0) {
      // Most mails lack most of the system's fields: a missing one is read
      // as empty without raising.
      Try([&] {
        if (auto v = Utils()->FindOneProp(item, modQVL::fields::TagOf(tag))) named = std::move(*v);
      });
    }
    if (!named.IsEmpty()) {
      value = named;
      found = true;
    } else {
      value = Variant("");
      mapiFallback = false;
    }
  }
  if (!found) {
    if (const auto client = outlook::AsItem(item)) {
      // What its UserProperties.Find(name).Value reads, the name looked up
      // once: nothing for an item that is gone or a name it lacks.
      Try([&] {
        if (auto read = outlook::UserProperties::ValueOf(*client, name)) {
          value = *std::move(read);
          found = true;
        }
      });
    } else {
      Variant property = modQVL::fields::FindUserProperty(item, name);
      if (property.HoldsObject() && Try([&] { value = GetMember(property, "Value"); })) {
        found = true;
      }
    }
  }
  if (!found) {
    value = Variant("");
    // A name the item has no member for would only raise.
    if (HasMember(item, name)) Try([&] { value = ReadNamedProperty(item, name); });
  }
  if (mapiFallback && modQVL::fields::EqualsEmptyText(value)) value = MAPIFieldValue(item, name);
  return value;
}

Variant ItemFields::FormFieldValue(const Variant& item, const std::string& name, bool&& mapiFallback) {
  bool fallback = mapiFallback;
  return FormFieldValue(item, name, fallback);
}

Variant ItemFields::MAPIFieldValue(const Variant& item, const std::string& name, std::string& storeId,
                                   std::int32_t& type) {
  modQVL::TraceScope trace(tracer_, modQVL::fields::kModule, "MAPIFieldValue", item);
  if (!item.HoldsObject()) return Variant();
  Variant message;
  try {
    message = MapiObjectOf(item, storeId);
  } catch (const AutomationError&) {
    return FormFieldValue(item, name, false);
  }
  if (!message.HoldsObject()) return Variant();

  auto safeOf = [&] {
    auto safe = modQVL::fields::SafeItemIn(message);
    return safe ? safe : SafeItemReading(item, message);
  };
  Variant result;
  if (vb::UCase(name) == "BODY") {
    Try([&] { result = modQVL::fields::FieldOf(message, Variant(modQVL::kPR_BODY)); });
    Try([&] { type = GetMember(GetMember(message, "Fields", {Variant(name)}), "Type").ToLong(); });
  } else if (modQVL::fields::IsNumericName(name)) {
    std::int32_t tag = 0;
    Try([&] { tag = Variant(name).ToLong(); });
    Variant raw("");
    Try([&] { raw = safeOf()->Field(modQVL::fields::TagOf(tag)); });
    result = raw.IsArray() ? Variant(modQVL::BinaryText(raw.AsArray())) : raw;
  } else if (!name.empty() && name.front() == '{') {
    result = Variant("");
    Try([&] { result = modQVL::fields::FieldOf(message, Variant(name)); });
  } else {
    Try([&] {
      const auto safe = safeOf();
      result = safe->Field(PublicStringsTagIn(item, *safe, name));
    });
    if (result.IsString() && vb::Trim(result.AsString()).empty()) result = Variant("");
  }
  return result;
}

Variant ItemFields::MAPIFieldValue(const Variant& item, const std::string& name) {
  std::string storeId;
  std::int32_t type = 0;
  return MAPIFieldValue(item, name, storeId, type);
}

bool ItemFields::MAPIFieldExists(const Variant& item, const std::string& name) {
  modQVL::TraceScope trace(tracer_, modQVL::fields::kModule, "MAPIFieldExists", item);
  if (!item.HoldsObject()) return false;
  Variant message = item;
  HeldMessage* held = HeldFor(item);
  try {
    if (!modQVL::fields::IsCdoMessage(item)) {
      if (held != nullptr && held->message.HoldsObject()) {
        message = held->message;
      } else {
        std::string storeId;
        message = store_.CdoMessageOf(item, storeId);
        if (held != nullptr && message.HoldsObject()) {
          held->message = message;
          held->storeId = storeId;
        }
      }
    }
  } catch (const AutomationError& e) {
    ShowStandardError(boxes_, "MAPIFieldExists", e);
    return false;
  }
  if (!message.HoldsObject()) return false;
  bool exists = false;
  Try([&] {
    const auto safe = SafeItemReading(item, message);
    exists = !safe->Field(PublicStringsTagIn(item, *safe, name)).IsEmpty();
  });
  return exists;
}

std::shared_ptr<redemption::MAPIUtils> ItemFields::Utils() { return modQVL::fields::ProgramUtils(store_.MAPIUtils()); }

Variant ItemFields::SafeItemOf(const Variant& item, bool& save) {
  Variant safe = Variant::Nothing();
  Try([&] { safe = identity_.SafeItem(item, save); });
  return safe;
}

std::string ItemFields::SearchKeyOf(const Variant& item) {
  std::string key;
  Try([&] { key = identity_.SearchKey(item); });
  return key;
}

bool ItemFields::OpenInWrapper(const Variant& item) {
  bool entryIdOnly = false;
  Variant wrapper = Variant::Nothing();
  Try([&] { wrapper = openItems_.WrapperOf(item, entryIdOnly); });
  return wrapper.HoldsObject();
}

}  // namespace qv::runtime
