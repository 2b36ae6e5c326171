// The shipped definitions are what the folder model itself writes: a class
// filled from a folder's shipped message and written back by the writer of
// folder-location messages gives the same fields, in the same order, with
// the same types and values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addin/folders/folder_definition_table.h"
#include "addin/folders/folder_location_message.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/default_folder_set.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"

namespace qv::folders::test {
namespace {

class RewriteNoCache : public FolderDefinitionCache {
 public:
  void RewriteFolderDefinitionCache() override {}
};

// Returns at once whatever length is asked for, so no wait slows the tests.
class RewriteNoPause : public RetryPause {
 public:
  void Pause(std::int32_t) override {}
};

// The classes come from ClassOf and not from the folder-set loader, so a mismatch points to the
// writer or the shipped data and not to the loader's reading.
class DefaultSetRewriteTest : public DefaultFolderSetTest {
 protected:
  void SetUp() override {
    DefaultFolderSetTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    general->With("QuorvelFolder", OutlookFolder(set.root));
  }

  // A class as the shipped message describes it, holding the folder.
  FolderClassPtr ClassOf(const outlook::TreeMessage& m, const mapi::FolderPtr& folder) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(m.subject);
    cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    // Fields are taken by name, so their order in the message plays no part here; the tests check
    // the order themselves.
    for (const auto& f : m.fields) {
      if (f.name == "FormHeight") cls->FormHeight = f.number;
      else if (f.name == "FormWidth") cls->FormWidth = f.number;
      else if (f.name == "FolderItem" || f.name == "FolderItems") continue;  // read from the alias
      else {
        // The message and the column table name one member differently: SaveAndCloseButton is
        // looked up as AddSaveAndCloseButton. The other fields are looked up under their own
        // names.
        const FolderDefinitionColumn* column =
            FindDefinitionColumn(f.name == "SaveAndCloseButton" ? "AddSaveAndCloseButton" : f.name);
        if (!column) {
          ADD_FAILURE() << "no member for " << f.name;
          // Records the failure and carries on, so one run reports each field without a member.
          continue;
        }
        if (column->list) {
          // column->list is a pointer to member; bound to cls it gives the list itself. Clearing
          // it first keeps items a new class may start with from mixing with the shipped ones.
          FolderTextList& list = (*cls).*(column->list);
          list.clear();
          for (const auto& item : f.items) {
            // Drops the single empty text that stands for an empty list. The writer has to put it
            // back, because ExpectRewrittenFields compares the items unfiltered.
            if (!item.empty()) list.push_back(item);
          }
        } else {
          // FormHeight and FormWidth were taken as numbers above, so what arrives here is either a
          // Bool or a text.
          EXPECT_TRUE(SetDefinitionMember(*column, *cls, f.type == outlook::TreeFieldType::Bool ? Variant(f.flag)
                                                                                                 : Variant(f.text)))
              << f.name;
        }
      }
    }
    return model.Folders().add(cls, m.subject);
  }

