// The field mappings: the entries of a post's list, the maps built from the
// posts of the shipped "Field Mappings" folder, the posts passed over (and
// reported) while the others keep their maps, and the lookup of one kind's
// map by the client's object class number.
#include "addin/links/field_mapping.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/stores/store_folders.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/mapi/entryid.h"

namespace qv::links::test {
namespace {

// ---- the entries of a list ----

struct MappingListCase {
  // Becomes the last part of the test's name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  const char* name;
  const char* list;
  std::vector<FieldMappingEntry> expected;
};

class MappingListTest : public ::testing::TestWithParam<MappingListCase> {};

TEST_P(MappingListTest, GivesTheEntriesInOrder) {
  EXPECT_EQ(ParseFieldMappingList(GetParam().list), GetParam().expected);
}

// Parts between semicolons that are empty or have no name give no entry, while a name without a
// property is kept with an empty one. Names are compared without regard to case and the first one
// wins: "A=1;a=2;B=3" gives A with 1 and B with 3.
INSTANTIATE_TEST_SUITE_P(
    Lists, MappingListTest,
    ::testing::Values(
        MappingListCase{"two", "FullName=805371934;CompanyName=974192670",
                        {{"FullName", "805371934"}, {"CompanyName", "974192670"}}},
        MappingListCase{"empty_part_between", "A=1;;B=2", {{"A", "1"}, {"B", "2"}}},
        MappingListCase{"trailing_and_leading", ";A=1;", {{"A", "1"}}},
        MappingListCase{"no_equals", "Body", {{"Body", ""}}},
        MappingListCase{"second_equals_ignored", "A=1=2", {{"A", "1"}}},
        MappingListCase{"empty_property", "A=", {{"A", ""}}},
        MappingListCase{"duplicate_any_case", "A=1;a=2;B=3", {{"A", "1"}, {"B", "3"}}},
        MappingListCase{"nameless_passed_over", "=1;B=2", {{"B", "2"}}},
        MappingListCase{"empty", "", {}},
        MappingListCase{"only_separators", ";;;", {}}),
    [](const ::testing::TestParamInfo<MappingListCase>& listCase) { return std::string(listCase.param.name); });

// ---- the build over posts of the test's own ----

// A post whose fields are read by name; a field given no value raises.
class MappingFakePost : public Object {
 public:
  std::string TypeName() const override { return "PostItem"; }
  // A name that is absent reads as an empty string; a name present without a value makes
  // FieldValue raise. The two must stay apart, because an empty subject and an unreadable one are
  // reported with different reasons.
  std::map<std::string, std::optional<std::string>> fields;
};

// Stands in for the folder access that clsFieldMapping is given, so that a test can make a single
// field, a single item or the whole folder unreadable without a client.
struct MappingFakePosts : FieldMappingPosts {
  std::shared_ptr<Collection> items = Collection::Create();
  bool itemsFail = false;
  // Hands the folder back untouched, which lets the tests pass Nothing as the folder.
  Variant ResolveFolder(const Variant& folder) override { return folder; }
  Variant Items(const Variant&) override {
    if (itemsFail) Raise(err::MAPI_E_NO_ACCESS);
    return Variant(std::static_pointer_cast<Object>(items));
  }
  Variant FieldValue(const Variant& item, const std::string& name) override {
    const auto post = std::dynamic_pointer_cast<MappingFakePost>(item.AsObject());
    // An item added as Nothing ends here with ObjectNotSet, whose number 91 the "item_unreadable"
    // case looks for in the reason.
    if (!post) Raise(err::ObjectNotSet);
    const auto found = post->fields.find(name);
    if (found == post->fields.end()) return Variant(std::string());
    if (!found->second) Raise(err::E_FAIL, "fake", "unreadable");
    return Variant(*found->second);
  }
  // Together with "PickValues" this makes "qvPickValues", the name under which Add stores the
  // list.
  std::string FieldPrefix() override { return "qv"; }

