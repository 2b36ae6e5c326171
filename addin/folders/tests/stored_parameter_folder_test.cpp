// A read that asks for the "Parameters" folder afresh (useCachedRS false)
// keeps the parameters it read while the folder's mark says nothing in the
// folder changed. Its answers must be what reading the folder again
// answers, after every change to the folder made through this store
// object, through another connection to the file, or to the recordset
// itself; a change elsewhere in the store keeps the read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/stored_parameter_folder.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "platform/ado/fields.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"

namespace qv::folders {
namespace {

// The folder under test and the plain one it is compared with get this same fixed key for every
// item, so a search key can never make their answers differ. SafeItem answers Nothing and leaves
// its bool argument as the caller set it.
struct KeyOnly : runtime::ItemIdentity {
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  std::string SearchKey(const Variant&) override { return "SK-STORED"; }
};

// SetUp stores the first three. "Added Later" is missing until a step adds it, so until then it
// checks that both readers answer the default for an absent name.
const std::vector<std::string> kNames = {"Recent Items", "Category PickList", "Home Page", "Added Later"};
// Both readers answer this for a name that is not there. No item may carry it as its body, or a
// missing parameter could not be told from a stored one.
const char* const kNone = "<none>";

void SaveBody(mapi::Message& m, const std::string& body) {
  m.Set(mapi::tags::PR_BODY, mapi::PropValue::String(body));
  m.SaveChanges();
}

// The message is already saved with its body when it is returned, so a step that only calls this
// has made its whole change.
mapi::MessagePtr AddItem(mapi::Folder& folder, const std::string& name, const std::string& body) {
  auto m = mapi::testing::AddMessage(folder, name, "IPM.Post");
  SaveBody(*m, body);
  return m;
}

// The message of that subject in the folder, as `store` reads it.
mapi::MessagePtr ItemNamed(mapi::Store& store, mapi::ObjectId folder, const std::string& name) {
  // The folder is asked for its messages at each call, so a step edits the item as that connection
  // lists it now. The first match wins. With no match the answer is null, which the steps
  // dereference unchecked: a step may only name an item that exists by then.
  for (const auto& m : store.FolderById(folder)->Messages()) {
    if (m->GetString(mapi::tags::PR_SUBJECT) == name) return m;
  }
  return nullptr;
}

class StoredParameterFolderTest : public parameters::test::ParameterTest {
 protected:
  KeyOnly identity;
  mapi::testing::StoreFixture profile;
  mapi::testing::TempDir dir;
  std::string path;
  // Two connections to one file. The folder under test reads through `mine`; a change made through
  // `theirs` goes past that store object altogether.
  mapi::StorePtr mine, theirs;
  mapi::FolderPtr parameters, elsewhere;
  std::shared_ptr<outlook::Session> client;

  void SetUp() override {
    ParameterTest::SetUp();
    profile = mapi::testing::CopyOfBuiltStores();
    path = dir.File("parameters.qvstore");
    mine = mapi::Store::Create(path, mapi::StoreKind::PersonalFile);
    parameters = mine->Root()->CreateSubfolder("Parameters", "IPF.Note");
    elsewhere = mine->Root()->CreateSubfolder("Elsewhere", "IPF.Note");
    AddItem(*parameters, "Recent Items", "10");
    AddItem(*parameters, "Category PickList", "Categories");
    AddItem(*parameters, "Home Page", "start");
    theirs = mapi::Store::Open(path);
    client = outlook::Session::Create(profile.profile);
    parts.folders.folder = std::make_shared<StoredParameterFolder>(Variant(client->WrapFolder(parameters)), identity);
  }
  // The folder holds an object wrapped by `client`, so it is released first, then the client, and
  // the base fixture last.
  void TearDown() override {
    parts.folders.folder.reset();
    client.reset();
    ParameterTest::TearDown();
  }

  // The default is a text no item holds, so an absent name cannot pass for an empty value, and
  // translation is off so that the stored text itself is compared.
  Variant ReadAfresh(const std::string& name) {
    parameters::ParameterRead read;
    read.useCachedRS = false;
    read.translate = false;
    read.defaultValue = Variant(std::string(kNone));
    return GetParameter(name, read);
  }

