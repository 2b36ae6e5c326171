// The folder directory and the lookups by folder and item as scripts and
// the other programs ask them through ClientObject: alias, pair and
// association-name lookups, folders and items of every form, the folder
// set, the root, default and CDO folders, the Exchange server, the public
// folder names, class members by name and new aliases.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/client_folder_members.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/entryid.h"

namespace qv::folders::test {
namespace {

// Outlook's own numbers for its default folders: olFolderInbox is 6 and olFolderSentMail is 5.
// They fetch the folders that the lookups by name are compared with.
constexpr std::int32_t kMembersTestInbox = 6;
constexpr std::int32_t kMembersTestSentItems = 5;

// Six classes are registered over a small folder tree: Companies with Regional below it, Contacts,
// the pair folder Company Contacts, and System with Users below it. The folder Loose exists in the
// store but has no class, so it serves the cases where nothing is found.
class ClientFolderMembersTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    general->With("QuorvelFolder", OutlookFolder(store.root)).With("SetupAs", Variant("Exch-Online"));
    pairFolder = store.root->CreateSubfolder("Company Contacts");
    regional = store.System("Companies")->CreateSubfolder("Regional");
    loose = store.root->CreateSubfolder("Loose");
    // The parent alias given to the upper folders is not itself a key of the set, so a climb
    // through the parents ends at them. Regional names Companies and Users names System, which
    // gives a second level.
    Put("Companies", store.System("Companies"), "IPM.Note.Quorvel");
    Put("Contacts", store.online, "IPM.Note.Quorvel");
    // The associations are set on what Put returns, after the class has joined the set. This works
    // because add gives back the class that the set holds.
    Put("Company Contacts", pairFolder, "IPM.Note.Quorvel")->Associations = {"Companies", "Contacts"};
    Put("System", store.System("System"), "IPM.Note.Quorvel");
    Put("Users", store.System("System")->FindSubfolder("Users"), "System");
    Put("Regional", regional, "Companies");
  }
  // Registers a class under its alias as key, with folder and store IDs in hex, the form in which
  // the tests compare them.
  FolderClassPtr Put(const std::string& alias, const mapi::FolderPtr& folder, const std::string& parentAlias) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    cls->SetParentFolderAlias(parentAlias);
    return model.Folders().add(cls, alias);
  }
  Variant Ask(const std::string& member, Args args = {}) { return CallMember(client, member, std::move(args)); }
  std::string AskText(const std::string& member, Args args = {}) { return Ask(member, std::move(args)).ToString(); }
  static std::string AliasOf(const Variant& cls) {
    return cls.IsObject() && !cls.IsNothing() ? GetMember(cls, "FolderAlias").ToString() : "<none>";
  }
  // The folder must already hold a message, so callers save one first. The CDO collection is
  // one-based, so 1 is the first.
  Variant FirstCdoMessage(const mapi::FolderPtr& folder) {
    return CallMember(GetMember(CdoFolder(folder), "Messages"), "Item", {Variant::Long(1)});
  }

  // The members are built over the model and the client over the session parts and the members, so
  // they must be declared in this order. The folders on the last line are filled in SetUp.
  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  parameters::test::SessionParts parts;
  std::unique_ptr<ClientFolderMembers> members = std::make_unique<ClientFolderMembers>(model);
  Variant client{parameters::test::HandedClient(parts.client, *members)};
  mapi::FolderPtr pairFolder, regional, loose;
};

// One lookup and the key of the class it should find, in the spelling the set holds.
struct MembersAliasCase {
  const char* alias1;
  const char* alias2;  // nullptr: not given
  const char* found;   // "<none>" when nothing is found
};

class ClientAliasLookupTest : public ClientFolderMembersTest,
                              public ::testing::WithParamInterface<MembersAliasCase> {};