  // An argument of std::nullopt makes that one field unreadable; an empty string leaves it
  // readable but blank.
  void Add(std::optional<std::string> messageClass, std::optional<std::string> subject,
           std::optional<std::string> list) {
    auto post = std::make_shared<MappingFakePost>();
    // These keys must be the very names the build asks for. Under any other key the field would
    // read as an empty string and the post would be passed over for the wrong reason.
    post->fields["1703966"] = std::move(messageClass);
    post->fields["3604510"] = std::move(subject);
    post->fields["qvPickValues"] = std::move(list);
    items->Add(Variant(std::static_pointer_cast<Object>(post)));
  }
};

// Flattens each map into one string, in the order of the collection, so that a whole build can be
// compared at once. An entry without a tag shows as "Body=;", and Nothing gives an empty list.
std::vector<std::string> MappingKinds(const Variant& maps) {
  std::vector<std::string> kinds;
  if (!maps.IsObject() || maps.IsNothing()) return kinds;
  for (const Variant& map : maps.AsObject()->Enumerate()) {
    std::string fields;
    for (const Variant& entry : map.AsObject()->Enumerate()) {
      fields += GetMember(entry, "OutLookFieldName").ToString() + "=" + GetMember(entry, "CDOPropertyTag").ToString() + ";";
    }
    kinds.push_back(fields);
  }
  return kinds;
}

struct BadPostCase {
  const char* name;
  std::optional<std::string> messageClass;
  std::optional<std::string> subject;
  std::optional<std::string> list;
  // When true, Nothing is added in place of a post and the class, subject and list of the case go
  // unused.
  bool nothingItem;
  const char* reason;  // "" when the post is no fault
};

class BadFieldMappingPostTest : public ::testing::TestWithParam<BadPostCase> {};

// The post under test stands between two good ones, so the map for "Mail Item" shows that the
// build went on after it, and the expected position of 2 shows that posts are counted from 1.
TEST_P(BadFieldMappingPostTest, IsPassedOverAndReportedWhileTheOthersKeepTheirMaps) {
  const BadPostCase& c = GetParam();
  MappingFakePosts posts;
  posts.Add("IPM.Post", "Contact Item", "FullName=1;CompanyName=2");
  if (c.nothingItem) {
    posts.items->Add(Variant::Nothing());
  } else {
    posts.Add(c.messageClass, c.subject, c.list);
  }
  posts.Add("IPM.Post", "Mail Item", "Subject=3");
  runtime::EventLog events;
  modQVL::ExecutionLog tracer;
  clsFieldMapping mapping{posts, events, tracer};
  Variant folder = Variant::Nothing();
  const FieldMapBuild build = mapping.Build(folder);
  // Holds for every case, the repeated kind included: "contact item" matches the earlier "Contact
  // Item" despite its case, and its "Other=9" neither replaces nor joins the first map.
  EXPECT_EQ(MappingKinds(build.maps), (std::vector<std::string>{"FullName=1;CompanyName=2;", "Subject=3;"}));
  if (std::string(c.reason).empty()) {
    EXPECT_TRUE(build.skipped.empty());
  } else {
    // Must be an ASSERT, as the next lines index the first element.
    ASSERT_EQ(build.skipped.size(), 1u);
    EXPECT_EQ(build.skipped[0].position, 2);
    EXPECT_NE(build.skipped[0].reason.find(c.reason), std::string::npos) << build.skipped[0].reason;
  }
  // The same build through BuildFieldMapCol reports each post passed over.
  Variant again = Variant::Nothing();
  const Variant maps = mapping.BuildFieldMapCol(again);
  EXPECT_EQ(MappingKinds(maps).size(), 2u);
  // Both builds have run by now, yet the log holds one event for each post skipped in a single
  // build. If Build wrote events as well, a faulty post would be counted twice here.
  EXPECT_EQ(events.Events().size(), build.skipped.size());
  for (const auto& event : events.Events()) {
    EXPECT_EQ(event.type, runtime::EventType::Warning);
    EXPECT_NE(event.text.find("post 2"), std::string::npos) << event.text;
  }
}

// The last three cases give no map and no report either. "ipm.post" among them shows that the
// message class is compared with regard to case, unlike the kind in the subject. A list of
// separators alone counts as having no entries, not as a fault.
INSTANTIATE_TEST_SUITE_P(
    Posts, BadFieldMappingPostTest,
    ::testing::Values(
        BadPostCase{"class_unreadable", std::nullopt, "Task Item", "A=1", false, "message class cannot be read"},
        BadPostCase{"subject_unreadable", "IPM.Post", std::nullopt, "A=1", false, "subject cannot be read"},
        BadPostCase{"list_unreadable", "IPM.Post", "Task Item", std::nullopt, false, "list cannot be read"},
        BadPostCase{"item_unreadable", "IPM.Post", "Task Item", "A=1", true, "(91"},
        BadPostCase{"no_subject", "IPM.Post", "", "A=1", false, "names no kind"},
        BadPostCase{"same_kind_again", "IPM.Post", "contact item", "Other=9", false, "earlier post"},
        BadPostCase{"not_a_post", "IPM.Note", "Task Item", "A=1", false, ""},
        BadPostCase{"class_in_other_case", "ipm.post", "Task Item", "A=1", false, ""},
        BadPostCase{"empty_list", "IPM.Post.Custom", "Task Item", ";;", false, ""}),
    [](const ::testing::TestParamInfo<BadPostCase>& postCase) { return std::string(postCase.param.name); });

// The folder does hold a good post, so the Nothing returned comes from the failed reading and not
// from a lack of entries; the single warning tells the two apart.
TEST(FieldMappingBuildTest, AFolderWhosePostsCannotBeReadGivesNothingAndIsReported) {
  MappingFakePosts posts;
  posts.Add("IPM.Post", "Contact Item", "FullName=1");
  posts.itemsFail = true;
  runtime::EventLog events;
  modQVL::ExecutionLog tracer;
  clsFieldMapping mapping{posts, events, tracer};
  Variant folder = Variant::Nothing();
  EXPECT_TRUE(mapping.BuildFieldMapCol(folder).IsNothing());
  ASSERT_EQ(events.Events().size(), 1u);
  EXPECT_NE(events.Events()[0].text.find("cannot be read"), std::string::npos);
}

// One post has the right class but an empty list, the other has entries but the wrong class, so
// neither yields a map. Callers can therefore test for Nothing alone and need not check for a
// count of zero.
TEST(FieldMappingBuildTest, NoPostWithEntriesGivesNothingNotAnEmptyCollection) {
  MappingFakePosts posts;
  posts.Add("IPM.Post", "Contact Item", "");
  posts.Add("IPM.Note", "Mail Item", "Subject=3");
  runtime::EventLog events;
  modQVL::ExecutionLog tracer;
  clsFieldMapping mapping{posts, events, tracer};
  Variant folder = Variant::Nothing();
  const Variant maps = mapping.BuildFieldMapCol(folder);
  // Both checks are needed: the result has to be an object reference that is Nothing, not a
  // Variant of some other type.
  EXPECT_TRUE(maps.IsObject() && maps.IsNothing());
  EXPECT_TRUE(events.Events().empty());
}

// ---- picking one kind's map ----

struct MappingPickCase {
  // The object class number as text, in the form GetItemFieldMapping takes it.
  const char* outlookClass;
  const char* firstField;  // "" when Nothing is expected
};

class FieldMappingPickTest : public ::testing::TestWithParam<MappingPickCase> {};

// All eight kinds are built together, and each map's one entry carries the name of its kind, such
// as "Mail Item Field". The name of the first entry thus proves which map was picked.
TEST_P(FieldMappingPickTest, GivesTheMapOfTheKind) {
  MappingFakePosts posts;
  const char* kinds[] = {"Appointment Item", "Contact Item", "Distributionlist Item", "Journal Item",
                         "Mail Item",        "Note Item",    "Post Item",             "Task Item"};
  for (const char* kind : kinds) posts.Add("IPM.Post", kind, std::string(kind) + " Field=1");
  runtime::EventLog events;
  modQVL::ExecutionLog tracer;
  clsFieldMapping mapping{posts, events, tracer};
  Variant folder = Variant::Nothing();
  const Variant maps = mapping.BuildFieldMapCol(folder);
  const Variant map = mapping.GetItemFieldMapping(maps, GetParam().outlookClass);
  if (std::string(GetParam().firstField).empty()) {
    EXPECT_TRUE(map.IsNothing());
  } else {
    // The map is read by position, counted from 1, and then by field name, so both ways of
    // reaching an entry are covered.
    EXPECT_EQ(GetMember(CallMember(map, "Item", {Variant(std::int32_t{1})}), "OutLookFieldName").ToString(),
              GetParam().firstField);
    EXPECT_EQ(GetMember(CallMember(map, "Item", {Variant(std::string(GetParam().firstField))}), "RippleChange").ToBool(),
              false);
  }
}

// A number that stands for no kind gives Nothing instead of an error. The number is matched as
// text: "43" finds the mail map, but "043" finds none.
INSTANTIATE_TEST_SUITE_P(Classes, FieldMappingPickTest,
                         ::testing::Values(MappingPickCase{"26", "Appointment Item Field"},
                                           MappingPickCase{"40", "Contact Item Field"},
                                           MappingPickCase{"69", "Distributionlist Item Field"},
                                           MappingPickCase{"42", "Journal Item Field"},
                                           MappingPickCase{"43", "Mail Item Field"},
                                           MappingPickCase{"44", "Note Item Field"},
                                           MappingPickCase{"45", "Post Item Field"},
                                           MappingPickCase{"48", "Task Item Field"},
                                           MappingPickCase{"99", ""}, MappingPickCase{"", ""},
                                           MappingPickCase{"043", ""}));

// Class "40" is a known kind, "Contact Item", but only a mail map was built. This case raises,
// whereas an unknown number such as "99" quietly gives Nothing, so callers have to be ready for
// both.
TEST(FieldMappingPickErrorTest, AKindWithNoMapRaisesTheLookupsErrorAgainWithItsSource) {
  MappingFakePosts posts;
  posts.Add("IPM.Post", "Mail Item", "Subject=3");
  runtime::EventLog events;
  modQVL::ExecutionLog tracer;
  clsFieldMapping mapping{posts, events, tracer};
  Variant folder = Variant::Nothing();
  const Variant maps = mapping.BuildFieldMapCol(folder);
  try {
    mapping.GetItemFieldMapping(maps, "40");
    FAIL() << "no error raised";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::InvalidCall);
    // A result of 0 from rfind with start 0 means that the source begins with this text. What
    // follows the dash is left open.
    EXPECT_EQ(e.Source().rfind("QuorvelFM.clsFieldMapping.GetItemFieldMapping(), GetItemFieldMapping - ", 0), 0u)
        << e.Source();
    EXPECT_EQ(e.Description(), StandardDescription(err::InvalidCall));
  }
}

// ---- the shipped folder set ----

class ShippedFieldMappingTest : public LinksSessionTest {
 protected:
  // The order matters: the store is handed over before the base class's SetUp, the client is used
  // only after it, and the set is moved out last because UseDefaultSetIn still takes the whole of
  // made.
  void SetUp() override {
    // The stores with the set made are a copy of the ones made for the
    // program's first test of this kind.
    auto made = folders::test::CopyOfStoresWithDefaultSet(folders::test::SetPlace::PublicFolders, "Quorvel Shipped");
    laidStores = std::move(made.store);
    LinksSessionTest::SetUp();
    folders::test::UseDefaultSetIn(*client, made);
    set = std::move(made.set);
    mapi::FolderPtr folder = set.Folder("System\\Field Mappings");
    ASSERT_TRUE(folder);
    Variant ns = CallMember(Variant(std::static_pointer_cast<Object>(client->App())), "GetNamespace",
                            {Variant(std::string("MAPI"))});
    // The folder is fetched again through the client by its hexadecimal entry and store IDs, so
    // that the tests work on the client's own folder object and not on the MAPI one.
    mappings = CallMember(ns, "GetFolderFromID",
                          {Variant(mapi::ToHex(folder->EntryId())), Variant(mapi::ToHex(folder->GetStore()->EntryId()))});
  }
  // The shipped posts removed, so that the test's own are the only ones.
  void RemoveShippedPosts() {
    const Variant items = GetMember(mappings, "Items");
    // Counts down because each deletion moves the later items up by one. Going upwards with three
    // items, deleting the first would make the second the new first, and the next step would miss
    // it.
    for (long n = GetMember(items, "Count").ToLong(); n >= 1; --n) {
      CallMember(CallMember(items, "Item", {Variant::Long(n)}), "Delete");
    }
  }
  // Lays down a post as the mappings expect it: the kind in the subject and the list in a user
  // property. Saving comes last so that the stored item holds both.
  void Post(const std::string& messageClass, const std::string& subject, const std::string& list) {
    const Variant item = CallMember(GetMember(mappings, "Items"), "Add", {Variant(messageClass)});
    LetMember(item, "Subject", Variant(subject));
    fields.WriteUserProperty(item, "qvPickValues", Variant(list));
    CallMember(item, "Save");
  }

