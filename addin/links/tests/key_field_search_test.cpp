// The key-field search over a store session: the way each request takes,
// the results of each way in each mode (first or all, client items or CDO
// messages), what each way compares, and the failures it reports or passes
// over.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/links/client_key_field_search.h"
#include "addin/links/key_field_forms.h"
#include "addin/links/key_field_search.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/source.h"

namespace qv::links::test {
namespace {

// Property tags are written as decimal text because a request carries its key field as text. This
// one is 0x300B0102, the search key.
constexpr const char* kSearchKeyTag = "806027522";
constexpr const char* kSubjectTag = "3604510";
constexpr const char* kClassTag = "1703966";
constexpr const char* kImportanceTag = "1507331";  // PR_IMPORTANCE 0x00170003

// Where the search is made to run.
struct Setting {
  // These values are what the search is told about the folder's store and the client. Together
  // with the key field and the hidden flag they decide which way a request takes.
  const char* name;
  bool mailbox;
  const char* location;
  const char* version;
};
// The version is 12.0 here too, yet searches of contacts go through the client, since the mailbox
// rule comes before the version rule.
constexpr Setting kMailbox{"mailbox", true, "Exch-Online", "12.0"};
// This setting and the next differ only in version. Running the same data under both compares the
// client's search (11.0) with the CDO filter (12.0).
constexpr Setting kPublic2003{"public 2003", false, "Exch-Online", "11.0"};
constexpr Setting kPublic2007{"public 2007", false, "Exch-Online", "12.0"};
constexpr Setting kOffline{"offline", false, "Exch-Offline", "12.0"};
constexpr Setting kPersonal{"personal folders", false, "PST-Online", "12.0"};

// The fixture runs a real KeyFieldSearch over a store session and replaces only what it is told
// about its surroundings. Changing those answers between two searches changes the way the next one
// takes, with the saved items left as they are.
class KeyFieldSearchTest : public LinkPartsTest {
 protected:
  void SetUp() override {
    LinkPartsTest::SetUp();
    contacts = DefaultFolder(outlook::olFolderContacts);
    tasks = DefaultFolder(outlook::olFolderTasks);
    // Tests that do not choose a setting run as a mailbox, which means the client's search for
    // visible items in contacts.
    Use(kMailbox);
  }

  void Use(const Setting& s) {
    keySearchNeighbours.mailbox = s.mailbox;
    keySearchNeighbours.location = s.location;
    keySearchNeighbours.version = s.version;
  }

  // A saved contact; its EntryID is remembered under its name.
  Variant Contact(const std::string& name, const std::map<std::string, Variant>& userProps = {},
                  const std::map<std::string, Variant>& fieldsSet = {}) {
    auto c = NewItem(outlook::olContactItem);
    c->SetField("FullName", Variant(name));
    // Set after FullName, so a value given here for a field that the name also fills is the one
    // that stays.
    for (const auto& [field, value] : fieldsSet) c->SetField(field, value);
    Variant item{ObjectPtr(c)};
    // User properties are written before Save, so that the stored item, which the searches read,
    // holds them.
    for (const auto& [prop, value] : userProps) fields.WriteUserProperty(item, prop, value);
    c->Save();
    // The entry ID is read only after Save, because a new item has no lasting ID before that.
    names[c->EntryId()] = name;
    return item;
  }
  Variant Task(const std::string& subject, const std::string& links) {
    auto t = SavedTask(subject);
    Variant item{ObjectPtr(t)};
    fields.WriteUserProperty(item, kLinksKeyField, Variant(links));
    // SavedTask has already saved the item once; the link list added since then needs a save of
    // its own.
    t->Save();
    names[t->EntryId()] = subject;
    return item;
  }

  // Hidden is off unless asked for, so most tests look among visible items. The order of the two
  // flags matters at the calls: first client item or message, then one or many.
  Variant Find(const std::string& keyField, const Variant& value, const Variant& folder, bool asItem, bool single,
               bool hidden = false) {
    KeySearchRequest r;
    r.keyField = keyField;
    r.keyValue = value;
    r.folder = folder;
    r.asOutlookItem = asItem;
    r.singleOnly = single;
    r.hidden = hidden;
    return search.Find(r);
  }

  // The name of a client item or CDO message found.
  std::string NameOf(const Variant& found) {
    std::string id;
    // CDO messages keep their entry ID under ID and client items under EntryID. If the property
    // cannot be read the name becomes "?", so the test fails on a readable comparison instead of
    // an unrelated error.
    if (!Try([&] { id = GetMember(found, TypeNameOf(found) == "Message" ? "ID" : "EntryID").ToString(); })) {
      return "?";
    }
    auto it = names.find(id);
    // An item the test did not create shows up as "unknown" with its type, which points to a
    // search that returned too much.
    return it == names.end() ? "unknown " + TypeNameOf(found) : it->second;
  }
  // The names of what a search gave: one for an object found, each element's
  // for a collection, "Nothing" for Nothing.
  std::vector<std::string> NamesOf(const Variant& result) {
    if (!result.HoldsObject()) return {"Nothing"};
    const std::string type = TypeNameOf(result);
    // Client results come in a Collection and CDO results in either a Collection or a Messages
    // object. Both answer Count and Item, and Item counts from 1.
    if (type != "Collection" && type != "Messages") return {NameOf(result)};
    std::vector<std::string> out;
    const std::int32_t n = GetMember(result, "Count").ToLong();
    for (std::int32_t i = 1; i <= n; ++i) out.push_back(NameOf(CallMember(result, "Item", {Variant::Long(i)})));
    return out;
  }
  // Only for answers with many results: it asks for Count, which a single item or Nothing does not
  // offer.
  std::vector<std::string> Kinds(const Variant& result) {
    std::vector<std::string> out;
    const std::int32_t n = GetMember(result, "Count").ToLong();
    for (std::int32_t i = 1; i <= n; ++i) out.push_back(TypeNameOf(CallMember(result, "Item", {Variant::Long(i)})));
    return out;
  }

