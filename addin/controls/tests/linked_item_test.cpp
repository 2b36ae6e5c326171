// The item a form control stands for: by the field its Tag names, by its
// bound primary-key field, or by its text, in that order.
#include "addin/controls/linked_item.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::controls {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;

// One recorded FindMessageByKeyField call, with the folder reduced to its name so that whole
// sequences of searches compare by value. The tests fill it by position as {keyField, value,
// folder}; all three members are strings, so reordering them would still compile and quietly
// change what the expectations mean.
struct KeySearch {
  std::string keyField;
  std::string value;
  std::string folder;
  bool operator==(const KeySearch& o) const {
    return keyField == o.keyField && value == o.value && folder == o.folder;
  }
};

// Stands in the same namespace as KeySearch so that gtest finds it by argument-dependent lookup
// and prints a failed comparison as readable text instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const KeySearch& s) {
  return out << "{" << s.keyField << ", " << s.value << ", " << s.folder << "}";
}

// One object plays four of the collaborators that LinkedItems is built from, so data set once is
// seen through all four interfaces. Tests fill the public maps as input and read searches and byId
// as the log of what was asked, in call order.
class FakeLinkedSources : public LinkedItemSources,
                          public inspectors::FolderClassesByAlias,
                          public stores::MessageSearch,
                          public runtime::ItemLookup {
 public:
  // The item is ignored: the value depends on the exact field name alone. An unset field reads as
  // empty text, which is how the tests express a field without a value.
  std::string FieldValue(const Variant&, const std::string& field) override {
    auto it = fields.find(field);
    return it == fields.end() ? std::string() : it->second;
  }
  // An index in gone gives Nothing although the link itself stays in the collection, so the link
  // still has a name but no item. Other indexes read the item's own Links.
  Variant LinkItemByIndex(const Variant& item, std::int32_t index) override {
    if (gone.count(index)) return Variant::Nothing();
    return GetMember(CallMember(GetMember(item, "Links"), "Item", {Variant::Long(index)}), "Item");
  }
  // No value and an empty list are different answers, and the tests pass both: the folder has no
  // association information, or it has a list with nothing in it.
  std::optional<std::vector<std::string>> AssociationsOfFolder(const Variant&) override { return ownFolder; }
  // A clsFolder with the Associations the test gives the alias.
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    // Fails the test if a caller passes a second alias; the lookup itself uses the first one
    // alone.
    EXPECT_EQ(second, "");
    auto it = classes.find(alias);
    if (it == classes.end()) return Variant::Nothing();
    auto folderClass = runtime::test::FakeFolderClass::Make();
    // The range constructor turns the stored strings into Variants, because the fake Collection is
    // built from Variants.
    folderClass->With("Associations", Variant(ObjectPtr(runtime::test::MakeList(
                                          "Collection", std::vector<Variant>(it->second.begin(), it->second.end())))));
    return Variant(ObjectPtr(folderClass));
  }
  // Aliases in any case, as the folder directory finds them.
  Variant FolderByAlias(const std::string& alias) override {
    // A walk instead of find, because the map compares names in exact case.
    for (const auto& [name, folder] : folders) {
      if (vb::StrComp(name, alias, vb::CompareMode::Text) == 0) return folder;
    }
    return Variant::Nothing();
  }
  Variant ParentFolder(const Variant&) override { return parent; }
  // Works as the reverse of FolderByAlias because SetUp names each folder after its alias. Nothing
  // gives an empty alias.
  std::string AliasByFolder(const Variant& folder) override {
    return folder.HoldsObject() ? GetMember(folder, "Name").Text() : std::string();
  }
  Variant FindMessageByKeyField(const std::string& keyField, const std::string& value, const Variant& folder,
                                bool asOutlookItem, bool hidden) override {
    // One Outlook item of the folder's normal contents.
    EXPECT_TRUE(asOutlookItem);
    EXPECT_FALSE(hidden);
    // Logged before the lookup, so a search that finds nothing is recorded too. The tests rely on
    // this to see a second search follow a failed first one.
    searches.push_back({keyField, value, GetMember(folder, "Name").Text()});
    // The folder is not part of the key: a hit is returned whichever folder was searched. A test
    // that cares about the folder must check searches, not the result alone.
    auto it = found.find(keyField + "|" + value);
    return it == found.end() ? Variant::Nothing() : it->second;
  }
  Variant GetItemFromID(const std::string& entryId, const std::string& storeId) override {
    // The result is the same for any pair of IDs, so this log is the one proof of which store was
    // asked.
    byId.push_back(entryId + "@" + storeId);
    return byIdResult;
  }
  Variant QuorvelFolder() override { return root; }
  std::vector<Variant> PrimaryItems(const Variant&) override { return primaries; }
  std::string WrapperAlias(const Variant&) override { return wrapperAlias; }

  // StoreID is derived from the name, so "Companies" has "STORE-Companies" and an entry in byId
  // shows which folder supplied the store.
  static Variant MakeFolder(const std::string& name) {
    auto folder = FakeObject::Make("MAPIFolder");
    folder->With("Name", Variant(name)).With("StoreID", Variant("STORE-" + name));
    return Variant(ObjectPtr(folder));
  }

  std::map<std::string, std::string> fields;
  // Positions in the Links collection, counted from 1.
  std::set<std::int32_t> gone;
  std::optional<std::vector<std::string>> ownFolder;
  // An alias with an empty list is a known folder class without associations; an alias that is
  // absent has no folder class at all.
  std::map<std::string, std::vector<std::string>> classes;
  std::map<std::string, Variant> folders;
  Variant parent = Variant::Nothing();
  // Keyed by key field and value joined with a bar, as in "qvSearchKey|KEY-BOUND".
  std::map<std::string, Variant> found;
  std::vector<KeySearch> searches;
  std::vector<std::string> byId;
  Variant byIdResult = Variant::Nothing();
  // Not listed in folders, so no alias leads here. A search that names "Quorvel" therefore got the
  // folder from QuorvelFolder.
  Variant root = MakeFolder("Quorvel");
  std::vector<Variant> primaries;
  std::string wrapperAlias;
};