TEST_P(ClientAliasLookupTest, AScriptFindsTheClassFolderAndPathOfAnAliasPairOrAssociationName) {
  const auto& c = GetParam();
  Args args{Variant(c.alias1)};
  // A null second alias leaves the argument out of the call altogether, which is not the same as
  // passing an empty text.
  if (c.alias2) args.emplace_back(c.alias2);
  const std::string what = std::string("'") + c.alias1 + "', '" + (c.alias2 ? c.alias2 : "-") + "'";
  Variant cls = Ask("GetFolderClassByAlias", args);
  EXPECT_EQ(AliasOf(cls), c.found) << what;
  Variant folder = Ask("GetFolderByAlias", args);
  std::string path = AskText("GetFolderPathByAlias", args);
  // A miss has three faces: no class, a folder that is Nothing and an empty path. The test stops
  // here because there is no held class to compare with.
  if (std::string(c.found) == "<none>") {
    EXPECT_TRUE(folder.IsNothing()) << what;
    EXPECT_EQ(path, "") << what;
    return;
  }
  FolderClassPtr held = model.FolderClassByKey(c.found);
  // Compares the instances: a script gets the class held by the set, not a copy, so what it
  // changes there is seen by the others.
  EXPECT_EQ(cls.AsObject(), ObjectPtr(held)) << what;
  EXPECT_EQ(IdOf(folder), held->FolderID()) << what;
  EXPECT_EQ(path, GetMember(folder, "FolderPath").ToString()) << what;
  // Must come after the path was asked for by alias, since that call is what leaves the path on
  // the class.
  EXPECT_EQ(held->FolderPath(), path) << "kept by the class: " << what;
}

// The cases cover letter case, both orders of a pair, and association names, where "Contact to
// Company Association" finds the class associated with Contacts and Companies. "System Users"
// finds Users through its parent's alias. A second alias that fits nothing does not spoil a direct
// hit: "Company Contacts" with "Anything" still finds Company Contacts, while "Companies" with
// "Teams" finds nothing, as that pair could exist but does not.
INSTANTIATE_TEST_SUITE_P(
    Aliases, ClientAliasLookupTest,
    ::testing::Values(MembersAliasCase{"Companies", nullptr, "Companies"},
                      MembersAliasCase{"companies", nullptr, "Companies"},
                      MembersAliasCase{"Contacts", "Companies", "Company Contacts"},
                      MembersAliasCase{"Companies", "Contacts", "Company Contacts"},
                      MembersAliasCase{"Contact to Company Association", nullptr, "Company Contacts"},
                      MembersAliasCase{"Company to Contact Association", nullptr, "Company Contacts"},
                      MembersAliasCase{"Team to Company to Contact Association", nullptr, "<none>"},
                      MembersAliasCase{"System Users", nullptr, "Users"},
                      MembersAliasCase{"Companies", "Teams", "<none>"},
                      MembersAliasCase{"Company Contacts", "Anything", "Company Contacts"},
                      MembersAliasCase{"", nullptr, "<none>"}, MembersAliasCase{"Nowhere", nullptr, "<none>"}));

// One form of object and the answers of the three alias lookups for it; an empty text means no
// alias.
struct MembersFolderCase {
  const char* form;  // what MakeForm builds
  const char* aliasByFolder;
  const char* folderAliasByItem;
  const char* topLevel;
};

class ClientFolderLookupTest : public ClientFolderMembersTest,
                               public ::testing::WithParamInterface<MembersFolderCase> {
 protected:
  // Builds the object named by the case. A form not listed, such as "nothing", falls through to
  // Nothing, which the lookups must answer with empty texts.
  Variant MakeForm(const std::string& form) {
    if (form == "client folder") return OutlookFolder(store.System("Companies"));
    if (form == "CDO folder") return CdoFolder(store.System("Companies"));
    // This copy has no class of its own, yet the case expects "Contacts", the alias registered for
    // the online folder.
    if (form == "cached copy") return OutlookFolder(store.cachedCopy);
    if (form == "item") return SavedItem(store.System("Companies"), "Acme");
    if (form == "item two levels down") return SavedItem(regional, "Acme North");
    if (form == "pair folder's item") return SavedItem(pairFolder, "Link");
    if (form == "item outside the set") return SavedItem(loose, "Stray");
    if (form == "Inbox item") return SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox), "Mail");
    if (form == "CDO message") {
      // The item is saved first so that the folder has a message for the CDO collection to return.
      SavedItem(store.online, "Alice");
      return FirstCdoMessage(store.online);
    }
    return Variant::Nothing();
  }
};

