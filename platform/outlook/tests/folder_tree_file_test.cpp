// Folder-tree files: reading and checking them, and making the tree with
// its hidden messages, named fields and forms in a store.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/automation/error.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/outlook/folder_tree_file.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::outlook::testing {
namespace {

// The tests take a folder tree through three stages: XML text is parsed and checked, a file is
// loaded from disk together with the forms it names, and the result is made as real folders in a
// store. WriteSample puts a tree and its form in a temporary directory, LoadFolderTree turns the
// pair into a FolderTree, and CreateFolderTree builds that below the root of fixture.file. What
// was made is then read back from the store through Named and OnlyHidden. The failure tests count
// the target's subfolders before and after, since a refused tree must leave none behind.
const char* const kTreeSample = R"(<?xml version="1.0"?>
<folderTree>
  <folder name="Set Root" class="IPF.Note" description="Quorvel">
    <message class="IPM.Quorvel.FolderLocation" subject="IPM.Note.Quorvel">
      <field name="Enabled" type="bool" value="true"/>
      <field name="DefaultField" type="string" value="Subject"/>
      <field name="FormHeight" type="long" value="-42"/>
      <field name="Associations" type="list">
        <item>Contacts</item>
        <item></item>
        <item>Companies</item>
      </field>
      <field name="FieldAttributes" type="list"/>
    </message>
    <folder name="Contacts" class="IPF.Contact">
      <message class="IPM.Quorvel.FolderLocation" subject="Contacts">
        <field name="AllowLinks" type="bool" value="False"/>
      </message>
      <message class="IPM.Post" subject="Read me" hidden="false"/>
      <form file="forms/contact.xml" default="true"/>
      <folder name="Sub"/>
    </folder>
  </folder>
</folderTree>
)";

// The sample tree names this text as forms/contact.xml. Later tests make bad variants by searching
// it for TextBox and for name="TreeContact"; if either text went, find would give npos and replace
// would throw std::out_of_range before the test proper began.
const char* const kTreeContactForm = R"(<form messageClass="IPM.Contact.TreeContact" name="TreeContact">
  <page name="General">
    <control kind="TextBox" name="txtName" tag="FieldName=FullName" field="FullName"/>
  </page>
</form>
)";

class FolderTreeTest : public ClientTest {
 protected:
  // Writes the sample tree and its form into a folder of its own.
  std::string WriteSample(const std::string& tree = kTreeSample, const std::string& form = kTreeContactForm) {
    // An ofstream makes no directories and fails silently without them, so forms must exist first.
    // Calling this on an existing directory is no error, which lets one test write the sample
    // twice.
    std::filesystem::create_directories(dir.Path() / "forms");
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete on disk before a loader opens them. Opening also truncates, so a second call
    // replaces the first sample.
    std::ofstream(dir.Path() / "tree.xml") << tree;
    std::ofstream(dir.Path() / "forms" / "contact.xml") << form;
    return dir.File("tree.xml");
  }
  // The named property of PS_PUBLIC_STRINGS on a message, or nothing.
  std::optional<mapi::PropValue> Named(mapi::Message& m, const std::string& name, mapi::PropType type) {
    // The tag carries the property type, so a caller names the type it expects the field to have
    // been stored with, such as PT_LONG for FormHeight.
    mapi::PropTag tag = m.NamedTag(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, name), type, false);
    if (!tag) return std::nullopt;
    return m.Get(tag);
  }
  // Gives the hidden message of a class, or null when the folder has none, so it serves both to
  // fetch a message and to show that there is none. A second match is reported as a failure
  // without ending the search, and the last one found is returned.
  mapi::MessagePtr OnlyHidden(const mapi::FolderPtr& folder, const std::string& messageClass) {
    mapi::MessagePtr found;
    for (const auto& m : folder->Messages(true)) {
      if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) == messageClass) {
        EXPECT_FALSE(found) << "two " << messageClass << " messages";
        found = m;
      }
    }
    return found;
  }

  mapi::testing::TempDir dir;
};