// Gives search keys by object identity, not by name, so two contacts with the same subject stay
// distinct. An item without an entry has an empty key.
class KeysByItem : public runtime::ItemIdentity {
 public:
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  std::string SearchKey(const Variant& item) override {
    auto it = keys.find(item.AsObject());
    return it == keys.end() ? std::string() : it->second;
  }
  std::map<ObjectPtr, std::string> keys;
};

// The field names in these tests start with this prefix, and the searches for a followed key
// expect "qvSearchKey" for the same reason. Changing it here means changing both.
class FixedLinkedPrefix : public runtime::FieldPrefix {
 public:
  std::string Prefix() override { return "qv"; }
};

// Collects prompts and answers at once, so a test never waits for a user and can check that
// nothing was reported.
class SilentBoxes : public runtime::MessageBoxes {
 public:
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
  std::vector<std::string> prompts;
};

// Sets up a contact form with two linked contacts and a combo box on a page of its inspector. Find
// gives the combo box a Tag and a text and runs the real lookup on it; the fakes supply the data
// and record the searches.
class LinkedItemTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The aliases that resolve to a folder. "Nowhere" and the plural of "Widget" are left out, and
    // tests depend on their absence.
    for (const char* alias : {"Companies", "Accounts", "Contacts", "Projects", "Parents"}) {
      sources.folders[alias] = FakeLinkedSources::MakeFolder(alias);
    }
    acme = Variant(ObjectPtr(SavedContact("Acme Corp")));
    // Differs from the subject by a comma, so a match on "acme, corp" can come from FileAs alone.
    LetMember(acme, "FileAs", Variant("Acme, Corp"));
    bob = Variant(ObjectPtr(SavedContact("Bob Stone")));
    identity.keys[acme.AsObject()] = "KEY-ACME";
    identity.keys[bob.AsObject()] = "KEY-BOB";
    form = Variant(ObjectPtr(NewItem(outlook::olContactItem)));
    const Variant links = GetMember(form, "Links");
    // Bob is link 1 and Acme link 2, so finding Acme shows that the lookup goes past the first
    // link.
    CallMember(links, "Add", {bob});
    CallMember(links, "Add", {acme});
    const Variant page =
        CallMember(GetMember(GetMember(form, "GetInspector"), "ModifiedFormPages"), "Add", {Variant("Links")});
    control = CallMember(GetMember(page, "Controls"), "Add", {Variant("Forms.ComboBox.1"), Variant("cboLinked")});
  }

  // Reuses the one control and clears both logs, so expectations after a call cover that call
  // alone. The prepared data, such as fields, found and ownFolder, stays in force until the test
  // changes it.
  Variant Find(const std::string& tag, const std::string& text = {}, bool anyFolder = false) {
    LetMember(control, "Tag", Variant(tag));
    LetMember(control, "Text", Variant(text));
    sources.searches.clear();
    sources.byId.clear();
    return linked.GetLinkedItemFromControl(control, anyFolder);
  }

  FakeLinkedSources sources;
  KeysByItem identity;
  FixedLinkedPrefix prefix;
  SilentBoxes boxes;
  modQVL::ExecutionLog tracer;
  // Built from the members above. Members are initialised in the order of declaration, so this one
  // must stay below them. The first four arguments are the same object seen through its four
  // interfaces.
  LinkedItems linked{{sources, sources, sources, sources, identity, prefix, boxes, tracer}};
  Variant acme;
  Variant bob;
  Variant form;
  Variant control;
};

