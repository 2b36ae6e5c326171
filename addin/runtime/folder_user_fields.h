#pragma once
// The user-defined fields of a folder, as the mail client keeps them: the
// binary PR_USERFIELDS of the folder's hidden "IPC.MS.REN.USERFIELDS"
// message. The value starts with a 32-bit count N and N field records:
//
//   type        4 bytes (the first byte is the type code)
//   L           2 bytes, the name's length in bytes
//   name        L bytes, ANSI
//   block       38 bytes; its last two are W, the length of what follows
//   W units     2 x W bytes
//
// The mail client ends its list with a record of type 0 and no name and
// counts that record in N; a list written without it is read whole as well.
// Reading stops at that end record, after N records, or where the value
// ends, whichever comes first; whatever follows is not read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/client_folders.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"
#include "platform/mapi/fwd.h"

namespace qv::cdo {
class Session;
}

namespace qv::modQVL {

inline constexpr const char* kUserFieldsMessageClass = "IPC.MS.REN.USERFIELDS";
inline constexpr std::int32_t kPrMessageClass = 0x001A001E;
inline constexpr std::int32_t kPrUserFields = 0x36E30102;

struct UserFieldDefinition {
  std::string name;
  std::int32_t type = 0;  // the type code as stored, 0 to 255
  bool operator==(const UserFieldDefinition&) const = default;
};

// The records of a PR_USERFIELDS value given as hexadecimal text. The
// guarded message pump runs once after each record.
std::vector<UserFieldDefinition> ParseUserFields(modQVL::ExecutionLog& tracer, const std::string& hex);

// The reader of a folder's definitions, over the session's objects (clsCDO),
// the folder directory (a client folder's CDO folder), the translation of
// the message class and the session's tracer.
class FolderUserFields {
 public:
  FolderUserFields(const runtime::SessionObjects& objects, runtime::ClientFolders& folders,
                   runtime::Translator& translator, modQVL::ExecutionLog& tracer)
      : objects_(objects), folders_(folders), translator_(translator), tracer_(tracer) {}

  // The records of the folder's definitions message: the folder (a CDO
  // folder) is bound to a safe-item MAPIFolder, its hidden item of the class
  // (as translated) is found, opened through the session's CDO session and
  // its PR_USERFIELDS read. Empty when any of that fails or there is no such
  // message. Raises no run-time error.
  std::vector<UserFieldDefinition> ReadUserDefinedFields(const Variant& cdoFolder);

  // The user field list: per record "|", the prefix, the name and, with the
  // type switch, ":" and the type code ("|Status:1|Due:5"). The empty text
  // when the folder has no definitions.
  std::string GetUserDefinedFields(const Variant& cdoFolder, bool& withTypes, const std::string& prefix);

  // Whether the folder (a CDO folder, or a mail-client folder, which is first
  // turned into its CDO folder by the folder directory) defines a field of that
  // name. Whole names are compared, without regard to case.
  bool FolderFieldExists(const Variant& folder, const std::string& fieldName);

 private:
  mapi::MessagePtr FindDefinitions(const Variant& cdoFolder);
  std::shared_ptr<cdo::Session> CdoSession();

  const runtime::SessionObjects& objects_;
  runtime::ClientFolders& folders_;
  runtime::Translator& translator_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::modQVL
