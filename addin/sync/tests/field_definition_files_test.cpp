// The reports' field definition files: the name part, the file's text, and
// the definition items kept in "Report Definitions".
#include "addin/sync/field_definition_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/folders/safe_file_name.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/test_support/status_cancel_fake.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"

namespace qv::sync {
namespace {

struct NamePartCase {
  const char* alias;
  // Whether the rewriting of the name applies. With false the alias comes back unchanged, blanks
  // and hyphen included.
  bool replace;
  const char* part;
};

class DefinitionNamePartTest : public ::testing::TestWithParam<NamePartCase> {};

TEST_P(DefinitionNamePartTest, FromTheAlias) {
  const NamePartCase& c = GetParam();
  EXPECT_EQ(DefinitionNamePart(c.alias, c.replace), c.part);
}

// With replacing on, each blank becomes one underscore, so " Two  Blanks" gives "_Two__Blanks"
// with nothing trimmed or merged. The hyphen changes only when the whole alias is "E-Mail" in
// either case, and the result is then spelled "E_Mail" even for "e-mail". "E-Mail Sent" keeps its
// hyphen and loses just the blank.
const NamePartCase kNameParts[] = {
    {"Contacts", false, "Contacts"},      {"Contacts", true, "Contacts"},
    {"Help Desk", false, "Help Desk"},    {"Help Desk", true, "Help_Desk"},
    {"E-Mail", false, "E-Mail"},          {"E-Mail", true, "E_Mail"},
    {"e-mail", true, "E_Mail"},           {"E-Mail Sent", true, "E-Mail_Sent"},
    {" Two  Blanks", true, "_Two__Blanks"},
};

INSTANTIATE_TEST_SUITE_P(Aliases, DefinitionNamePartTest, ::testing::ValuesIn(kNameParts));

TEST(FieldDefinitionTextTest, OneLinePerColumnWithItsTypeWordAndLength) {
  struct TypeCase {
    int type;
    long size;
    const char* line;
  };
  // The last number on a line is the size the column was appended with, so types given no size
  // show 0. Several ADO types share a word: adVarChar, adVarWChar and adChar are all String,
  // adDate and adDBTimeStamp both Date.
  const TypeCase cases[] = {
      {ado::adVarChar, 255, "C\tString\t255"},      {ado::adVarWChar, 80, "C\tString\t80"},
      {ado::adLongVarWChar, 0, "C\tMemo\t0"},      {ado::adInteger, 0, "C\tInteger\t0"},
      {ado::adDouble, 0, "C\tNumber\t0"},          {ado::adCurrency, 0, "C\tCurrency\t0"},
      {ado::adBoolean, 0, "C\tBoolean\t0"},        {ado::adDate, 0, "C\tDate\t0"},
      {ado::adDBTimeStamp, 0, "C\tDate\t0"},       {ado::adVarBinary, 16, "C\tBinary\t16"},
      {ado::adChar, 10, "C\tString\t10"},
  };
  for (const TypeCase& c : cases) {
    auto rs = ado::Recordset::Create();
    rs->Fields().Append("C", c.type, c.size);
    EXPECT_EQ(FieldDefinitionText(*rs), std::string(c.line) + "\r\n") << c.type;
  }
  auto rs = ado::Recordset::Create();
  rs->Fields().Append("Full Name", ado::adVarChar, 120);
  // A tab separates the three parts of a line, so one inside a column name has to become a blank,
  // or the line would read as four parts. Leaving out the size gives 0.
  rs->Fields().Append("Odd\tName", ado::adInteger);
  EXPECT_EQ(FieldDefinitionText(*rs), "Full Name\tString\t120\r\nOdd Name\tInteger\t0\r\n");
}

class FieldDefinitionFilesTest : public folders::test::FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    // The lookups by alias answer while a session runs.
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    // The alias and the folder's name are separate things here: alias "Contacts" leads to the
    // folder "QV Contacts", while "Help Desk" is both.
    definitions = store.root->CreateSubfolder("Report Definitions", "IPF.Note");
    contacts = store.root->CreateSubfolder("QV Contacts", "IPF.Contact");
    helpDesk = store.root->CreateSubfolder("Help Desk", "IPF.Note");
    folders::test::PutClass(model, "Report Definitions", definitions);
    folders::test::PutClass(model, "Contacts", contacts);
    folders::test::PutClass(model, "Help Desk", helpDesk);
    // Keyed by folder name, not alias, because FieldsOf looks the columns up by the folder's Name.
    // "Report Definitions" has no entry and therefore counts as a folder without columns.
    columns["QV Contacts"] = {{"Full Name", ado::adVarChar, 255}, {"Birthday", ado::adDate, 0}};
    columns["Help Desk"] = {{"Subject", ado::adVarChar, 255}};
  }
  // Stands in for the reading of a folder's columns. A name that isn't in the map gets an empty
  // list from operator[], and the result is a recordset with no fields.
  Variant FieldsOf(const Variant& folder) {
    const std::string name = GetMember(folder, "Name").ToString();
    auto rs = ado::Recordset::Create();
    for (const auto& [column, type, size] : columns[name]) rs->Fields().Append(column, type, size);
    // ADO takes appended fields only while the recordset is closed, so opening comes last. Without
    // columns it stays closed.
    if (!columns[name].empty()) rs->Open();
    return Variant(std::static_pointer_cast<Object>(rs));
  }
  // The definition items: subject to the text of their one attachment.
  std::multimap<std::string, std::string> Items() const {
    // A multimap keeps two items with the same subject apart, so a duplicate left by a run makes
    // the comparisons fail. An item without exactly one attachment is listed with an empty text.
    std::multimap<std::string, std::string> items;
    for (const auto& m : definitions->Messages()) {
      std::string text;
      const auto attachments = m->Attachments();
      if (attachments.size() == 1) {
        const auto data = attachments[0]->Get(mapi::tags::PR_ATTACH_DATA_BIN);
        if (data) text.assign(data->Bin().begin(), data->Bin().end());
      }
      items.emplace(m->GetString(mapi::tags::PR_SUBJECT), text);
    }
    return items;
  }
  // Deletes the first item until none is left. The positions start at 1 and move up after each
  // delete, so counting upwards would skip items.
  void ClearDefinitions() {
    const Variant items = GetMember(OutlookFolder(definitions), "Items");
    while (GetMember(items, "Count").ToLong() > 0) CallMember(CallMember(items, "Item", {Variant::Long(1)}), "Delete");
  }
  // Lists the temporary folder with everything below it. The order of a directory walk is
  // unspecified, hence the sort before two lists are compared.
  std::vector<std::string> TempEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(env.TempDir())) {
      names.push_back(e.path().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const auto& box : boxes.shown) prompts.push_back(box.prompt);
    return prompts;
  }
  // Saves an item with no attachment, which Items() shows as an empty text. That tells an
  // untouched earlier item from one a run has made.
  void AddEarlier(const std::string& subject) {
    Variant item = CallMember(GetMember(OutlookFolder(definitions), "Items"), "Add", {Variant(kDefinitionClass)});
    LetMember(item, "Subject", Variant(subject));
    CallMember(item, "Save");
  }

  folders::FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  std::map<std::string, std::vector<std::tuple<std::string, int, long>>> columns;
  runtime::test::FakeTranslator translator;
  runtime::test::FakeStatusWindow status;
  stores::test::CancelFlagFake cancel;
  // Members are initialised in the order they are declared, so model, translator, status and
  // cancel have to stay above this one. The lambda reads columns only when called, which lets a
  // test change them between runs.
  FieldDefinitionFiles files{{tracer, model, [this](const Variant& f) { return FieldsOf(f); }, status, cancel,
                              translator, boxes}};
  mapi::FolderPtr definitions;
  mapi::FolderPtr contacts;
  mapi::FolderPtr helpDesk;
};

