#pragma once
// "FolderLanguages.xml": the language each user last worked in, per folder
// set, in the program folder beside the translation tables. One row per user
// and folder set; a persisted recordset written whole by whoever changes it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ado/recordset.h"

namespace qv::modLanguage {

inline constexpr const char* kFolderLanguagesFile = "FolderLanguages.xml";
inline constexpr const char* kUserAddressField = "UserSMTPAddress";
inline constexpr const char* kFolderIdField = "FolderID";
inline constexpr const char* kChosenLanguageField = "Language";
inline constexpr const char* kPromptField = "Prompt";
inline constexpr long kUserAddressSize = 50;
inline constexpr long kFolderIdSize = 1024;
inline constexpr long kChosenLanguageSize = 30;

// "<program folder>/FolderLanguages.xml".
std::filesystem::path FolderLanguagesFilePath();

// A new empty table with the four fields, open in memory.
std::shared_ptr<ado::Recordset> NewFolderLanguageTable();
// The table of the file; a new empty one when the file is missing, cannot be
// read or has no field UserSMTPAddress. Never raises.
std::shared_ptr<ado::Recordset> OpenFolderLanguageTable();

// "UserSMTPAddress = '<address>' And FolderID = '<folder ID>'", each value
// quoted (apostrophes doubled), so that an address holding an apostrophe
// selects its own row and no other.
std::string FolderLanguageFilter(std::string_view address, std::string_view folderId);

// The user's row for the folder set, as the filter finds it: the table is
// left filtered on it and positioned on the first match. False when no row
// matches. Raises what the filter raises.
bool FindFolderLanguageRow(ado::Recordset& rs, std::string_view address, std::string_view folderId);

// Adds a row; a value the table cannot hold leaves no half row behind (and
// raises).
void AddFolderLanguageRow(ado::Recordset& rs, const std::string& address, const std::string& folderId,
                          const std::string& language, bool prompt);

// Writes the whole table (filter cleared) over the file in one step. Raises
// when it cannot; the old file then stays as it was.
void SaveFolderLanguageTable(ado::Recordset& rs);

}  // namespace qv::modLanguage
