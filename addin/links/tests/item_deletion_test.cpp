// An item deleted with what hangs on it, over folders of the user's mailbox
// standing for a folder set: "Companies" (the item's own, with a "Branch"
// below it), "Activities", "People", an association folder and a folder
// outside the set. The items, their Outlook links, CDO and the deletions are
// real; the related-item search (the items the test names), the folder set's
// view of the folders, the rights (subjects refused) and the status window
// are fakes.
#include "addin/links/item_deletion.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/store.h"
#include "platform/outlook/constants.h"

namespace qv::links {
namespace {

// A member the object lacks reads as empty text here instead of ending the test. DelTestName
// depends on that when it tries FullName on a task or post, and LinkedSubjects when a link's item
// is gone.
std::string DelTestText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).ToString(); }, std::string());
}

// A contact by its FullName, anything else by its Subject; a CDO message
// by its client item's.
std::string DelTestName(const Variant& item) {
  const std::string fullName = DelTestText(item, "FullName");
  return fullName.empty() ? DelTestText(item, "Subject") : fullName;
}

// Both maps are read with operator[], so a folder that was not registered through Add answers with
// a default kind and an empty alias rather than an error.
struct DelTestFolders : DeletionFolders {
  // By folder EntryID.
  std::map<std::string, DeletionFolderKind> kinds;
  std::map<std::string, std::string> topAliases;
  // The alias comes from the folder the item lies in, and it is the alias of that folder's
  // top-level folder: an item in "Branch" answers "Companies".
  std::string AliasOfItem(const Variant& item) override {
    return topAliases[DelTestText(GetMember(item, "Parent"), "EntryID")];
  }
  // The message names its folder by FolderID, while the map is keyed by the client folder's
  // EntryID. The lookup works only while both give the same text for one folder.
  DeletionFolderKind KindOfMessageFolder(const Variant& message) override {
    return kinds[DelTestText(message, "FolderID")];
  }
  std::string TopLevelAlias(const Variant& item) override {
    return topAliases[DelTestText(GetMember(item, "Parent"), "EntryID")];
  }
};

// One object stands in for five of the deletion's services, so the search, the rights and the
// conversions all work from the same lists. It keeps references to the conversion and the session
// objects, which must outlive it.
struct DelTestServices : RelatedItemSearch, DeletionStores, EntryIds, DeletionRights, MessageItems {
  DelTestServices(stores::FolderConversion& conversion, const runtime::SessionObjects& objects)
      : conversion_(conversion), objects_(objects) {}
  // Held as client items and turned into CDO messages only when the search is asked, so each must
  // be saved before the deletion runs.
  std::vector<Variant> related;
  std::set<std::string> refused;
  // Each search leaves its key here, even one that finds nothing, so an empty list proves that no
  // search was made.
  std::vector<std::string> searched;
  // The key is noted but does not filter: the whole of `related` comes back, in the order the test
  // gave it. The tests compare the outcome's lists in that same order.
  Variant FindRelatedItems(const Variant&, const std::string& searchKey) override {
    searched.push_back(searchKey);
    auto found = std::make_shared<Collection>();
    for (const Variant& item : related) found->Add(CdoMessageOf(item));
    return Variant(ObjectPtr(found));
  }
  Variant CdoMessageOf(const Variant& item) override {
    std::string storeId;
    return conversion_.OutlookMessage2MapiMessage(item, storeId);
  }
  std::string SafeEntryID(const Variant& object) override { return conversion_.SafeEntryID(object); }
  bool MayDelete(const Variant& itemOrMessage) override {
    // The rights may be asked about a client item or a CDO message. A message is first taken back
    // to its client item, because `refused` holds the names that DelTestName reads from client
    // items.
    const Variant item =
        TypeNameOf(itemOrMessage) == "Message" ? MapiMessage2OutlookItem(itemOrMessage) : itemOrMessage;
    return !refused.count(DelTestName(item));
  }
  // Opens the item again by its ID and store ID through the client's session, so
  // objects.Application must be set before the first call; SetUp does that.
  Variant MapiMessage2OutlookItem(const Variant& message) override {
    return CallMember(GetMember(objects_.Application, "Session"), "GetItemFromID",
                      {GetMember(message, "ID"), GetMember(message, "StoreID")});
  }