// The file text for the "QV Contacts" columns given in SetUp; the two have to change together.
const char* const kContactsText = "Full Name\tString\t255\r\nBirthday\tDate\t0\r\n";

TEST_F(FieldDefinitionFilesTest, OneAliasLeavesItsItemWithTheColumnsAndNoWindow) {
  const auto before = TempEntries();
  EXPECT_EQ(files.CreateFieldDefinitionFiles("Contacts"), 1);
  EXPECT_EQ(Items(), (std::multimap<std::string, std::string>{{"Contacts.ttx", kContactsText}}));
  EXPECT_TRUE(status.calls.empty());
  EXPECT_EQ(Prompts(), std::vector<std::string>{});
  // The private folder went with the file.
  EXPECT_EQ(TempEntries(), before);
  const auto message = definitions->Messages().front();
  EXPECT_EQ(message->GetString(mapi::tags::PR_MESSAGE_CLASS), kDefinitionClass);
}

TEST_F(FieldDefinitionFilesTest, ASecondRunReplacesTheItem) {
  files.CreateFieldDefinitionFiles("Contacts");
  columns["QV Contacts"].push_back({"Notes", ado::adLongVarWChar, 0});
  files.CreateFieldDefinitionFiles("Contacts");
  EXPECT_EQ(Items(), (std::multimap<std::string, std::string>{
                         {"Contacts.ttx", std::string(kContactsText) + "Notes\tMemo\t0\r\n"}}));
}

TEST_F(FieldDefinitionFilesTest, TheOtherFormOfTheNameIsReplacedToo) {
  const mapi::FolderPtr mail = store.root->FindSubfolder("E-Mail");
  ASSERT_TRUE(mail);
  folders::test::PutClass(model, "E-Mail", mail);
  // The map compares case, so this key has to match the folder's own Name, "E-mail", although the
  // alias is "E-Mail".
  columns["E-mail"] = {{"Subject", ado::adVarChar, 255}};
  struct FormCase {
    const char* alias;
    bool replace;
    const char* earlier;
    const char* now;
  };
  for (const FormCase c : {FormCase{"Help Desk", true, "Help Desk.ttx", "Help_Desk.ttx"},
                           FormCase{"Help Desk", false, "Help_Desk.ttx", "Help Desk.ttx"},
                           // No blank in it, yet "E-Mail" has a second form.
                           FormCase{"E-Mail", true, "E-Mail.ttx", "E_Mail.ttx"},
                           FormCase{"E-Mail", false, "E_Mail.ttx", "E-Mail.ttx"}}) {
    // Without this the item from the previous round would still be there and break the comparison
    // with a single item.
    ClearDefinitions();
    AddEarlier(c.earlier);
    files.CreateFieldDefinitionFiles(c.alias, c.replace);
    EXPECT_EQ(Items(), (std::multimap<std::string, std::string>{{c.now, "Subject\tString\t255\r\n"}})) << c.now;
  }
}

