// What a started session holds that only its start makes: the session's
// language (made before any text is shown, so that the product's captions
// come out translated, ClientObject.Language answers it and the folder
// language check stores it), and the steps after a parameter load (the
// client's "Advanced" toolbar shown, the first explorer window's bars built
// again by a refresh that changed what they show, the ripple component
// tried).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "addin/parameters/folder_language_table.h"
#include "addin/parameters/locale_text.h"
#include "addin/session/addin_session.h"
#include "addin/session/post_load_steps.h"
#include "addin/stores/cls_cdo.h"
#include "addin/session/tests/started_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"

namespace qv::session {
namespace {

using PostLoadStepsSessionTest = test::StartedSessionTest;

Variant QuorvelBarControl(const std::shared_ptr<outlook::Explorer>& window, const std::string& tag) {
  const Variant bar = CallMember(GetMember(Variant(ObjectPtr(window)), "CommandBars"), "Item", {Variant("Quorvel")});
  return CallMember(bar, "FindControl", {Variant(), Variant(), Variant(tag)});
}

TEST_F(PostLoadStepsSessionTest, TheFirstLoadShowsTheAdvancedToolbar) {
  // "Enable Outlook Advanced Toolbar" is True unless the set says otherwise.
  const Variant advanced =
      CallMember(GetMember(Variant(ObjectPtr(explorer)), "CommandBars"), "Item", {Variant("Advanced")});
  EXPECT_TRUE(GetMember(advanced, "Visible").ToBool());
}

// A refresh builds the first window's bars again only when "Link Personal
// Contacts" or "Import Contact Items into Quorvel" changed: a control taken
// off the bar comes back then, and stays away after a refresh that changed
// nothing.
TEST_F(PostLoadStepsSessionTest, ARefreshThatChangedTheBarsParametersRebuildsTheExplorersBar) {
  parameters::LoadedParameters& loaded = connect.Session()->Hub().parts.loaded;
  parameters::ParameterLoader& loader = connect.Session()->Loader();
  ASSERT_TRUE(QuorvelBarControl(explorer, "QVL About").HoldsObject()) << "the start-up built the bar";

  CallMember(QuorvelBarControl(explorer, "QVL About"), "Delete");
  loader.Parameters(false);
  EXPECT_FALSE(QuorvelBarControl(explorer, "QVL About").HoldsObject()) << "nothing changed: the bar stays as it is";

  for (const char* changed : {"Link Personal Contacts", "Import Contact Items into Quorvel"}) {
    SCOPED_TRACE(changed);
    const bool stored = loaded.Flag(changed);
    loaded.held[changed] = Variant(!stored);
    loader.Parameters(false);
    EXPECT_EQ(loaded.Flag(changed), stored) << "the stored value is read again";
    EXPECT_TRUE(QuorvelBarControl(explorer, "QVL About").HoldsObject()) << "the bar was built again";
    CallMember(QuorvelBarControl(explorer, "QVL About"), "Delete");
  }
}

// The ripple component, where the root lies in a personal folders file: not
// installed, "Ripple Field Changes" ends off; installed, the load makes it
// and hands it the CDO session once, and keeps it while the parameter is on.
TEST_F(PostLoadStepsSessionTest, TheRippleComponentIsTriedWhereTheStoreAllowsIt) {
  parameters::LoadedParameters& loaded = connect.Session()->Hub().parts.loaded;
  parameters::ParameterLoader& loader = connect.Session()->Loader();
  // A refresh with the root taken for one in a personal folders file (the
  // store location is worked out again by other steps, so it is set anew).
  auto refresh = [&] {
    runtime::RequireGeneral(connect.Session()->Objects()).SetSetupAs("PST-Online");
    loader.Parameters(false);
  };

  // Not installed.
  CallMember(clientObject, "GetParameter", {Variant("Ripple Field Changes"), Variant(true), Variant(true)});
  refresh();
  EXPECT_FALSE(loaded.RippleComponent);
  EXPECT_TRUE(loaded.Ripple.IsNothing());
  EXPECT_FALSE(loaded.Flag("Ripple Field Changes")) << "the component is not installed";

  // Installed.
  std::vector<Variant> sessions;
  int made = 0;
  ProgIdRegistry::Instance().Register(kRippleProgId, [&] {
    ++made;
    auto component = runtime::test::FakeObject::Make("Ripple");
    component->WithGetter("InitRipple", [&](Args& a) {
      sessions.push_back(a.empty() ? Variant() : a[0]);
      return Variant();
    });
    return ObjectPtr(component);
  });
  refresh();
  refresh();
  ProgIdRegistry::Instance().Unregister(kRippleProgId);
  EXPECT_TRUE(loaded.RippleComponent);
  EXPECT_TRUE(loaded.Ripple.HoldsObject());
  EXPECT_TRUE(loaded.Flag("Ripple Field Changes"));
  EXPECT_EQ(made, 1) << "kept from one load to the next";
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].AsObject(), stores::CdoSession(connect.Session()->Objects()).AsObject());
}

// The session's language on a French system whose program folder holds the
// French table: the product's captions are French from the first start on.
class SessionLanguageTest : public test::StartedSessionTest {
 protected:
  void SetUp() override {
    if (const char* was = std::getenv("LC_ALL")) previous_ = std::string(was);
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    WriteFrenchTable();
    test::StartedSessionTest::SetUp();
  }
  void TearDown() override {
    test::StartedSessionTest::TearDown();
    if (previous_) {
      ::setenv("LC_ALL", previous_->c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
  }

  void WriteFrenchTable() {
    auto rs = ado::Recordset::Create();
    for (const char* field : {"Native", "NativeText", "Default", "DefaultText"}) {
      rs->Fields().Append(field, ado::adVarChar, 512, ado::adFldIsNullable);
    }
    rs->Open();
    rs->AddNew();
    rs->Field(Variant("Native")).SetValue(Variant("français"));
    rs->Field(Variant("NativeText")).SetValue(Variant("À propos de Quorvel"));
    rs->Field(Variant("Default")).SetValue(Variant("English"));
    rs->Field(Variant("DefaultText")).SetValue(Variant("About Quorvel"));
    rs->Update();
    rs->Save((env.ProgramFolder() / "français.xml").string());
  }

  std::optional<std::string> previous_;
};

TEST_F(SessionLanguageTest, TheFirstStartMakesTheLanguageTheProductShowsAndStores) {
  EXPECT_EQ(CallMember(clientObject, "Language").ToString(), "français");
  EXPECT_EQ(GetMember(QuorvelBarControl(explorer, "QVL About"), "TooltipText").ToString(), "À propos de Quorvel")
      << "the toolbar's caption is translated";
  EXPECT_EQ(CallMember(clientObject, "TranslateText", {Variant("About Quorvel")}).ToString(), "À propos de Quorvel");

  // The folder language check stored the user's language for the set.
  auto rows = ado::Recordset::OpenXml((env.ProgramFolder() / modLanguage::kFolderLanguagesFile).string());
  ASSERT_TRUE(rows);
  ASSERT_FALSE(rows->Eof());
  EXPECT_EQ(rows->Field(Variant("Language")).Value().ToString(), "français");
}

}  // namespace
}  // namespace qv::session
