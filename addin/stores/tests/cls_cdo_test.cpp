// clsCDO: the logon and its failures, the online flag and the store
// location, the public-store names and the probe of the profile's stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/stores/cls_cdo.h"
#include "addin/stores/store_names.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/progid.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"

namespace qv::stores {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::MakeList;

// Adds a view of the recorded boxes by prompt alone, in the order shown, for tests that count and
// compare messages.
class ClsCdoTest : public test::StoreSessionTest {
 protected:
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const auto& b : boxes.shown) prompts.push_back(b.prompt);
    return prompts;
  }
};

// Covers both sides of the logon: the names and the flag are filled in by it, while the logoff
// ends only the active state and leaves the user, the store id and the folder names readable.
TEST_F(ClsCdoTest, LogonReadsTheUserThePublicStoreNamesAndTheFirstOnlineState) {
  EXPECT_FALSE(cdo->Active());
  EXPECT_FALSE(cdo->StoredOnline());
  LogOn();
  EXPECT_TRUE(cdo->Active());
  EXPECT_EQ(cdo->CurrentUser(), "Alice Example");
  EXPECT_EQ(cdo->PublicStoreName(), store.publicStore->DisplayName());
  EXPECT_EQ(cdo->AllPublicFoldersName(), "All Public Folders");
  EXPECT_EQ(cdo->PublicFavoritesName(), "Favorites");
  EXPECT_TRUE(cdo->StoredOnline()) << "the client is online";
  EXPECT_TRUE(boxes.shown.empty());
  // Reads through the automation face, as scripts do, to show that the session's CDO object is the
  // one that was logged on.
  EXPECT_TRUE(GetMember(runtime::ObjectOf(objects.CDO), "Active").ToBool());

  cdo->SetInfoStore("ABCD");
  LetMember(runtime::ObjectOf(objects.CDO), "CurrentUser", Variant("Someone"));
  cdo->Logoff();
  EXPECT_FALSE(cdo->Active());
  EXPECT_EQ(GetMember(runtime::ObjectOf(objects.CDO), "InfoStore").ToString(), "ABCD") << "kept by the logoff";
  EXPECT_EQ(cdo->CurrentUser(), "Someone");
  EXPECT_EQ(cdo->AllPublicFoldersName(), "All Public Folders");
}

TEST_F(ClsCdoTest, WithoutCdoTheLogonFailsWithTheVersionsMessage) {
  const struct {
    const char* version;
    bool securityPackage;
  } cases[] = {{"9.0", false}, {"10.0", true}, {"11.0", true}, {"12.0", false}};
  for (const auto& c : cases) {
    // Only the client changes between the cases; the clsCDO stays the same, so the logon has to
    // read the version afresh to choose its message.
    StartClient(c.version);
    boxes.shown.clear();
    // A null factory makes MAPI.Session impossible to create for as long as `gone` lives, which is
    // one pass of the loop.
    ScopedProgId gone("MAPI.Session", nullptr);
    EXPECT_FALSE(cdo->Logon()) << c.version;
    ASSERT_EQ(boxes.shown.size(), 1U) << c.version;
    const auto& box = boxes.shown[0];
    if (c.securityPackage) {
      EXPECT_NE(box.prompt.find("\nQuorvel requires the Outlook Security Features Administrative Package to be "
                                "installed.\nPlease contact your Administrator. Quorvel will be shut down."),
                std::string::npos)
          << c.version;
      EXPECT_EQ(box.buttons, 16);
      EXPECT_EQ(box.title, "Quorvel");
    } else {
      EXPECT_NE(box.prompt.find("\nError loading CDO Library"), std::string::npos) << c.version;
      EXPECT_EQ(box.buttons, 48);
      EXPECT_EQ(box.title, "Creating CDO");
    }
    // rfind with position 0 can only match at the start, so this asks whether the prompt begins
    // with the description of error 429.
    EXPECT_EQ(box.prompt.rfind(StandardDescription(429), 0), 0U) << "the error's description first: " << box.prompt;
  }
}

