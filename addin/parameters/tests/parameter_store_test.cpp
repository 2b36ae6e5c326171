#include <gtest/gtest.h>

#include "addin/parameters/parameter_store.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "platform/ado/fields.h"

namespace qv::parameters::test {
namespace {

class ParameterStoreTest : public ParameterTest {};

TEST_F(ParameterStoreTest, NoSessionOrEmptyNameGivesEmptyWithoutTouchingTheFolder) {
  Store("Recent Items", "12");
  SetRunning(false);
  EXPECT_TRUE(GetParameter("Recent Items", Variant(10), true).IsEmpty());
  SetRunning(true);
  EXPECT_TRUE(GetParameter("", Variant(10), true).IsEmpty());
  EXPECT_EQ(folderOpens, 0);
  EXPECT_EQ(folder->createCalls, 0);
}

TEST_F(ParameterStoreTest, FirstLineAndTrimRules) {
  struct Case {
    std::string stored;
    bool removeCRLF;
    std::string expected;
  } cases[] = {
      {"  first line \r\nsecond\r\nthird", true, "  first line "},
      {"  first line \r\nsecond  ", false, "first line \r\nsecond"},
      {"   one line   ", true, "one line"},
      {"   one line   ", false, "one line"},
      {"", true, "fallback"},
  };
  for (const auto& c : cases) {
    folder->items = {{"P", c.stored}};
    ParameterRead read;
    read.defaultValue = Variant("fallback");
    read.removeCRLF = c.removeCRLF;
    read.useCachedRS = false;
    EXPECT_EQ(GetParameter("P", read).ToString(), c.expected) << c.stored << " / " << c.removeCRLF;
  }
}

TEST_F(ParameterStoreTest, TheDefaultsTypeConvertsTheStoredText) {
  struct Case {
    std::string stored;
    Variant defaultValue;
    bool translate;
    Variant expected;
  } cases[] = {
      {"FALSE", Variant(true), true, Variant(false)},
      {"it is False now", Variant(true), true, Variant(false)},
      {"Faux", Variant(true), true, Variant(false)},
      {"faux", Variant(true), false, Variant(true)},
      {"false", Variant(true), false, Variant(false)},
      {"yes", Variant(false), true, Variant(true)},
      {"0", Variant(false), true, Variant(true)},
      {"", Variant(true), true, Variant(true)},
      {"42", Variant::Integer(7), true, Variant::Long(42)},
      {"42", Variant::Long(7), true, Variant::Long(42)},
      {"many", Variant::Long(7), true, Variant("many")},
      {"", Variant::Long(7), true, Variant::Long(7)},
      {"Status", Variant("Category"), true, Variant("Status")},
  };
  for (const auto& c : cases) {
    folder->items = {{"P", c.stored}};
    ParameterRead read;
    read.defaultValue = c.defaultValue;
    read.translate = c.translate;
    read.useCachedRS = false;
    const Variant value = GetParameter("P", read);
    EXPECT_EQ(value.Type(), c.expected.Type()) << c.stored;
    EXPECT_EQ(value.ToString(), c.expected.ToString()) << c.stored;
  }
}

TEST_F(ParameterStoreTest, NamesWithApostrophesAreFoundAndCannotWidenTheLookup) {
  Store("Owner's Region", "North");
  Store("Other", "secret-ish");
  EXPECT_EQ(GetParameter("Owner's Region", Variant("x")).ToString(), "North");
  // A name built to end the quoted text early matches nothing.
  EXPECT_EQ(GetParameter("x' Or Parameter <> '", Variant("none")).ToString(), "none");
}

TEST_F(ParameterStoreTest, MultiLanguageLooksUpTheEnglishNameWithoutBraces) {
  Store("Category PickList for E-Mail", "Mail Categories");
  Store("Category PickList for {E-Mail}", "braced");
  session.MultiLanguage = true;
  ParameterRead read;
  read.defaultValue = Variant("Category");
  EXPECT_EQ(GetParameter("Category PickList for {E-Mail}", read).ToString(), "Mail Categories");
  EXPECT_FALSE(read.translate);
  session.MultiLanguage = false;
  EXPECT_EQ(GetParameter("Category PickList for {E-Mail}", Variant("Category")).ToString(), "braced");
}

TEST_F(ParameterStoreTest, MultiLanguageDropsEveryBraceOnlyFromANameWithAnOpeningOne) {
  struct Case {
    std::string asked;
    std::string stored;
  } cases[] = {
      {"Status PickList for {Contacts}", "Status PickList for Contacts"},
      {"{A}{B} and {C", "AB and C"},
      {"x}y{z}", "xyz"},
      {"only} closing", "only} closing"},
      {"Liste f\xC3\xBC" "r {St\xC3\xA4" "dte}", "Liste f\xC3\xBC" "r St\xC3\xA4" "dte"},
  };
  session.MultiLanguage = true;
  for (const auto& c : cases) {
    folder->items = {{c.stored, "found"}, {"unrelated", "other"}};
    ParameterRead read;
    read.defaultValue = Variant("none");
    read.useCachedRS = false;
    EXPECT_EQ(GetParameter(c.asked, read).ToString(), "found") << c.asked;
  }
}

TEST_F(ParameterStoreTest, MultiLanguageTurnsTrueAndFalseTextIntoBooleans) {
  Store("Flag", "true");
  session.MultiLanguage = true;
  const Variant value = GetParameter("Flag", Variant("x"));
  EXPECT_EQ(value.Type(), VarType::Boolean);
  EXPECT_TRUE(value.ToBool());
}

TEST_F(ParameterStoreTest, MultiLanguageMakesBooleansOfTheTwoWordsInAnyCaseOnly) {
  struct Case {
    std::string stored;
    Variant expected;
  } cases[] = {
      {"TRUE", Variant(true)},
      {"fAlSe", Variant(false)},
      {"  True  ", Variant(true)},
      {"true!", Variant("true!")},
      {"tru", Variant("tru")},
      {"falsehood", Variant("falsehood")},
      {"Vrai", Variant("Vrai")},
      {"fals\xC3\xA9", Variant("fals\xC3\xA9")},
  };
  session.MultiLanguage = true;
  for (const auto& c : cases) {
    folder->items = {{"Flag", c.stored}};
    ParameterRead read;
    read.defaultValue = Variant("x");
    read.useCachedRS = false;
    const Variant value = GetParameter("Flag", read);
    EXPECT_EQ(value.Type(), c.expected.Type()) << c.stored;
    EXPECT_EQ(value.ToString(), c.expected.ToString()) << c.stored;
  }
}

TEST_F(ParameterStoreTest, ACreatedParameterIsFoundByTheNextCallWithoutAReload) {
  EXPECT_FALSE(GetParameter("Recent Items", Variant::Long(10), true).IsEmpty());
  ASSERT_EQ(folder->createCalls, 1);
  EXPECT_EQ(folder->Body("Recent Items"), "10");
  const int reads = folder->countCalls;
  folder->refuseNewItems = true;
  const Variant again = GetParameter("Recent Items", Variant::Long(3), true);
  EXPECT_EQ(again.ToLong(), 10);
  EXPECT_EQ(folder->createCalls, 1);
  EXPECT_EQ(folder->countCalls, reads);
}

// A read that goes back to the folder must see the item the previous read
// made, whatever the length of its value and in either naming mode; not
// seeing it would store the parameter a second time.
TEST_F(ParameterStoreTest, ACreatedParameterIsFoundWhenTheFolderIsReadAgain) {
  struct Case {
    bool multiLanguage;
    std::string value;
  } cases[] = {
      {false, "FolderAlias=Inbox;Shortcut=Inbox"},
      {true, "FolderAlias=Inbox;Shortcut=Inbox"},
      {false, std::string(600, 'x')},
      {true, std::string(600, 'y')},
      {false, std::string(5000, 'z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.multiLanguage) + " / " + std::to_string(c.value.size()));
    folder->items.clear();
    folder->createCalls = 0;
    session.recordset.reset();
    session.MultiLanguage = c.multiLanguage;
    ParameterRead create;
    create.defaultValue = Variant(c.value);
    create.createParameter = true;
    create.useCachedRS = false;
    EXPECT_EQ(GetParameter("Outlook Bar Default ShortCuts", create).ToString(), c.value);
    ASSERT_EQ(folder->createCalls, 1);
    for (const bool useCachedRS : {false, true}) {
      ParameterRead again;
      again.defaultValue = Variant(std::string("default"));
      again.createParameter = true;
      again.useCachedRS = useCachedRS;
      EXPECT_EQ(GetParameter("Outlook Bar Default ShortCuts", again).ToString(), c.value) << useCachedRS;
    }
    EXPECT_EQ(folder->createCalls, 1);
    EXPECT_EQ(folder->items.size(), 1u);
  }
}

TEST_F(ParameterStoreTest, AValueLongerThan512CharactersIsReadWhole) {
  const std::string longValue = "FolderAlias=Inbox;Shortcut=" + std::string(700, 'i');
  Store("A", "1");
  Store("Long", longValue);
  Store("Z", "2");
  auto rs = GetAllParameters(tracer, *folder);
  EXPECT_EQ(rs->RecordCount(), 3);
  ParameterRead read;
  read.useCachedRS = false;
  EXPECT_EQ(GetParameter("Long", read).ToString(), longValue);
}

TEST_F(ParameterStoreTest, ACreationThatFailedAddsNoRowAndIsTriedAgain) {
  folder->refuseNewItems = true;
  EXPECT_EQ(GetParameter("Category Caption", Variant("Category:"), true).ToString(), "Category:");
  EXPECT_EQ(session.recordset->RecordCount(), 0);
  folder->refuseNewItems = false;
  EXPECT_EQ(GetParameter("Category Caption", Variant("Category:"), true).ToString(), "Category:");
  EXPECT_EQ(folder->createCalls, 2);
  EXPECT_EQ(folder->Body("Category Caption"), "Category:");
  EXPECT_EQ(session.recordset->RecordCount(), 1);
}

TEST_F(ParameterStoreTest, OfflineWithTheRootInPublicFoldersCreatesNothing) {
  offlinePublic = true;
  ParameterRead read;
  read.defaultValue = Variant("Manual");
  read.createParameter = true;
  EXPECT_EQ(GetParameter("Synchronize Personal Contacts", read).ToString(), "Manual");
  EXPECT_FALSE(read.createParameter);
  EXPECT_EQ(folder->createCalls, 0);
  EXPECT_EQ(session.recordset->RecordCount(), 0);
}

TEST_F(ParameterStoreTest, CreatedBodiesFollowTheLanguageAndTheNameKind) {
  struct Case {
    std::string name;
    Variant defaultValue;
    bool translate;
    std::string language;
    bool removeCRLF;
    std::string body;
  } cases[] = {
      {"Flag A", Variant(true), true, "français", true, "True"},
      {"Flag B", Variant(false), false, "français", true, "False"},
      {"Flag C", Variant(false), false, "English", true, "False"},
      {"Lines", Variant("one\r\ntwo"), false, "English", true, "onetwo"},
      {"Lines Kept", Variant("one\r\ntwo"), false, "English", false, "one\r\ntwo"},
      {"Documents Folder Alias", Variant("Documents"), false, "français", true, "Documents"},
  };
  for (const auto& c : cases) {
    SetLanguage(c.language);
    ParameterRead read;
    read.defaultValue = c.defaultValue;
    read.createParameter = true;
    read.translate = c.translate;
    read.removeCRLF = c.removeCRLF;
    GetParameter(c.name, read);
    EXPECT_EQ(folder->Body(c.name), c.body) << c.name;
  }
}

// A folder model whose question fails: no folder, or a store that is not
// offline.
TEST_F(ParameterStoreTest, AFailingFolderModelCountsAsNoFolderOrNotOffline) {
  class Failing : public ParameterFolderSource {
   public:
    bool folderFails = false, offlineFails = false;
    ParameterFolderPtr folder;
    ParameterFolderPtr ParametersFolder() override {
      if (folderFails) throw AutomationError(-2147221233, "MAPI", "not found");
      return folder;
    }
    bool OfflineInPublicStore() override {
      if (offlineFails) throw AutomationError(-2147221233, "MAPI", "not found");
      return true;
    }
  };
  struct Case {
    bool folderFails, offlineFails;
    Variant expected;
    bool created;
  };
  const Case cases[] = {
      {true, false, Variant::Long(7), false},  // no folder: the default, nothing stored
      {false, true, Variant::Long(7), true},   // not offline: the item is made
      {false, false, Variant::Long(7), false},  // offline in a public store: nothing made
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.folderFails) + std::to_string(c.offlineFails));
    auto own = std::make_shared<MemoryFolder>();
    Failing source;
    source.folderFails = c.folderFails;
    source.offlineFails = c.offlineFails;
    source.folder = own;
    ParameterSession store{source, language, parts.objects, tracer};
    EXPECT_EQ(store.GetParameter("Recent Items", Variant::Long(7), true).ToLong(), c.expected.ToLong());
    EXPECT_EQ(own->Body("Recent Items").has_value(), c.created);
  }
}

TEST_F(ParameterStoreTest, UseCachedFalseReadsTheFolderAgain) {
  Store("Client Code", "A");
  EXPECT_EQ(GetParameter("Client Code", Variant("")).ToString(), "A");
  folder->items[0].second = "B";
  EXPECT_EQ(GetParameter("Client Code", Variant("")).ToString(), "A");
  ParameterRead read;
  read.useCachedRS = false;
  EXPECT_EQ(GetParameter("Client Code", read).ToString(), "B");
}

TEST_F(ParameterStoreTest, TheItemCountIsNotLimitedTo32767) {
  for (int i = 0; i < 33000; ++i) Store(std::string("P").append(std::to_string(i)), std::to_string(i));
  auto rs = GetAllParameters(tracer, *folder);
  EXPECT_EQ(rs->RecordCount(), 33000);
  session.recordset = rs;
  session.folder = folder;
  EXPECT_EQ(GetParameter("P32999", Variant("")).ToString(), "32999");
}

TEST_F(ParameterStoreTest, AnUnreadableItemLeavesTheOthers) {
  class Flaky : public MemoryFolder {
   public:
    bool ReadItem(std::int32_t index, std::string& subject, std::string& body) override {
      if (index == 2) throw AutomationError(-2147221233, "MAPI", "not found");
      return MemoryFolder::ReadItem(index, subject, body);
    }
  };
  Flaky flaky;
  flaky.items = {{"A", "1"}, {"B", "2"}, {"C", "3"}};
  auto rs = GetAllParameters(tracer, flaky);
  EXPECT_EQ(rs->RecordCount(), 2);
  rs->MoveFirst();
  EXPECT_EQ(rs->Field(Variant("FolderID")).Value().ToString(), "00000000ABCDEF");
}

}  // namespace
}  // namespace qv::parameters::test

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/parameter_members.h"
#include "platform/automation/object.h"

namespace qv::parameters::test {
namespace {

TEST_F(ParameterStoreTest, ScriptsReadThroughClientObjectAndGetTheirVariablesBack) {
  client_object::MemberTableBuilder members;
  RegisterParameterMembers(members);
  clientSession.UseMembers(members.Build());
  auto client = ClientObject::Create(clientSession);
  Store("Recent Items", "12");
  Args args{Variant("Recent Items"), Variant::Long(10)};
  EXPECT_EQ(client->Call("GetParameter", args).ToLong(), 12);
  offlinePublic = true;
  Args create{Variant("Missing One"), Variant("x"), Variant(true)};
  EXPECT_EQ(client->Call("GetParameter", create).ToString(), "x");
  EXPECT_FALSE(create[2].ToBool());
  session.MultiLanguage = true;
  Args multi{Variant("Recent Items"), Variant::Long(10), Variant(false), Variant(true), Variant(),
             Variant(true)};
  client->Call("GetParameter", multi);
  EXPECT_FALSE(multi[5].ToBool());
}

}  // namespace
}  // namespace qv::parameters::test
