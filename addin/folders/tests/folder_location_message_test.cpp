// The folder-location message and the folder definition posts: what a
// written class looks like in the store, field by field and type by type,
// the root marker's own properties, failures that must keep the old
// definition, the folder's marks, the link-folder list and the retries of
// the post's write.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_location_message.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::folders::test {
namespace {

// CDO's field types: Boolean, String, Long, a list of texts.
constexpr std::int32_t kLocationTestBoolean = 11;
constexpr std::int32_t kLocationTestString = 8;
constexpr std::int32_t kLocationTestLong = 3;
// The array bit 0x2000 combined with the String type 8 gives 0x2008, the type expected for a list
// of texts.
constexpr std::int32_t kLocationTestList = 0x2000 | 8;

// Counts rewrites instead of doing them, so a test can tell a write that asked for the cache from
// one that didn't, or that failed.
class LocationCacheCounter : public FolderDefinitionCache {
 public:
  int rewrites = 0;
  void RewriteFolderDefinitionCache() override { ++rewrites; }
};

// Records each requested wait and returns at once, so the retry tests can check the number and
// length of the pauses without being slowed by them.
class LocationPauseCounter : public RetryPause {
 public:
  std::vector<std::int32_t> pauses;
  void Pause(std::int32_t milliseconds) override { pauses.push_back(milliseconds); }
};

// A prefix whose reading fails, to break a write half-way.
class LocationBrokenPrefix : public runtime::FieldPrefix {
 public:
  // Starts false so that set-up and ordinary writes work; a test turns it on just before the write
  // that has to fail.
  bool broken = false;
  std::string Prefix() override {
    if (broken) Raise(err::InvalidCall, "FieldPrefix", "the prefix cannot be read");
    // This text begins the key names the writer makes up, as in "qvPrimaryCompanyEntryID".
    return "qv";
  }
};

class FolderLocationTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    general->With("QuorvelFolder", OutlookFolder(store.root));
  }

  // A null folder is allowed and gives a class that has no folder to write to.
  FolderClassPtr Put(const std::string& alias, const mapi::FolderPtr& folder) { return PutClass(model, alias, folder); }

  // The folder's hidden messages (or its items) of that subject, as CDO messages.
  std::vector<Variant> MessagesOf(const mapi::FolderPtr& folder, const std::string& subject, bool hidden = true) {
    std::vector<Variant> found;
    // Definitions are hidden messages, whereas the posts are ordinary items, so callers looking
    // for a post pass false.
    Variant messages = GetMember(CdoFolder(folder), hidden ? "HiddenMessages" : "Messages");
    const std::int32_t count = GetMember(messages, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Variant m = CallMember(messages, "Item", {Variant::Long(i)});
      if (GetMember(m, "Subject").ToString() == subject) found.push_back(m);
    }
    return found;
  }
  Variant OnlyMessage(const mapi::FolderPtr& folder, const std::string& subject, bool hidden = true) {
    std::vector<Variant> found = MessagesOf(folder, subject, hidden);
    // Fails on a leftover duplicate as well as on a missing message, so every use also checks that
    // a write left exactly one. It is an EXPECT because a function returning a value can't use
    // ASSERT; the caller then gets Nothing or the first match.
    EXPECT_EQ(found.size(), 1u) << subject;
    return found.empty() ? Variant::Nothing() : found.front();
  }
  static bool HasField(const Variant& message, const std::string& name) {
    // Asking CDO for a field that isn't there raises an error, which Try turns into false.
    return Try([&] { GetMember(CallMember(message, "Fields", {Variant(name)}), "Value"); });
  }
  static Variant FieldValue(const Variant& message, const std::string& name) {
    return GetMember(CallMember(message, "Fields", {Variant(name)}), "Value");
  }
  static std::int32_t FieldType(const Variant& message, const std::string& name) {
    return GetMember(CallMember(message, "Fields", {Variant(name)}), "Type").ToLong();
  }
  static std::vector<std::string> ListOf(const Variant& value) {
    std::vector<std::string> texts;
    for (const Variant& v : value.AsArray().data) texts.push_back(v.ToString());
    return texts;
  }
  std::vector<std::string> LinkAliases() {
    std::vector<std::string> aliases;
    // Copies the aliases in list order with duplicates kept, since the link tests check both.
    for (const FolderClassPtr& c : model.LinkFolders()) aliases.push_back(c->FolderAlias());
    return aliases;
  }

  // The key-field search of the store session (the folder model's own
  // neighbours hide the name).
  stores::test::FakeStoreNeighbours& search = StoreSessionTest::neighbours;
  LocationBrokenPrefix brokenPrefix;
  // Built with the breakable prefix instead of the fixture's usual one. The prefix is declared
  // first because the model is given it on construction, and the writer follows the model for the
  // same reason.
  FolderModel model{tracer, objects, boxes, brokenPrefix, conversions, neighbours};
  LocationCacheCounter cache;
  LocationPauseCounter pause;
  FolderLocationWriter writer{model, search, cache, pause};
};

