#pragma once
// modRegistry: the add-in's direct work on the registry (the settings
// store): values of the mail client's own per-user settings, the document
// types registered by file extension, and the mail client's contact
// name-parser style while a company is being worked on. Names and texts
// travel in the system code page, as through the ANSI registry functions.
#include <cstdint>
#include <memory>
#include <string>

#include "addin/runtime/execution_log.h"
#include "platform/automation/collection.h"
#include "platform/automation/variant.h"

namespace qv::runtime {
class EventLog;
}

namespace qv::modRegistry {

inline constexpr std::int32_t REG_SZ = 1;
inline constexpr std::int32_t REG_EXPAND_SZ = 2;
inline constexpr std::int32_t REG_DWORD = 4;

// What the registry functions answer.
inline constexpr std::int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::int32_t ERROR_INVALID_DATA = 13;
inline constexpr std::int32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::int32_t ERROR_MORE_DATA = 234;

// The buffer a text value is read into, in bytes.
inline constexpr std::size_t kTextBufferSize = 255;

inline constexpr const char* kReadErrorText = "Error Retrieving Registry Key Entry:";
inline constexpr const char* kWriteErrorText = "Error Setting Registry Key Entry:";

// The module's state for one session, and the procedures that work on it.
// Errors of the registry functions are reported to the session's event log;
// reads and writes are traced in the session's log.
class RegistryModule {
 public:
  RegistryModule(runtime::EventLog& events, modQVL::ExecutionLog& tracer) : events_(events), tracer_(tracer) {}
  RegistryModule(const RegistryModule&) = delete;
  RegistryModule& operator=(const RegistryModule&) = delete;

  // Reads HKEY_CURRENT_USER\<prefix><keyPath>, value `valueName`, asked as
  // type 1 or 2 (a text of at most 255 bytes) or 4 (a 32-bit number). True
  // when read: `value` then holds a text (a value stored with its terminating
  // NUL keeps it) or a number, by the type stored. A key that does not exist
  // gives False silently; a value that cannot be read gives False, leaves
  // `value` as it was and, with `showErrors`, logs an error event. Never
  // creates a key; never raises.
  bool GetAppRegValue(const std::string& keyPath, const std::string& valueName, std::int32_t valueType,
                      Variant& value, bool showErrors);
  // Writes a text (type 1, stored without a terminating NUL) or a 32-bit
  // number (type 4). A missing key gives False silently (it is not created);
  // a failed write gives False and logs an error event. Never raises.
  bool SetAppRegValue(const std::string& keyPath, const std::string& valueName, std::int32_t valueType,
                      const Variant& value);

  // With the alias "Companies" (exactly) Outlook parses contact names as
  // companies ("S"); with any other alias, or none, the user's own style is
  // put back. `application` is the mail client's Application, whose version
  // names the settings' key. Reports nothing; a step that fails is passed
  // over.
  void SetNameParserStyle(const Variant& application, const std::string& folderAlias);

  // Put in front of every key path of GetAppRegValue and SetAppRegValue;
  // each caller sets it right before its calls.
  std::string keyPrefix;
  // The user's own "NameParserStyle", read by the first call of
  // SetNameParserStyle that finds it empty.
  std::string keptStyle;

 private:
  // The style as stored now; the empty text when it cannot be read.
  std::string ReadStyle();

  runtime::EventLog& events_;
  modQVL::ExecutionLog& tracer_;
};

// The registered type name of every extension key under HKEY_CLASSES_ROOT,
// keyed by the extension with its dot (keys compare without regard to
// case); an extension without a default text value has the empty name. A
// new collection on every call.
std::shared_ptr<Collection> GetRegisteredFileTypes();

// The first two parts of the version of the mail client's Application ("11.0"
// for 11.0.5608.5606); "9.0" when it has fewer parts or cannot be read.
std::string OutlookVersion(const Variant& application);

}  // namespace qv::modRegistry
