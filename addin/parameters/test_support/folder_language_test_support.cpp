#include "addin/parameters/test_support/folder_language_test_support.h"

#include "addin/parameters/folder_language_table.h"
#include "platform/ado/fields.h"

namespace qv::modLanguage::test {

std::ostream& operator<<(std::ostream& out, const ChoiceRow& r) {
  return out << "{" << r.address << ", " << r.folderId << ", " << r.language << ", " << (r.prompt ? "True" : "False")
             << "}";
}

void FolderLanguageTest::SetUp() {
  forms.SetFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
  WriteTable("français.xml", {English("Open", "français", "Ouvrir")});
  WriteTable("italiano.xml", {English("Open", "italiano", "Aprire")});
  WriteTable("English.xml", {English("Open", "English", "Open")});
  CreateGlobalLanguage();
  ASSERT_EQ(CurrentLanguage(), "français");
}

void FolderLanguageTest::WriteChoices(const std::vector<ChoiceRow>& rows) {
  auto rs = NewFolderLanguageTable();
  for (const auto& r : rows) AddFolderLanguageRow(*rs, r.address, r.folderId, r.language, r.prompt);
  SaveFolderLanguageTable(*rs);
}

std::vector<ChoiceRow> FolderLanguageTest::ReadChoices() {
  auto rs = ado::Recordset::OpenXml(FolderLanguagesFilePath().string());
  std::vector<ChoiceRow> rows;
  if (rs->RecordCount() == 0) return rows;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    rows.push_back(ChoiceRow{rs->Field(Variant(kUserAddressField)).Value().ToString(),
                             rs->Field(Variant(kFolderIdField)).Value().ToString(),
                             rs->Field(Variant(kChosenLanguageField)).Value().ToString(),
                             rs->Field(Variant(kPromptField)).Value().ToBool()});
  }
  return rows;
}

}  // namespace qv::modLanguage::test