  folders::test::MadeFolderSet set;
  Variant mappings;
  // Has to stay above posts, which is constructed with it; members are initialised in the order of
  // their declaration.
  stores::StoreFolders storeFolders{storeContext, storeClasses};
  ItemFieldMappingPosts posts{fields, prefix, storeFolders};
  runtime::EventLog events;
};

TEST_F(ShippedFieldMappingTest, TheShippedFolderMapsSixKindsOfItem) {
  clsFieldMapping mapping{posts, events, tracer};
  Variant folder = mappings;
  const Variant maps = mapping.BuildFieldMapCol(folder);
  ASSERT_TRUE(maps.IsObject() && !maps.IsNothing());
  // With the six lookups below this fixes the whole content: the shipped set has no map for notes
  // ("44") or distribution lists ("69").
  EXPECT_EQ(GetMember(maps, "Count").ToLong(), 6);
  for (const char* number : {"40", "43", "42", "48", "26", "45"}) {
    SCOPED_TRACE(number);
    const Variant map = mapping.GetItemFieldMapping(maps, number);
    ASSERT_TRUE(map.HoldsObject());
    // Each shipped list must begin with EntryID, whatever the kind.
    EXPECT_EQ(GetMember(CallMember(map, "Item", {Variant::Long(1)}), "OutLookFieldName").ToString(), "EntryID");
  }
  EXPECT_TRUE(events.Events().empty());
}

// An empty folder is a normal state: the result is Nothing, as for a folder that cannot be read,
// but no warning is logged.
TEST_F(ShippedFieldMappingTest, AFolderWithoutPostsHoldsNoMaps) {
  RemoveShippedPosts();
  clsFieldMapping mapping{posts, events, tracer};
  Variant folder = mappings;
  EXPECT_TRUE(mapping.BuildFieldMapCol(folder).IsNothing());
  EXPECT_TRUE(events.Events().empty());
}

// Of the four posts, the "IPM.Note" is ignored in silence, the second "Contact Item" is reported,
// and the other two become the maps, contact first. The contact list also carries an empty part
// and a name without a tag through the real item access.
TEST_F(ShippedFieldMappingTest, BuildsAMapPerKindFromThePostsInTheFolder) {
  RemoveShippedPosts();
  Post("IPM.Post", "Contact Item", "FullName=805371934;;Email1Address=2147614750;Body");
  Post("IPM.Note", "Mail Item", "Subject=3604510");
  Post("IPM.Post", "Contact Item", "Other=1");
  Post("IPM.Post", "Task Item", "Subject=3604510");
  clsFieldMapping mapping{posts, events, tracer};
  Variant folder = mappings;
  const Variant maps = mapping.BuildFieldMapCol(folder);
  ASSERT_TRUE(maps.IsObject() && !maps.IsNothing());
  EXPECT_EQ(GetMember(maps, "Count").ToLong(), 2);
  const Variant contact = mapping.GetItemFieldMapping(maps, "40");
  EXPECT_EQ(MappingKinds(maps)[0], "FullName=805371934;Email1Address=2147614750;Body=;");
  // The name is found in lower case although the list spells it "Email1Address". The tag stays
  // text: 2147614750 would not fit a signed 32-bit number.
  EXPECT_EQ(GetMember(CallMember(contact, "Item", {Variant(std::string("email1address"))}), "CDOPropertyTag").ToString(),
            "2147614750");
  EXPECT_EQ(MappingKinds(maps)[1], "Subject=3604510;");
  EXPECT_TRUE(mapping.GetItemFieldMapping(maps, "99").IsNothing());
  // The mail post had the wrong class and left no map, so a known kind raises here while the
  // unknown "99" above gives Nothing.
  EXPECT_THROW(mapping.GetItemFieldMapping(maps, "43"), AutomationError);
  // The second "Contact Item" post was reported, not lost silently.
  ASSERT_EQ(events.Events().size(), 1u);
  EXPECT_NE(events.Events()[0].text.find("\"Contact Item\""), std::string::npos) << events.Events()[0].text;
}

}  // namespace
}  // namespace qv::links::test
