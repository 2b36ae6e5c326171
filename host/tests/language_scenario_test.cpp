// The session's language in the program: on a French system whose program
// folder holds the French table, the first start (the wizard answered by the
// script) shows the product's captions in French, ClientObject.Language
// answers "français", and the user's language for the new folder set is
// stored; the next start keeps it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "host/commands.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace qv::host {
namespace {

constexpr const char* kLanguageWizardAnswers =
    "pick lstOptions #2\n"
    "click cmdNext\n"
    "Yes\n"
    "click cmdNext\n"
    "click cmdCancel\n";
constexpr const char* kLanguageChecks =
    "bars\n"
    "eval Application.ClientObject.Language\n"
    "quit\n";

class LanguageScenario : public ::testing::Test {
 protected:

  std::filesystem::path profile() const { return folder.Path() / "profile"; }
  std::filesystem::path program() const { return profile() / "program"; }
  std::string Run(const std::string& script) {
    auto file = folder.Write("run.txt", script);
    std::ostringstream out, err;
    const int status = Main({"--profile", profile().string(), "--script", file.string()}, out, err);
    EXPECT_EQ(status, 0) << out.str() << err.str();
    return out.str();
  }
  // The French table as a translator leaves it in the program folder.
  void WriteFrenchTable() {
    std::filesystem::create_directories(program());
    auto rs = ado::Recordset::Create();
    for (const char* field : {"Native", "NativeText", "Default", "DefaultText"}) {
      rs->Fields().Append(field, ado::adVarChar, 512, ado::adFldIsNullable);
    }
    rs->Open();
    rs->AddNew();
    rs->Field(Variant("Native")).SetValue(Variant("français"));
    rs->Field(Variant("NativeText")).SetValue(Variant("Ouvrir un élément récent"));
    rs->Field(Variant("Default")).SetValue(Variant("English"));
    rs->Field(Variant("DefaultText")).SetValue(Variant("Open Recent Item"));
    rs->Update();
    rs->Save((program() / "français.xml").string());
  }
  // The language stored for the user's folder set.
  std::string StoredFolderLanguage() {
    auto rows = ado::Recordset::OpenXml((program() / "FolderLanguages.xml").string());
    if (!rows || rows->Eof()) return "(no row)";
    return rows->Field(Variant("Language")).Value().ToString();
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  qv::testing::TempFolder folder{"language-scenario"};
  // The user's locale at the first start is the session's language.
  ::qv::testing::ScopedEnv french_{"LC_ALL", "fr_FR.UTF-8"};
};

TEST_F(LanguageScenario, TheFirstStartShowsTheProductInTheUsersLanguageAndStoresIt) {
  WriteFrenchTable();
  const std::string first = Run(std::string(kLanguageWizardAnswers) + kLanguageChecks);
  EXPECT_TRUE(Has(first, "Ouvrir un élément récent [Open Recent]")) << "the toolbar's caption:\n" << first;
  EXPECT_FALSE(Has(first, "Open Recent Item [Open Recent]")) << first;
  EXPECT_TRUE(Has(first, "= français\n")) << first;
  EXPECT_EQ(StoredFolderLanguage(), "français");

  const std::string second = Run(kLanguageChecks);
  EXPECT_TRUE(Has(second, "Ouvrir un élément récent [Open Recent]")) << second;
  EXPECT_TRUE(Has(second, "= français\n")) << second;
}

}  // namespace
}  // namespace qv::host