  // A hidden message of the folder with that subject and class.
  std::string HiddenMessage(const Variant& folder, const std::string& subject, const std::string& messageClass) {
    mapi::FolderPtr f = mapi::FolderOf(folder);
    // The argument true makes the message an associated one, kept apart from the folder's visible
    // items.
    mapi::MessagePtr m = f->CreateMessage(true);
    m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(subject));
    m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(messageClass));
    m->SaveChanges();
    // Hexadecimal text is the form in which items and messages report their entry IDs, so hidden
    // messages can share the one map of names.
    const std::string id = mapi::ToHex(m->EntryId());
    names[id] = subject;
    return id;
  }

  Variant contacts, tasks;
  std::map<std::string, std::string> names;
  // Declared ahead of `search`, which is built with it; members are constructed in the order of
  // declaration.
  stores::test::RecordingBoxes shown;
  KeyFieldSearch search{keySearchNeighbours, storeCache, shown, tracer};
};

using Names = std::vector<std::string>;

// ----- the way ---------------------------------------------------------------

struct WayCase {
  const char* name;
  bool hidden;
  bool mailbox;
  const char* location;
  const char* version;
  const char* keyField;
  KeySearchWay way;
};

class KeySearchWayTest : public KeyFieldSearchTest, public ::testing::WithParamInterface<WayCase> {};

// Each case gives the answers to the questions the rules may ask and expects one way. Only
// ChooseWay is called, so no search runs and no result can hide a wrong choice.
TEST_P(KeySearchWayTest, TheFirstRuleThatHoldsChoosesTheWay) {
  const WayCase& c = GetParam();
  keySearchNeighbours.mailbox = c.mailbox;
  keySearchNeighbours.location = c.location;
  keySearchNeighbours.version = c.version;
  KeySearchRequest r;
  r.keyField = c.keyField;
  r.keyValue = Variant(std::string("K"));
  r.folder = contacts;
  r.hidden = c.hidden;
  EXPECT_EQ(search.ChooseWay(r), c.way);
  // Hidden is decided first. Asking about the mailbox before that would cost a store call whose
  // answer is not used.
  if (c.hidden) {
    EXPECT_EQ(keySearchNeighbours.mailboxQuestions, 0) << "hidden searches ask no store";
  }
}

// Read in pairs, the cases show the order of the rules. Hidden wins over mailbox, and mailbox wins
// even when the location says PST. Offline in Exchange the link list is scanned whatever its case,
// while Subject goes by version: 11.0 to the client, 12.0 to the CDO filter. In a PST the link
// list takes the CDO filter, and Subject the client's search even at 12.0.
INSTANTIATE_TEST_SUITE_P(
    Rules, KeySearchWayTest,
    ::testing::Values(
        WayCase{"mailbox", false, true, "PST-Online", "12.0", "qvLinks", KeySearchWay::ClientSearch},
        WayCase{"mailbox_hidden", true, true, "Exch-Online", "11.0", kSubjectTag, KeySearchWay::HiddenWalk},
        WayCase{"offline_links", false, false, "Exch-Offline", "11.0", "QVLINKS", KeySearchWay::LinkListScan},
        WayCase{"offline_subject_2003", false, false, "Exch-Offline", "11.0", kSubjectTag, KeySearchWay::ClientSearch},
        WayCase{"offline_subject_2007", false, false, "Exch-Offline", "12.0", kSubjectTag, KeySearchWay::CdoFilter},
        WayCase{"pst_links", false, false, "PST-Offline", "11.0", "qvlinks", KeySearchWay::CdoFilter},
        WayCase{"pst_subject", false, false, "PST-Online", "12.0", kSubjectTag, KeySearchWay::ClientSearch},
        WayCase{"public_2000", false, false, "Exch-Online", "9.0", kSearchKeyTag, KeySearchWay::ClientSearch},
        WayCase{"public_2002", false, false, "Exch-Online", "10.0", kSearchKeyTag, KeySearchWay::ClientSearch},
        WayCase{"public_2003_links", false, false, "Exch-Online", "11.0", "qvLinks", KeySearchWay::ClientSearch},
        WayCase{"public_2007", false, false, "Exch-Online", "12.0", kSearchKeyTag, KeySearchWay::CdoFilter},
        WayCase{"public_2007_hidden", true, false, "Exch-Online", "12.0", kSubjectTag, KeySearchWay::HiddenWalk},
        WayCase{"public_2003_hidden", true, false, "Exch-Online", "11.0", kClassTag, KeySearchWay::HiddenWalk}),
    [](const ::testing::TestParamInfo<WayCase>& param) { return std::string(param.param.name); });

// ----- Empty and Null --------------------------------------------------------

class KeySearchNoValueTest : public KeyFieldSearchTest,
                             public ::testing::WithParamInterface<std::tuple<Setting, bool, bool, bool>> {};

// Empty and Null mean there is no key, so the answer is Nothing even where many results are asked
// for and an unmatched value would give an empty collection.
TEST_P(KeySearchNoValueTest, EmptyOrNullFindsNothingOnEveryWay) {
  const auto& [setting, hidden, single, asItem] = GetParam();
  Use(setting);
  // The contact's keys and the hidden message's subject are empty text. A search that turned Empty
  // or Null into text would match them and fail the test.
  Contact("Ann", {{"qvSearchKey", Variant(std::string(""))}, {"qvLinks", Variant(std::string(""))}});
  HiddenMessage(contacts, "", "IPM.Note");
  for (const Variant& value : {Variant(), Variant::Null()}) {
    for (const char* keyField : {kSearchKeyTag, kSubjectTag, "qvLinks"}) {
      EXPECT_TRUE(Find(keyField, value, contacts, asItem, single, hidden).IsNothing()) << keyField;
    }
  }
  EXPECT_TRUE(shown.shown.empty());
}

// Five settings times three yes-or-no choices make 40 tests, and each makes six searches: two
// missing values for three key fields.
INSTANTIATE_TEST_SUITE_P(Ways, KeySearchNoValueTest,
                         ::testing::Combine(::testing::Values(kMailbox, kPublic2003, kPublic2007, kOffline,
                                                              kPersonal),
                                            ::testing::Bool(), ::testing::Bool(), ::testing::Bool()));

// ----- results per mode ------------------------------------------------------