// The three lookups differ most for the item in Regional: its folder's alias and its item alias
// are both "Regional", while the top-level alias is "Companies", the parent named by Regional's
// class. For Company Contacts the three agree, since its class has no registered parent.
TEST_P(ClientFolderLookupTest, AScriptFindsTheAliasesOfAFolderOrItemInEveryForm) {
  const auto& c = GetParam();
  Variant object = MakeForm(c.form);
  EXPECT_EQ(AskText("GetAliasByFolder", {object}), c.aliasByFolder) << c.form;
  EXPECT_EQ(AskText("GetFolderAliasByItem", {object}), c.folderAliasByItem) << c.form;
  EXPECT_EQ(AskText("GetTopLevelAlias", {object}), c.topLevel) << c.form;
}

// A folder's "item alias" is the alias of the folder holding it: the root
// has none.
INSTANTIATE_TEST_SUITE_P(
    Forms, ClientFolderLookupTest,
    ::testing::Values(MembersFolderCase{"client folder", "Companies", "", "Companies"},
                      MembersFolderCase{"CDO folder", "Companies", "", "Companies"},
                      MembersFolderCase{"cached copy", "Contacts", "", "Contacts"},
                      MembersFolderCase{"item", "Companies", "Companies", "Companies"},
                      MembersFolderCase{"item two levels down", "Regional", "Regional", "Companies"},
                      MembersFolderCase{"pair folder's item", "Company Contacts", "Company Contacts", "Company Contacts"},
                      MembersFolderCase{"CDO message", "Contacts", "Contacts", "Contacts"},
                      MembersFolderCase{"item outside the set", "", "", ""},
                      MembersFolderCase{"Inbox item", "", "", ""}, MembersFolderCase{"nothing", "", "", ""}));

TEST_F(ClientFolderMembersTest, ClassesByFolderAndItemAndTheirMembersByName) {
  Variant companies = OutlookFolder(store.System("Companies"));
  EXPECT_EQ(AliasOf(Ask("GetFolderClassByFolder", {companies})), "Companies");
  EXPECT_EQ(AliasOf(Ask("GetFolderClassByItem", {SavedItem(store.online, "Alice")})), "Contacts");
  EXPECT_EQ(AliasOf(Ask("GetFolderClassByFolder", {OutlookFolder(loose)})), "<none>");
  // Without the second argument an unregistered folder gives no class, as the check above shows.
  // With True a class is made on the spot, its alias joined from the parent folder's name and its
  // own: "Loose" and "Old" give "Loose Old".
  Variant made = Ask("GetFolderClassByFolder", {OutlookFolder(loose->CreateSubfolder("Old")), Variant(true)});
  EXPECT_EQ(AliasOf(made), "Loose Old") << "a new class under the proposed alias";
  EXPECT_EQ(model.FolderClassByKey("Loose Old"), nullptr) << "not added to the set";

  // The first argument may be an alias or a folder, and the second names a member of the class.
  // Texts come back as texts and objects as objects.
  EXPECT_EQ(AskText("GetFolderClassProperty", {Variant("Companies"), Variant("FolderAlias")}), "Companies");
  EXPECT_EQ(AskText("GetFolderClassProperty", {Variant("Regional"), Variant("ParentFolderAlias")}), "Companies");
  EXPECT_EQ(IdOf(Ask("GetFolderClassProperty", {companies, Variant("Folder")})), IdOf(companies))
      << "a client folder for the alias, an object member as the object";
  // The two associations are Companies and Contacts, set in SetUp.
  EXPECT_EQ(GetMember(Ask("GetFolderClassProperty", {Variant("Company Contacts"), Variant("Associations")}), "Count")
                .ToLong(),
            2);
  // An unknown member, an unknown alias and an empty member name give Empty, so a script asking
  // for one of them gets no error.
  EXPECT_TRUE(Ask("GetFolderClassProperty", {Variant("Companies"), Variant("NoSuchMember")}).IsEmpty());
  EXPECT_TRUE(Ask("GetFolderClassProperty", {Variant("Nowhere"), Variant("FolderAlias")}).IsEmpty());
  EXPECT_TRUE(Ask("GetFolderClassProperty", {Variant("Companies"), Variant("")}).IsEmpty());
}