TEST_F(LinkedItemTest, ASearchKeyFieldFindsTheLinkedItemOfThatKeyWithoutAnySearch) {
  sources.fields["qvPrimaryCompanySearchKey"] = "KEY-ACME";
  // LinkField and LinkKey lead to the same item. In the third tag qvOther has no value, and the
  // LinkField still decides.
  for (const std::string tag : {"LinkField=qvPrimaryCompanySearchKey", "LinkKey=qvPrimaryCompanySearchKey",
                                "LinkField=qvPrimaryCompanySearchKey;LinkKey=qvOther"}) {
    EXPECT_EQ(Find(tag).AsObject(), acme.AsObject()) << tag;
    EXPECT_TRUE(sources.searches.empty()) << tag;
  }
}

TEST_F(LinkedItemTest, ASearchKeyNoLinkHoldsIsFollowedIntoTheFolderTheFieldPointsTo) {
  const Variant found = Variant(ObjectPtr(SavedContact("Found")));
  sources.found["qvSearchKey|KEY-ELSEWHERE"] = found;
  sources.parent = sources.folders["Parents"];
  // One tag with the searches it must cause. An empty list of searches also means that no item may
  // be found.
  struct Case {
    std::string tag;
    std::string field;
    std::optional<std::vector<std::string>> ownFolder;
    bool anyFolder;
    std::vector<KeySearch> searches;
  };
  using Searches = std::vector<KeySearch>;
  // KEY-ELSEWHERE belongs to no linked item, so the folder must come from the field or the tag.
  // With anyFolder, qvPrimaryCompanySearchKey leads to Companies, and Alias=Accounts overrides
  // that. For qvParentSearchKey the parent folder wins over the same alias. The upper-case row
  // shows that the field name is read in any case.
  const std::vector<Case> cases = {
      // A folder without associations: only the hyperlink text box goes on.
      {"LinkField=qvPrimaryCompanySearchKey", "qvPrimaryCompanySearchKey", std::nullopt, false, {}},
      {"LinkField=qvPrimaryCompanySearchKey", "qvPrimaryCompanySearchKey", std::vector<std::string>{}, false, {}},
      {"LinkField=qvPrimaryCompanySearchKey", "qvPrimaryCompanySearchKey", std::nullopt, true,
       Searches{{"qvSearchKey", "KEY-ELSEWHERE", "Companies"}}},
      {"LinkField=qvPrimaryCompanySearchKey;Alias=Accounts", "qvPrimaryCompanySearchKey", std::nullopt, true,
       Searches{{"qvSearchKey", "KEY-ELSEWHERE", "Accounts"}}},
      {"LinkField=qvParentSearchKey;Alias=Accounts", "qvParentSearchKey", std::nullopt, true,
       Searches{{"qvSearchKey", "KEY-ELSEWHERE", "Parents"}}},
      {"LinkField=QVPRIMARYPROJECTSEARCHKEY", "QVPRIMARYPROJECTSEARCHKEY", std::nullopt, true,
       Searches{{"qvSearchKey", "KEY-ELSEWHERE", "Projects"}}},
      // An association folder: its first or second alias by the field's name.
      {"LinkField=qvAssociatingSearchKey", "qvAssociatingSearchKey", std::vector<std::string>{"Companies", "Contacts"},
       false, Searches{{"qvSearchKey", "KEY-ELSEWHERE", "Companies"}}},
      {"LinkField=qvAssociatedSearchKey", "qvAssociatedSearchKey", std::vector<std::string>{"Companies", "Contacts"},
       false, Searches{{"qvSearchKey", "KEY-ELSEWHERE", "Contacts"}}},
      {"LinkField=qvOtherSearchKey", "qvOtherSearchKey", std::vector<std::string>{"Companies", "Contacts"}, true, {}},
      // A name that holds both words names no folder.
      {"LinkField=qvSearchKeyEntryID", "qvSearchKeyEntryID", std::vector<std::string>{"Companies", "Contacts"}, true,
       {}},
  };
  for (const auto& c : cases) {
    // Replaces the whole map, so the field of the previous row cannot answer for this one.
    sources.fields = {{c.field, "KEY-ELSEWHERE"}};
    sources.ownFolder = c.ownFolder;
    const Variant result = Find(c.tag, "", c.anyFolder);
    EXPECT_EQ(sources.searches, c.searches) << c.tag;
    // Nothing has a null object, so one comparison covers both the rows with a hit and those
    // without.
    EXPECT_EQ(result.AsObject(), c.searches.empty() ? nullptr : found.AsObject()) << c.tag;
  }
}