struct ModeCase {
  // The names expected are in folder order, and a case for one result lists just the first of
  // them.
  const char* name;
  Setting setting;
  const char* keyField;
  bool asItem;
  bool single;
  Names expected;
  const char* kind;  // of each element of a many-results answer
};

class KeySearchModeTest : public KeyFieldSearchTest, public ::testing::WithParamInterface<ModeCase> {};

// Ann and Cid hold the same values with Bob between them, so a search for many results has to go
// on past an item that does not match.
TEST_P(KeySearchModeTest, AValueHeldByTwoItemsGivesTheFirstOrBoth) {
  const ModeCase& c = GetParam();
  Use(c.setting);
  Contact("Ann", {{"qvSearchKey", Variant(std::string("K1"))}, {"qvCode", Variant(std::string("C1"))}});
  Contact("Bob", {{"qvSearchKey", Variant(std::string("K2"))}, {"qvCode", Variant(std::string("C2"))}});
  Contact("Cid", {{"qvSearchKey", Variant(std::string("K1"))}, {"qvCode", Variant(std::string("C1"))}});
  // qvCode holds C1 where qvSearchKey holds K1, so the value has to follow the key field of the
  // case.
  const std::string value = std::string(c.keyField) == "qvCode" ? "C1" : "K1";
  const Variant found = Find(c.keyField, Variant(value), contacts, c.asItem, c.single);
  EXPECT_EQ(NamesOf(found), c.expected);
  // With single, the answer is the object itself and its own type is checked. Otherwise the type
  // of each element is checked, not that of the collection.
  if (!c.single) {
    for (const auto& kind : Kinds(found)) EXPECT_EQ(kind, c.kind);
  } else {
    EXPECT_EQ(TypeNameOf(found), c.kind);
  }
}

// The CDO cases use qvCode because that way compares the message's real search key, not the copy
// in qvSearchKey; K1 would find no one there.
INSTANTIATE_TEST_SUITE_P(
    Modes, KeySearchModeTest,
    ::testing::Values(
        ModeCase{"client_one_item", kMailbox, kSearchKeyTag, true, true, {"Ann"}, "ContactItem"},
        ModeCase{"client_one_message", kMailbox, kSearchKeyTag, false, true, {"Ann"}, "Message"},
        ModeCase{"client_many_items", kMailbox, kSearchKeyTag, true, false, {"Ann", "Cid"}, "ContactItem"},
        ModeCase{"client_many_messages", kMailbox, kSearchKeyTag, false, false, {"Ann", "Cid"}, "Message"},
        ModeCase{"client_user_field", kPublic2003, "qvCode", false, false, {"Ann", "Cid"}, "Message"},
        ModeCase{"cdo_one_item", kPublic2007, "qvCode", true, true, {"Ann"}, "ContactItem"},
        ModeCase{"cdo_one_message", kPublic2007, "qvCode", false, true, {"Ann"}, "Message"},
        ModeCase{"cdo_many_items", kPublic2007, "qvCode", true, false, {"Ann", "Cid"}, "ContactItem"},
        ModeCase{"cdo_many_messages", kPublic2007, "qvCode", false, false, {"Ann", "Cid"}, "Message"}),
    [](const ::testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.name); });

// The two ways differ here on purpose: a caller that asks for many must be ready for Nothing as
// well as for a collection whose Count is 0.
TEST_F(KeyFieldSearchTest, ManyResultsThatFindNothingGiveNothingOnTheClientsWayAndAnEmptyCollectionOnCdos) {
  Contact("Ann", {{"qvCode", Variant(std::string("C1"))}});
  Use(kMailbox);
  EXPECT_TRUE(Find("qvCode", Variant(std::string("none")), contacts, true, false).IsNothing());
  Use(kPublic2007);
  const Variant items = Find("qvCode", Variant(std::string("none")), contacts, true, false);
  EXPECT_EQ(TypeNameOf(items), "Collection");
  EXPECT_EQ(GetMember(items, "Count").ToLong(), 0);
  // Asked for messages, the CDO way gives a Messages object and not a Collection, even when it
  // holds none.
  const Variant messages = Find("qvCode", Variant(std::string("none")), contacts, false, false);
  EXPECT_EQ(TypeNameOf(messages), "Messages");
  EXPECT_EQ(GetMember(messages, "Count").ToLong(), 0);
}

// ----- what each way compares -------------------------------------------------

class KeySearchApostropheTest : public KeyFieldSearchTest, public ::testing::WithParamInterface<Setting> {};

// Bob's value is the same text without its apostrophes. He would turn up if they were dropped from
// the value instead of being quoted.
TEST_P(KeySearchApostropheTest, AValueWithAnApostropheIsFound) {
  Use(GetParam());
  Contact("Ann", {{"qvCode", Variant(std::string("O'Brien's"))}});
  Contact("Bob", {{"qvCode", Variant(std::string("OBriens"))}});
  EXPECT_EQ(NamesOf(Find("qvCode", Variant(std::string("O'Brien's")), contacts, true, true)), Names{"Ann"});
  EXPECT_EQ(NamesOf(Find("qvCode", Variant(std::string("O'Brien's")), contacts, false, false)), Names{"Ann"});
  // A filter broken by an apostrophe could also end in an error report, so the absence of a box is
  // part of the result.
  EXPECT_TRUE(shown.shown.empty());
}

// Test names may hold only letters, digits and underscores, so "public 2003" becomes public_2003.
INSTANTIATE_TEST_SUITE_P(Ways, KeySearchApostropheTest, ::testing::Values(kMailbox, kPublic2003, kPublic2007),
                         [](const ::testing::TestParamInfo<Setting>& p) {
                           std::string n = p.param.name;
                           for (auto& ch : n) {
                             if (ch == ' ') ch = '_';
                           }
                           return n;
                         });