TEST_F(ClientFolderMembersTest, ParentsAndNewAliases) {
  // An Exchange location finds parents by their paths.
  conversions.byPath = [&](const std::string& path) {
    // The fake knows a single path, that of Companies; other paths give Nothing. The folder is
    // fetched anew for each question.
    Variant companies = OutlookFolder(store.System("Companies"));
    return path == GetMember(companies, "FolderPath").ToString() ? companies : Variant::Nothing();
  };
  EXPECT_EQ(IdOf(Ask("GetParentFolderByFolder", {OutlookFolder(regional)})), mapi::ToHex(store.System("Companies")->EntryId()));
  EXPECT_EQ(AskText("GetParentFolderAlias", {OutlookFolder(regional)}), "Companies");
  // The fake finds no folder for the path above Companies, so no parent alias comes back, although
  // the class of Companies does carry a parent alias text.
  EXPECT_EQ(AskText("GetParentFolderAlias", {OutlookFolder(store.System("Companies"))}), "");
  // The proposed alias is the parent's alias and the folder's name with a blank between them:
  // "Companies" and "Notes". A folder that already has a class, like Regional below, gets an empty
  // text.
  EXPECT_EQ(AskText("NewFolderAlias", {OutlookFolder(store.System("Companies")->CreateSubfolder("Notes"))}),
            "Companies Notes");
  EXPECT_EQ(AskText("NewFolderAlias", {OutlookFolder(regional)}), "") << "it has one";
}

TEST_F(ClientFolderMembersTest, AnItemsPathIsTheOneItsClassHolds) {
  Variant item = SavedItem(store.System("Companies"), "Acme");
  // Asking by item does not work the path out; it reads what the class holds, which is still
  // nothing. The order of the calls is the point: the lookup by alias fills the path, and after it
  // the same question by item gets an answer.
  EXPECT_EQ(AskText("GetFolderPathByItem", {item}), "") << "not worked out";
  const std::string path = AskText("GetFolderPathByAlias", {Variant("Companies")});
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(AskText("GetFolderPathByItem", {item}), path);
  // Checked before the bad argument, to show that the empty path above was an ordinary answer and
  // no error.
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(AskText("GetFolderPathByItem", {Variant("no item")}), "");
  ASSERT_EQ(boxes.shown.size(), 1U);
  // A search from the end limited to position 0 succeeds only when the prompt starts with this
  // text, so the rest of the message is left open.
  EXPECT_EQ(boxes.shown[0].prompt.rfind("GetFolderPathByItem - ", 0), 0U);
}

