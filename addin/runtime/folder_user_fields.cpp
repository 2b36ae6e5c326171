/*
 * Finds the message that holds a folder's field definitions, decodes its binary value and answers
 * questions from the result. FindDefinitions locates the message through the safe-item library,
 * ReadUserDefinedFields opens it again by entry id through the CDO session, and ParseUserFields
 * cuts the value, taken as hexadecimal text, into records. The list text and the existence test
 * both start from ReadUserDefinedFields and nothing is kept between calls, so each call reads the
 * message afresh.
 */
#include "addin/runtime/folder_user_fields.h"

#include "addin/runtime/hex_text.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/cdo/folder.h"
#include "platform/cdo/message.h"
#include "platform/cdo/session.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/source.h"
#include "platform/mapi/target.h"
#include "platform/redemption/mapifolder.h"
#include "platform/redemption/values.h"

namespace qv::modQVL {

namespace {

// Widths in hexadecimal digits.
constexpr std::size_t kCountDigits = 8;
constexpr std::size_t kTypeDigits = 8;
constexpr std::size_t kLengthDigits = 4;
constexpr std::size_t kBlockDigits = 76;  // 38 bytes, ending with W

// Reads a number stored low byte first: "0500" gives 5. A position at or past the end gives 0,
// which also keeps substr from throwing; a number cut short is read from the digits that are left.
std::int32_t Number(ExecutionLog& tracer, const std::string& hex, std::size_t at, std::size_t digits) {
  if (at >= hex.size()) return 0;
  return ReverseHexToNum(tracer, hex.substr(at, digits)).ToLong();
}

mapi::PropTag Tag(std::int32_t tag) { return static_cast<mapi::PropTag>(static_cast<std::uint32_t>(tag)); }

}  // namespace

std::vector<UserFieldDefinition> ParseUserFields(modQVL::ExecutionLog& tracer, const std::string& hex) {
  std::vector<UserFieldDefinition> fields;
  const std::int32_t count = Number(tracer, hex, 0, kCountDigits);
  // p counts digits, two to a byte. For a first record named "Due" with W = 2 it starts at 8, is
  // 16 after the type, 20 after the length, 26 after the name, 102 after the block and 110 at the
  // next record.
  std::size_t p = kCountDigits;
  for (std::int32_t record = 0; record < count; ++record) {
    if (p + kTypeDigits + kLengthDigits > hex.size()) break;  // the value ends here
    UserFieldDefinition field;
    field.type = Number(tracer, hex, p, 2);
    p += kTypeDigits;
    const auto nameBytes = static_cast<std::size_t>(Number(tracer, hex, p, kLengthDigits));
    p += kLengthDigits;
    if (p + 2 * nameBytes > hex.size()) break;  // a name cut short is no field
    field.name = BinaryToText(tracer, hex.substr(p, 2 * nameBytes));
    p += 2 * nameBytes;
    // Both conditions are needed: a record of type 0 that has a name is still kept as a field.
    if (field.type == 0 && nameBytes == 0) break;  // the mail client's end record
    fields.push_back(std::move(field));
    p += kBlockDigits;
    // W is the last four digits of the block just passed. The field is already in the list, so a
    // value that ends inside the block does not lose it; p then lies beyond the end and the check
    // at the top of the loop stops the next round.
    const auto units = static_cast<std::size_t>(Number(tracer, hex, p - 4, 4));
    p += 4 * units;
    DoEvents(tracer);
  }
  return fields;
}

// The folder's hidden definitions message, found through the safe-item
// library's folder; none when there is none (or no library).
mapi::MessagePtr FolderUserFields::FindDefinitions(const Variant& cdoFolder) {
  std::shared_ptr<redemption::MAPIFolder> safeFolder;
  Try([&] { safeFolder = std::dynamic_pointer_cast<redemption::MAPIFolder>(CreateObject("Redemption.MAPIFolder")); });
  if (!safeFolder || !Try([&] { safeFolder->Bind(cdoFolder); })) return nullptr;
  auto hidden = std::make_shared<redemption::FolderItems>(safeFolder->Folder(), redemption::FolderItems::Hidden);
  std::int32_t count = 0;
  Try([&] { count = static_cast<std::int32_t>(hidden->Ids().size()); });
  if (count < 1) return nullptr;
  const std::string wanted = translator_.Translate(kUserFieldsMessageClass);
  // Lives outside the loop, so an item whose class cannot be read is compared with the class of
  // the item before it. That class did not match, or the search would have ended there.
  std::string messageClass;
  for (std::int32_t position = 1; position <= count; ++position) {
    mapi::MessagePtr message;
    // Positions start at 1. An item that cannot be opened is skipped and the search goes on.
    if (!Try([&] { message = mapi::MessageOf(hidden->Item(Variant(position))); }) || !message) continue;
    Try([&] { messageClass = redemption::ReadField(*mapi::TargetOf(message), Tag(kPrMessageClass)).ToString(); });
    if (messageClass == wanted) return message;
  }
  return nullptr;
}

// The session's CDO session: clsCDO's Session. Raises 91 before the logon.
std::shared_ptr<cdo::Session> FolderUserFields::CdoSession() {
  if (!objects_.CDO) Raise(err::ObjectNotSet, "clsCDO");
  const Variant session = objects_.CDO->Session();
  auto typed = session.IsObject() ? std::dynamic_pointer_cast<cdo::Session>(session.AsObject()) : nullptr;
  if (!typed) Raise(err::ObjectNotSet, "clsCDO");
  return typed;
}

std::vector<UserFieldDefinition> FolderUserFields::ReadUserDefinedFields(const Variant& cdoFolder) {
  TraceScope trace(tracer_, "modQVL", "GetUserDefinedFields");
  try {
    const mapi::MessagePtr definitions = FindDefinitions(cdoFolder);
    if (!definitions) return {};
    // The value is read as the CDO session sees the message.
    std::string hex;
    // Any failure in here, like a message without the property, leaves hex empty; the parser then
    // reads a count of 0 and returns no fields.
    Try([&] {
      const mapi::FolderPtr folder = mapi::FolderOf(cdoFolder);
      const mapi::Bytes storeId = folder ? folder->GetStore()->EntryId() : mapi::Bytes();
      auto message = std::dynamic_pointer_cast<cdo::Message>(CdoSession()->GetMessage(definitions->EntryId(), storeId));
      if (!message) return;
      const auto value = mapi::TargetOf(message->Msg())->Read(Tag(kPrUserFields));
      // ParseUserFields measures everything in digits, so the bytes must come as hexadecimal text.
      if (value) hex = mapi::ToVariant(*value, mapi::BinaryForm::HexText).ToString();
    });
    return ParseUserFields(tracer_, hex);
  } catch (const AutomationError&) {
    return {};
  }
}

std::string FolderUserFields::GetUserDefinedFields(const Variant& cdoFolder, bool& withTypes,
                                                   const std::string& prefix) {
  std::string list;
  try {
    for (const auto& field : ReadUserDefinedFields(cdoFolder)) {
      // Appended piece by piece: no temporary string for each field.
      list += '|';
      list += prefix;
      list += field.name;
      if (withTypes) {
        list += ':';
        list += std::to_string(field.type);
      }
    }
  } catch (const AutomationError&) {
    // The list built so far.
  }
  return list;
}

bool FolderUserFields::FolderFieldExists(const Variant& folder, const std::string& fieldName) {
  TraceScope trace(tracer_, "modQVL", "FolderFieldExists");
  try {
    Variant cdoFolder = folder;
    const bool isCdoFolder = folder.IsObject() && dynamic_cast<const cdo::Folder*>(folder.AsObject().get());
    // If the conversion fails, the folder goes on as it was given, and whatever the read makes of
    // it decides the answer.
    if (!isCdoFolder) {
      Try([&] { cdoFolder = folders_.CdoFolderOf(folder); });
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