// A class with every stored member set to a value of its own.
void FillEveryMember(clsFolder& cls) {
  cls.GeneralDetails = true;
  cls.SetDefaultField("CompanyName");
  cls.Enabled = true;
  // With both key names given, the writer has no reason to derive them from the associations, so
  // the stored values must be exactly these.
  cls.SetAssociatingKeyField("qvCompanyKey");
  cls.SetAssociatedKeyField("qvContactKey");
  cls.ReturnCustomFields = true;
  // True and false are mixed on purpose: if all flags were equal, a field written from the wrong
  // member would go unnoticed.
  cls.AllowLinks = false;
  cls.ReturnDefaultField = true;
  cls.ConnectKeyField = "CompanyID";
  cls.Required = true;
  cls.DefaultTabFolderAlias = "Contacts";
  cls.AddSaveAndCloseButton = true;
  cls.IncludeInLinks = false;
  cls.AssociatingKeyIsPrimary = true;
  cls.AssociatedKeyIsPrimary = false;
  cls.GetAssociatedFields = true;
  cls.AssociatedFields = {"Phone", "Fax"};
  cls.GetAssociatingFields = false;
  cls.AssociatingFields = {"City"};
  cls.DefaultToolBar = true;
  cls.LinksToolBar = false;
  cls.EmailToolBar = true;
  cls.DefaultToolBarItems = {"Save", "Print"};
  cls.RegardingToolBar = true;
  cls.RegardingToolBarItems = {"Tasks"};
  cls.ActivateInspectorOnOpen = true;
  cls.FormHeight = 480;
  // A negative size shows that the Long is stored with its sign.
  cls.FormWidth = -640;
  cls.WriteFieldChangesUsingCDO = true;
  // One entry that contains a semicolon; it has to come back as a single text and not be split.
  cls.FieldAttributes = {"Name;Required"};
  cls.Associations = {"Companies", "Contacts"};
}

