// Bad input the client reads from outside: form definitions that nest
// without end (from a file, or stored in a folder where a script or a
// received item may have put them), form and folder-tree files that are no
// regular files, and siblings that differ only in the letters' case.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/folder_tree_file.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/item.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/userprops.h"

namespace qv::outlook::testing {
namespace {

namespace fs = std::filesystem;

// A form whose page holds `depth` frames, each inside the one before.
std::string NestedForm(int depth, const std::string& messageClass = "IPM.Contact.Deep") {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<control kind=\"Frame\" name=\"fra" + std::to_string(i) + "\">";
    close += "</control>";
  }
  return "<form messageClass=\"" + messageClass + "\" name=\"Deep\"><page name=\"General\">" + open + close +
         "</page></form>";
}

// Each depth as a case: at the limit the form is read and built, past it -
// up to the depth that overflowed the reader's stack (about 14,000, 5,000
// under the sanitizers) - it is refused with a clear error, never a crash.
TEST(FormNesting, FormsNestingPastTheLimitAreRefusedWithAClearError) {
  struct Case {
    int depth;
    bool read;
  } cases[] = {{1, true}, {kFormMaxNesting, true}, {kFormMaxNesting + 1, false}, {5000, false}, {14000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("depth " + std::to_string(c.depth));
    FormDefinition def;
    AutomationError caught(0);
    const bool read = Try([&] { def = ParseFormDefinition(NestedForm(c.depth)); }, &caught);
    EXPECT_EQ(read, c.read) << caught.Description();
    if (c.read) {
      EXPECT_EQ(def.AllControls().size(), static_cast<std::size_t>(c.depth));
      EXPECT_EQ(ParseFormDefinition(WriteFormDefinition(def)).AllControls().size(), def.AllControls().size());
      EXPECT_NO_THROW(BuildPages(def));
    } else {
      EXPECT_EQ(caught.Number(), qv::err::InvalidCall);
      EXPECT_NE(caught.Description().find("nest at most " + std::to_string(kFormMaxNesting) + " deep"),
                std::string::npos)
          << caught.Description();
      EXPECT_NE(caught.Description().find("fra" + std::to_string(kFormMaxNesting)), std::string::npos)
          << "names the control: " << caught.Description();
    }
  }
}

// Many controls and fields side by side: the names are still told apart
// (the last one repeats the first, in other letters' case).
TEST(FormNesting, AWideFormIsReadAndItsTwinNamesFound) {
  std::string controls;
  for (int i = 0; i < 3000; ++i) {
    controls += "<control kind=\"TextBox\" name=\"txt" + std::to_string(i) + "\" field=\"qvField" + std::to_string(i) + "\"/>";
  }
  const std::string head = "<form messageClass=\"IPM.Contact.Wide\" name=\"Wide\"><page name=\"General\">";
  FormDefinition def = ParseFormDefinition(head + controls + "</page></form>");
  EXPECT_EQ(def.AllControls().size(), 3000u);
  EXPECT_EQ(def.userProperties.size(), 3000u);
  EXPECT_EQ(def.userProperties.back().name, "qvField2999");
  AutomationError caught(0);
  EXPECT_FALSE(Try([&] { ParseFormDefinition(head + controls + "<control kind=\"Label\" name=\"TXT0\"/></page></form>"); },
                   &caught));
  EXPECT_NE(caught.Description().find("Two controls are named TXT0"), std::string::npos) << caught.Description();
}

class StoredDeepForm : public ClientTest {};

// A form description stored in a folder (as a script through the store's
// faces, or a received item, may store one) that nests past the limit is
// no form: every new item of its class in that folder gets the standard
// form, again and again, where each used to crash the program.
TEST_F(StoredDeepForm, NewItemsInItsFolderGetTheStandardForm) {
  auto contacts = Folder(olFolderContacts);
  auto stored = contacts->CreateMessage(true);
  stored->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(kFormsDescriptionClass));
  stored->Set(mapi::tags::PR_FORMS_DESCRIPTION_CLASS, mapi::PropValue::String("IPM.Contact.Deep"));
  stored->Set(mapi::tags::PR_BODY, mapi::PropValue::String(NestedForm(14000)));
  stored->SaveChanges(true);
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE("new item " + std::to_string(attempt + 1));
    std::shared_ptr<Item> item;
    ASSERT_NO_THROW(item = ItemsOf(contacts)->Add(Variant("IPM.Contact.Deep")));
    EXPECT_EQ(item->UserProps()->Count(), 0);
    EXPECT_FALSE(session->Forms().Find("IPM.Contact.Deep").has_value());
  }
}