  // What reading the folder again answers: every item read through a
  // connection of its own, the first row of the name, or the default.
  std::string ReadAgain(const std::string& name) {
    // A new connection for each call keeps anything held by `mine`, `theirs` or an earlier call
    // out of the expected answer.
    const mapi::StorePtr fresh = mapi::Store::Open(path);
    parameters::OutlookParameterFolder plain(Variant(client->WrapFolder(fresh->FolderById(parameters->Id()))),
                                             identity);
    EXPECT_FALSE(plain.ContentsMark().has_value());
    const auto rs = parameters::GetAllParameters(tracer, plain);
    rs->SetFilter(Variant(std::string()));
    // ADO raises an error for MoveFirst on an empty recordset. Without rows the move is skipped,
    // the loop ends at once and the default is answered.
    if (rs->RecordCount() > 0) rs->MoveFirst();
    while (!rs->Eof()) {
      if (rs->Field(Variant(std::string("Parameter"))).Value().ToString() == name) {
        return rs->Field(Variant(std::string("Value"))).Value().ToString();
      }
      rs->MoveNext();
    }
    return kNone;
  }
};

// The steps share one store and build on each other: "Added Later" must be added before the other
// connection edits it, and "Home Page" deleted before it is added again. After each step every
// name is read both ways and the two answers must agree.
TEST_F(StoredParameterFolderTest, AReadAskingForTheFolderAfreshAnswersWhatReadingItAgainAnswersAfterEveryChange) {
  struct Step {
    const char* what;
    std::function<void()> run;
    bool folderChanges;
  };
  const Step steps[] = {
      {"nothing changed", [] {}, false},
      {"this connection changes a body", [&] { SaveBody(*ItemNamed(*mine, parameters->Id(), "Recent Items"), "20"); },
       true},
      {"another connection changes a body",
       [&] { SaveBody(*ItemNamed(*theirs, parameters->Id(), "Recent Items"), "30"); }, true},
      {"this connection adds an item", [&] { AddItem(*parameters, "Added Later", "mine"); }, true},
      {"another connection changes the added item",
       [&] { SaveBody(*ItemNamed(*theirs, parameters->Id(), "Added Later"), "theirs"); }, true},
      {"a change in another folder of the store", [&] { AddItem(*elsewhere, "Recent Items", "99"); }, false},
      {"another connection deletes an item",
       [&] { ItemNamed(*theirs, parameters->Id(), "Home Page")->Delete(mapi::DeleteMode::Hard); }, true},
      {"another connection adds it again", [&] { AddItem(*theirs->FolderById(parameters->Id()), "Home Page", "back"); },
       true},
      {"this connection deletes an item softly",
       [&] { ItemNamed(*mine, parameters->Id(), "Category PickList")->Delete(mapi::DeleteMode::Soft); }, true},
      {"a row of the recordset changed in it",
       [&] {
         // This edit goes through the kept recordset itself, not through a message. The step
         // expects a change, so the next read may not go on answering from that same recordset
         // object.
         session.recordset->SetFilter(Variant(std::string()));
         session.recordset->MoveFirst();
         session.recordset->Field(Variant(std::string("Value"))).SetValue(Variant(std::string("edited")));
         session.recordset->Update();
       },
       true},
      {"a parameter created through the read",
       [&] {
         parameters::ParameterRead create;
         create.createParameter = true;
         create.translate = false;
         create.defaultValue = Variant(std::string("made"));
         EXPECT_EQ(GetParameter("Created Here", create).ToString(), "made");
       },
       true},
  };
  // This first round also loads the recordset. Without it the step "nothing changed" would see its
  // first load and take it for a change.
  for (const std::string& name : kNames) EXPECT_EQ(ReadAfresh(name).ToString(), ReadAgain(name)) << name;
  for (const Step& step : steps) {
    // Holding the old recordset keeps it alive, so a new one cannot be given its address and the
    // pointer comparison below truly tells a fresh read from a kept one.
    const std::shared_ptr<ado::Recordset> before = session.recordset;
    step.run();
    for (const std::string& name : kNames) {
      EXPECT_EQ(ReadAfresh(name).ToString(), ReadAgain(name)) << step.what << ": " << name;
    }
    EXPECT_EQ(ReadAfresh("Created Here").ToString(), ReadAgain("Created Here")) << step.what;
    // Unchanged contents are not read again; changed ones are.
    EXPECT_EQ(session.recordset != before, step.folderChanges) << step.what;
  }
}

TEST_F(StoredParameterFolderTest, AFolderThatTellsNoMarkIsReadAgainAtEachReadAskingAfresh) {
  EXPECT_FALSE(StoredParameterFolder(Variant(std::string("not a folder")), identity).ContentsMark().has_value());
  // The in-memory folder tells no mark: a change it is not told of is
  // still seen by the next read asking afresh.
  Store("Home Page", "first");
  parts.folders.folder = folder;
  EXPECT_EQ(ReadAfresh("Home Page").ToString(), "first");
  // The item is altered directly, without a call that could announce it. A recordset kept from the
  // read before would still answer "first" here.
  folder->items.front().second = "second";
  EXPECT_EQ(ReadAfresh("Home Page").ToString(), "second");
}

// Each comparison starts from a fresh copy and alters one member, so a failure points at that
// member: `changes` goes from 3 to 4, `folder` from 7 to 8 and `dataVersion` from 2 to 3.
TEST(StoredParameterFolderMark, AMarkWhoseHolderIsGoneMatchesNothingNotEvenItself) {
  auto holder = std::make_shared<int>(0);
  const runtime::FolderContentsMark mark{holder, 7, 3, 2};
  runtime::FolderContentsMark other = mark;
  EXPECT_TRUE(mark.SameAs(other));
  other.changes = 4;
  EXPECT_FALSE(mark.SameAs(other));
  other = mark;
  other.folder = 8;
  EXPECT_FALSE(mark.SameAs(other));
  other = mark;
  other.dataVersion = 3;
  EXPECT_FALSE(mark.SameAs(other));
  other = mark;
  other.store = std::make_shared<int>(0);
  EXPECT_FALSE(mark.SameAs(other));
  // The mark refers to its holder without keeping it alive, so dropping the test's only owner ends
  // the holder. All the numbers still agree, yet the mark no longer vouches for anything.
  holder.reset();
  EXPECT_FALSE(mark.SameAs(mark));
}

}  // namespace
}  // namespace qv::folders
