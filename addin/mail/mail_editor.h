#pragma once
// Whether the mail client uses Word as its e-mail editor (WordAsMailEditor):
// the client's own per-user option, the DWORD "EditorPreference" of
// HKEY_CURRENT_USER\Software\Microsoft\Office\<version>\Outlook\Options\Mail,
// <version> the client's major and minor version ("9.0" for the 2000
// client, "12.0" for 2007). Mail windows then run inside Word, and the item
// window's bar is built for that.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/registry_settings.h"
#include "platform/automation/variant.h"

namespace qv::modQVL {

// "<major>.<minor>" of a version text such as "11.0.5608.0"; "9.0" for a
// text without a point.
std::string MailEditorVersionKey(const std::string& versionText);
// Whether a value read for "EditorPreference" names Word: 65537, 131073 or
// 196609 (1, 2 or 3 in the upper 16 bits, 1 in the lower), as text with its
// outer spaces removed. Anything else, and nothing read, is the client's own
// editor.
bool IsWordEditorPreference(const Variant& value);
// Reads the option for the client `application` (its Version names the
// key). Every failure is passed over and answers False. Leaves the
// registry module's key prefix at the client's options key.
bool WordAsMailEditor(modRegistry::RegistryModule& registry, ExecutionLog& tracer, const Variant& application);

}  // namespace qv::modQVL
