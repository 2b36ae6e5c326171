// The parameters in the user's working language, in the program: on a French
// system whose program folder holds the French table, the Quorvel menu's
// "English Parameters currently active" asks, empties the "Parameters"
// folder, records the language and asks for a restart; the next start makes
// the parameters again under their French names. A user whose access list
// on the folder does not let them delete every item is refused and the
// parameters stay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/commands.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/mapi/acl.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace qv::host {
namespace {

constexpr const char* kRebuildWizard =
    "pick lstOptions #2\n"
    "click cmdNext\n"
    "Yes\n"
    "click cmdNext\n"
    "click cmdCancel\n";
constexpr const char* kRebuildParameters = "folder \"\\\\Public Folders\\All Public Folders\\Quorvel\\System\\Parameters\"\n";
constexpr const char* kRebuildFrenchName = "Journaliser les modifications";

class ParameterLanguageScenario : public ::testing::Test {
 protected:
  void SetUp() override { WriteFrenchTable(); }

  std::filesystem::path profile() const { return folder.Path() / "profile"; }
  std::filesystem::path program() const { return profile() / "program"; }
  std::string Run(const std::string& script) {
    auto file = folder.Write("run.txt", script);
    std::ostringstream out, err;
    const int status = Main({"--profile", profile().string(), "--script", file.string()}, out, err);
    EXPECT_EQ(status, 0) << out.str() << err.str();
    EXPECT_EQ(err.str().find("error:"), std::string::npos) << err.str();
    return out.str();
  }
  // The French table as a translator leaves it in the program folder, with
  // the French name of one parameter.
  void WriteFrenchTable() {
    std::filesystem::create_directories(program());
    auto rs = ado::Recordset::Create();
    for (const char* field : {"Native", "NativeText", "Default", "DefaultText"}) {
      rs->Fields().Append(field, ado::adVarChar, 512, ado::adFldIsNullable);
    }
    rs->Open();
    rs->AddNew();
    rs->Field(Variant("Native")).SetValue(Variant("français"));
    rs->Field(Variant("NativeText")).SetValue(Variant(kRebuildFrenchName));
    rs->Field(Variant("Default")).SetValue(Variant("English"));
    rs->Field(Variant("DefaultText")).SetValue(Variant("Log Field Changes"));
    rs->Update();
    rs->Save((program() / "français.xml").string());
  }
  // The value "Parameters" of the settings' section "Startup" (the
  // registry file's form: "Parameters"="English").
  std::string ParametersSetting() {
    std::ifstream in(profile() / "settings.ini");
    std::string line, section, value = "(none)";
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line.front() == '[') section = line;
      const std::string key = "\"Parameters\"=\"";
      if (section.find("Quorvel\\Startup]") != std::string::npos && line.rfind(key, 0) == 0 && line.size() > key.size()) {
        value = line.substr(key.size(), line.size() - key.size() - 1);
      }
    }
    return value;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  static std::string After(const std::string& out, const std::string& command) {
    const auto at = out.find("> " + command + "\n");
    if (at == std::string::npos) return "(missing)";
    const auto from = at + command.size() + 3;
    const auto next = out.find("\n> ", from);
    return out.substr(from, next == std::string::npos ? std::string::npos : next - from + 1);
  }

  qv::testing::TempFolder folder{"parameter-language-scenario"};
  // The user's locale at the first start is the session's language.
  ::qv::testing::ScopedEnv french_{"LC_ALL", "fr_FR.UTF-8"};
};

TEST_F(ParameterLanguageScenario, TheParametersAreMadeAgainInTheWorkingLanguageAfterARestart) {
  const std::string first = Run(std::string(kRebuildWizard) + kRebuildParameters + "items\nquit\n");
  ASSERT_TRUE(Has(After(first, "items"), "Log Field Changes")) << first;
  EXPECT_EQ(ParametersSetting(), "English");

  const std::string rebuild = Run(
      "click \"English Parameters currently active\"\n"
      "Yes\n"
      "OK\n" +
      std::string(kRebuildParameters) + "items\nquit\n");
  const std::string click = After(rebuild, "click \"English Parameters currently active\"");
  EXPECT_TRUE(Has(click, "Create parameters using the native language français?")) << click;
  EXPECT_TRUE(Has(click, "Please close all items and restart Outlook now.")) << click;
  EXPECT_EQ(After(rebuild, "items"), "(no items)\n") << rebuild;
  EXPECT_EQ(ParametersSetting(), "français");

  const std::string next = Run(std::string("bars\n") + kRebuildParameters + "items\nquit\n");
  const std::string items = After(next, "items");
  EXPECT_TRUE(Has(items, kRebuildFrenchName)) << items;
  EXPECT_FALSE(Has(items, "Log Field Changes")) << "no parameter of the other language is left: " << items;
  EXPECT_TRUE(Has(After(next, "bars"), "Parameters Language: français")) << next;
}

TEST_F(ParameterLanguageScenario, AUserWhoMayNotDeleteEveryParameterIsRefused) {
  const std::string first = Run(std::string(kRebuildWizard) + kRebuildParameters + "items\nquit\n");
  const std::string before = After(first, "items");
  ASSERT_TRUE(Has(before, "Log Field Changes")) << first;
  {
    auto store = mapi::Store::Open((profile() / "public.qvstore").string());
    auto parameters = store->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)
                          ->FindSubfolder("Quorvel")
                          ->FindSubfolder("System")
                          ->FindSubfolder("Parameters");
    ASSERT_TRUE(parameters);
    // Everything but deleting the items of others.
    mapi::AclEntry everyone;
    everyone.rights = mapi::rights::ReadAny | mapi::rights::Create | mapi::rights::EditAny |
                      mapi::rights::DeleteOwned | mapi::rights::Visible;
    mapi::WriteAcl(*parameters, {everyone});
  }
  const std::string refused = Run(
      "click \"English Parameters currently active\"\n"
      "OK\n" +
      std::string(kRebuildParameters) + "items\nquit\n");
  const std::string click = After(refused, "click \"English Parameters currently active\"");
  EXPECT_TRUE(Has(click, "You do not have permission to delete the items of the Parameters folder.")) << click;
  EXPECT_FALSE(Has(click, "Create parameters using")) << click;
  EXPECT_EQ(After(refused, "items"), before) << "nothing deleted";
  EXPECT_EQ(ParametersSetting(), "English");
}

}  // namespace
}  // namespace qv::host
