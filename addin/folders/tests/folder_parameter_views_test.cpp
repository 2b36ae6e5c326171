// The folder set as the parameters see it: the "Parameters" folder (online
// or its checked cached copy), the store questions, the folders of the set
// with their message classes, and the paths they forget.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/folders/folder_parameter_views.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/proptags.h"

namespace qv::folders::test {
namespace {

// The store session's resolution: an EntryID opens in the public store, a
// folder stays as it is unless the test says otherwise; the online folder
// of a cached copy is the test's.
class ViewsResolutionFake : public ParameterFolderResolution {
 public:
  // Only a reference to the session objects is kept, so they must outlive the fake. The fixture
  // gets this from its base class, whose members are built before its own and destroyed after
  // them.
  explicit ViewsResolutionFake(const runtime::SessionObjects& objects) : objects_(objects) {}
  // When set, this function takes over completely: ids passed to it are neither recorded nor
  // opened.
  std::function<Variant(const Variant&)> resolve;
  Variant online = Variant::Nothing();
  std::string publicStoreId;
  // Only ids that came as text are recorded, in the order asked. A test can so prove which classes
  // were resolved, and that one without an id was never asked about.
  std::vector<std::string> idsResolved;

  Variant ResolveFolder(const Variant& folder) override {
    if (resolve) return resolve(folder);
    if (folder.IsObject()) return folder;
    idsResolved.push_back(folder.ToString());
    return CallMember(stores::NameSpaceOf(objects_), "GetFolderFromID", {folder, Variant(publicStoreId)});
  }
  // The argument is ignored. As long as a test sets nothing, the answer is Nothing, which means
  // there is no online folder.
  Variant GetPublicFolder(const Variant&) override { return online; }

 private:
  const runtime::SessionObjects& objects_;
};

class FolderParameterViewsTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    // The Parameters folder is only given while there is a client object; the first test takes it
    // away again to show this.
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    resolution.publicStoreId = mapi::ToHex(store.publicStore->EntryId());
    // The folder holds exactly one message, which the first test reads back by its number and
    // subject.
    parametersFolder = store.root->CreateSubfolder("Parameters");
    mapi::testing::AddMessage(*parametersFolder, "Client Code");
  }
  FolderClassPtr Put(const std::string& alias, const mapi::FolderPtr& folder) { return PutClass(model, alias, folder); }
  // Both times are written together, since the choice between copy and online folder depends on
  // creation and modification time as a pair.
  static void Stamp(const mapi::FolderPtr& folder, double created, double modified) {
    folder->SetProps({{mapi::tags::PR_CREATION_TIME, mapi::PropValue::Systime(Date{created})},
                      {mapi::tags::PR_LAST_MODIFICATION_TIME, mapi::PropValue::Systime(Date{modified})}});
  }

  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  ViewsResolutionFake resolution{objects};
  // The last argument is qualified to name the member of the store session fixture; the plain name
  // finds the neighbours handed to `model` above.
  FolderSetParameterViews views{model, classes, resolution, stores::test::StoreSessionTest::neighbours};
  mapi::FolderPtr parametersFolder;
};

TEST_F(FolderParameterViewsTest, TheParametersFolderIsTheFolderOfItsClass) {
  EXPECT_EQ(views.ParametersFolder(), nullptr) << "no class";
  Put("Parameters", parametersFolder);
  // No times are stamped and no online folder is given, so in this setup the folder of the class
  // must be taken as it stands, without the comparison the Exchange setups make.
  general->With("SetupAs", Variant("Mailbox-Online"));
  parameters::ParameterFolderPtr folder = views.ParametersFolder();
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->EntryIdHex(), mapi::ToHex(parametersFolder->EntryId()));
  ASSERT_EQ(folder->Count(), 1);
  std::string subject, body;
  // Items are numbered from 1, so with a count of 1 this reads the only one.
  ASSERT_TRUE(folder->ReadItem(1, subject, body));
  EXPECT_EQ(subject, "Client Code");

  objects.ClientObject = Variant::Nothing();
  // A new set with the same class is made, so the missing client object is the only thing left
  // that can explain the null answer.
  model.NewFolderSet();
  Put("Parameters", parametersFolder);
  EXPECT_EQ(views.ParametersFolder(), nullptr) << "no session, no folder";
}

TEST_F(FolderParameterViewsTest, InExchangeTheCachedCopyIsReadOnlyWhenItMatchesTheOnlineFolder) {
  general->With("SetupAs", Variant("Exch-Online"));
  Put("Parameters", store.cachedCopy);
  resolution.online = OutlookFolder(store.online);
  const std::string onlineId = mapi::ToHex(store.online->EntryId());
  const std::string copyId = mapi::ToHex(store.cachedCopy->EntryId());
  const double t = 45000.0;

  // The online folder is created at t and modified at t + 1. The copy is taken only when both of
  // its times equal these. A copy with t and t has not been changed since it was made and loses,
  // as does one modified at t + 2 or created at t - 1.
  const struct {
    const char* what;
    double copyCreated, copyModified;
    // A reference to one of the two id strings above, which must therefore be declared before the
    // table and live as long as it.
    const std::string& chosen;
  } cases[] = {
      {"never synchronised", t, t, onlineId},
      {"synchronised, same times", t, t + 1, copyId},
      {"modified since", t, t + 2, onlineId},
      {"made at another time", t - 1, t + 1, onlineId},
  };
  Stamp(store.online, t, t + 1);
  for (const auto& c : cases) {
    Stamp(store.cachedCopy, c.copyCreated, c.copyModified);
    parameters::ParameterFolderPtr folder = views.ParametersFolder();
    ASSERT_NE(folder, nullptr) << c.what;
    EXPECT_EQ(folder->EntryIdHex(), c.chosen) << c.what;
  }
  // This holds although the last case just chose the online folder: the question is about the
  // folder the class names, not about the one last handed out.
  EXPECT_TRUE(views.ParametersFolderIsCachedCopy());

  // The copy is not a fallback. With nothing online to compare it with, and its own times not
  // matching, no folder is given at all.
  resolution.online = Variant::Nothing();
  Stamp(store.cachedCopy, t, t + 2);
  EXPECT_EQ(views.ParametersFolder(), nullptr) << "no online folder and a copy that fails its tests";
}