TEST_F(FolderLocationTest, EveryFieldIsStoredWithItsTypeAndValueInTheFolderLocationMessage) {
  FolderClassPtr cls = Put("Companies", store.System("Companies"));
  FillEveryMember(*cls);
  ASSERT_TRUE(writer.WriteFolderHiddenMessage(cls));
  Variant m = OnlyMessage(store.System("Companies"), "Companies");
  EXPECT_EQ(GetMember(m, "Type").ToString(), "IPM.Quorvel.FolderLocation");

  struct Expected {
    const char* field;
    std::int32_t type;
    Variant value;
  };
  // The rows must follow the order of FolderLocationFields, because the loop pairs them by index.
  // FolderItem and FolderItems are not set by FillEveryMember: for the alias "Companies" the
  // writer derives the singular "Company" and the plural "Companies".
  const std::vector<Expected> expected = {
      {"GeneralDetails", kLocationTestBoolean, Variant(true)},
      {"DefaultField", kLocationTestString, Variant("CompanyName")},
      {"Enabled", kLocationTestBoolean, Variant(true)},
      {"AssociatingKeyField", kLocationTestString, Variant("qvCompanyKey")},
      {"AssociatedKeyField", kLocationTestString, Variant("qvContactKey")},
      {"ReturnCustomFields", kLocationTestBoolean, Variant(true)},
      {"AllowLinks", kLocationTestBoolean, Variant(false)},
      {"ReturnDefaultField", kLocationTestBoolean, Variant(true)},
      {"ConnectKeyField", kLocationTestString, Variant("CompanyID")},
      {"Required", kLocationTestBoolean, Variant(true)},
      {"DefaultTabFolderAlias", kLocationTestString, Variant("Contacts")},
      {"SaveAndCloseButton", kLocationTestBoolean, Variant(true)},
      {"IncludeInLinks", kLocationTestBoolean, Variant(false)},
      {"AssociatingKeyIsPrimary", kLocationTestBoolean, Variant(true)},
      {"AssociatedKeyIsPrimary", kLocationTestBoolean, Variant(false)},
      {"FolderItem", kLocationTestString, Variant("Company")},
      {"FolderItems", kLocationTestString, Variant("Companies")},
      {"GetAssociatedFields", kLocationTestBoolean, Variant(true)},
      {"AssociatedFields", kLocationTestList, Variant::MakeArray({Variant("Phone"), Variant("Fax")})},
      {"GetAssociatingFields", kLocationTestBoolean, Variant(false)},
      {"AssociatingFields", kLocationTestList, Variant::MakeArray({Variant("City")})},
      {"DefaultToolBar", kLocationTestBoolean, Variant(true)},
      {"LinksToolBar", kLocationTestBoolean, Variant(false)},
      {"EmailToolBar", kLocationTestBoolean, Variant(true)},
      {"DefaultToolBarItems", kLocationTestList, Variant::MakeArray({Variant("Save"), Variant("Print")})},
      {"RegardingToolBar", kLocationTestBoolean, Variant(true)},
      {"RegardingToolBarItems", kLocationTestList, Variant::MakeArray({Variant("Tasks")})},
      {"ActivateInspectorOnOpen", kLocationTestBoolean, Variant(true)},
      {"FormHeight", kLocationTestLong, Variant::Long(480)},
      {"FormWidth", kLocationTestLong, Variant::Long(-640)},
      {"WriteFieldChangesUsingCDO", kLocationTestBoolean, Variant(true)},
      {"FieldAttributes", kLocationTestList, Variant::MakeArray({Variant("Name;Required")})},
      {"Associations", kLocationTestList, Variant::MakeArray({Variant("Companies"), Variant("Contacts")})},
  };
  // Stops here when a field is added or removed on one side only, before the loop could index past
  // the shorter list.
  ASSERT_EQ(expected.size(), FolderLocationFields().size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    EXPECT_EQ(std::string(FolderLocationFields()[i].name), e.field) << "order";
    ASSERT_TRUE(HasField(m, e.field)) << e.field;
    EXPECT_EQ(FieldType(m, e.field), e.type) << e.field;
    // Lists are compared entry by entry and other values by their text. Text alone wouldn't tell a
    // Long from a String, so the type is checked separately above.
    if (e.type == kLocationTestList) {
      EXPECT_EQ(ListOf(FieldValue(m, e.field)), ListOf(e.value)) << e.field;
    } else {
      EXPECT_EQ(FieldValue(m, e.field).Text(), e.value.Text()) << e.field;
    }
  }
}

TEST_F(FolderLocationTest, WritingTwiceLeavesOneMessageWithTheSameFields) {
  FolderClassPtr cls = Put("Companies", store.System("Companies"));
  FillEveryMember(*cls);
  ASSERT_TRUE(writer.WriteFolderHiddenMessage(cls));
  Variant first = OnlyMessage(store.System("Companies"), "Companies");
  std::vector<std::string> before;
  // The texts are copied now because the second write replaces this message.
  for (const LocationField& f : FolderLocationFields()) before.push_back(FieldValue(first, f.name).Text());

  ASSERT_TRUE(writer.WriteFolderHiddenMessage(cls));
  Variant second = OnlyMessage(store.System("Companies"), "Companies");
  // The definition is replaced by a new message, not edited in place, so the id changes while the
  // fields stay the same. The posts tested further down behave the other way round.
  EXPECT_NE(GetMember(second, "ID").ToString(), GetMember(first, "ID").ToString()) << "a new message each time";
  for (std::size_t i = 0; i < FolderLocationFields().size(); ++i) {
    EXPECT_EQ(FieldValue(second, FolderLocationFields()[i].name).Text(), before[i]) << FolderLocationFields()[i].name;
  }
}