 private:
  stores::FolderConversion& conversion_;
  const runtime::SessionObjects& objects_;
};

struct DelTestStatus : runtime::StatusWindow {
  std::vector<std::string> lines;
  std::string caption;
  bool shown = false, unloaded = false;
  bool Loaded() override { return shown && !unloaded; }
  void Hide() override {}
  void ShowModeless() override { shown = true; }
  void SetStatusLine(const std::string& text) override { lines.push_back(text); }
  void SetCaption(const std::string& text) override { caption = text; }
  void SetProgress(int, int) override {}
  void Unload() override { unloaded = true; }
};

class ItemDeletionTest : public test::LinkPartsTest {
 protected:
  void SetUp() override {
    test::LinkPartsTest::SetUp();
    objects.Application = Variant(ObjectPtr(client->App()));
    const Variant top = GetMember(DefaultFolder(outlook::olFolderInbox), "Parent");
    // In the folder kinds below, the first flag is false just for "Outside" and the second is true
    // just for the association folder.
    companies = Add(top, "Companies", "Companies", {true, false});
    // "Branch" gets the alias of its top-level folder, not one of its own, so its items count as
    // belonging to "Companies".
    branch = Add(companies, "Branch", "Companies", {true, false});
    activities = Add(top, "Activities", "Activities", {true, false});
    people = Add(top, "People", "People", {true, false});
    associations = Add(top, "Companies to People", "Companies to People", {true, true});
    outside = Add(top, "Outside", "", {false, false});
    acme = Item(companies, "IPM.Contact", "Acme");
    carl = Item(people, "IPM.Contact", "Carl");
  }
  void TearDown() override {
    // A test's fault hook may hold references to that test's local variables, which are gone by
    // now. It is taken off before the base class tears down the session, so that nothing done
    // there can call it.
    store.mailbox->SetFaultHook(nullptr);
    test::LinkPartsTest::TearDown();
  }
  // Creates a real folder and registers it twice: by EntryID for the folder set's answers, and by
  // name for the case table.
  Variant Add(const Variant& parent, const std::string& name, const std::string& topAlias, DeletionFolderKind kind) {
    const Variant folder = CallMember(GetMember(parent, "Folders"), "Add", {Variant(name)});
    folderSet.kinds[DelTestText(folder, "EntryID")] = kind;
    byName[name] = folder;
    folderSet.topAliases[DelTestText(folder, "EntryID")] = topAlias;
    return folder;
  }
  // The name goes into the member that DelTestName reads first for that kind of item, and the
  // links are added before Save so that they are stored with it.
  Variant Item(const Variant& folder, const std::string& messageClass, const std::string& subject,
               const std::vector<Variant>& linked = {}) {
    const Variant item = CallMember(GetMember(folder, "Items"), "Add", {Variant(messageClass)});
    LetMember(item, messageClass == "IPM.Contact" ? "FullName" : "Subject", Variant(subject));
    for (const Variant& other : linked) CallMember(GetMember(item, "Links"), "Add", {other});
    CallMember(item, "Save");
    return item;
  }
  // The item of that subject in the folder now, Nothing when none.
  static Variant Find(const Variant& folder, const std::string& subject) {
    // Reads the folder anew at each call, so the answer reflects deletions made since the item was
    // created. With two items of one subject, the first found is returned.
    for (const Variant& item : Target(GetMember(folder, "Items")).Enumerate()) {
      if (DelTestName(item) == subject) return item;
    }
    return Variant::Nothing();
  }
  // A link whose item can no longer be read still gives an entry, an empty string, so the size of
  // the result is the number of links left on the item.
  static std::vector<std::string> LinkedSubjects(const Variant& item) {
    std::vector<std::string> subjects;
    for (const Variant& link : Target(GetMember(item, "Links")).Enumerate()) {
      subjects.push_back(DelTestName(GetMember(link, "Item")));
    }
    return subjects;
  }

  // A folder name that SetUp did not add throws out_of_range, so a misspelled case fails instead
  // of running on an empty folder.
  Variant Named(const std::string& name) { return byName.at(name); }