TEST_F(ClientFolderMembersTest, TheFolderSetTheRootAndTheDefaultFolders) {
  // Without an argument the caller gets the set of classes itself; with True, further down, a
  // plain Collection of the folders. Both are looked up by alias without regard to case, as
  // "users" and "COMPANIES" show.
  Variant set = Ask("GetFolders");
  EXPECT_EQ(TypeNameOf(set), "colFolders");
  EXPECT_EQ(GetMember(set, "Count").ToLong(), model.Folders().Count());
  EXPECT_EQ(AliasOf(GetMember(set, "Item", {Variant("users")})), "Users");

  Variant folders = Ask("GetFolders", {Variant(true)});
  EXPECT_EQ(TypeNameOf(folders), "Collection");
  std::vector<std::string> names;
  for (const Variant& f : Target(folders).Enumerate()) names.push_back(GetMember(f, "Name").ToString());
  // The order is alphabetical, not the order of registration: SetUp registers Contacts before
  // Company Contacts and Regional last, but here Company Contacts comes first and Regional
  // precedes System.
  EXPECT_EQ(names, (std::vector<std::string>{"Companies", "Company Contacts", "Contacts", "Regional", "System", "Users"}));
  EXPECT_EQ(IdOf(GetMember(folders, "Item", {Variant("COMPANIES")})), mapi::ToHex(store.System("Companies")->EntryId()));

  EXPECT_EQ(IdOf(Ask("QuorvelFolder")), mapi::ToHex(store.root->EntryId()));
  EXPECT_EQ(IdOf(Ask("GetDefaultFolder", {Variant("Inbox")})), IdOf(DefaultFolder(kMembersTestInbox)));
  // The name matches without regard to case, and True asks for the CDO form of the folder. Its ID
  // must still equal that of the Outlook folder.
  Variant sent = Ask("GetDefaultFolder", {Variant("sent items"), Variant(true)});
  EXPECT_EQ(TypeNameOf(sent), "Folder");
  EXPECT_EQ(IdOf(sent), IdOf(DefaultFolder(kMembersTestSentItems)));
  EXPECT_TRUE(Ask("GetDefaultFolder", {Variant("Notes")}).IsNothing());

  // The classes are still in the model at this point, but without a client object the members
  // answer Nothing. It stands last because the checks above need the session.
  objects.ClientObject = Variant::Nothing();
  EXPECT_TRUE(Ask("GetFolders").IsNothing()) << "no session";
  EXPECT_TRUE(Ask("GetFolderByAlias", {Variant("Companies")}).IsNothing());
}

TEST_F(ClientFolderMembersTest, TheCdoFolderOfAFolderAndOfAMessage) {
  // The second slot is by reference and starts as Nothing, so finding a Session in it afterwards
  // shows that the call filled it. The one-argument call below shows that a caller may leave it
  // out.
  Args args{OutlookFolder(store.online), Variant::Nothing()};
  Variant cdoFolder = Target(client).Call("OutlookFolder2MapiFolder", args);
  EXPECT_EQ(TypeNameOf(cdoFolder), "Folder");
  EXPECT_EQ(IdOf(cdoFolder), mapi::ToHex(store.online->EntryId()));
  EXPECT_EQ(TypeNameOf(args[1]), "Session") << "the add-in's session, given back";
  EXPECT_EQ(TypeNameOf(Ask("OutlookFolder2MapiFolder", {OutlookFolder(store.online)})), "Folder");
  EXPECT_TRUE(Ask("OutlookFolder2MapiFolder", {Variant::Nothing()}).IsNothing());

  // The message must exist before it can be asked for its folder.
  SavedItem(store.online, "Alice");
  EXPECT_EQ(IdOf(Ask("GetFolderByMessage", {FirstCdoMessage(store.online)})), mapi::ToHex(store.online->EntryId()));
}

TEST_F(ClientFolderMembersTest, TheExchangeServerAndThePublicFolderNames) {
  EXPECT_EQ(AskText("GetExchangeServer"), "QVEXCH01");
  // The server is worked out from the root folder of the moment, so replacing that folder changes
  // the next answer: a folder in a personal folders file gives an empty name, and so does no root
  // folder at all.
  general->With("QuorvelFolder", OutlookFolder(store.fileRoot));
  EXPECT_EQ(AskText("GetExchangeServer"), "") << "a personal folders file has no replica";
  general->With("QuorvelFolder", Variant::Nothing());
  EXPECT_EQ(AskText("GetExchangeServer"), "");

  EXPECT_EQ(AskText("PublicFoldersPath"), cdo->PublicStoreName());
  EXPECT_EQ(AskText("AllPublicFoldersPath"), cdo->AllPublicFoldersName());
  EXPECT_FALSE(cdo->PublicStoreName().empty());
  // Clearing the kept name makes the next question look the folder up again instead of repeating
  // what was stored.
  cdo->SetPublicFavoritesName("");
  EXPECT_EQ(AskText("FavoritesFoldersPath"), "Favorites") << "looked up by the store's favorites ID";
  EXPECT_EQ(cdo->PublicFavoritesName(), "Favorites") << "and kept";
}