TEST_F(ClsCdoTest, AnOldRedemptionIsRefused) {
  // Each is older by a different part: 324 is below 325 in the last, 3 below 4 in the second
  // whatever follows it, and 2 below 3 in the first with no further parts given.
  for (const char* version : {"3.4.0.324", "3.3.9.999", "2"}) {
    boxes.shown.clear();
    // The factory captures `version` by value, so each creation reports the version of its own
    // pass. The fake has only the members the logon needs here.
    ScopedProgId old("Redemption.MAPIUtils", [version] {
      auto utils = FakeObject::Make("MAPIUtils");
      utils->With("Version", Variant(version)).With("MAPIOBJECT", Variant::Nothing());
      return ObjectPtr(utils);
    });
    EXPECT_FALSE(cdo->Logon()) << version;
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].prompt,
              std::string("The Version of Redemption required to run Quorvel must be {3.4.0.325} or later. The "
                          "currently installed Version of Redemption is {") +
                  version + "}. Please contact your System Administrator.");
    EXPECT_EQ(boxes.shown[0].buttons, 16);
    EXPECT_EQ(boxes.shown[0].title, "Quorvel");
  }
  boxes.shown.clear();
  // Exactly the required version is accepted, so the limit is inclusive.
  ScopedProgId current("Redemption.MAPIUtils", [] {
    auto utils = FakeObject::Make("MAPIUtils");
    utils->With("Version", Variant("3.4.0.325")).With("MAPIOBJECT", Variant::Nothing());
    return ObjectPtr(utils);
  });
  EXPECT_TRUE(cdo->Logon());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST(RedemptionVersion, ComparedPartByPartAsNumbers) {
  const struct {
    const char* version;
    bool older;
  } cases[] = {{"3.4.0.324", true}, {"3.4.0.325", false}, {"3.4.0.1000", false}, {"3.10.0.0", false},
               {"3.4", true},       {"3.4.1", false},     {"4.8.0.1184", false}, {"0", true}};
  for (const auto& c : cases) EXPECT_EQ(VersionOlder(c.version, kRequiredRedemption), c.older) << c.version;
}

// Profile and connection mode both say offline, yet the flag stored at the logon is returned: with
// the root in a personal file the connection does not matter, and SetupAs stays as it was.
TEST_F(ClsCdoTest, ARootInAPersonalFileKeepsTheStoredFlag) {
  LogOn();
  ASSERT_TRUE(cdo->StoredOnline());
  general->With("QuorvelFolder", OutlookFolder(store.fileRoot)).With("SetupAs", Variant("PST-Online"));
  store.profile->SetOffline(true);
  store.profile->SetConnectionMode(mapi::olCachedDisconnected);
  EXPECT_TRUE(cdo->OnLine());
  EXPECT_EQ(general->Value("SetupAs").ToString(), "PST-Online") << "not touched";
  EXPECT_TRUE(boxes.shown.empty());
}

// The result and SetupAs can differ. Under 11.0 an offline client in olOnline mode gives false but
// keeps "Exch-Online", as SetupAs follows the connection mode there. Under 10.0 the mode is not
// consulted: olCachedDisconnected still counts as online, and both values follow Offline.
TEST_F(ClsCdoTest, OnlineStateByConnectionModeAndVersion) {
  const struct {
    const char* version;
    bool offline;
    int mode;
    bool online;
    const char* setupAs;
  } cases[] = {
      {"11.0", false, mapi::olOnline, true, "Exch-Online"},
      {"11.0", false, mapi::olCachedDisconnected, false, "Exch-Offline"},
      {"11.0", false, mapi::olCachedOffline, false, "Exch-Offline"},
      {"11.0", true, mapi::olOnline, false, "Exch-Online"},
      {"11.0", false, mapi::olCachedConnectedFull, true, "Exch-Online"},
      {"10.0", false, mapi::olCachedDisconnected, true, "Exch-Online"},
      {"10.0", true, mapi::olOnline, false, "Exch-Offline"},
  };
  general->With("QuorvelFolder", OutlookFolder(store.root));
  for (const auto& c : cases) {
    StartClient(c.version);
    store.profile->SetOffline(c.offline);
    store.profile->SetConnectionMode(c.mode);
    // Cleared for each case, so that a value left by the case before cannot satisfy the check.
    general->With("SetupAs", Variant(""));
    EXPECT_EQ(cdo->OnLine(), c.online) << c.version << " " << c.offline << " " << c.mode;
    EXPECT_EQ(general->Value("SetupAs").ToString(), c.setupAs) << c.version << " " << c.offline << " " << c.mode;
  }
  // This client has no Offline property to ask, so the stored flag is returned. It is false on
  // either account: nothing has logged on and the last case ended offline. SetupAs is not
  // rewritten.
  StartClient("9.0");
  general->With("SetupAs", Variant("Exch-Online"));
  EXPECT_EQ(cdo->OnLine(), false) << "without Offline the stored flag";
  EXPECT_EQ(general->Value("SetupAs").ToString(), "Exch-Online");
}