// Form and folder-tree files are read only when they are regular files of
// bounded size: a pipe would block the session for ever, /dev/zero (or a
// link to it) fill its memory. Each is refused with an error naming it.
TEST(SpecialFiles, FormAndFolderTreeFilesMustBeRegularFiles) {
  mapi::testing::TempDir dir;
  const std::string fifo = dir.File("pipe.xml");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zeroLink = dir.File("zero.xml");
  fs::create_symlink("/dev/zero", zeroLink);
  const std::string folder = dir.File("folder.xml");
  fs::create_directory(folder);
  const std::string huge = dir.File("huge.xml");
  std::ofstream(huge) << "<folderTree/>";
  fs::resize_file(huge, kMaxFolderTreeFileBytes + 1);
  struct Case {
    std::string path;
    const char* why;
  } cases[] = {
      {fifo, "is not a regular file"},
      {zeroLink, "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {folder, "is a directory"},
      {huge, "more than the"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    for (const bool tree : {true, false}) {
      AutomationError caught(0);
      EXPECT_FALSE(Try([&] { tree ? (void)LoadFolderTree(c.path) : (void)LoadFormDefinition(c.path); }, &caught));
      EXPECT_EQ(caught.Number(), qv::err::InvalidCall);
      EXPECT_NE(caught.Description().find(c.path), std::string::npos) << caught.Description();
      EXPECT_NE(caught.Description().find(c.why), std::string::npos) << caught.Description();
    }
  }
  // A form file the tree names is read the same way.
  std::ofstream(dir.File("tree.xml")) << "<folderTree><folder name=\"R\"><form file=\"pipe.xml\"/></folder></folderTree>";
  AutomationError caught(0);
  EXPECT_FALSE(Try([&] { LoadFolderTree(dir.File("tree.xml")); }, &caught));
  EXPECT_NE(caught.Description().find("Form \"pipe.xml\""), std::string::npos) << caught.Description();
  EXPECT_NE(caught.Description().find("is not a regular file"), std::string::npos) << caught.Description();
}

// Sibling folders are told apart as the store tells them apart, before
// anything is made; a tree with many siblings is made whole.
TEST(FolderTreeSiblings, NamesDifferingOnlyInCaseAreRefusedAsTheStoreWouldRefuseThem) {
  for (const char* twins : {"<folder name=\"Kunden\"/><folder name=\"KUNDEN\"/>",
                            "<folder name=\"\xC3\x89tudes\"/><folder name=\"\xC3\xA9tudes\"/>"}) {
    AutomationError caught(0);
    EXPECT_FALSE(Try([&] { ParseFolderTree(std::string("<folderTree><folder name=\"R\">") + twins + "</folder></folderTree>"); },
                     &caught))
        << twins;
    EXPECT_NE(caught.Description().find("two folders are named"), std::string::npos) << caught.Description();
  }
}

class ManySiblings : public ClientTest {};

TEST_F(ManySiblings, ATreeWithManySiblingsIsMadeWhole) {
  std::string siblings;
  for (int i = 0; i < 600; ++i) siblings += "<folder name=\"S" + std::to_string(i) + "\"/>";
  FolderTree tree = ParseFolderTree("<folderTree><folder name=\"Wide\">" + siblings + "</folder></folderTree>");
  auto tops = CreateFolderTree(*session, tree, fixture.file->Root());
  ASSERT_EQ(tops.size(), 1u);
  EXPECT_EQ(tops[0]->Subfolders().size(), 600u);
  EXPECT_TRUE(tops[0]->FindSubfolder("s599"));
  // Made again beside itself: refused, nothing made.
  EXPECT_THROW(CreateFolderTree(*session, tree, fixture.file->Root()), AutomationError);
  EXPECT_EQ(fixture.file->Root()->FindSubfolder("Wide")->Subfolders().size(), 600u);
}

}  // namespace
}  // namespace qv::outlook::testing