TEST_F(FieldDefinitionFilesTest, AFolderWithoutColumnsKeepsItsEarlierItem) {
  AddEarlier("Contacts.ttx");
  // FieldsOf now returns a closed recordset without fields. That is no error: the count is 0, no
  // message appears and the earlier item stays.
  columns["QV Contacts"].clear();
  EXPECT_EQ(files.CreateFieldDefinitionFiles("Contacts"), 0);
  EXPECT_EQ(Items(), (std::multimap<std::string, std::string>{{"Contacts.ttx", ""}}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FieldDefinitionFilesTest, AFileThatCannotBeWrittenMakesNoItemAndIsReported) {
  AddEarlier("Contacts.ttx");
  // No temporary folder to write in.
  env.Machine().SetSpecialFolder(win::SpecialFolder::Temporary, env.TempDir() / "missing");
  const int made = files.CreateFieldDefinitionFiles("Contacts");
  // Put back before the checks, as a failing ASSERT leaves the test at once.
  env.Machine().SetSpecialFolder(win::SpecialFolder::Temporary, env.TempDir());
  EXPECT_EQ(made, 0);
  // The earlier item survives a failed write, so it must not be deleted before the new file
  // exists.
  EXPECT_EQ(Items(), (std::multimap<std::string, std::string>{{"Contacts.ttx", ""}}));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find("{Contacts}"), std::string::npos) << boxes.shown[0].prompt;
  EXPECT_EQ(boxes.shown[0].buttons, 48);
}

TEST_F(FieldDefinitionFilesTest, AnAliasFromElsewhereNamesAFileInsideThePrivateFolder) {
  const mapi::FolderPtr odd = store.root->CreateSubfolder("Odd", "IPF.Note");
  folders::test::PutClass(model, "../../x:y", odd);
  columns["Odd"] = {{"Subject", ado::adVarChar, 10}};
  const auto before = TempEntries();
  EXPECT_EQ(files.CreateFieldDefinitionFiles("../../x:y"), 1);
  const auto attachments = definitions->Messages().front()->Attachments();
  ASSERT_EQ(attachments.size(), 1u);
  EXPECT_EQ(attachments[0]->Get(mapi::tags::PR_ATTACH_LONG_FILENAME)->Str(),
            modQuorvel::SafeFileName("../../x:y.ttx"));
  EXPECT_EQ(TempEntries(), before);
  // Seen from a folder directly below the temporary one, "../../x:y.ttx" would land in the
  // temporary folder's parent, which is the place checked here.
  EXPECT_EQ(std::filesystem::exists(env.TempDir().parent_path() / "x:y.ttx"), false);
}

TEST_F(FieldDefinitionFilesTest, EveryFolderWithProgressAndTheWindowTakenDown) {
  // An alias known to the model but with no folder behind it. With the three from SetUp it makes
  // four to go through.
  folders::test::PutClass(model, "Gone", nullptr);
  cancel.cancel = true;
  EXPECT_EQ(files.CreateFieldDefinitionFiles("", true), 0);
  EXPECT_FALSE(cancel.cancel);  // cleared on the way out, nothing written
  EXPECT_TRUE(Items().empty());

  // An empty alias means every folder. Of the four only Contacts and Help Desk give an item:
  // "Report Definitions" has no columns and "Gone" no folder. The cancel flag needs no reset,
  // since the first run cleared it.
  EXPECT_EQ(files.CreateFieldDefinitionFiles("", true), 2);
  EXPECT_EQ(Items(), (std::multimap<std::string, std::string>{{"Contacts.ttx", kContactsText},
                                                              {"Help_Desk.ttx", "Subject\tString\t255\r\n"}}));
  // Every folder advances the bar, the one without a folder too.
  const std::string last = "progress 4/4";
  EXPECT_NE(std::find(status.calls.begin(), status.calls.end(), last), status.calls.end());
  EXPECT_EQ(status.calls.back(), "unload");
}

TEST_F(FieldDefinitionFilesTest, WithoutTheReportDefinitionsFolderOnlyAMessage) {
  // Drops the aliases registered in SetUp, and only Contacts is put back. The folder itself is
  // still in the store, so Items() would show an item written there regardless.
  model.NewFolderSet();
  folders::test::PutClass(model, "Contacts", contacts);
  EXPECT_EQ(files.CreateFieldDefinitionFiles("Contacts"), 0);
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Cannot find Folder Alias Report Definitions."});
  EXPECT_TRUE(Items().empty());
}

}  // namespace
}  // namespace qv::sync