TEST_F(ClsCdoTest, BeforeClsGeneralTheStoredFlagComesBack) {
  // Without clsGeneral there is no root to look at, so the flag read at the logon stands even
  // after the profile goes offline.
  objects.General = nullptr;
  LogOn();
  store.profile->SetOffline(true);
  EXPECT_TRUE(cdo->OnLine());
}

// The warning belongs to the change from online to offline, not to being offline: the first OnLine
// shows it and the second, with nothing changed, does not. Going online again arms it once more,
// which is why the last part needs a different root to show that no box comes.
TEST_F(ClsCdoTest, GoingOfflineWithAnUnsynchronisedRootWarnsOnce) {
  LogOn();
  ASSERT_TRUE(cdo->StoredOnline());
  general->With("QuorvelFolder", OutlookFolder(store.cachedCopy));
  store.profile->SetOffline(true);
  EXPECT_FALSE(cdo->OnLine());
  ASSERT_EQ(boxes.shown.size(), 1U);
  EXPECT_EQ(boxes.shown[0].prompt.rfind("Quorvel is unable to continue working Offline.", 0), 0U);
  EXPECT_EQ(boxes.shown[0].buttons, 48);
  EXPECT_FALSE(cdo->OnLine());
  EXPECT_EQ(boxes.shown.size(), 1U) << "not again";

  store.profile->SetOffline(false);
  EXPECT_TRUE(cdo->OnLine());
  general->With("QuorvelFolder", OutlookFolder(store.online));
  store.profile->SetOffline(true);
  EXPECT_FALSE(cdo->OnLine());
  EXPECT_EQ(boxes.shown.size(), 1U) << "a root that is no cached copy is synchronised";
}

// For a client without Offline, the logon takes the flag from the public store. The flag is worked
// out at the logon, so each change of the profile is followed by a logoff and a new logon before
// it is checked.
TEST_F(ClsCdoTest, SetOnlineStatusWithoutOfflineReadsThePublicStore) {
  StartClient("9.0");
  store.profile->SetOffline(true);
  LogOn();
  EXPECT_FALSE(cdo->StoredOnline()) << "the public store is offline";
  store.profile->SetOffline(false);
  cdo->Logoff();
  LogOn();
  EXPECT_TRUE(cdo->StoredOnline());

  // A profile without public folders.
  store.profile->DetachStore(*store.publicStore);
  // With the public store detached there is nothing to read the state from, and the flag becomes
  // false although the profile is online.
  cdo->Logoff();
  LogOn();
  EXPECT_EQ(cdo->PublicStoreName(), "");
  EXPECT_FALSE(cdo->StoredOnline());

  StartClient("11.0");
  store.profile->SetConnectionMode(mapi::olCachedDisconnected);
  cdo->Logoff();
  LogOn();
  EXPECT_FALSE(cdo->StoredOnline()) << "cached and disconnected";
  // The mode set above belongs to the profile and is still olCachedDisconnected; version 10 does
  // not look at it, so the flag comes from Offline alone and is true even without a public store.
  StartClient("10.0");
  cdo->Logoff();
  LogOn();
  EXPECT_TRUE(cdo->StoredOnline()) << "no connection mode: Not Offline";
}

// A CDO session of the test's own, whose stores the test makes.
class ProbedStoresTest : public ClsCdoTest {
 protected:
  // Shared by the tree folder and the store's field, because the tree is recognised by this id.
  static constexpr const char* kTreeId = "00000001AAAA";