  std::map<std::string, Variant> byName;
  Variant companies, branch, activities, people, associations, outside, acme, carl;
  DelTestFolders folderSet;
  DelTestServices services{conversion, objects};
  DelTestStatus status;
  runtime::test::FakeTranslator translator;
  // Declared last because members are built in the order they are declared: the fakes handed over
  // here must already exist.
  ItemDeletion deletion{
      {services, folderSet, services, services, services, services, identity, status, translator, tracer}};
};

// One value for each of the outcome's lists that the table test compares: deleted, unlinked, kept
// and refused.
enum class Fate { Deleted, Unlinked, Kept, Refused };

struct RelatedCase {
  const char* subject;
  const char* folder;
  const char* messageClass;
  bool linkAcme;
  bool linkCarl;
  Fate fate;
};

TEST_F(ItemDeletionTest, EachRelatedItemGoesOrLosesItsLinkOrStays) {
  // An association goes although its link is to Carl, and so does a post in "Branch" linked to
  // both. An activity goes when Acme is its one link, but only loses that link when Carl remains.
  // The post in "People" loses its link even though no other is left. An unlinked task and a post
  // outside the set stay as they are.
  const RelatedCase cases[] = {
      {"Association", "Companies to People", "IPM.Post", false, true, Fate::Deleted},
      {"Branch office", "Branch", "IPM.Post", true, true, Fate::Deleted},
      {"Call Acme", "Activities", "IPM.Task", true, false, Fate::Deleted},
      {"Visit Acme", "Activities", "IPM.Appointment", true, false, Fate::Deleted},
      {"Meet Acme and Carl", "Activities", "IPM.Appointment", true, true, Fate::Unlinked},
      {"Loose task", "Activities", "IPM.Task", false, false, Fate::Kept},
      {"Carl's note on Acme", "People", "IPM.Post", true, false, Fate::Unlinked},
      {"Note outside", "Outside", "IPM.Post", true, false, Fate::Kept},
      {"Refused task", "Activities", "IPM.Task", true, false, Fate::Refused},
  };
  services.refused = {"Refused task"};
  services.related.push_back(acme);  // the search finds the item itself too
  for (const auto& c : cases) {
    std::vector<Variant> linked;
    if (c.linkAcme) linked.push_back(acme);
    if (c.linkCarl) linked.push_back(carl);
    services.related.push_back(Item(Named(c.folder), c.messageClass, c.subject, linked));
  }

  // Acme was also among the items found, yet the lists compared below do not name it: its own
  // deletion is reported by itemDeleted alone.
  const ItemDeletionOutcome outcome = deletion.DeleteItems(acme, false);
  EXPECT_TRUE(outcome.itemDeleted);
  EXPECT_TRUE(Find(companies, "Acme").IsNothing());
  EXPECT_FALSE(outcome.Complete()) << "one related item was refused";
  std::map<Fate, std::vector<std::string>> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subject);
    // Filled in the order of the table, which is also the order the search returned, so the vector
    // comparisons at the end check the order as well as the names.
    expected[c.fate].push_back(c.subject);
    const Variant now = Find(Named(c.folder), c.subject);
    EXPECT_EQ(now.IsNothing(), c.fate == Fate::Deleted);
    if (now.IsNothing()) continue;
    std::vector<std::string> links;
    // An unlinked item must have lost just the link to Acme: "Meet Acme and Carl" is left with
    // {"Carl"} and "Carl's note on Acme" with none. Kept and refused items must still have every
    // link they started with.
    if (c.linkAcme && c.fate != Fate::Unlinked) links.push_back("Acme");
    if (c.linkCarl) links.push_back("Carl");
    // A link to a deleted item reads as its subject no more.
    std::vector<std::string> still = LinkedSubjects(now);
    // Acme is the one linked item that has been deleted, so an empty name can stand only for the
    // link to it.
    for (std::string& s : still) {
      if (s.empty()) s = "Acme";
    }
    EXPECT_EQ(still, links);
  }
  EXPECT_EQ(outcome.deleted, expected[Fate::Deleted]);
  EXPECT_EQ(outcome.unlinked, expected[Fate::Unlinked]);
  EXPECT_EQ(outcome.kept, expected[Fate::Kept]);
  EXPECT_EQ(outcome.refused, expected[Fate::Refused]);
  EXPECT_TRUE(outcome.failed.empty());
  EXPECT_FALSE(Find(people, "Carl").IsNothing()) << "an item the search did not find is not touched";
}