TEST_F(KeyFieldSearchTest, AnEmailAddressWithAnApostropheIsFoundInAnyOfTheThreeAddresses) {
  // The search in three address fields depends on the client's language, so it is fixed here and
  // not left to the fixture's default.
  keySearchNeighbours.language = "English";
  // Ann matches by the bare address in her second field and Bob by the SMTP: spelling in his
  // third. Cid has another address and checks that not everyone is returned.
  Contact("Ann", {}, {{"Email2Address", Variant(std::string("o'neil@example.com"))}});
  Contact("Bob", {}, {{"Email3Address", Variant(std::string("SMTP:o'neil@example.com"))}});
  Contact("Cid", {}, {{"Email1Address", Variant(std::string("other@example.com"))}});
  EXPECT_EQ(NamesOf(Find(kEmail1KeyField, Variant(std::string("o'neil@example.com")), contacts, true, false)),
            (Names{"Ann", "Bob"}));
  // The second address's key field looks in Email2Address alone, so Bob, who has the address in
  // his third field, is not a match.
  EXPECT_EQ(NamesOf(Find(kEmail2KeyField, Variant(std::string("o'neil@example.com")), contacts, true, true)),
            Names{"Ann"});
}

TEST_F(KeyFieldSearchTest, UnderATranslatedClientTheFirstAddressIsRestrictedToEmail1Alone) {
  Contact("Ann", {}, {{"Email2Address", Variant(std::string("ann@example.com"))}});
  Contact("Bob", {}, {{"Email1Address", Variant(std::string("ann@example.com"))}});
  // The English search comes first as a control: it shows that both contacts can be found by this
  // address, so Ann's absence below is due to the language.
  keySearchNeighbours.language = "English";
  EXPECT_EQ(NamesOf(Find(kEmail1KeyField, Variant(std::string("ann@example.com")), contacts, true, false)),
            (Names{"Ann", "Bob"}));
  keySearchNeighbours.language = "Deutsch";
  EXPECT_EQ(NamesOf(Find(kEmail1KeyField, Variant(std::string("ann@example.com")), contacts, true, false)),
            Names{"Bob"});
  // The restriction must hold for a single message too, not just for many client items.
  EXPECT_EQ(NamesOf(Find(kEmail1KeyField, Variant(std::string("ann@example.com")), contacts, false, true)),
            Names{"Bob"});
  EXPECT_TRUE(Find(kEmail1KeyField, Variant(std::string("nobody@example.com")), contacts, true, false).IsNothing());
}

// The same key field means two different things: the client's search reads the user property
// qvSearchKey, the CDO filter the property the store itself keeps. Each half therefore finds one
// contact and misses the other.
TEST_F(KeyFieldSearchTest, TheClientsWayComparesTheCopyOfTheSearchKeyAndCdosTheSearchKeyItself) {
  const Variant copied = Contact("Ann", {{"qvSearchKey", Variant(std::string("COPY"))}});
  const Variant never = Contact("Bob");
  const std::string ownKey = identity.SearchKey(never);
  // An empty key would count as no usable value, and the searches below would then prove nothing
  // about which key is compared.
  ASSERT_FALSE(ownKey.empty());
  Use(kPublic2003);
  EXPECT_EQ(NamesOf(Find(kSearchKeyTag, Variant(std::string("COPY")), contacts, true, true)), Names{"Ann"});
  EXPECT_TRUE(Find(kSearchKeyTag, Variant(ownKey), contacts, true, true).IsNothing())
      << "the client's search knows no qvSearchKey on Bob";
  Use(kPublic2007);
  EXPECT_EQ(NamesOf(Find(kSearchKeyTag, Variant(ownKey), contacts, true, true)), Names{"Bob"});
  EXPECT_TRUE(Find(kSearchKeyTag, Variant(std::string("COPY")), contacts, true, true).IsNothing());
  (void)copied;
}

// For numbers, the type of the value decides whether a single result is given, separately from
// whether the filter matches.
TEST_F(KeyFieldSearchTest, NumericValuesOnTheCdoWay) {
  Use(kPublic2007);
  Contact("Ann", {}, {{"Importance", Variant::Long(2)}});
  Contact("Bob", {}, {{"Importance", Variant::Long(1)}});
  Contact("Cid", {}, {{"Importance", Variant::Long(2)}});
  // A long integer gives the first filtered message as it is.
  EXPECT_EQ(NamesOf(Find(kImportanceTag, Variant::Long(2), contacts, false, true)), Names{"Ann"});
  EXPECT_EQ(NamesOf(Find(kImportanceTag, Variant::Long(2), contacts, true, true)), Names{"Ann"});
  // Any other number gives no single result, though messages match.
  EXPECT_TRUE(Find(kImportanceTag, Variant::Double(2), contacts, false, true).IsNothing());
  EXPECT_TRUE(Find(kImportanceTag, Variant::Integer(2), contacts, false, true).IsNothing());
  // The Double does match: asked for many, the filter gives both contacts with importance 2. The
  // missing single result above therefore comes from the step after the filter.
  EXPECT_EQ(NamesOf(Find(kImportanceTag, Variant::Double(2), contacts, true, false)), (Names{"Ann", "Cid"}));
}

// The CDO filter also accepts a text that merely contains the value, so Ann's ABC-1 passes it and
// stands first. For one result the text is compared again as a whole, without regard to case,
// which leaves Bob's abc.
TEST_F(KeyFieldSearchTest, OneTextResultOnTheCdoWayIsTheWholeValueNotAPart) {
  Use(kPublic2007);
  Contact("Ann", {{"qvCode", Variant(std::string("ABC-1"))}});
  Contact("Bob", {{"qvCode", Variant(std::string("abc"))}});
  EXPECT_EQ(NamesOf(Find("qvCode", Variant(std::string("ABC")), contacts, true, true)), Names{"Bob"});
}