TEST_F(FolderTreeTest, ReadsFoldersMessagesFieldsAndForms) {
  // Loading the tree also reads and parses the form file beside it, which is why the form's
  // definition can be checked below without a store.
  FolderTree tree = LoadFolderTree(WriteSample());
  ASSERT_EQ(tree.folders.size(), 1u);
  const TreeFolder& root = tree.folders[0];
  EXPECT_EQ(root.name, "Set Root");
  EXPECT_EQ(root.description, "Quorvel");
  ASSERT_EQ(root.messages.size(), 1u);
  const TreeMessage& marker = root.messages[0];
  // The marker has no hidden attribute, so hidden is the default; the post "Read me" has to say
  // hidden="false" to be visible.
  EXPECT_TRUE(marker.hidden);
  ASSERT_EQ(marker.fields.size(), 5u);
  EXPECT_EQ(marker.fields[0].name, "Enabled");
  // The file spells it "Enabled": fields are looked up without regard to case, as subfolders are
  // below, while the stored name keeps its spelling.
  EXPECT_TRUE(marker.Field("enabled")->flag);
  EXPECT_EQ(marker.Field("FormHeight")->number, -42);
  // An empty item keeps its place in the list. Dropping it would move Companies from index 2 to
  // index 1.
  EXPECT_EQ(marker.Field("Associations")->items, (std::vector<std::string>{"Contacts", "", "Companies"}));
  // A list field may have no items at all; it is still there, with an empty list.
  EXPECT_TRUE(marker.Field("FieldAttributes")->items.empty());
  const TreeFolder* contacts = root.Subfolder("contacts");
  ASSERT_NE(contacts, nullptr);
  EXPECT_EQ(contacts->containerClass, "IPF.Contact");
  EXPECT_FALSE(contacts->messages[1].hidden);
  ASSERT_EQ(contacts->forms.size(), 1u);
  EXPECT_TRUE(contacts->forms[0].isDefault);
  EXPECT_EQ(contacts->forms[0].definition.messageClass, "IPM.Contact.TreeContact");
  // Sub gives no class and gets IPF.Note although its parent is IPF.Contact, so the default is
  // fixed and not inherited.
  EXPECT_EQ(contacts->Subfolder("Sub")->containerClass, "IPF.Note");
}

TEST_F(FolderTreeTest, MakesTheTreeWithTypedNamedFieldsAndPublishedForms) {
  FolderTree tree = LoadFolderTree(WriteSample());
  // The result holds the top folders alone: one here, although the sample has three folders in
  // all.
  auto tops = CreateFolderTree(*session, tree, fixture.file->Root());
  ASSERT_EQ(tops.size(), 1u);
  mapi::FolderPtr root = fixture.file->Root()->FindSubfolder("Set Root");
  ASSERT_TRUE(root);
  // The ids are compared because the two pointers may be separate objects for the same stored
  // folder.
  EXPECT_EQ(root->Id(), tops[0]->Id());
  EXPECT_EQ(root->GetOrThrow(mapi::tags::PR_COMMENT).Str(), "Quorvel");

  mapi::MessagePtr marker = OnlyHidden(root, "IPM.Quorvel.FolderLocation");
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->GetString(mapi::tags::PR_SUBJECT), "IPM.Note.Quorvel");
  EXPECT_TRUE(Named(*marker, "Enabled", mapi::PT_BOOLEAN)->Bool());
  EXPECT_EQ(Named(*marker, "DefaultField", mapi::PT_STRING8)->Str(), "Subject");
  EXPECT_EQ(Named(*marker, "FormHeight", mapi::PT_LONG)->Int(), -42);
  // A list becomes one multi-valued string property, so order and empty entries must survive the
  // store as well as the parser.
  auto list = Named(*marker, "Associations", mapi::PT_MV_STRING8);
  ASSERT_TRUE(list && list->IsMulti());
  ASSERT_EQ(list->Values().size(), 3u);
  EXPECT_EQ(list->Values()[0].Str(), "Contacts");
  EXPECT_EQ(list->Values()[1].Str(), "");
  EXPECT_EQ(list->Values()[2].Str(), "Companies");
  EXPECT_FALSE(Named(*marker, "AllowLinks", mapi::PT_BOOLEAN)) << "fields stay with their own message";

  mapi::FolderPtr contacts = root->FindSubfolder("Contacts");
  ASSERT_TRUE(contacts);
  EXPECT_EQ(contacts->ContainerClass(), "IPF.Contact");
  // The sample writes this value as "False" with a capital, so a bool is read without regard to
  // case.
  EXPECT_FALSE(Named(*OnlyHidden(contacts, "IPM.Quorvel.FolderLocation"), "AllowLinks", mapi::PT_BOOLEAN)->Bool());
  // Contacts also holds its marker and the published form, both hidden, so only the post is
  // counted here.
  ASSERT_EQ(contacts->Messages(false).size(), 1u);
  EXPECT_EQ(contacts->Messages(false)[0]->GetString(mapi::tags::PR_SUBJECT), "Read me");
  ASSERT_TRUE(contacts->FindSubfolder("Sub"));

  // Publishing leaves a hidden message in the folder that has the form element, with the form's
  // own class in a property of its own. As the form is marked default, the folder's default
  // message class must change too.
  mapi::MessagePtr published = OnlyHidden(contacts, kFormsDescriptionClass);
  ASSERT_TRUE(published);
  EXPECT_EQ(published->GetString(mapi::tags::PR_FORMS_DESCRIPTION_CLASS), "IPM.Contact.TreeContact");
  EXPECT_EQ(contacts->GetOrThrow(mapi::tags::PR_DEF_POST_MSGCLASS).Str(), "IPM.Contact.TreeContact");
  EXPECT_EQ(session->Forms().RegistryOf("IPM.Contact.TreeContact"), olFolderRegistry);
  // The parent folder gets no copy of the form.
  EXPECT_FALSE(OnlyHidden(root, kFormsDescriptionClass));
}

