#pragma once
// The per-user settings of the add-in: values kept outside the mail client
// under the application name "Quorvel", in section "Startup" (every value)
// and section "Previous" (the root-folder values in use before the root
// folder last changed). They live in the platform's settings store (VB's
// GetSetting/SaveSetting, per user). A missing value reads as its default;
// writing creates the section and value as needed; nothing is ever deleted.
// Booleans are written as the texts "True" and "False".
#include <string>
#include <string_view>

namespace qv::shell {

inline constexpr const char* kSettingsApp = "Quorvel";
inline constexpr const char* kStartupSection = "Startup";
inline constexpr const char* kPreviousSection = "Previous";

// Section "Startup" (and, for the root-folder values, "Previous").
namespace setting {
inline constexpr const char* kRun = "Run";
inline constexpr const char* kLogging = "Logging";
inline constexpr const char* kRootFolder = "RootFolder";
inline constexpr const char* kInfoStore = "InfoStore";
inline constexpr const char* kCdoInfoStore = "CDOInfoStore";
inline constexpr const char* kState = "State";
inline constexpr const char* kLogFieldChanges = "LogFieldChanges";
inline constexpr const char* kDoCopyItems = "DoCopyItems";
inline constexpr const char* kResolveUserEmail = "ResolveUserEmail";
inline constexpr const char* kFieldPrefix = "FieldPrefix";
inline constexpr const char* kParameters = "Parameters";
inline constexpr const char* kPromptLanguage = "PromptLanguage";
inline constexpr const char* kFormsFolder = "FormsFolder";
inline constexpr const char* kImportMDBFolder = "ImportMDBFolder";
inline constexpr const char* kDocumentsFolderPath = "DocumentsFolderPath";
inline constexpr const char* kOpenDocuments = "OpenDocuments";
inline constexpr const char* kReplaceWithShortcut = "ReplaceWithShortcut";
inline constexpr const char* kEmailAddress = "EmailAddress";
inline constexpr const char* kEmailAddressSMTP = "EmailAddressSMTP";
}  // namespace setting

inline constexpr const char* kDefaultRun = "Yes";
inline constexpr const char* kDefaultFieldPrefix = "qv";
inline constexpr const char* kDefaultPromptLanguage = "yes";

// The values "Previous" keeps, in the order they are copied there.
inline constexpr const char* kRootSettings[] = {setting::kInfoStore,     setting::kRootFolder,
                                                setting::kState,         setting::kCdoInfoStore,
                                                setting::kLogFieldChanges, setting::kDoCopyItems};

// One value of a section of "Quorvel"; `fallback` when it is missing.
std::string ReadSetting(std::string_view section, std::string_view key, std::string_view fallback = {});
// Raises what the settings store raises (70 when it cannot be written).
void WriteSetting(std::string_view section, std::string_view key, std::string_view value);

// A switch as the settings keep it: empty is `whenEmpty`; "False" or "0" (in
// any letter case, blanks around ignored) is False; "True" or any other
// number is True; a text that is no Boolean is `whenEmpty` as well, so a
// hand-edited value never stops the start.
bool SwitchSetting(std::string_view text, bool whenEmpty = true);
const char* BooleanText(bool value);

// How the next start runs, from "Run" compared without case.
enum class RunMode { Start, Prompt, DoNotStart };
RunMode RunModeOf(std::string_view text);
// Reads "Run" (default "Yes") and writes "Yes" back at once, so that any
// other value holds for one start only.
RunMode TakeRunMode();
// Whether the user asked for this session to be logged: "Logging" holding
// exactly "True" (letter case counts). The value is reset to "False" as soon
// as it has been read; any other value is left alone.
bool TakeLoggingRequest();

// The user-property prefix as "FieldPrefix" of a section keeps it (default
// "qv"); never empty: an empty value, or one of blanks only, gives "qv".
std::string FieldPrefixSetting(std::string_view section);

}  // namespace qv::shell