TEST_F(KeyFieldSearchTest, ACdoFilterWithoutItsConditionFindsNothingRatherThanEverything) {
  Use(kPublic2007);
  Contact("Ann", {{"qvCode", Variant(std::string("C1"))}});
  Contact("Bob", {{"qvCode", Variant(std::string("C2"))}});
  // A tag past 32 bits cannot be a condition: no message of the folder is
  // given for it.
  EXPECT_TRUE(Find("99999999999", Variant(std::string("C1")), contacts, false, false).IsNothing());
  EXPECT_TRUE(Find("99999999999", Variant(std::string("C1")), contacts, true, true).IsNothing());
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(KeyFieldSearchTest, ALinkListSearchOutsideContactFoldersNeverUsesTheClientsSearch) {
  Use(kMailbox);
  // The key stands in the middle of First's list and is the whole of Third's, so finding both
  // needs a search for a part of the text.
  Task("First", "K0;K1;K2;");
  Task("Second", "K3;");
  Task("Third", "K1;");
  // The client's search would compare the whole list; the CDO filter finds
  // the key inside it.
  EXPECT_EQ(NamesOf(Find("qvLinks", Variant(std::string("K1;")), tasks, true, false)), (Names{"First", "Third"}));
  // In a contact folder of a mailbox the client's search is used and compares the whole list:
  // Bob's K1; is equal to the value, Ann's K0;K1; is not.
  Contact("Ann", {{"qvLinks", Variant(std::string("K0;K1;"))}});
  Contact("Bob", {{"qvLinks", Variant(std::string("K1;"))}});
  EXPECT_EQ(NamesOf(Find("qvLinks", Variant(std::string("K1;")), contacts, true, false)), Names{"Bob"});
}

TEST_F(KeyFieldSearchTest, OfflineTheLinkListsAreScannedForTheKeyAsText) {
  Use(kOffline);
  // The brackets are there to catch pattern matching. As a VB Like pattern, [K1] stands for one
  // character, K or 1, and Second's K3; would match as well; taken as text it does not.
  Task("First", "K0;[K1];");
  Task("Second", "K3;");
  Task("Third", "[K1];");
  EXPECT_EQ(NamesOf(Find("qvLinks", Variant(std::string("[K1]")), tasks, true, false)), (Names{"First", "Third"}));
  EXPECT_EQ(NamesOf(Find("qvLinks", Variant(std::string("[K1]")), tasks, false, true)), Names{"First"});
  EXPECT_EQ(TypeNameOf(Find("qvLinks", Variant(std::string("[K1]")), tasks, false, true)), "Message");
  // The scan follows the CDO way for no match: an empty Collection when many are asked for,
  // Nothing when one is.
  const Variant none = Find("qvLinks", Variant(std::string("K9")), tasks, true, false);
  EXPECT_EQ(TypeNameOf(none), "Collection");
  EXPECT_EQ(GetMember(none, "Count").ToLong(), 0);
  EXPECT_TRUE(Find("qvLinks", Variant(std::string("K9")), tasks, true, true).IsNothing());
  EXPECT_TRUE(shown.shown.empty());
}

TEST_F(KeyFieldSearchTest, ACdoFolderIsSearchedOnEveryWay) {
  Contact("Ann", {{"qvCode", Variant(std::string("C1"))}});
  Variant session = Variant::Nothing();
  // The same contacts folder is handed over as a CDO object, so a search that goes through the
  // client has to get from it to the client's folder.
  const Variant cdoContacts = keySearchConversion.OutlookFolder2MapiFolder(contacts, session);
  // The client's own folder would also find Ann. Checking the type makes sure that the loop tests
  // a CDO folder.
  ASSERT_EQ(TypeNameOf(cdoContacts), "Folder");
  for (const Setting& s : {kMailbox, kPublic2003, kPublic2007}) {
    Use(s);
    EXPECT_EQ(NamesOf(Find("qvCode", Variant(std::string("C1")), cdoContacts, true, true)), Names{"Ann"}) << s.name;
  }
}

// ----- the one-time sort -----------------------------------------------------

TEST_F(KeyFieldSearchTest, EachFolderIsSortedByEachFieldOnceASessionOnceItRuns) {
  // Public folders under 11.0 send these requests through the client's search.
  Use(kPublic2003);
  Contact("Ann", {{"qvCode", Variant(std::string("C1"))}});
  const std::string id = GetMember(contacts, "EntryID").ToString();
  // A search made before the session runs must leave no sort behind, and it must not mark the
  // folder as sorted either: the same search after the start still has to sort it.
  keySearchNeighbours.started = false;
  Find(kSubjectTag, Variant(std::string("Ann")), contacts, true, true);
  EXPECT_TRUE(keySearchShell.sorts.empty()) << "not before the session runs";
  keySearchNeighbours.started = true;
  Find(kSubjectTag, Variant(std::string("Ann")), contacts, true, true);
  // Another value and another mode change nothing: Subject has been sorted for this folder, so no
  // second sort is made.
  Find(kSubjectTag, Variant(std::string("Bob")), contacts, true, false);
  Find("qvCode", Variant(std::string("C1")), contacts, true, true);
  // The search key and the first address have no one-time sort, so these two searches add nothing
  // to the list.
  Find(kSearchKeyTag, Variant(std::string("K")), contacts, true, true);
  Find(kEmail1KeyField, Variant(std::string("a@b")), contacts, true, true);
  // Five searches after the start leave two sorts, one for each field that is sorted at all, in
  // the order of first use.
  EXPECT_EQ(keySearchShell.sorts, (std::vector<std::string>{id + " Subject", id + " qvCode"}));
  // The mark is kept in the store cache under the folder's entry ID and the field name, and that
  // is how a later search knows the sort was made.
  EXPECT_EQ(storeCache.Get("Sort " + id + " - Subject").ToBool(), true);
}

// ----- failures --------------------------------------------------------------

TEST_F(KeyFieldSearchTest, AKeyFieldThatIsNoFieldNameIsRefusedWithAClearError) {
  Use(kPublic2003);
  Contact("Ann", {{"qvCode", Variant(std::string("C1"))}});
  // Put between brackets unchecked, this name would give [qvCode] = 'C1' OR [FullName] = 'x' and
  // find Ann. It is refused before a filter exists.
  EXPECT_TRUE(Find("qvCode] = 'C1' OR [FullName", Variant(std::string("x")), contacts, true, false).IsNothing());
  ASSERT_EQ(shown.shown.size(), 1U);
  // The report gives the method's name on the first line, then the error number, a tab and the
  // description.
  EXPECT_EQ(shown.shown[0].prompt,
            "FindMessageByKeyField\n5\tThe key field \"qvCode] = 'C1' OR [FullName\" is not a field name a search "
            "can use.");
  // The error itself is not lost without a window: the answer is still Nothing, only the box is
  // left out.
  keySearchShell.explorerWindows = false;
  EXPECT_TRUE(Find("qv'Code", Variant(std::string("x")), contacts, true, true).IsNothing());
  EXPECT_EQ(shown.shown.size(), 1U) << "no box without an explorer window";
}

TEST_F(KeyFieldSearchTest, AFailureAfterTheFilterIsBuiltIsPassedOver) {
  Use(kPublic2003);
  // A field the folder does not know: Find fails, nothing is shown.
  EXPECT_TRUE(Find("NoSuchField", Variant(std::string("x")), contacts, true, true).IsNothing());
  EXPECT_TRUE(shown.shown.empty());
}

// The client's Items whose FindNext comes back to items it gave.
class RepeatingItems : public runtime::test::FakeObject {
 public:
  // `first` is given out once, in order; `then` is repeated after it without end and must not be
  // empty, since its size is the divisor when the position is worked out.
  RepeatingItems(std::vector<Variant> first, std::vector<Variant> then)
      : FakeObject("Items"), first_(std::move(first)), then_(std::move(then)) {
    WithGetter("Find", [this](Args&) {
      pos_ = 0;
      return Next();
    });
    WithGetter("FindNext", [this](Args&) { return Next(); });
  }
  int nexts = 0;

 private:
  Variant Next() {
    // Counts Find as well as FindNext, because both fetch their item here.
    ++nexts;
    if (pos_ < first_.size()) return first_[pos_++];
    // Round again, for ever.
    return then_[(pos_++ - first_.size()) % then_.size()];
  }
  std::vector<Variant> first_, then_;
  std::size_t pos_ = 0;
};

// FindNext gives no sign of having started over, so the search has to recognise an item it already
// holds. Without that, this collection would keep it running for ever.
TEST_F(KeyFieldSearchTest, FindNextComingBackToAnItemItGaveEndsTheSearch) {
  const Variant ann = Contact("Ann");
  const Variant bob = Contact("Bob");
  for (bool asItem : {true, false}) {
    auto items = std::make_shared<RepeatingItems>(std::vector<Variant>{ann, bob}, std::vector<Variant>{ann, bob});
    auto folder = runtime::test::FakeObject::Make("MAPIFolder");
    folder->With("Items", Variant(ObjectPtr(items))).With("EntryID", Variant(std::string("F1")));
    // Keeps the search on the client's way, the one that uses Find and FindNext.
    keySearchNeighbours.mailbox = true;
    const Variant found = Find(kSearchKeyTag, Variant(std::string("K")), Variant(ObjectPtr(folder)), asItem, false);
    EXPECT_EQ(NamesOf(found), (Names{"Ann", "Bob"})) << asItem;
    // Three fetches are enough: Ann, Bob, then Ann again, which ends the search.
    EXPECT_LE(items->nexts, 3);
  }
}

// The client's Items reached only by name: Find takes the filter's text.
class ItemsByName : public runtime::test::FakeObject {
 public:
  // Wraps the folder's real Items and passes each call on, so the results are real while the text
  // of the filter can be seen.
  explicit ItemsByName(Variant items) : FakeObject("Items") {
    WithGetter("Find", [this, items](Args& a) {
      // Noted before the call goes on, so a Find that fails, as it does for NoSuchField, still
      // counts as having been given its text.
      filters.push_back(a.at(0).ToString());
      return CallMember(items, "Find", a);
    });
    WithGetter("FindNext", [items](Args&) { return CallMember(items, "FindNext"); });
  }
  std::vector<std::string> filters;
};

struct ByNameCase {
  const char* name;
  const char* keyField;
  const char* value;
  bool single;
  Names expected;
};

class KeySearchByNameTest : public KeyFieldSearchTest, public ::testing::WithParamInterface<ByNameCase> {};

// The platform's own Items is given the comparisons without a filter's text;
// any other collection is given the text. Both find the same, in the same
// order, as the same kind of object.
TEST_P(KeySearchByNameTest, TheClientsOwnItemsFindWhatTheFilterTextFinds) {
  const ByNameCase& c = GetParam();
  // English keeps the first address a search of six comparisons; under a translated client Ann,
  // who has it in her second field, would not be found.
  keySearchNeighbours.language = "English";
  Contact("Ann", {{"qvSearchKey", Variant(std::string("K1"))}, {"qvCode", Variant(std::string("O'Hara"))}},
          {{"Email2Address", Variant(std::string("o'neil@example.com"))}});
  Contact("Bob", {{"qvSearchKey", Variant(std::string("K2"))}, {"qvCode", Variant(std::string("C2"))}},
          {{"Email1Address", Variant(std::string("SMTP:o'neil@example.com"))},
           {"Subject", Variant(std::string("Bob's"))}});
  // Cid's values differ from Ann's only in case, so both ways must ignore case to find him, and
  // must do so alike.
  Contact("Cid", {{"qvSearchKey", Variant(std::string("k1"))}, {"qvCode", Variant(std::string("o'hara"))}});
  std::shared_ptr<ItemsByName> byName;
  auto folder = runtime::test::FakeObject::Make("MAPIFolder");
  // The fake folder carries the real one's entry ID and message class, so the two searches differ
  // in the Items they use and not in how the folder is judged.
  folder->With("EntryID", GetMember(contacts, "EntryID"))
      .With("DefaultMessageClass", GetMember(contacts, "DefaultMessageClass"))
      .WithGetter("Items", [&](Args&) {
        // A new wrapper is made each time Items is read, and byName keeps the latest. Its list of
        // filters thus belongs to the search just made.
        byName = std::make_shared<ItemsByName>(GetMember(contacts, "Items"));
        return Variant(ObjectPtr(byName));
      });
  for (bool asItem : {true, false}) {
    const Variant own = Find(c.keyField, Variant(std::string(c.value)), contacts, asItem, c.single);
    const Variant text = Find(c.keyField, Variant(std::string(c.value)), Variant(ObjectPtr(folder)), asItem, c.single);
    // Shows that the search did read the fake folder's Items; the line below would otherwise
    // follow a null pointer.
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->filters.size(), 1U) << "the other collection was given the filter's text";
    EXPECT_EQ(NamesOf(own), c.expected) << asItem;
    EXPECT_EQ(NamesOf(text), c.expected) << asItem;
    // Where nothing is found there is no object whose type could be compared; the names have
    // already shown that both answers are Nothing.
    if (own.HoldsObject() && text.HoldsObject()) {
      EXPECT_EQ(TypeNameOf(own), TypeNameOf(text));
      if (!c.single) {
        EXPECT_EQ(Kinds(own), Kinds(text));
      }
    }
  }
}