  stores::test::FakeStoreNeighbours& search = StoreSessionTest::neighbours;
  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  RewriteNoCache cache;
  RewriteNoPause pause;
  // Declared last because it is built from the four members above it.
  FolderLocationWriter writer{model, search, cache, pause};
};

// A value that is not an array gives no texts. That still differs from a shipped empty list, which
// holds one empty text.
std::vector<std::string> RewriteTexts(const Variant& value) {
  std::vector<std::string> texts;
  if (value.IsArray()) {
    for (const Variant& v : value.AsArray().data) texts.push_back(v.ToString());
  }
  return texts;
}

// Each shipped field as the message holds it: the same type and value.
void ExpectRewrittenFields(const Variant& message, const outlook::TreeMessage& shipped) {
  // Driven by the shipped fields, so a field the writer adds beyond them is not noticed here.
  for (const outlook::TreeField& f : shipped.fields) {
    Variant written = GetMember(CallMember(message, "Fields", {Variant(f.name)}), "Value");
    switch (f.type) {
      case outlook::TreeFieldType::Bool:
        // The type is checked apart from the value, since a conversion alone would not show that
        // the field was stored as a Boolean.
        EXPECT_TRUE(written.IsBoolean()) << f.name;
        EXPECT_EQ(written.ToBool(), f.flag) << f.name;
        break;
      case outlook::TreeFieldType::Long:
        EXPECT_EQ(written.Type(), VarType::Long) << f.name;
        EXPECT_EQ(written.ToLong(), f.number) << f.name;
        break;
      case outlook::TreeFieldType::List:
        // Empty items count here: a shipped list of one empty text must come back as exactly that.
        EXPECT_EQ(RewriteTexts(written), f.items) << f.name;
        break;
      case outlook::TreeFieldType::String:
        EXPECT_EQ(written.Type(), VarType::String) << f.name;
        EXPECT_EQ(written.ToString(), f.text) << f.name;
        break;
    }
  }
}

// The folders of the set with their paths below the root ("" for the root).
std::vector<std::pair<std::string, const outlook::TreeFolder*>> RewriteFolders(const outlook::FolderTree& tree) {
  std::vector<std::pair<std::string, const outlook::TreeFolder*>> folders;
  std::function<void(const outlook::TreeFolder&, const std::string&)> walk = [&](const outlook::TreeFolder& f,
                                                                               const std::string& path) {
    folders.emplace_back(path, &f);
    // A child of the root gets its bare name, deeper ones the parent's path in front: \"System\",
    // then \"System\\Users\". This is the form set.Folder takes.
    for (const auto& sub : f.folders) walk(sub, path.empty() ? sub.name : path + "\\" + sub.name);
  };
  walk(tree.folders.at(0), "");
  return folders;
}

TEST_F(DefaultSetRewriteTest, EveryShippedDefinitionIsWhatTheWriterWritesForItsClass) {
  auto folders = RewriteFolders(set.tree);
  ASSERT_GE(folders.size(), 20u);
  for (const auto& [path, spec] : folders) {
    SCOPED_TRACE(path.empty() ? std::string("the root") : path);
    mapi::FolderPtr folder = path.empty() ? set.root : set.Folder(path);
    ASSERT_TRUE(folder);
    // Relies on the folder-location message being the first message of each folder in the tree.
    const outlook::TreeMessage& shipped = spec->messages.at(0);
    FolderClassPtr cls = ClassOf(shipped, folder);
    cls->SetFolder(OutlookFolder(folder));
    Variant message = Variant::Nothing();
    Variant root = Variant::Nothing();
    // message goes in as Nothing, so the check below shows that the call itself supplied the
    // object.
    ASSERT_TRUE(writer.WriteFolderHiddenMessage(cls, message, root, false));
    ASSERT_TRUE(message.IsObject() && message.AsObject());
    EXPECT_EQ(GetMember(message, "Subject").ToString(), shipped.subject);

    const auto& order = FolderLocationFields();
    // The sizes must agree before the loop indexes both lists with one counter.
    ASSERT_EQ(order.size(), shipped.fields.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(shipped.fields[i].name, order[i].name) << "field " << i + 1;
    ExpectRewrittenFields(message, shipped);
  }
}

TEST_F(DefaultSetRewriteTest, TheFoldersPostsAreWhatTheWriterWritesForEachClass) {
  auto folders = RewriteFolders(set.tree);
  // All classes are made before the first post is written, in the set's order, so an index into
  // this list also locates the shipped post.
  std::vector<FolderClassPtr> classes;
  for (const auto& [path, spec] : folders) {
    classes.push_back(ClassOf(spec->messages.at(0), path.empty() ? set.root : set.Folder(path)));
  }
  const outlook::TreeFolder* postsFolder = set.tree.folders[0].Subfolder("System")->Subfolder("Folders");
  ASSERT_NE(postsFolder, nullptr);
  // The shipped posts: one per class, in the set's order, after the folder's own message.
  ASSERT_EQ(postsFolder->messages.size(), classes.size() + 1);
  Variant postFolder = CdoFolder(set.Folder("System\\Folders"));
  for (std::size_t i = 0; i < classes.size(); ++i) {
    // Message 0 is the folder's own, so class 0 pairs with message 1, class 1 with message 2, and
    // so on.
    const outlook::TreeMessage& shipped = postsFolder->messages[i + 1];
    SCOPED_TRACE(shipped.subject);
    EXPECT_EQ(shipped.messageClass, "IPM.Post");
    EXPECT_FALSE(shipped.hidden);
    EXPECT_EQ(shipped.subject, classes[i]->FolderAlias());
    // Fields 1-15, the association pair when there is one, fields 18-32.
    std::vector<std::string> expected;
    const auto& order = FolderLocationFields();
    // Indexes 0 to 14 are fields 1 to 15 and indexes 17 to 31 are fields 18 to 32. Indexes 15 and
    // 16, FolderItem and FolderItems, are left out, which makes 30 names, or 31 with Associations.
    for (std::size_t f = 0; f < 15; ++f) expected.push_back(order[f].name);
    if (!classes[i]->Associations.empty()) expected.push_back("Associations");
    for (std::size_t f = 17; f < 32; ++f) expected.push_back(order[f].name);
    std::vector<std::string> names;
    for (const auto& f : shipped.fields) names.push_back(f.name);
    EXPECT_EQ(names, expected);

    ASSERT_TRUE(writer.WriteFoldersMessage(classes[i]));
    // Fetched again after each write, so the search sees the folder as the writer left it.
    Variant messages = GetMember(postFolder, "Messages");
    Variant post = Variant::Nothing();
    int found = 0;
    // The collection counts from 1. The search does not stop at the first hit, because a second
    // post with the same subject has to show up as found being 2.
    for (std::int32_t m = 1; m <= GetMember(messages, "Count").ToLong(); ++m) {
      Variant candidate = CallMember(messages, "Item", {Variant::Long(m)});
      if (GetMember(candidate, "Subject").ToString() == shipped.subject) {
        post = candidate;
        ++found;
      }
    }
    ASSERT_EQ(found, 1) << "the post is updated in place";
    ExpectRewrittenFields(post, shipped);
  }
}

}  // namespace
}  // namespace qv::folders::test