  // Favorites is listed before the tree on purpose: code that took the first folder for the tree
  // would swap the two names.
  FakePtr PublicStore() {
    auto tree = FakeObject::Make("Folder");
    tree->With("ID", Variant(kTreeId)).With("Name", Variant("All Public Folders"));
    auto favorites = FakeObject::Make("Folder");
    favorites->With("ID", Variant("00000001BBBB")).With("Name", Variant("Favorites"));
    auto root = FakeObject::Make("Folder");
    root->With("Folders", Variant(ObjectPtr(MakeList("Folders", {Variant(ObjectPtr(favorites)), Variant(ObjectPtr(tree))}))));
    auto s = FakeObject::Make("InfoStore");
    s->With("Name", Variant("Public Folders")).With("ID", Variant("00C0FFEE")).With("RootFolder", Variant(ObjectPtr(root)));
    // Only tag 0x66310102, asked for as a single argument, gives the tree's id; other requests get
    // an empty value. A store that answers with an id here is the public one.
    s->WithGetter("Fields", [](Args& a) -> Variant {
      auto field = FakeObject::Make("Field");
      field->With("Value", Variant(a.size() == 1 && a[0].ToLong() == 0x66310102 ? kTreeId : ""));
      return Variant(ObjectPtr(field));
    });
    return s;
  }
  // Its fields can be read but hold an empty value, so it passes the probe without being taken for
  // the public store.
  FakePtr GoodStore(const std::string& name) {
    auto s = FakeObject::Make("InfoStore");
    auto fields = FakeObject::Make("Fields");
    fields->With("Count", Variant::Long(3)).With("Value", Variant(""));
    s->With("Name", Variant(name)).With("ID", Variant("00AB")).With("Fields", Variant(ObjectPtr(fields)));
    return s;
  }
  // Reading the fields always raises, which is what the probe reports. A null `name` makes the
  // name raise as well, for the message that cannot say which store failed.
  FakePtr BrokenStore(const char* name) {
    auto s = FakeObject::Make("InfoStore");
    if (name) s->With("Name", Variant(name));
    else s->WithGetter("Name", [](Args&) -> Variant { Raise(err::Hresult(0x80040111), "MAPI", "logon failed"); });
    s->WithGetter("Fields", [](Args&) -> Variant { Raise(err::Hresult(0x80040111), "MAPI", "logon failed"); });
    return s;
  }
  // Call it before LogOn, as the logon creates the MAPI.Session that carries this list. `session_`
  // keeps the registration alive until TearDown.
  void UseStores(std::vector<FakePtr> stores) {
    std::vector<Variant> items;
    for (auto& s : stores) items.push_back(Variant(ObjectPtr(s)));
    auto list = MakeList("InfoStores", items);
    session_ = ProgIdFor(list);
  }
  std::unique_ptr<ScopedProgId> ProgIdFor(const FakePtr& list) {
    return std::make_unique<ScopedProgId>("MAPI.Session", [list] {
      auto s = FakeObject::Make("Session");
      s->With("Logon", Variant()).With("Logoff", Variant()).With("MAPIOBJECT", Variant::Nothing());
      s->With("InfoStores", Variant(ObjectPtr(list)));
      return ObjectPtr(s);
    });
  }

  void SetUp() override {
    ClsCdoTest::SetUp();
    utils_ = std::make_unique<ScopedProgId>("Redemption.MAPIUtils", [] {
      auto u = FakeObject::Make("MAPIUtils");
      u->With("Version", Variant("4.8.0.1184")).With("MAPIOBJECT", Variant::Nothing());
      return ObjectPtr(u);
    });
  }
  // The scoped registrations end before the base unregisters the names, so that whatever they
  // leave in the registry is removed too.
  void TearDown() override {
    session_.reset();
    utils_.reset();
    ClsCdoTest::TearDown();
  }

  std::unique_ptr<ScopedProgId> utils_;
  std::unique_ptr<ScopedProgId> session_;
};

