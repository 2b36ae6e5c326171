// The shipped definitions are what the folder model itself writes: a class
// filled from a folder's shipped message and written back by the writer of
// folder-location messages gives the same fields, in the same order, with
// the same types and values.
#include <gtest/gtest.h>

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

class RewriteNoPause : public RetryPause {
 public:
  void Pause(std::int32_t) override {}
};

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
    for (const auto& f : m.fields) {
      if (f.name == "FormHeight") cls->FormHeight = f.number;
      else if (f.name == "FormWidth") cls->FormWidth = f.number;
      else if (f.name == "FolderItem" || f.name == "FolderItems") continue;  // read from the alias
      else {
        const FolderDefinitionColumn* column =
            FindDefinitionColumn(f.name == "SaveAndCloseButton" ? "AddSaveAndCloseButton" : f.name);
        if (!column) {
          ADD_FAILURE() << "no member for " << f.name;
          continue;
        }
        if (column->list) {
          FolderTextList& list = (*cls).*(column->list);
          list.clear();
          for (const auto& item : f.items) {
            if (!item.empty()) list.push_back(item);
          }
        } else {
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
  FolderLocationWriter writer{model, search, cache, pause};
};

std::vector<std::string> RewriteTexts(const Variant& value) {
  std::vector<std::string> texts;
  if (value.IsArray()) {
    for (const Variant& v : value.AsArray().data) texts.push_back(v.ToString());
  }
  return texts;
}

TEST_F(DefaultSetRewriteTest, EveryShippedDefinitionIsWhatTheWriterWritesForItsClass) {
  std::vector<std::pair<std::string, const outlook::TreeFolder*>> folders;
  std::function<void(const outlook::TreeFolder&, const std::string&)> walk = [&](const outlook::TreeFolder& f,
                                                                               const std::string& path) {
    folders.emplace_back(path, &f);
    for (const auto& sub : f.folders) walk(sub, path.empty() ? sub.name : path + "\\" + sub.name);
  };
  walk(set.tree.folders[0], "");
  ASSERT_GE(folders.size(), 20u);
  for (const auto& [path, spec] : folders) {
    SCOPED_TRACE(path.empty() ? std::string("the root") : path);
    mapi::FolderPtr folder = path.empty() ? set.root : set.Folder(path);
    ASSERT_TRUE(folder);
    const outlook::TreeMessage& shipped = spec->messages.at(0);
    FolderClassPtr cls = ClassOf(shipped, folder);
    cls->SetFolder(OutlookFolder(folder));
    Variant message = Variant::Nothing();
    Variant root = Variant::Nothing();
    ASSERT_TRUE(writer.WriteFolderHiddenMessage(cls, message, root, false));
    ASSERT_TRUE(message.IsObject() && message.AsObject());
    EXPECT_EQ(GetMember(message, "Subject").ToString(), shipped.subject);

    const auto& order = FolderLocationFields();
    ASSERT_EQ(order.size(), shipped.fields.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      const outlook::TreeField& f = shipped.fields[i];
      EXPECT_EQ(f.name, order[i].name) << "field " << i + 1;
      Variant written = GetMember(CallMember(message, "Fields", {Variant(f.name)}), "Value");
      switch (f.type) {
        case outlook::TreeFieldType::Bool:
          EXPECT_TRUE(written.IsBoolean()) << f.name;
          EXPECT_EQ(written.ToBool(), f.flag) << f.name;
          break;
        case outlook::TreeFieldType::Long:
          EXPECT_EQ(written.Type(), VarType::Long) << f.name;
          EXPECT_EQ(written.ToLong(), f.number) << f.name;
          break;
        case outlook::TreeFieldType::List:
          EXPECT_EQ(RewriteTexts(written), f.items) << f.name;
          break;
        case outlook::TreeFieldType::String:
          EXPECT_EQ(written.Type(), VarType::String) << f.name;
          EXPECT_EQ(written.ToString(), f.text) << f.name;
          break;
      }
    }
  }
}

}  // namespace
}  // namespace qv::folders::test