TEST_F(FolderParameterViewsTest, InExchangeAnOnlineFolderIsComparedWithTheCopyItResolvesTo) {
  general->With("SetupAs", Variant("Exch-Offline"));
  Put("Parameters", store.online);
  const double t = 45000.0;
  // Equal times on both sides, with the modification later than the creation, make the copy pass,
  // so the class's online folder is replaced by the copy it resolves to.
  Stamp(store.online, t, t + 1);
  Stamp(store.cachedCopy, t, t + 1);
  resolution.resolve = [&](const Variant&) { return OutlookFolder(store.cachedCopy); };
  EXPECT_EQ(views.ParametersFolder()->EntryIdHex(), mapi::ToHex(store.cachedCopy->EntryId()));
  // The return type has to be written out, because the body only raises and gives the compiler no
  // Variant to deduce it from. The error must be absorbed by the views and not reach the caller.
  resolution.resolve = [](const Variant&) -> Variant { Raise(91, "Resolve", "no copy"); };
  EXPECT_EQ(views.ParametersFolder()->EntryIdHex(), mapi::ToHex(store.online->EntryId()))
      << "a copy that cannot be found leaves the online folder";
  EXPECT_FALSE(views.ParametersFolderIsCachedCopy());
}

TEST_F(FolderParameterViewsTest, StoreQuestionsAreAboutTheRootFolder) {
  general->With("QuorvelFolder", OutlookFolder(store.root)).With("SetupAs", Variant("Exch-Online"));
  EXPECT_EQ(views.SetupAs(), "Exch-Online");
  EXPECT_FALSE(views.RootInPersonalFile());
  EXPECT_FALSE(views.OfflineInPublicStore()) << "online";
  // Only the connection of the profile changes while SetupAs still reads "Exch-Online", so the
  // offline answer follows the actual connection and not the setup text.
  store.profile->SetConnectionMode(mapi::olCachedDisconnected);
  EXPECT_TRUE(views.OfflineInPublicStore());

  // The profile is still disconnected here, so the False for the offline question is owed to the
  // kind of store alone.
  general->With("QuorvelFolder", OutlookFolder(store.fileRoot));
  EXPECT_TRUE(views.RootInPersonalFile());
  EXPECT_FALSE(views.OfflineInPublicStore()) << "not a public store";
}

TEST_F(FolderParameterViewsTest, FoldersAndClassesExistByAlias) {
  // The alias differs from the name of the folder behind it, so the lookup is shown to go by the
  // alias. The second case of the table shows that case does not matter.
  Put("Field Changes", store.System("Journals"));
  // A class without a folder separates the two questions: the class exists, its folder does not.
  Put("Field Mappings", nullptr);
  const struct {
    const char* alias;
    bool folder, folderClass;
  } cases[] = {{"Field Changes", true, true},
               {"field changes", true, true},
               {"Field Mappings", false, true},
               {"Nowhere", false, false},
               {"", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(views.FolderExists(c.alias), c.folder) << c.alias;
    EXPECT_EQ(views.FolderClassExists(c.alias), c.folderClass) << c.alias;
  }
}

TEST_F(FolderParameterViewsTest, TheFoldersOfTheSetResolveByTheirIdAndGiveTheirMessageClass) {
  Put("Companies", store.System("Companies"));
  Put("Tasks", store.System("Tasks"));
  Put("Loose", nullptr);
  std::vector<parameters::SetFolder> folders = views.Folders();
  ASSERT_EQ(folders.size(), 3U);
  EXPECT_EQ(folders[0].alias, "Companies");
  EXPECT_TRUE(folders[0].resolves);
  EXPECT_EQ(folders[0].defaultMessageClass, "IPM.Contact");
  EXPECT_EQ(folders[1].alias, "Tasks");
  EXPECT_EQ(folders[1].defaultMessageClass, "IPM.Task");
  EXPECT_EQ(folders[2].alias, "Loose");
  EXPECT_FALSE(folders[2].resolves) << "no FolderID";
  // The ids are asked for once each and in the order of the set. "Loose" adds no entry, since a
  // class without an id must not reach the resolution.
  EXPECT_EQ(resolution.idsResolved,
            (std::vector<std::string>{mapi::ToHex(store.System("Companies")->EntryId()),
                                      mapi::ToHex(store.System("Tasks")->EntryId())}));
}

TEST_F(FolderParameterViewsTest, EveryClassForgetsItsPath) {
  FolderClassPtr companies = Put("Companies", store.System("Companies"));
  // Added without a key, this class cannot be found by alias, so forgetting the paths has to go
  // through all entries and not through a list of aliases.
  FolderClassPtr loose = model.Folders().add(model.NewFolderClass());
  companies->SetFolderPath("\\\\Public Folders\\Quorvel\\Companies");
  loose->SetFolderPath("\\\\Somewhere");
  views.ForgetFolderPaths();
  EXPECT_EQ(companies->FolderPath(), "");
  EXPECT_EQ(loose->FolderPath(), "") << "an entry without a key too";
}

}  // namespace
}  // namespace qv::folders::test
