#include "addin/runtime/registry_settings.h"

#include "addin/runtime/event_log.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/settings.h"

namespace qv::modRegistry {

namespace {

using win::Hive;
using win::RegType;

std::string FailureText(const char* what, const std::string& valueName, std::int32_t code) {
  return std::string(what) + "\r\nKey=" + valueName + "\r\nDLL Returned=" + std::to_string(code);
}

// A text as the ANSI functions hand it over: in the system code page.
std::string ThroughCodePage(const std::string& text) { return vb::AnsiToUtf8(vb::Utf8ToAnsi(text)); }

struct Query {
  std::int32_t code = 0;
  Variant value;
};

// RegQueryValueExA into a buffer of `bufferSize` bytes.
Query QueryValue(const std::string& path, const std::string& valueName, std::size_t bufferSize) {
  Query q;
  auto stored = win::CurrentSettings().GetValue(Hive::CurrentUser, path, valueName);
  if (!stored) {
    q.code = ERROR_FILE_NOT_FOUND;
    return q;
  }
  switch (stored->type) {
    case RegType::Sz:
    case RegType::ExpandSz: {
      const std::string ansi = vb::Utf8ToAnsi(stored->data);
      if (ansi.size() > bufferSize) {
        q.code = ERROR_MORE_DATA;
      } else {
        q.value = Variant(vb::AnsiToUtf8(ansi));  // not expanded; a stored NUL stays
      }
      break;
    }
    case RegType::Dword:
      if (bufferSize < 4) {
        q.code = ERROR_MORE_DATA;
      } else {
        q.value = Variant::Long(stored->dword);
      }
      break;
    default:
      // Binary and other values mean nothing to the add-in.
      q.code = ERROR_INVALID_DATA;
      break;
  }
  return q;
}

}  // namespace

bool RegistryModule::GetAppRegValue(const std::string& keyPath, const std::string& valueName, std::int32_t valueType,
                                    Variant& value, bool showErrors) {
  modQVL::TraceScope trace(tracer_, "modRegistry", "GetAppRegValue");
  try {
    const std::string path = keyPrefix + keyPath;
    if (!win::CurrentSettings().KeyExists(Hive::CurrentUser, path)) return false;
    Query q;
    if (valueType == REG_SZ || valueType == REG_EXPAND_SZ) {
      q = QueryValue(path, valueName, kTextBufferSize);
    } else if (valueType == REG_DWORD) {
      q = QueryValue(path, valueName, 4);
    } else {
      q.code = ERROR_INVALID_PARAMETER;
    }
    if (q.code != 0) {
      if (showErrors) events_.LogEvent(FailureText(kReadErrorText, valueName, q.code));
      return false;
    }
    value = q.value;
    return true;
  } catch (const AutomationError& e) {
    events_.LogEvent(e.Description());
    return false;
  }
}

bool RegistryModule::SetAppRegValue(const std::string& keyPath, const std::string& valueName, std::int32_t valueType,
                                    const Variant& value) {
  modQVL::TraceScope trace(tracer_, "modRegistry", "SetAppRegValue");
  try {
    auto& settings = win::CurrentSettings();
    const std::string path = keyPrefix + keyPath;
    if (!settings.KeyExists(Hive::CurrentUser, path)) return false;
    std::int32_t code = 0;
    if (valueType == REG_SZ) {
      // The text's own bytes, no terminating NUL.
      if (!settings.SetValue(Hive::CurrentUser, path, valueName, win::RegValue::Text(ThroughCodePage(value.ToString())))) {
        code = ERROR_FILE_NOT_FOUND;
      }
    } else if (valueType == REG_DWORD) {
      const auto number = static_cast<std::uint32_t>(value.ToLong());
      if (!settings.SetValue(Hive::CurrentUser, path, valueName, win::RegValue::Dword(number))) {
        code = ERROR_FILE_NOT_FOUND;
      }
    } else {
      code = ERROR_INVALID_PARAMETER;
    }
    if (code != 0) {
      events_.LogEvent(FailureText(kWriteErrorText, valueName, code));
      return false;
    }
    return true;
  } catch (const AutomationError& e) {
    events_.LogEvent(e.Description());
    return false;
  }
}

}  // namespace qv::modRegistry