// Asking for K1 once with one result and once with many shows that Cid matches too but comes after
// Ann. The unknown field must give Nothing by both routes, whether the client is handed
// comparisons or text.
INSTANTIATE_TEST_SUITE_P(
    Fields, KeySearchByNameTest,
    ::testing::Values(ByNameCase{"search_key_one", kSearchKeyTag, "K1", true, {"Ann"}},
                      ByNameCase{"search_key_all_any_case", kSearchKeyTag, "K1", false, {"Ann", "Cid"}},
                      ByNameCase{"search_key_none", kSearchKeyTag, "K9", true, {"Nothing"}},
                      ByNameCase{"subject", kSubjectTag, "Bob's", true, {"Bob"}},
                      ByNameCase{"first_address_any_of_six", kEmail1KeyField, "o'neil@example.com", false,
                                 {"Ann", "Bob"}},
                      ByNameCase{"second_address", kEmail2KeyField, "o'neil@example.com", true, {"Ann"}},
                      ByNameCase{"user_field_with_apostrophe", "qvCode", "O'Hara", false, {"Ann", "Cid"}},
                      ByNameCase{"named_field", "FullName", "Cid", true, {"Cid"}},
                      ByNameCase{"unknown_field", "NoSuchField", "x", true, {"Nothing"}}),
    [](const ::testing::TestParamInfo<ByNameCase>& param) { return std::string(param.param.name); });