TEST_F(FolderLocationTest, ListsKeepTheirPlacesAndAnEmptyListIsOneEmptyText) {
  struct ListCase {
    FolderTextList list;
    std::vector<std::string> stored;
  };
  // Blank entries become empty texts and those at the end are dropped, so "A", " ", "B" keeps
  // three places while "A", "B", "  " shrinks to two. Spaces around real text stay, as in " A ".
  // If nothing is left, one empty text is stored so the list still has an entry.
  const std::vector<ListCase> cases = {
      {{}, {""}},
      {{"  ", ""}, {""}},
      {{"A", " ", "B"}, {"A", "", "B"}},
      {{"A", "B", "  "}, {"A", "B"}},
      {{" A "}, {" A "}},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(ListOf(StoredDefinitionList(c.list)), c.stored);
  }
  // No list is set on this class, yet the field must exist with the list type and hold a single
  // empty text.
  FolderClassPtr cls = Put("Products", store.System("Products"));
  ASSERT_TRUE(writer.WriteFolderHiddenMessage(cls));
  Variant m = OnlyMessage(store.System("Products"), "Products");
  EXPECT_EQ(FieldType(m, "FieldAttributes"), kLocationTestList);
  EXPECT_EQ(ListOf(FieldValue(m, "FieldAttributes")), std::vector<std::string>{""});
  EXPECT_EQ(ListOf(FieldValue(m, "Associations")), std::vector<std::string>{""});
}

TEST_F(FolderLocationTest, EmptyKeyFieldsAreNamedAfterTheAssociations) {
  struct KeyCase {
    FolderTextList associations;
    std::string associating;
    std::string associated;
    std::string storedAssociating;
    std::string storedAssociated;
  };
  // A missing name is built from the prefix, "Primary", the singular of the association and
  // "EntryID": "Companies" gives "qvPrimaryCompanyEntryID". The first association names the
  // associating key and the second the associated one. A name already set is kept, and a missing
  // association leaves its key empty.
  const std::vector<KeyCase> cases = {
      {{"Companies", "Contacts"}, "", "", "qvPrimaryCompanyEntryID", "qvPrimaryContactEntryID"},
      {{"Companies", "Contacts"}, "qvOwnKey", "", "qvOwnKey", "qvPrimaryContactEntryID"},
      {{"Companies"}, "", "", "qvPrimaryCompanyEntryID", ""},
      {{}, "", "", "", ""},
  };
  for (const KeyCase& c : cases) {
    // Every case writes to the same folder, so OnlyMessage also checks that the previous case's
    // message was replaced.
    FolderClassPtr cls = Put("Opportunities", store.System("Opportunities"));
    cls->Associations = c.associations;
    cls->SetAssociatingKeyField(c.associating);
    cls->SetAssociatedKeyField(c.associated);
    ASSERT_TRUE(writer.WriteFolderHiddenMessage(cls));
    Variant m = OnlyMessage(store.System("Opportunities"), "Opportunities");
    EXPECT_EQ(FieldValue(m, "AssociatingKeyField").ToString(), c.storedAssociating);
    EXPECT_EQ(FieldValue(m, "AssociatedKeyField").ToString(), c.storedAssociated);
  }
}

TEST_F(FolderLocationTest, TheRootMarkerKeepsThePropertiesOfOtherParts) {
  mapi::FolderPtr rootFolder = store.root;
  Variant marker = OnlyMessage(rootFolder, "IPM.Note.Quorvel");
  const std::string defaults = "<xml>saved defaults</xml>";
  const std::string menu = "<menu>history</menu>";
  // Two fields that are not part of a class definition. As the write replaces the marker with a
  // new message, they would be lost unless the writer copied them across.
  CallMember(GetMember(marker, "Fields"), "Add", {Variant(kFolderDefaultsXmlField), Variant::Long(8), Variant(defaults)});
  CallMember(GetMember(marker, "Fields"), "Add", {Variant(kContextMenuXmlField), Variant::Long(8), Variant(menu)});
  CallMember(marker, "Update");

  FolderClassPtr root = Put("IPM.Note.Quorvel", rootFolder);
  // Passed by reference: it goes in as the old marker and must come back as the new message, so
  // that the caller doesn't go on holding a replaced one.
  Variant given = marker;
  Variant rootOut = Variant::Nothing();
  ASSERT_TRUE(writer.WriteFolderHiddenMessage(root, given, rootOut, false));
  Variant fresh = OnlyMessage(rootFolder, "IPM.Note.Quorvel");
  EXPECT_EQ(GetMember(given, "ID").ToString(), GetMember(fresh, "ID").ToString()) << "the new message handed back";
  EXPECT_EQ(IdOf(rootOut), IdOf(OutlookFolder(rootFolder))) << "the session's root handed back";
  EXPECT_EQ(FieldValue(fresh, kFolderDefaultsXmlField).ToString(), defaults);
  EXPECT_EQ(FieldValue(fresh, kContextMenuXmlField).ToString(), menu);
  EXPECT_TRUE(HasField(fresh, "FolderItems"));
}

