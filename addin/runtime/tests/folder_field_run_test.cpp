// A run of field writes adds a property new to its item to the folder's
// fields only when it knows the folder's list to hold it already. Two twin
// folders take the same writes, one through the plain path and one within
// a run: after every step, and every change to the lists made between the
// writes (by this program through any store object, or by another program
// whose commit the session has learnt of), both lists and both items read
// alike.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addin/runtime/folder_field_run.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/test_support/store_faces_fixture.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/outlook/userfields.h"

namespace qv::runtime::test {
namespace {

class FieldRunCommits : public SharedChanges {
 public:
  std::uint64_t OthersCommits() const override { return count; }
  std::uint64_t count = 0;
};

class FolderFieldRunTest : public StoreFacesTest {
 protected:
  void SetUp() override {
    StoreFacesTest::SetUp();
    const mapi::FolderPtr contacts = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Contacts);
    plainFolder = contacts->CreateSubfolder("Plain Twin", "IPF.Contact");
    runFolder = contacts->CreateSubfolder("Run Twin", "IPF.Contact");
  }

  // A new item of the folder with the user property written into it.
  Variant Written(ItemFields& writer, const mapi::FolderPtr& folder, const std::string& name, std::int32_t type) {
    const Variant item = CallMember(GetMember(Variant(ObjectPtr(client->WrapFolder(folder))), "Items"), "Add");
    writer.WriteUserProperty(item, name, Variant(std::string("value of ") + name), type);
    CallMember(item, "Save");
    return item;
  }
  // The item's user properties: name, type and value of each.
  static std::vector<std::string> Properties(const Variant& item) {
    std::vector<std::string> read;
    const Variant properties = GetMember(item, "UserProperties");
    for (long i = 1, n = GetMember(properties, "Count").ToLong(); i <= n; ++i) {
      const Variant p = CallMember(properties, "Item", {Variant::Long(i)});
      read.push_back(GetMember(p, "Name").ToString() + ":" + std::to_string(GetMember(p, "Type").ToLong()) + "=" +
                     GetMember(p, "Value").Text());
    }
    return read;
  }
  // The folder's list as written by a program that is not this one: the
  // hidden message's value set, or the message gone.
  static void WrittenElsewhere(const mapi::FolderPtr& folder, const std::vector<outlook::UserFieldDef>* fields) {
    for (const auto& m : folder->Messages(true)) {
      if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) != outlook::kUserFieldsClass) continue;
      if (!fields) {
        m->Delete(mapi::DeleteMode::Hard);
        return;
      }
      m->Set(mapi::tags::PR_USERFIELDS, mapi::PropValue::Binary(outlook::EncodeUserFields(*fields)));
      m->SaveChanges();
      return;
    }
  }

  mapi::FolderPtr plainFolder;
  mapi::FolderPtr runFolder;
  FieldRunCommits commits;
  ItemFields runFields{fieldServices, fieldServices, fieldServices, fieldServices, boxes, tracer, &commits};
};

TEST_F(FolderFieldRunTest, ListsAndItemsReadAsThePlainPathLeavesThemAfterEveryChange) {
  const std::vector<outlook::UserFieldDef> others{{"qvOther", 1, 0}};
  struct Step {
    const char* what;
    // Done to both folders before the writes.
    std::function<void(const mapi::FolderPtr&)> between;
    std::string name;
    std::int32_t type;
  };
  const Step steps[] = {
      {"a field new to the list", [](const mapi::FolderPtr&) {}, "qvOne", 1},
      {"the same field into the next item", [](const mapi::FolderPtr&) {}, "qvOne", 1},
      {"a second field", [](const mapi::FolderPtr&) {}, "qvTwo", 1},
      {"the first again", [](const mapi::FolderPtr&) {}, "qvOne", 1},
      {"the field's type changed in the list by this program",
       [](const mapi::FolderPtr& f) { outlook::AddFolderUserField(*f, {"qvOne", 3, 0}); }, "qvOne", 1},
      {"the field's name in another case", [](const mapi::FolderPtr&) {}, "QVONE", 1},
      {"the field's first spelling again", [](const mapi::FolderPtr&) {}, "qvOne", 1},
      {"another field's format changed by this program",
       [](const mapi::FolderPtr& f) { outlook::AddFolderUserField(*f, {"qvTwo", 1, 7}); }, "qvTwo", 1},
      {"the list written by another program",
       [&](const mapi::FolderPtr& f) {
         WrittenElsewhere(f, &others);
         if (f == runFolder) ++commits.count;
       },
       "qvOne", 1},
      {"the list's message deleted by another program",
       [&](const mapi::FolderPtr& f) {
         WrittenElsewhere(f, nullptr);
         if (f == runFolder) ++commits.count;
       },
       "qvTwo", 1},
      {"the other field after the deletion", [](const mapi::FolderPtr&) {}, "qvOne", 1},
  };
  FolderFieldRunScope run(runFields.FieldRun());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.between(plainFolder);
    step.between(runFolder);
    const Variant plainItem = Written(fields, plainFolder, step.name, step.type);
    const Variant runItem = Written(runFields, runFolder, step.name, step.type);
    EXPECT_EQ(outlook::FolderUserFields(*runFolder), outlook::FolderUserFields(*plainFolder));
    EXPECT_EQ(Properties(runItem), Properties(plainItem));
    EXPECT_FALSE(Properties(runItem).empty());
  }
}

TEST(FolderFieldRunAlone, KeepsOnlyWithinARunAndLetsGoWithTheOutermostEnd) {
  FolderFieldRun run;
  const FolderFieldRun::Folder folder{&run, 7};
  run.Added(folder, "qvOne", 1);
  EXPECT_FALSE(run.Holds(folder, "qvOne", 1)) << "outside a run nothing is kept";
  run.Begin();
  run.Begin();
  run.Added(folder, "qvOne", 1);
  EXPECT_TRUE(run.Holds(folder, "qvOne", 1));
  EXPECT_FALSE(run.Holds(folder, "qvOne", 5)) << "another type";
  EXPECT_FALSE(run.Holds(folder, "QVONE", 1)) << "another spelling";
  EXPECT_FALSE(run.Holds({&run, 8}, "qvOne", 1)) << "another folder";
  EXPECT_FALSE(run.Holds({nullptr, 7}, "qvOne", 1)) << "no folder";
  run.Added(folder, "QVONE", 1);
  EXPECT_FALSE(run.Holds(folder, "qvOne", 1)) << "the list took the name's other spelling in its place";
  EXPECT_TRUE(run.Holds(folder, "QVONE", 1));
  run.End();
  EXPECT_TRUE(run.Holds(folder, "QVONE", 1)) << "an inner end keeps";
  run.End();
  run.Begin();
  EXPECT_FALSE(run.Holds(folder, "QVONE", 1)) << "the outermost end lets go";
  run.End();
}

}  // namespace
}  // namespace qv::runtime::test