TEST_F(ProbedStoresTest, ThePublicStoreNamesComeFromItsTree) {
  UseStores({GoodStore("Mailbox"), PublicStore()});
  LogOn();
  EXPECT_EQ(cdo->PublicStoreName(), "Public Folders");
  EXPECT_EQ(cdo->AllPublicFoldersName(), "All Public Folders") << "found among the root's folders";
  EXPECT_EQ(cdo->PublicFavoritesName(), "Favorites");
}

TEST_F(ProbedStoresTest, FailingStoresAfterThePublicStoreAreReportedOnlyOnline) {
  // The order matters: "Before" fails but stands ahead of the public store and is not reported. Of
  // the stores after it, "Archive" and the nameless one fail and "Fine" does not, which makes two
  // boxes.
  UseStores({BrokenStore("Before"), PublicStore(), BrokenStore("Archive"), GoodStore("Fine"), BrokenStore(nullptr)});
  objects.General = nullptr;
  LogOn();
  EXPECT_TRUE(boxes.shown.empty()) << "at the session start clsGeneral does not exist yet";
  objects.General = general;

  store.profile->SetOffline(true);
  // Asking for the state while offline has its own warning, which is cleared so that the next
  // check sees only what the probe itself shows.
  EXPECT_FALSE(cdo->OnLine());
  boxes.shown.clear();  // the warning of going offline with no root
  cdo->InitialiseMAPIStores();
  EXPECT_TRUE(boxes.shown.empty()) << "offline";

  store.profile->SetOffline(false);
  cdo->InitialiseMAPIStores();
  ASSERT_EQ(Prompts().size(), 2U) << "one per failing store after the public store";
  EXPECT_EQ(Prompts()[0],
            "Quorvel was unable to initialize the MAPI Store {Archive}. Quorvel may not function correctly and you may "
            "find some operations extremely slow. Please contact your Exchange Administrator for assistance.");
  // The store whose name cannot be read gets the general wording, with no name in braces.
  EXPECT_EQ(Prompts()[1].rfind("Quorvel was unable to initialize the MAPI Stores. Quorvel may not", 0), 0U);
  EXPECT_EQ(boxes.shown[0].buttons, 48);
}

// The language chooser reads the names again through the session's clsCDO
// (it used to reach a stand-in that raised 91): the names come back, and
// with `warnOffline` a failing store is reported offline too. Before the
// start-up has made clsCDO the request raises 91, which the chooser passes
// over.
TEST_F(ProbedStoresTest, TheLanguageChoosersStoreNamesAreReadAgainThroughClsCdo) {
  UseStores({GoodStore("Mailbox"), PublicStore(), BrokenStore("Archive")});
  LogOn();
  CdoStoreNames names{objects};
  // A wrong name is planted so that getting "Favorites" back proves a new read and not a value
  // kept from the logon.
  cdo->SetPublicFavoritesName("Stale");
  store.profile->SetOffline(true);
  EXPECT_FALSE(cdo->OnLine());
  boxes.shown.clear();  // the warning of going offline
  names.InitialiseMAPIStores(false);
  EXPECT_EQ(cdo->PublicFavoritesName(), "Favorites") << "read again";
  EXPECT_TRUE(boxes.shown.empty()) << "offline, not asked to warn";
  names.InitialiseMAPIStores(true);
  ASSERT_EQ(Prompts().size(), 1U) << "asked to warn offline too";
  EXPECT_EQ(Prompts()[0].rfind("Quorvel was unable to initialize the MAPI Store {Archive}.", 0), 0U);

  // `names` was made while the clsCDO was present and still raises now, so it looks the object up
  // in the session at each request.
  objects.CDO = nullptr;
  EXPECT_EQ(ErrorNumberOf([&] { names.InitialiseMAPIStores(false); }), err::ObjectNotSet);
  objects.CDO = cdo;
}

// The probe reports only stores that come after a public store, so without one even two broken
// stores show no box, and the names stay empty.
TEST_F(ProbedStoresTest, WithoutAPublicStoreNothingIsProbed) {
  UseStores({BrokenStore("One"), GoodStore("Two"), BrokenStore("Three")});
  LogOn();
  cdo->InitialiseMAPIStores();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(cdo->PublicStoreName(), "");
  EXPECT_EQ(cdo->AllPublicFoldersName(), "");
}

}  // namespace
}  // namespace qv::stores
