#pragma once
// A session started the way the client starts the add-in, over the shipped
// default folder set in a fresh store, with ClientObject at hand: the ground
// of the tests that reach the add-in as a form's script does. BuildClient
// and Start are apart so that a test can put items into the folder set
// before the start-up reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/parameters/folder_language_table.h"
#include "addin/session/hub_services.h"
#include "addin/session/ol2000_connect.h"
#include "addin/session/session_hub.h"
#include "addin/shell/user_settings.h"
#include "platform/ado/progids.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/redemption/redemption.h"
#include "platform/script/script_control.h"
#include "platform/windows/progids.h"
#include "testing/temp_folder.h"
#include "testing/test_environment.h"

namespace qv::session::test {

class StartedSessionTest : public qv::testing::EnvironmentTest {
 public:
  // The language tables a first start leaves, made once a program.
  static const std::filesystem::path& KeptLanguageTables() { return KeptFirstStart().tables.Path(); }
  // A table file of the language machinery; the per-user choices of a
  // folder set's language and the logs are no part of what a start learns.
  static bool IsLanguageTable(const std::filesystem::path& file) {
    return file.extension() == ".xml" && file.filename() != modLanguage::kFolderLanguagesFile;
  }
  // Copies of the language tables a first start leaves (KeptLanguageTables)
  // laid into a program folder: a fixture of its own whose start would
  // otherwise learn, and write, every text afresh starts on them too.
  static void LayKeptLanguageTablesInto(const std::filesystem::path& programFolder) {
    for (const auto& entry : std::filesystem::directory_iterator(KeptLanguageTables())) {
      std::filesystem::copy_file(entry.path(), programFolder / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  // In-memory copies of the stores a first start left (KeptFirstStart), in
  // a profile of their own: a fixture of its own whose test is not about
  // the first start starts on them, as every start after the first does.
  static folders::test::StoresWithDefaultSet CopyOfKeptFirstStartStores() {
    return folders::test::CopyOfStoresWithDefaultSet(KeptFirstStart().stores);
  }

 protected:
  void SetUp() override {
    BuildClient();
    Start();
  }

  void TearDown() override {
    Variant custom;
    connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
    client.reset();
    ProgIdRegistry::Instance().Unregister("MAPI.Session");
    ProgIdRegistry::Instance().Unregister("MSExchange.ACLObject");
    ProgIdRegistry::Instance().Unregister("MSExchange.ACE");
    for (const auto& id : redemption::ProgIds()) ProgIdRegistry::Instance().Unregister(id);
  }

  // A text user property of an item, "(none)" when the item has none.
  static std::string UserText(const Variant& item, const std::string& name) {
    const Variant property = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
    return property.HoldsObject() ? GetMember(property, "Value").Text() : std::string("(none)");
  }
  // A text user property written and the item saved.
  static void SaveUserText(const Variant& item, const std::string& name, const std::string& value) {
    const Variant property = CallMember(GetMember(item, "UserProperties"), "Add", {Variant(name), Variant::Long(1)});
    LetMember(property, "Value", Variant(value));
    CallMember(item, "Save");
  }

  // The store, the client over it, the default folder set under the
  // mailbox's top folder and a shown explorer; nothing of the add-in yet.
  // The stores with the set are a copy of the ones a first start left
  // (KeptFirstStart), or with firstStart of the shipped set as made for the
  // program's first test (folders::test::CopyOfStoresWithDefaultSet); the
  // program folder holds a copy of the language tables a first start leaves
  // (KeptLanguageTables).
  void BuildClient() {
    if (layLanguageTables_) LayLanguageTables();
    folders::test::StoresWithDefaultSet made = firstStart_
                                                   ? folders::test::CopyOfStoresWithDefaultSet()
                                                   : folders::test::CopyOfStoresWithDefaultSet(KeptFirstStart().stores);
    store = std::move(made.store);
    win::RegisterProgIds();
    ado::RegisterProgIds();
    script::RegisterProgIds();
    cdo::RegisterProgIds(store.profile);
    redemption::RegisterProgIds(store.profile);
    client = outlook::Session::Create(store.profile, clientOptions);
    folders::test::UseDefaultSetIn(*client, made);
    set = std::move(made.set);
    explorer = client->ExplorerList()->Add(outlook::DefaultFolder(*client, outlook::olFolderInbox));
    explorer->Display();
  }

  // Connects the add-in with the folder set as its root and runs the start-up
  // to the end; ClientObject is then read from the client.
  void Start() {
    Variant custom;
    connect.OnConnection(Variant(ObjectPtr(client->App())), outlook::kConnectStartup, Variant::Nothing(), custom);
    ASSERT_NE(connect.Session(), nullptr);
    const std::string storeId = mapi::ToHex(set.root->GetStore()->EntryId());
    shell::WriteSetting(shell::kStartupSection, shell::setting::kRootFolder, mapi::ToHex(set.root->EntryId()));
    shell::WriteSetting(shell::kStartupSection, shell::setting::kInfoStore, storeId);
    shell::WriteSetting(shell::kStartupSection, shell::setting::kCdoInfoStore, storeId);
    connect.OnStartupComplete(custom);
    client->App()->Events().Raise("MAPILogonComplete");
    ASSERT_NE(connect.Hub(), nullptr);
    ASSERT_EQ(connect.Hub()->LastOutcome(), StartupOutcome::Started) << ::testing::PrintToString(env.User().BoxTexts());
    Args none;
    clientObject = client->App()->Get(kClientObjectName, none);
    ASSERT_TRUE(clientObject.IsObject() && !clientObject.IsNothing());
  }

  // The folder of the alias, as a form's script asks ClientObject for it.
  Variant Folder(const std::string& alias) { return CallMember(clientObject, "GetFolderByAlias", {Variant(alias)}); }
  // A saved item of the folder of the alias with one field set.
  Variant NewItem(const std::string& alias, const std::string& field, const std::string& value) {
    const Variant item = CallMember(GetMember(Folder(alias), "Items"), "Add", {});
    LetMember(item, field, Variant(value));
    CallMember(item, "Save");
    return item;
  }

  // What the first start of a profile leaves, made once a program by a start
  // of its own in an environment of its own - the same whichever test runs
  // first - and kept aside; each test starts on copies and changes only
  // those.
  // - The program folder's language tables: the texts a start translates,
  //   learnt into "LanguageDefaults.xml" and the language file. A start on
  //   an empty program folder learns each of them anew and writes the
  //   growing table at every one (some 140 writes, most of a started test's
  //   file work).
  // - The stores: the shipped set with what the start added to it, the
  //   parameter items the set lacks above all. Making those items was a
  //   tenth of a started test; a later start reads them, as the program's
  //   every start after its first does. A test of what a first start does
  //   sets firstStart and starts on the shipped set itself.
  struct FirstStartLeft {
    qv::testing::TempFolder tables{"session-language-tables"};
    folders::test::StoresWithDefaultSet stores;
  };
  static const FirstStartLeft& KeptFirstStart() {
    static FirstStartLeft kept;
    static const bool made = [] {
      class FirstStart : public StartedSessionTest {
       public:
        FirstStart() {
          layLanguageTables_ = false;
          firstStart_ = true;
        }
        void TestBody() override {}
        void MakeInto(FirstStartLeft& left) {
          StartedSessionTest::SetUp();
          StartedSessionTest::TearDown();
          for (const auto& entry : std::filesystem::directory_iterator(env.ProgramFolder())) {
            if (IsLanguageTable(entry.path())) {
              std::filesystem::copy_file(entry.path(), left.tables.Path() / entry.path().filename());
            }
          }
          left.stores.store = std::move(store);
          left.stores.set = std::move(set);
        }
      } first;
      first.MakeInto(kept);
      return true;
    }();
    (void)made;
    return kept;
  }
  void LayLanguageTables() { LayKeptLanguageTablesInto(env.ProgramFolder()); }

  bool layLanguageTables_ = true;
  // The test starts on the shipped set as a profile's first start meets it,
  // not on what a first start left; set before SetUp.
  bool firstStart_ = false;
  // The client the add-in starts in; a test of another version sets it
  // before SetUp.
  outlook::SessionOptions clientOptions;
  mapi::testing::StoreFixture store;
  outlook::SessionPtr client;
  folders::test::MadeFolderSet set;
  std::shared_ptr<outlook::Explorer> explorer;
  OL2000Connect connect;
  Variant clientObject;
};

}  // namespace qv::session::test