TEST_F(LinkedItemTest, AnEntryIdFieldOpensTheItemInTheStoreOfTheTagsFolderOrTheRoot) {
  sources.byIdResult = bob;
  sources.fields["qvCompanyEntryID"] = "EID-1";
  // Folder=Companies resolves to the Companies folder, whose StoreID goes along with the entry ID.
  EXPECT_EQ(Find("LinkKey=qvCompanyEntryID;Folder=Companies").AsObject(), bob.AsObject());
  EXPECT_EQ(sources.byId, std::vector<std::string>{"EID-1@STORE-Companies"});
  // "Nowhere" resolves to no folder, so the store is taken from the root. The item returned is not
  // checked, since the fake would give Bob for any store.
  Find("LinkKey=qvCompanyEntryID;Alias=Nowhere");
  EXPECT_EQ(sources.byId, std::vector<std::string>{"EID-1@STORE-Quorvel"});
  // A field that is neither a search key nor an EntryID names nothing.
  sources.fields["qvCompanyName"] = "Acme Corp";
  // The text would match the linked Acme, yet the result is none: once the field has a value, the
  // text is not tried. An empty field behaves differently and does fall back to the text.
  EXPECT_TRUE(Find("LinkField=qvCompanyName", "Acme Corp").IsNothing());
}

TEST_F(LinkedItemTest, ABoundPrimaryKeyFieldGivesTheKeyAndTheFolder) {
  const Variant company = Variant(ObjectPtr(SavedContact("Bound")));
  sources.found["qvSearchKey|KEY-BOUND"] = company;
  sources.fields["qvPrimaryCompanySearchKey"] = "KEY-BOUND";
  // The EntryID field itself has no value here. Both tags must read the key from
  // qvPrimaryCompanySearchKey and search Companies for it, so a control bound to either field
  // gives the same item.
  for (const std::string tag : {"BoundField=qvPrimaryCompanySearchKey", "BoundField=qvPrimaryCompanyEntryID"}) {
    EXPECT_EQ(Find(tag).AsObject(), company.AsObject()) << tag;
    EXPECT_EQ(sources.searches, (std::vector<KeySearch>{{"qvSearchKey", "KEY-BOUND", "Companies"}})) << tag;
  }
  // No value, or no folder of the alias: none, and the text is not tried.
  EXPECT_TRUE(Find("BoundField=qvPrimaryAccountSearchKey", "Bob Stone").IsNothing());
  // This field has a value, but its name leads to no folder that SetUp made, so the lookup ends
  // before any search.
  sources.fields["qvPrimaryWidgetSearchKey"] = "KEY-W";
  EXPECT_TRUE(Find("BoundField=qvPrimaryWidgetSearchKey", "Bob Stone").IsNothing());
  EXPECT_TRUE(sources.searches.empty());
}

TEST_F(LinkedItemTest, TheTextFindsALinkedItemByNameSubjectOrFileAsInAnyCase) {
  // Bob is linked under "Bob Stone"; the upper-case text shows that case is ignored.
  EXPECT_EQ(Find("", "BOB STONE").AsObject(), bob.AsObject());
  EXPECT_EQ(Find("Alias=Companies", "acme, corp").AsObject(), acme.AsObject());
  EXPECT_TRUE(sources.searches.empty());
  // A field route without a value falls to the text.
  EXPECT_EQ(Find("LinkField=qvPrimaryCompanySearchKey", "Acme Corp").AsObject(), acme.AsObject());
  // Without this rule an empty text would go on to a search for an empty name.
  EXPECT_TRUE(Find("", "").IsNothing());
}