// The right to delete the item itself is settled before the search. Once it is refused, the linked
// task must keep both its place and its link, although nothing forbids deleting the task.
TEST_F(ItemDeletionTest, AnItemTheUserMayNotDeleteTouchesNothing) {
  const Variant task = Item(activities, "IPM.Task", "Call Acme", {acme});
  services.related = {task};
  services.refused = {"Acme"};
  const ItemDeletionOutcome outcome = deletion.DeleteItems(acme, false);
  EXPECT_FALSE(outcome.itemDeleted);
  EXPECT_EQ(outcome.refused, std::vector<std::string>{"Acme"});
  EXPECT_TRUE(outcome.deleted.empty());
  EXPECT_FALSE(Find(companies, "Acme").IsNothing());
  EXPECT_EQ(LinkedSubjects(Find(activities, "Call Acme")), std::vector<std::string>{"Acme"});
  EXPECT_TRUE(services.searched.empty()) << "not even searched";
}

TEST_F(ItemDeletionTest, AnItemNeverSavedOrNothingDeletesNothing) {
  const Variant fresh = CallMember(GetMember(companies, "Items"), "Add", {Variant("IPM.Contact")});
  // The status window is asked for here, so the check after the loop shows that the run ends
  // before the window would be opened.
  for (const Variant& item : {fresh, Variant::Nothing()}) {
    const ItemDeletionOutcome outcome = deletion.DeleteItems(item, true);
    EXPECT_FALSE(outcome.itemDeleted);
    EXPECT_TRUE(outcome.refused.empty() && outcome.deleted.empty() && outcome.failed.empty());
  }
  EXPECT_TRUE(services.searched.empty());
  EXPECT_FALSE(status.shown);
}

TEST_F(ItemDeletionTest, ADeletionThatFailsLeavesThatItemAndTheRunGoesOn) {
  services.related = {Item(activities, "IPM.Task", "First", {acme}), Item(activities, "IPM.Task", "Second", {acme})};
  int moves = 0;
  // A delete moves the item into Deleted Items: the first one fails.
  store.mailbox->SetFaultHook([&](std::string_view stage) {
    // The count goes up only at the move stage, since && stops at any other. "First" takes move 1
    // and fails; later moves pass, so "Second" and Acme are still deleted, but the outcome is not
    // complete.
    if (stage == "message.move" && ++moves == 1) mapi::Fail(mapi::err::NO_ACCESS, "refused");
  });
  const ItemDeletionOutcome outcome = deletion.DeleteItems(acme, false);
  EXPECT_EQ(outcome.failed, std::vector<std::string>{"First"});
  EXPECT_EQ(outcome.deleted, std::vector<std::string>{"Second"});
  EXPECT_TRUE(outcome.itemDeleted);
  EXPECT_FALSE(outcome.Complete());
  EXPECT_FALSE(Find(activities, "First").IsNothing());
  EXPECT_TRUE(Find(activities, "Second").IsNothing());
}

TEST_F(ItemDeletionTest, TheStatusWindowShowsTheProgress) {
  services.related = {acme, Item(activities, "IPM.Task", "Call Acme", {acme})};
  // The angle brackets mark text that went through the translator, so a caption or line shown
  // untranslated would not match.
  translator.translate = [](const std::string& text) { return "<" + text + ">"; };
  EXPECT_TRUE(deletion.DeleteItems(acme, true).Complete());
  EXPECT_EQ(status.caption, "<Quorvel Deletions>");
  // Acme is both the item asked for and one the search finds, yet the total is 2, not 3: it is
  // counted once beside the task.
  EXPECT_EQ(status.lines, (std::vector<std::string>{"<Searching for related items...>",
                                                    "<Processing {1} of {2} item(s)>",
                                                    "<Processing {2} of {2} item(s)>"}));
  EXPECT_TRUE(status.shown);
  EXPECT_TRUE(status.unloaded);
}

}  // namespace
}  // namespace qv::links