// ----- hidden messages -------------------------------------------------------

TEST_F(KeyFieldSearchTest, TheRootMarkerIsTakenByItsSubjectWithoutWalkingTheOthers) {
  // Created first, so that a search taking simply the first hidden message would return this one
  // and not the marker.
  HiddenMessage(contacts, "Settings", "IPM.Quorvel.Sync");
  HiddenMessage(contacts, kRootMarkerSubject, "IPM.Note");
  int reads = 0;
  keySearchNeighbours.hiddenItems = [&](const Variant& folder) {
    ++reads;
    // The qualified name runs the base class's own method, so the hook counts the read and still
    // gives the real hidden items without coming back to itself.
    return keySearchNeighbours.SessionKeySearchNeighbours::HiddenItemsOf(folder);
  };
  const Variant marker = Find(kRootMarkerKeyField, Variant(std::string(kRootMarkerSubject)), contacts, false, true,
                              true);
  EXPECT_EQ(TypeNameOf(marker), "Message");
  EXPECT_EQ(NamesOf(marker), Names{kRootMarkerSubject});
  // Checked before the next search, which may read the hidden items again.
  EXPECT_EQ(reads, 1);
  // Asked for as a client item, the walk compares the subject itself.
  const Variant item = Find(kRootMarkerKeyField, Variant(std::string(kRootMarkerSubject)), contacts, true, true, true);
  EXPECT_EQ(NamesOf(item), Names{kRootMarkerSubject});
}

TEST_F(KeyFieldSearchTest, TheHiddenWalkComparesByTagCaseSensitivelyAndTracesItsSteps) {
  HiddenMessage(contacts, "Alpha", "IPM.Quorvel.FolderLocation");
  HiddenMessage(contacts, "Beta", "IPM.Quorvel.Sync");
  HiddenMessage(contacts, "Gamma", "IPM.Quorvel.FolderLocation");
  // Logging is on for this one search only, so the steps looked for below can come from no other.
  tracer.LoggingOn = true;
  const Variant all = Find(kClassTag, Variant(std::string("IPM.Quorvel.FolderLocation")), contacts, false, false, true);
  tracer.LoggingOn = false;
  EXPECT_EQ(NamesOf(all), (Names{"Alpha", "Gamma"}));
  EXPECT_EQ(Kinds(all), (Names{"Message", "Message"}));
  const std::string log = env.Folder().Read("program/Quorvel.log");
  for (int step : {1, 2, 3, 6, 7, 9, 12}) {
    const std::string name = "FindMessageByKeyField-" + std::to_string(step);
    // The space after the name keeps step 1 from being found inside step 12.
    EXPECT_NE(log.find(name + " "), std::string::npos) << name;
  }
  // The hidden walk respects case: the same class in lower case finds nothing, where the client's
  // search would have matched.
  EXPECT_EQ(NamesOf(Find(kClassTag, Variant(std::string("ipm.quorvel.sync")), contacts, false, true, true)),
            Names{"Nothing"});
  // A hidden message can be returned as a client item as well, alone or in a collection, and it is
  // recognised by the same entry ID.
  EXPECT_EQ(NamesOf(Find(kClassTag, Variant(std::string("IPM.Quorvel.Sync")), contacts, true, true, true)),
            Names{"Beta"});
  const Variant items = Find(kClassTag, Variant(std::string("IPM.Quorvel.Sync")), contacts, true, false, true);
  EXPECT_EQ(NamesOf(items), Names{"Beta"});
  // A key field that is no number matches no hidden item.
  const Variant none = Find("Subject", Variant(std::string("Beta")), contacts, false, false, true);
  EXPECT_EQ(TypeNameOf(none), "Collection");
  EXPECT_EQ(GetMember(none, "Count").ToLong(), 0);
}

TEST_F(KeyFieldSearchTest, ABinaryPropertyOfAHiddenItemComparesAsHexadecimalText) {
  // Stands before the keyed message and has a search key of its own, so the walk must compare
  // values and not stop at the first message having the property.
  HiddenMessage(contacts, "Other", "IPM.Note");
  mapi::MessagePtr m = mapi::FolderOf(contacts)->CreateMessage(true);
  m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("Keyed"));
  m->SaveChanges();
  names[mapi::ToHex(m->EntryId())] = "Keyed";
  // The search key is bytes in the store, while a request carries text, so the test writes it as
  // hexadecimal just as a caller would. It is read after the save.
  const std::string key = mapi::ToHex(m->Get(mapi::tags::PR_SEARCH_KEY)->Bin());
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(NamesOf(Find(kSearchKeyTag, Variant(key), contacts, false, true, true)), Names{"Keyed"});
}