// One refused text. The expected message is only a fragment, so the wording around it can change
// without breaking the case; the label tells which case failed.
struct BadTreeCase {
  const char* what;
  std::string text;
  const char* message;  // a part of the error's description
};

// Wraps a body in one folder named R. Both arguments go in as raw XML, so a case can break the
// markup or leave the name out.
std::string TreeWith(const std::string& folderBody, const std::string& folderAttributes = "name=\"R\"") {
  return "<folderTree><folder " + folderAttributes + ">" + folderBody + "</folder></folderTree>";
}

// The message around the field is valid, so the field is the only thing that can be refused.
std::string TreeFieldCase(const std::string& field) {
  return TreeWith("<message class=\"IPM.Quorvel.FolderLocation\" subject=\"R\">" + field + "</message>");
}

// Builds folders one inside the other, as many as the depth says: a depth of 2 gives F0 holding
// F1. The closing tags are all alike, so their order does not matter.
std::string NestedTree(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<folder name=\"F" + std::to_string(i) + "\">";
    close += "</folder>";
  }
  return "<folderTree>" + open + close + "</folderTree>";
}

TEST(FolderTreeParse, RefusesBadTextsWithAClearMessage) {
  // Each text breaks one rule. The twin cases pair "A" with "a" because names that differ only in
  // case count as the same, and 2147483648 is one more than the largest signed 32-bit number.
  const std::vector<BadTreeCase> cases = {
      {"no XML", "<folderTree><folder name=\"R\">", "Not a folder tree"},
      {"another document", "<form messageClass=\"IPM.Note.X\"/>", "no <folderTree>"},
      {"empty tree", "<folderTree/>", "holds no folder"},
      {"nameless folder", TreeWith("", "class=\"IPF.Note\""), "needs a name"},
      {"backslash in a name", TreeWith("", "name=\"A\\B\""), "backslash"},
      {"folder class", TreeWith("", "name=\"R\" class=\"IPM.Note\""), "must begin with \"IPF.\""},
      {"misspelt attribute", TreeWith("", "name=\"R\" clas=\"IPF.Note\""), "unknown attribute \"clas\""},
      {"unknown element", TreeWith("<view/>"), "unexpected <view>"},
      {"stray text", TreeWith("hello"), "text outside an element"},
      {"twin folders", TreeWith("<folder name=\"A\"/><folder name=\"a\"/>"), "two folders are named \"a\""},
      {"message class", TreeWith("<message class=\"IPF.Note\"/>"), "must begin with \"IPM\""},
      {"twin fields",
       TreeFieldCase("<field name=\"A\" type=\"bool\" value=\"true\"/><field name=\"a\" type=\"bool\" value=\"true\"/>"),
       "two fields are named \"a\""},
      {"nameless field", TreeFieldCase("<field type=\"bool\" value=\"true\"/>"), "a field needs a name"},
      {"unknown type", TreeFieldCase("<field name=\"A\" type=\"date\" value=\"1\"/>"), "must be bool, string, long or list"},
      {"no value", TreeFieldCase("<field name=\"A\" type=\"string\"/>"), "needs a value"},
      {"bool", TreeFieldCase("<field name=\"A\" type=\"bool\" value=\"yes\"/>"), "is not true or false"},
      {"long too big", TreeFieldCase("<field name=\"A\" type=\"long\" value=\"2147483648\"/>"), "is not a whole number"},
      {"long with text", TreeFieldCase("<field name=\"A\" type=\"long\" value=\"12px\"/>"), "is not a whole number"},
      {"list with a value", TreeFieldCase("<field name=\"A\" type=\"list\" value=\"x\"/>"), "not a value"},
      {"list element", TreeFieldCase("<field name=\"A\" type=\"list\"><entry/></field>"), "unexpected <entry>"},
      {"form leading out", TreeWith("<form file=\"../forms/x.xml\"/>"), "leads out of"},
      {"absolute form", TreeWith("<form file=\"/etc/passwd\"/>"), "must be a path relative"},
      {"two default forms", TreeWith("<form file=\"a.xml\" default=\"true\"/><form file=\"b.xml\" default=\"true\"/>"),
       "only one form"},
      {"too deep", NestedTree(kFolderTreeMaxDepth + 1), "nest deeper"},
  };
  // A failed case is recorded and the loop goes on, so one run shows every case that went wrong.
  for (const auto& c : cases) {
    try {
      ParseFolderTree(c.text);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), qv::err::InvalidCall) << c.what;
      EXPECT_EQ(e.Source(), "Folder tree") << c.what;
      EXPECT_NE(e.Description().find(c.message), std::string::npos) << c.what << ": " << e.Description();
    }
  }
  // The last case above goes one level past the limit and is refused; the limit itself must still
  // be accepted.
  EXPECT_NO_THROW(ParseFolderTree(NestedTree(kFolderTreeMaxDepth)));
}