TEST_F(FolderLocationTest, AFailedWriteKeepsTheOldMessageWholeAndShowsWhy) {
  Variant old = OnlyMessage(store.root, "IPM.Note.Quorvel");
  CallMember(GetMember(old, "Fields"), "Add", {Variant(kFolderDefaultsXmlField), Variant::Long(8), Variant("kept")});
  CallMember(old, "Update");
  const std::string oldId = GetMember(old, "ID").ToString();

  FolderClassPtr root = Put("IPM.Note.Quorvel", store.root);
  // Associations with no key fields make the writer derive key names, which reads the prefix and
  // so triggers the failure during the write.
  root->Associations = {"Companies", "Contacts"};
  brokenPrefix.broken = true;
  Variant message = Variant::Nothing();
  Variant rootOut = Variant::Nothing();
  // The last argument asks for a cache rewrite, so the zero count at the end comes from the
  // failure and not from the request.
  EXPECT_FALSE(writer.WriteFolderHiddenMessage(root, message, rootOut, true));
  EXPECT_TRUE(message.IsNothing());
  ASSERT_EQ(boxes.shown.size(), 1u);
  // Searching backwards from position 0 matches only at the start of the text, so this is a
  // "starts with" check.
  EXPECT_EQ(boxes.shown[0].prompt.rfind("WriteFolderHiddenMessage - FieldPrefix\r\n", 0), 0u) << boxes.shown[0].prompt;
  EXPECT_NE(boxes.shown[0].prompt.find("the prefix cannot be read\r\n\r\nWriting folder message :- IPM.Note.Quorvel"),
            std::string::npos)
      << boxes.shown[0].prompt;
  // Finding exactly one message also shows that the failed write left no half-made copy beside the
  // old marker.
  Variant still = OnlyMessage(store.root, "IPM.Note.Quorvel");
  EXPECT_EQ(GetMember(still, "ID").ToString(), oldId) << "the root marker survives";
  EXPECT_EQ(FieldValue(still, kFolderDefaultsXmlField).ToString(), "kept");
  EXPECT_EQ(cache.rewrites, 0) << "no cache from a failed write";
}

TEST_F(FolderLocationTest, AClassWithoutAFolderWritesNothingAndShowsNothing) {
  FolderClassPtr cls = Put("Nowhere", nullptr);
  // Having no folder is an ordinary refusal, not an error: the result is false with no box and no
  // cache rewrite.
  EXPECT_FALSE(writer.WriteFolderHiddenMessage(cls));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(cache.rewrites, 0);
}

TEST_F(FolderLocationTest, TheCacheIsRewrittenOnlyWhenAsked) {
  FolderClassPtr cls = Put("Teams", store.System("Teams"));
  ASSERT_TRUE(writer.WriteFolderHiddenMessage(cls, false));
  EXPECT_EQ(cache.rewrites, 0);
  // Leaving the argument out asks for the rewrite, so callers that write many classes have to pass
  // false to avoid one rewrite per class.
  ASSERT_TRUE(writer.WriteFolderHiddenMessage(cls));
  EXPECT_EQ(cache.rewrites, 1);
}

TEST_F(FolderLocationTest, TheFolderIsMarkedAsQuorvelsAndItsConflictsGoToTheLastWriter) {
  mapi::FolderPtr teams = store.System("Teams");
  Variant folder = OutlookFolder(teams);
  // Starts from a different description, so the value checked afterwards must have been set by the
  // write.
  LetMember(folder, "Description", Variant("something else"));
  // The conflict setting is read and written by its property tag through Redemption's folder
  // wrapper.
  Variant wrapper(CreateObject("Redemption.MAPIFolder"));
  LetMember(wrapper, "Item", folder);
  Args tag{Variant::Long(kPR_RESOLVE_METHOD)};
  // Reset to 0 first so that the later check can't pass on a value that was there before.
  Target(wrapper).Let("Fields", tag, Variant::Long(0));

  FolderClassPtr cls = Put("Teams", teams);
  ASSERT_TRUE(writer.WriteFolderHiddenMessage(cls));
  EXPECT_EQ(GetMember(OutlookFolder(teams), "Description").ToString(), "Quorvel");
  EXPECT_EQ(CallMember(wrapper, "Fields", {Variant::Long(kPR_RESOLVE_METHOD)}).ToLong(), kResolveLastWriterWins);
}