TEST_F(KeyFieldSearchTest, AFolderWithoutHiddenItemsGivesNothing) {
  // No hidden message was put in the tasks folder. The answer is Nothing even for many results,
  // unlike a walk that finds hidden items but no match, which gives an empty Collection.
  EXPECT_TRUE(Find(kClassTag, Variant(std::string("IPM.Note")), tasks, false, false, true).IsNothing());
}

struct DeniedCase {
  const char* version;
  const char* description;
  bool box;
};

class KeySearchDeniedTest : public KeyFieldSearchTest, public ::testing::WithParamInterface<DeniedCase> {};

TEST_P(KeySearchDeniedTest, RefusedHiddenItemsAskForTheSecurityPackageUnderVersions10And11) {
  const DeniedCase& c = GetParam();
  keySearchNeighbours.version = c.version;
  // The return type has to be written out, since the body only raises an error and offers no value
  // to deduce it from.
  keySearchNeighbours.hiddenItems = [&](const Variant&) -> Variant {
    // The error number is the same in each case. Only the version and the description vary, so
    // these two must decide whether the box is shown.
    Raise(static_cast<std::int32_t>(0x80070005), "Redemption", c.description);
  };
  // The refusal does not reach the caller as an error, with or without the box.
  EXPECT_TRUE(Find(kClassTag, Variant(std::string("IPM.Note")), contacts, false, true, true).IsNothing());
  if (!c.box) {
    EXPECT_TRUE(shown.shown.empty());
    return;
  }
  ASSERT_EQ(shown.shown.size(), 1U);
  EXPECT_EQ(shown.shown[0].prompt,
            "Quorvel requires the Outlook Security Features Administrative Package to be installed.\nPlease contact "
            "your Administrator. Quorvel will not function correctly should you continue!");
  EXPECT_EQ(shown.shown[0].buttons, 16);
  EXPECT_EQ(shown.shown[0].title, "Quorvel");
}

// Under 10.0 and 11.0 a description that speaks of denied access, in either case of letters,
// brings up the box. Under 9.0 and 12.0 the same words do not, nor does another reason under 11.0.
INSTANTIATE_TEST_SUITE_P(Versions, KeySearchDeniedTest,
                         ::testing::Values(DeniedCase{"11.0", "Access denied", true},
                                           DeniedCase{"10.0", "MAPI_E_NO_ACCESS: access is DENIED", true},
                                           DeniedCase{"12.0", "Access denied", false},
                                           DeniedCase{"9.0", "Access denied", false},
                                           DeniedCase{"11.0", "The folder is gone", false}));

// ----- ClientObject ----------------------------------------------------------

TEST_F(KeyFieldSearchTest, ClientObjectTakesEveryArgumentAndTheLastTwoChangeNothing) {
  Use(kMailbox);
  Contact("Ann", {{"qvSearchKey", Variant(std::string("K1"))}});
  Contact("Bob", {{"qvSearchKey", Variant(std::string("K1"))}});
  ClientKeyFieldSearch members(search);
  HandMembers(members);
  const Variant client(global);
  // Kept in variables so that the end of the test can check that the call did not write back into
  // its caller's arguments.
  Variant asItem(true), single(false);
  // With three arguments the defaults apply: one result, as a CDO message, not hidden.
  const Variant three = CallMember(client, "FindMessageByKeyField", {Variant(std::string(kSearchKeyTag)),
                                                                     Variant(std::string("K1")), contacts});
  EXPECT_EQ(TypeNameOf(three), "Message");
  EXPECT_EQ(NamesOf(three), Names{"Ann"});
  const Variant six = CallMember(client, "FindMessageByKeyField",
                                 {Variant(std::string(kSearchKeyTag)), Variant(std::string("K1")), contacts, asItem,
                                  single, Variant(false)});
  // The seventh and eighth arguments are accepted so that callers passing them still work, but the
  // result must equal that of the call with six.
  const Variant eight = CallMember(client, "FindMessageByKeyField",
                                   {Variant(std::string(kSearchKeyTag)), Variant(std::string("K1")), contacts, asItem,
                                    single, Variant(false), Variant(std::string("\"urn:x\" = 'y'")), Variant(true)});
  EXPECT_EQ(NamesOf(six), (Names{"Ann", "Bob"}));
  EXPECT_EQ(NamesOf(eight), NamesOf(six));
  EXPECT_EQ(Kinds(eight), (Names{"ContactItem", "ContactItem"}));
  EXPECT_TRUE(asItem.ToBool());
  EXPECT_FALSE(single.ToBool());
  // Key value and folder have no defaults, so a call with the key field alone is an error and not
  // an empty search.
  EXPECT_THROW(CallMember(client, "FindMessageByKeyField", {Variant(std::string(kSearchKeyTag))}), AutomationError);
}

TEST_F(KeyFieldSearchTest, TheStoreSessionsSearchGivesOneOrAll) {
  Use(kMailbox);
  Contact("Ann", {{"qvSearchKey", Variant(std::string("K1"))}});
  Contact("Bob", {{"qvSearchKey", Variant(std::string("K1"))}});
  // Called through the interface that the store session uses, so what is tested is what its
  // callers reach. One method takes its value as text and gives one result; the other takes a
  // Variant and gives them all.
  stores::MessageSearch& seam = search;
  EXPECT_EQ(NamesOf(seam.FindMessageByKeyField(kSearchKeyTag, "K1", contacts, true, false)), Names{"Ann"});
  EXPECT_EQ(NamesOf(seam.FindMessagesByKeyField(kSearchKeyTag, Variant(std::string("K1")), contacts, false, false)),
            (Names{"Ann", "Bob"}));
}

}  // namespace
}  // namespace qv::links::test