TEST_F(ClientFolderMembersTest, WithoutAPublicStoreTheFavoritesAreLookedUpAgainEachTime) {
  // The stores are set up with the public store present, then again after it is detached, so the
  // second run has to drop what the first one found.
  cdo->InitialiseMAPIStores();
  store.profile->DetachStore(*store.publicStore);
  cdo->InitialiseMAPIStores();
  EXPECT_EQ(AskText("PublicFoldersPath"), "");
  // An empty name counts as not known yet, so the second question runs the lookup again. It must
  // end in the same empty text and not in an error.
  EXPECT_EQ(AskText("FavoritesFoldersPath"), "");
  EXPECT_EQ(AskText("FavoritesFoldersPath"), "");
}

TEST_F(ClientFolderMembersTest, TheAliasOfAnItemTracesTheStepsItTakes) {
  // Logging goes on before the cases are built, so the log may already hold lines when the first
  // lookup runs; the filter below passes over lines that do not name the lookup.
  tracer.LoggingOn = true;
  SavedItem(store.online, "Alice");
  // The expected steps show the route taken: an Outlook item is settled in step 1, a CDO message
  // in step 2, and a folder goes through step 2 and then step 3.
  const struct {
    const char* what;
    Variant object;
    std::vector<std::string> steps;
  } cases[] = {
      {"item", SavedItem(store.System("Companies"), "Acme"), {"GetFolderAliasByItem-1"}},
      {"CDO message", FirstCdoMessage(store.online), {"GetFolderAliasByItem-2"}},
      {"folder", OutlookFolder(store.System("Companies")), {"GetFolderAliasByItem-2", "GetFolderAliasByItem-3"}},
  };
  // Number of log lines already dealt with. The log grows from case to case and is read whole each
  // time, so without this count a case would also see the steps of those before it.
  std::size_t seen = 0;
  for (const auto& c : cases) {
    Ask("GetFolderAliasByItem", {c.object});
    std::vector<std::string> lines;
    std::string text = env.Folder().Read("program/Quorvel.log");
    // Cuts the text at each line end and moves on by 2, the length of "\r\n". A last piece without
    // a line end is not taken.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    std::vector<std::string> steps;
    for (std::size_t i = seen; i < lines.size(); ++i) {
      const std::size_t at = lines[i].find("GetFolderAliasByItem-");
      // A step's opening line is the one with "Initialize"; taking just those counts a step once
      // even when its end is logged too.
      if (at != std::string::npos && lines[i].find("Initialize") != std::string::npos) {
        // Cuts the step name to a fixed length, 22 characters, so this holds for one-digit step
        // numbers: "GetFolderAliasByItem-" and one digit.
        steps.push_back(lines[i].substr(at, std::string("GetFolderAliasByItem-1").size()));
      }
    }
    seen = lines.size();
    EXPECT_EQ(steps, c.steps) << c.what;
  }
}

TEST_F(ClientFolderMembersTest, TheMembersLeaveWithTheSession) {
  // Shows that the lookup works while the session lives, so that the error afterwards can be put
  // down to its end.
  EXPECT_EQ(AskText("GetAliasByFolder", {OutlookFolder(store.online)}), "Contacts");
  parts.client.End();
  members.reset();
  EXPECT_EQ(ErrorNumberOf([&] { Ask("GetAliasByFolder", {OutlookFolder(store.online)}); }), err::ObjectNotSet)
      << "an instance kept after its session ends says so (91), it does not lose its members (438)";
}

}  // namespace
}  // namespace qv::folders::test