TEST_F(FolderLocationTest, TheLinkFolderListFollowsTheWrittenClass) {
  struct LinkCase {
    const char* name;
    std::vector<std::string> before;
    bool includeInLinks;
    std::vector<std::string> after;
  };
  // Adding a class puts the list in alias order and collapses duplicates: "Documents", "Tasks",
  // "Documents" becomes "Documents", "Tasks". Removing one leaves the rest in their existing
  // order, so "Tasks" stays before "Companies". An empty list is left empty even when the class is
  // to be included.
  const std::vector<LinkCase> cases = {
      {"added once, in alias order", {"Tasks", "Companies"}, true, {"Companies", "Documents", "Tasks"}},
      {"already there: once", {"Documents", "Tasks", "Documents"}, true, {"Documents", "Tasks"}},
      {"taken out", {"Tasks", "Documents", "Companies"}, false, {"Tasks", "Companies"}},
      {"an empty list stays empty", {}, true, {}},
  };
  for (const LinkCase& c : cases) {
    model.LinkFolders().clear();
    for (const std::string& alias : c.before) {
      // These entries are separate objects from the class written below, so an existing
      // "Documents" entry has to be recognised by its alias and not by its pointer.
      FolderClassPtr other = model.NewFolderClass();
      other->SetFolderAlias(alias);
      model.LinkFolders().push_back(other);
    }
    FolderClassPtr cls = Put("Documents", store.System("Documents"));
    cls->IncludeInLinks = c.includeInLinks;
    ASSERT_TRUE(writer.WriteFolderHiddenMessage(cls, false)) << c.name;
    EXPECT_EQ(LinkAliases(), c.after) << c.name;
  }
}

class FolderPostsTest : public FolderLocationTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since it logs on and prepares the session before a class
    // is added for the new folder.
    FolderLocationTest::SetUp();
    postsFolder = store.root->CreateSubfolder("Folders", "IPF.Note");
    // The writer finds the place for its posts through the class with the alias "Folders"; without
    // that class WriteFoldersMessage gives false.
    Put("Folders", postsFolder);
  }
  mapi::FolderPtr postsFolder;
};

TEST_F(FolderPostsTest, APostCarriesTheDefinitionWithoutLabelsAndIsUpdatedInPlace) {
  FolderClassPtr cls = Put("Companies", store.System("Companies"));
  FillEveryMember(*cls);
  // Three associations go in, but the post holds only the first two, as checked below.
  cls->Associations = {"Companies", "Contacts", "Teams"};
  ASSERT_TRUE(writer.WriteFoldersMessage(cls));
  Variant post = OnlyMessage(postsFolder, "Companies", false);
  EXPECT_EQ(GetMember(post, "Type").ToString(), "IPM.Post");
  for (const LocationField& f : FolderLocationFields()) {
    const std::string name = f.name;
    // The two labels belong to the hidden message only and must be absent from the post.
    const bool expected = name != "FolderItem" && name != "FolderItems";
    EXPECT_EQ(HasField(post, name), expected) << name;
  }
  EXPECT_EQ(ListOf(FieldValue(post, "Associations")), (std::vector<std::string>{"Companies", "Contacts"}));
  EXPECT_EQ(FieldType(post, "FormHeight"), kLocationTestLong);

  // A field the writer doesn't know. It has to survive the second write, which it does because the
  // post is updated and not replaced; the unchanged id confirms that.
  CallMember(GetMember(post, "Fields"), "Add", {Variant("SomethingElse"), Variant::Long(8), Variant("kept")});
  CallMember(post, "Update");
  const std::string id = GetMember(post, "ID").ToString();
  cls->FormHeight = 10;
  ASSERT_TRUE(writer.WriteFoldersMessage(cls));
  Variant again = OnlyMessage(postsFolder, "Companies", false);
  EXPECT_EQ(GetMember(again, "ID").ToString(), id);
  EXPECT_EQ(FieldValue(again, "FormHeight").ToLong(), 10);
  EXPECT_EQ(FieldValue(again, "SomethingElse").ToString(), "kept");
}