TEST_F(LinkedItemTest, ALinkWhoseItemIsGoneStandsForThePrimaryItemOfItsName) {
  // Both links lose their items but keep their names, so the match has to come from the link's
  // name.
  sources.gone = {1, 2};
  const Variant primary = Variant(ObjectPtr(SavedContact("Bob Stone")));
  const Variant other = Variant(ObjectPtr(SavedContact("Someone Else")));
  // The wrong item comes first, so taking the first primary item without comparing names would
  // fail.
  sources.primaries = {other, primary};
  EXPECT_EQ(Find("", "Bob Stone").AsObject(), primary.AsObject());
  // The primary item's name must be the text exactly.
  EXPECT_TRUE(Find("", "bob stone").AsObject() != primary.AsObject());
}

TEST_F(LinkedItemTest, OtherwiseTheTextIsSearchedByDisplayNameThenSubjectInTheFolderOfTheAlias) {
  const Variant bySubject = Variant(ObjectPtr(SavedContact("Subject Match")));
  // Prepared under the second key alone: the search by display name must miss first, and both
  // attempts appear in the log.
  sources.found["3604510|Widget"] = bySubject;
  using Searches = std::vector<KeySearch>;
  EXPECT_EQ(Find("Alias=Projects", "Widget").AsObject(), bySubject.AsObject());
  EXPECT_EQ(sources.searches, (Searches{{"805371934", "Widget", "Projects"}, {"3604510", "Widget", "Projects"}}));

  const Variant byName = Variant(ObjectPtr(SavedContact("Name Match")));
  // Now both keys would hit. A single logged search shows that the lookup stops at the first hit,
  // and that Folder= picks the folder just as Alias= does.
  sources.found["805371934|Widget"] = byName;
  EXPECT_EQ(Find("Folder=Projects", "Widget").AsObject(), byName.AsObject());
  EXPECT_EQ(sources.searches, (Searches{{"805371934", "Widget", "Projects"}}));

  // No alias and no wrapper, or an alias of no folder: the root folder.
  Find("", "Gadget");
  // Nothing is prepared for "Gadget", so the first entry in the log is enough to tell which folder
  // was chosen.
  EXPECT_EQ(sources.searches.front().folder, "Quorvel");
  Find("Alias=Nowhere", "Gadget");
  EXPECT_EQ(sources.searches.front().folder, "Quorvel");
}

TEST_F(LinkedItemTest, AnAssociationWindowSearchesTheSideItsTextNames) {
  sources.wrapperAlias = "Company Contacts";
  // The order matters: the first alias is the associating side, the second the associated side.
  sources.classes["Company Contacts"] = {"Companies", "Contacts"};
  sources.fields["qvAssociatingEntity"] = "Initech";
  // Equals the associating entity "Initech" apart from case, so the first alias is searched. Text
  // that does not equal it, as in the next call, goes to the second.
  Find("", "INITECH");
  EXPECT_EQ(sources.searches.front().folder, "Companies");
  Find("", "Peter Gibbons");
  EXPECT_EQ(sources.searches.front().folder, "Contacts");

  sources.wrapperAlias = "Projects";
  // A known class without associations: the wrapper's own alias names the folder to search.
  sources.classes["Projects"] = {};
  Find("", "Widget");
  EXPECT_EQ(sources.searches.front().folder, "Projects");

  // A wrapper alias of no folder class ends the search.
  sources.wrapperAlias = "Unknown";
  // Unlike an unknown alias in the Tag, which falls back to the root folder, an unknown wrapper
  // alias gives none.
  EXPECT_TRUE(Find("", "Widget").IsNothing());
  EXPECT_TRUE(sources.searches.empty());
}

TEST_F(LinkedItemTest, NoControlAndFailuresGiveNone) {
  EXPECT_TRUE(linked.GetLinkedItemFromControl(Variant::Nothing(), false).IsNothing());
  auto loose = FakeObject::Make("ComboBox");
  // The text names a linked contact, so the result is none because the form cannot be reached from
  // this control, not because the name is unknown.
  loose->With("Tag", Variant("")).With("Text", Variant("Bob Stone"));  // no Parent
  EXPECT_TRUE(linked.GetLinkedItemFromControl(Variant(ObjectPtr(loose)), false).IsNothing());
  // Failures end in an empty result and are not shown to the user.
  EXPECT_TRUE(boxes.prompts.empty());
}

}  // namespace
}  // namespace qv::controls
