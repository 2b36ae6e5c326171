#include "addin/runtime/folder_user_fields.h"

#include "addin/runtime/hex_text.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/runtime_services.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::modQVL {

namespace {

// Widths in hexadecimal digits.
constexpr std::size_t kCountDigits = 8;
constexpr std::size_t kTypeDigits = 8;
constexpr std::size_t kLengthDigits = 4;
constexpr std::size_t kBlockDigits = 76;  // 38 bytes, ending with W

std::int32_t Number(const std::string& hex, std::size_t at, std::size_t digits) {
  if (at >= hex.size()) return 0;
  return ReverseHexToNum(hex.substr(at, digits)).ToLong();
}

// The folder's hidden definitions message as a safe item; Nothing when none.
Variant FindDefinitionsItem(const Variant& cdoFolder) {
  Variant safeFolder = Variant::Nothing(), hidden = Variant::Nothing();
  Try([&] { safeFolder = Variant(CreateObject("Redemption.MAPIFolder")); });
  Try([&] { safeFolder.ToObject()->Set("MAPIOBJECT", cdoFolder); });
  Try([&] { hidden = GetMember(safeFolder, "HiddenItems"); });
  std::int32_t count = 0;
  Try([&] { count = GetMember(hidden, "Count").ToLong(); });
  if (count < 1) return Variant::Nothing();
  const std::string wanted = runtime::Translate(kUserFieldsMessageClass);
  std::string messageClass;
  for (std::int32_t position = 0; position <= count; ++position) {
    Variant item;
    if (!Try([&] { item = CallMember(hidden, "Item", {Variant(position)}); })) continue;
    Try([&] { messageClass = GetMember(item, "Fields", {Variant(kPrMessageClass)}).ToString(); });
    if (messageClass == wanted) return item;
  }
  return Variant::Nothing();
}

}  // namespace

std::vector<UserFieldDefinition> ParseUserFields(const std::string& hex) {
  std::vector<UserFieldDefinition> fields;
  const std::int32_t count = Number(hex, 0, kCountDigits);
  std::size_t p = kCountDigits;
  for (std::int32_t record = 0; record < count; ++record) {
    if (p + kTypeDigits + kLengthDigits > hex.size()) break;  // the value ends here
    UserFieldDefinition field;
    field.type = Number(hex, p, 2);
    p += kTypeDigits;
    const auto nameBytes = static_cast<std::size_t>(Number(hex, p, kLengthDigits));
    p += kLengthDigits;
    if (p + 2 * nameBytes > hex.size()) break;  // a name cut short is no field
    field.name = BinaryToText(hex.substr(p, 2 * nameBytes));
    p += 2 * nameBytes;
    if (field.type == 0 && nameBytes == 0) break;  // the mail client's end record
    fields.push_back(std::move(field));
    p += kBlockDigits;
    const auto units = static_cast<std::size_t>(Number(hex, p - 4, 4));
    p += 4 * units;
    DoEvents();
  }
  return fields;
}

std::vector<UserFieldDefinition> ReadUserDefinedFields(const Variant& cdoFolder) {
  TraceScope trace("modQVL", "GetUserDefinedFields");
  try {
    Variant item = FindDefinitionsItem(cdoFolder);
    if (item.IsNothing()) return {};
    std::string entryId, storeId, hex;
    Try([&] { entryId = GetMember(item, "EntryID").ToString(); });
    Try([&] { storeId = GetMember(cdoFolder, "StoreID").ToString(); });
    Variant message = Variant::Nothing();
    Try([&] {
      message = CallMember(GetMember(runtime::Objects().CDO, "Session"), "GetMessage",
                           {Variant(entryId), Variant(storeId)});
    });
    Try([&] { hex = GetMember(GetMember(message, "Fields", {Variant(kPrUserFields)}), "Value").ToString(); });
    return ParseUserFields(hex);
  } catch (const AutomationError&) {
    return {};
  }
}

std::string GetUserDefinedFields(const Variant& cdoFolder, bool& withTypes, const std::string& prefix) {
  std::string list;
  try {
    for (const auto& field : ReadUserDefinedFields(cdoFolder)) {
      list += "|" + prefix + field.name;
      if (withTypes) list += ":" + std::to_string(field.type);
    }
  } catch (const AutomationError&) {
    // The list built so far.
  }
  return list;
}

bool FolderFieldExists(const Variant& folder, const std::string& fieldName) {
  TraceScope trace("modQVL", "FolderFieldExists");
  try {
    Variant cdoFolder = folder;
    if (TypeNameOf(folder) != "Folder") {
      Try([&] {
        Variant session;
        cdoFolder = CallMember(runtime::Objects().ClientObject, "OutlookFolder2MapiFolder", {folder, session});
      });
    }
    const std::string wanted = vb::LCase(fieldName);
    for (const auto& field : ReadUserDefinedFields(cdoFolder)) {
      if (vb::LCase(field.name) == wanted) return true;
    }
  } catch (const AutomationError&) {
    // No answer counts as no field.
  }
  return false;
}

}  // namespace qv::modQVL