TEST_F(FolderPostsTest, APostWithoutAssociationsHasNoAssociationsAndObsoleteFieldsGo) {
  // A post with the class's alias as its subject already exists and carries only obsolete fields.
  // The write has to reuse it and clear those fields, or OnlyMessage would find two posts.
  Variant post = CallMember(GetMember(CdoFolder(postsFolder), "Messages"), "Add");
  LetMember(post, "Subject", Variant("Products"));
  for (const std::string& name : ObsoleteDefinitionFields()) {
    CallMember(GetMember(post, "Fields"), "Add", {Variant(name), Variant::Long(8), Variant("old")});
  }
  CallMember(post, "Update");
  FolderClassPtr cls = Put("Products", store.System("Products"));
  ASSERT_TRUE(writer.WriteFoldersMessage(cls));
  Variant written = OnlyMessage(postsFolder, "Products", false);
  // Differs from the hidden message, where no associations are stored as a list with one empty
  // text.
  EXPECT_FALSE(HasField(written, "Associations"));
  EXPECT_EQ(FieldValue(written, "AssociatingKeyField").ToString(), "");
  for (const std::string& name : ObsoleteDefinitionFields()) EXPECT_FALSE(HasField(written, name)) << name;
}

// Uses the base fixture, which has no "Folders" class, so there is nowhere to put the post. That
// gives false without a box, even though the class itself has a folder.
TEST_F(FolderLocationTest, NoFoldersFolderGivesFalseAndShowsNothing) {
  FolderClassPtr cls = Put("Products", store.System("Products"));
  EXPECT_FALSE(writer.WriteFoldersMessage(cls));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderPostsTest, ADeletedObjectIsTriedAgainABoundedNumberOfTimes) {
  struct RetryCase {
    const char* name;
    int failures;
    bool result;
    std::size_t boxesShown;
  };
  const std::vector<RetryCase> cases = {
      {"gone twice, then there", 2, true, 0},
      {"gone for good", 1000, false, 1},
  };
  for (const RetryCase& c : cases) {
    // The recorders and the model live through the whole loop, so the records are cleared before
    // each case.
    pause.pauses.clear();
    boxes.shown.clear();
    int failuresLeft = c.failures;
    search.findByKey = [&](const std::string&, const std::string&, const Variant&, bool, bool) -> Variant {
      // The count drops on each call. Starting at 2, the first two searches fail and the third
      // returns Nothing, meaning no post was found, and the write then succeeds. A start of 1000
      // is meant to outlast the retry limit.
      if (failuresLeft-- > 0) Raise(err::MAPI_E_OBJECT_DELETED, "CDO", "[Collaboration Data Objects - [MAPI_E_OBJECT_DELETED(8004010A)]]");
      return Variant::Nothing();
    };
    FolderClassPtr cls = Put("Products", store.System("Products"));
    EXPECT_EQ(writer.WriteFoldersMessage(cls), c.result) << c.name;
    // There is one pause for each failure that is tried again: two when the third try works, and
    // the full limit when the object stays deleted.
    const std::size_t expectedPauses =
        c.result ? static_cast<std::size_t>(c.failures) : static_cast<std::size_t>(FolderLocationWriter::kDeletedObjectRetries);
    ASSERT_EQ(pause.pauses.size(), expectedPauses) << c.name;
    for (std::int32_t ms : pause.pauses) EXPECT_EQ(ms, FolderLocationWriter::kDeletedObjectPauseMs);
    EXPECT_EQ(boxes.shown.size(), c.boxesShown) << c.name;
    // Only the case that runs out of retries shows a box, and its text starts with the method and
    // the error's source.
    if (!boxes.shown.empty()) {
      EXPECT_EQ(boxes.shown[0].prompt.rfind("WriteFoldersMessage - CDO\r\n", 0), 0u);
    }
  }
}

TEST_F(FolderPostsTest, NoRightToWriteThePostGivesFalseSilently) {
  search.findByKey = [&](const std::string&, const std::string&, const Variant&, bool, bool) -> Variant {
    // Missing permission is treated differently from a deleted object: the writer gives up at
    // once, with no pause, no second try and no box.
    Raise(err::MAPI_E_NO_ACCESS, "CDO",
          "You do not have sufficient permission to perform this operation on this object.");
  };
  FolderClassPtr cls = Put("Products", store.System("Products"));
  EXPECT_FALSE(writer.WriteFoldersMessage(cls));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(pause.pauses.empty());
}

}  // namespace
}  // namespace qv::folders::test
