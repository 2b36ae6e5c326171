/*
 * Keeps the language choices, keyed by user address and folder id, in a table file in the program
 * folder. Callers open the table, find or add a row and save; without a usable file they get an
 * empty table in memory, and changes reach the disk through SaveFolderLanguageTable.
 */
#include "addin/parameters/folder_language_table.h"

#include "addin/parameters/table_files.h"
#include "addin/parameters/translation_table.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/try.h"
#include "platform/automation/undo_on_throw.h"
#include "platform/windows/environment.h"

namespace qv::modLanguage {

std::filesystem::path FolderLanguagesFilePath() { return win::ProgramFolder() / kFolderLanguagesFile; }

std::shared_ptr<ado::Recordset> NewFolderLanguageTable() {
  auto rs = ado::Recordset::Create();
  auto& fields = rs->Fields();
  fields.Append(kUserAddressField, ado::adVarChar, kUserAddressSize, ado::adFldUnspecified);
  fields.Append(kFolderIdField, ado::adVarChar, kFolderIdSize, ado::adFldUnspecified);
  fields.Append(kChosenLanguageField, ado::adVarChar, kChosenLanguageSize, ado::adFldUnspecified);
  fields.Append(kPromptField, ado::adBoolean, 0, ado::adFldUnspecified);
  // The fields must be in place first: ADO opens a recordset without a source on the fields
  // appended so far.
  rs->Open();
  return rs;
}

std::shared_ptr<ado::Recordset> OpenFolderLanguageTable() {
  auto rs = OpenTableFile(FolderLanguagesFilePath());
  // A file holding some other table fails this test, by an error or a different name, and is
  // passed over.
  if (rs && Test([&] { return rs->IsOpen() && rs->Field(Variant(kUserAddressField)).Name() == kUserAddressField; }) != Tri::True) {
    rs.reset();
  }
  return rs ? rs : NewFolderLanguageTable();
}

std::string FolderLanguageFilter(std::string_view address, std::string_view folderId) {
  return std::string(kUserAddressField) + " = " + QuoteCriteriaText(address) + " And " + kFolderIdField + " = " +
         QuoteCriteriaText(folderId);
}

bool FindFolderLanguageRow(ado::Recordset& rs, std::string_view address, std::string_view folderId) {
  // The filter stays set on return: callers read the matching row as the current one and clear the
  // filter before adding.
  rs.SetFilter(Variant(FolderLanguageFilter(address, folderId)));
  return !rs.Eof();
}

void AddFolderLanguageRow(ado::Recordset& rs, const std::string& address, const std::string& folderId,
                          const std::string& language, bool prompt) {
  UndoOnThrow cancel([&] {
    Try([&] {
      if (rs.EditMode() != ado::adEditNone) rs.CancelUpdate();
    });
  });
  rs.AddNew();
  rs.Field(Variant(kUserAddressField)).SetValue(Variant(address));
  rs.Field(Variant(kFolderIdField)).SetValue(Variant(folderId));
  rs.Field(Variant(kChosenLanguageField)).SetValue(Variant(language));
  rs.Field(Variant(kPromptField)).SetValue(Variant(prompt));
  rs.Update();
}

void SaveFolderLanguageTable(ado::Recordset& rs) {
  // ADO saves only the rows a filter lets through, so one left by a lookup would drop the other
  // users' rows from the file.
  rs.SetFilter(Variant(""));
  SaveTableFile(rs, FolderLanguagesFilePath());
}

}  // namespace qv::modLanguage
