/*
 * Finds out whether Word is the mail editor by building a registry key from the client's version
 * and testing the value read there. A failure on the way becomes an empty text, which leads to the
 * default version or to the answer false.
 */
#include "addin/mail/mail_editor.h"

#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::modQVL {

std::string MailEditorVersionKey(const std::string& versionText) {
  const std::vector<std::string> parts = vb::Split(versionText, ".");
  if (parts.size() < 2) return "9.0";
  const std::string key = parts[0] + "." + parts[1];
  // A text such as "." splits into two empty parts and would give a key without numbers.
  return key == "." ? std::string("9.0") : key;
}

bool IsWordEditorPreference(const Variant& value) {
  const std::string text = vb::Trim(ValueOr([&] { return value.ToString(); }, std::string()));
  return text == "196609" || text == "131073" || text == "65537";
}

bool WordAsMailEditor(modRegistry::RegistryModule& registry, ExecutionLog& tracer, const Variant& application) {
  TraceScope trace(tracer, "modQVL", "WordAsMailEditor");
  const std::string version =
      MailEditorVersionKey(ValueOr([&] { return GetMember(application, "Version").ToString(); }, std::string()));
  registry.keyPrefix = "Software\\Microsoft\\Office\\" + version + "\\Outlook\\Options\\";
  // Starts as an empty text, which names no editor, so a read that leaves it untouched answers
  // false.
  Variant value{std::string()};
  registry.GetAppRegValue("Mail", "EditorPreference", 4, value, false);
  return IsWordEditorPreference(value);
}

}  // namespace qv::modQVL