TEST_F(FolderTreeTest, AMissingOrBadFormFileIsNamed) {
  std::string path = WriteSample();
  // The tree file stays in place, so the missing form is the only thing wrong.
  std::filesystem::remove(dir.Path() / "forms" / "contact.xml");
  try {
    LoadFolderTree(path);
    FAIL() << "a missing form was accepted";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), qv::err::FileNotFound);
    EXPECT_NE(e.Description().find("forms/contact.xml"), std::string::npos) << e.Description();
  }
  // This writes the form file again, now with content the parser refuses. The error number changes
  // from FileNotFound to InvalidCall, but the description must still give the form's path as the
  // tree wrote it.
  path = WriteSample(kTreeSample, "<form messageClass=\"Contact\"/>");
  try {
    LoadFolderTree(path);
    FAIL() << "a bad form was accepted";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), qv::err::InvalidCall);
    EXPECT_NE(e.Description().find("forms/contact.xml"), std::string::npos) << e.Description();
  }
  try {
    LoadFolderTree(dir.File("none.xml"));
    FAIL() << "a missing tree was accepted";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), qv::err::FileNotFound);
  }
}

TEST_F(FolderTreeTest, CreatesNothingWhenAFolderExistsOrAFormCannotBeBuilt) {
  mapi::FolderPtr target = fixture.file->Root();
  std::size_t before = target->Subfolders().size();

  FolderTree tree = LoadFolderTree(WriteSample());
  // The clashing folder is put second. If folders were made one after another with no check or
  // undoing, "Set Root" would already be in the store when the clash came up.
  tree.folders.push_back(tree.folders[0]);
  tree.folders.back().name = "Quorvel";  // the store builder's root is there already
  EXPECT_THROW(CreateFolderTree(*session, tree, target), AutomationError);
  EXPECT_EQ(target->Subfolders().size(), before);
  EXPECT_FALSE(target->FindSubfolder("Set Root"));

  std::string badKind = kTreeContactForm;
  // 7 is the length of "TextBox". The changed form still loads, as the load stands outside the try
  // block; the unknown kind comes to light only when the tree is created.
  badKind.replace(badKind.find("TextBox"), 7, "NoSuchKind");
  tree = LoadFolderTree(WriteSample(kTreeSample, badKind));
  try {
    CreateFolderTree(*session, tree, target);
    FAIL() << "a form with an unknown control was accepted";
  } catch (const AutomationError& e) {
    // The error names the folder by its path from the top of the tree, joined with a backslash,
    // which is why a folder name may not contain one.
    EXPECT_NE(e.Description().find("Set Root\\Contacts"), std::string::npos) << e.Description();
  }
  EXPECT_EQ(target->Subfolders().size(), before);
  // The form must not stay registered either, or new items could be given a form whose folder was
  // never made.
  EXPECT_FALSE(session->Forms().Find("IPM.Contact.TreeContact"));
}

TEST_F(FolderTreeTest, AFailureWhilePublishingRemovesTheFoldersMade) {
  std::string nameless = kTreeContactForm;
  // 18 is the length of name="TreeContact" with its quotes. A form with an empty name passes
  // loading and is refused only by the creation below, which must then take back the folders it
  // has made.
  nameless.replace(nameless.find("name=\"TreeContact\""), 18, "name=\"\"");
  FolderTree tree = LoadFolderTree(WriteSample(kTreeSample, nameless));
  mapi::FolderPtr target = fixture.file->Root();
  std::size_t before = target->Subfolders().size();
  EXPECT_THROW(CreateFolderTree(*session, tree, target), AutomationError);
  EXPECT_EQ(target->Subfolders().size(), before);
  EXPECT_FALSE(target->FindSubfolder("Set Root"));
}

}  // namespace
}  // namespace qv::outlook::testing
