// The folder-location writer over the shipped default folder set: a class
// built from each folder's shipped definition and written back stores the
// same fields with the same types and values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/folders/folder_definition_table.h"
#include "addin/folders/folder_location_message.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/default_folder_set.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"

namespace qv::folders::test {
namespace {

// Runs the shipped default folder set through the folder-location writer and checks that nothing
// changes on the way. Walk collects each folder with its definition message, ClassFrom turns such
// a message back into a class, and the writer stores that class again. The test compares field
// types and values before and after, and it must take the old ones first because the write
// replaces the message. The cache and pause classes do nothing, so the writer runs without
// rebuilding a cache or waiting.
class ShippedSetCache : public FolderDefinitionCache {
 public:
  void RewriteFolderDefinitionCache() override {}
};

class ShippedSetPause : public RetryPause {
 public:
  void Pause(std::int32_t) override {}
};

class FolderLocationShippedSetTest : public DefaultFolderSetTest {
 protected:
  void SetUp() override {
    DefaultFolderSetTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    general->With("QuorvelFolder", OutlookFolder(set.root));
  }

  // Every folder of the set with its folder-location message.
  void Walk(const mapi::FolderPtr& folder, std::vector<std::pair<mapi::FolderPtr, Variant>>& out) {
    // Definitions are kept among the folder's hidden messages, which don't appear in its ordinary
    // Messages collection.
    Variant hidden = GetMember(CdoFolder(folder), "HiddenMessages");
    const std::int32_t count = GetMember(hidden, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      Variant m = CallMember(hidden, "Item", {Variant::Long(i)});
      // The message class picks out the definitions; hidden messages of other kinds are passed
      // over.
      if (GetMember(m, "Type").ToString() == "IPM.Quorvel.FolderLocation") out.emplace_back(folder, m);
    }
    // The same list is passed down, so a folder comes before its subfolders in the result.
    for (const mapi::FolderPtr& sub : folder->Subfolders()) Walk(sub, out);
  }
  static Variant ShippedValue(const Variant& m, const std::string& name) {
    return GetMember(CallMember(m, "Fields", {Variant(name)}), "Value");
  }
  static std::int32_t ShippedType(const Variant& m, const std::string& name) {
    return GetMember(CallMember(m, "Fields", {Variant(name)}), "Type").ToLong();
  }
  static std::vector<std::string> ShippedList(const Variant& v) {
    std::vector<std::string> texts;
    for (const Variant& e : v.AsArray().data) texts.push_back(e.ToString());
    return texts;
  }

  // The class as the shipped message defines it.
  FolderClassPtr ClassFrom(const mapi::FolderPtr& folder, const Variant& m) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(GetMember(m, "Subject").ToString());
    // The class gets ids rather than an open folder, so the writer has to reach the folder through
    // them.
    cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    for (const LocationField& field : FolderLocationFields()) {
      const std::string name = field.name;
      // These two labels are worked out by the writer and not set on the class. The comparison
      // still includes them, so it also checks that they are worked out as shipped.
      if (name == "FolderItem" || name == "FolderItems") continue;
      const Variant value = ShippedValue(m, name);
      // This stored field and its class member have different names, so the value is set directly,
      // as are the two form sizes.
      if (name == "SaveAndCloseButton") {
        cls->AddSaveAndCloseButton = value.ToBool();
      } else if (name == "FormHeight") {
        cls->FormHeight = value.ToLong();
      } else if (name == "FormWidth") {
        cls->FormWidth = value.ToLong();
      } else {
        const FolderDefinitionColumn* column = FindDefinitionColumn(name);
        EXPECT_NE(column, nullptr) << name;
        // The expectation above records the missing column by name; skipping it avoids a null
        // dereference and lets the other fields be checked.
        if (!column) continue;
        // A list goes in as one joined text and any other value as it was stored.
        SetDefinitionMember(*column, *cls,
                            field.kind == LocationFieldKind::List ? Variant(JoinDefinitionList(ShippedList(value)))
                                                                  : value);
      }
    }
    return model.Folders().add(cls, cls->FolderAlias());
  }

  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  ShippedSetCache cache;
  ShippedSetPause pause;
  // The qualified name is needed because the folder model's own neighbours member hides the store
  // session's. The writer is declared last since it is built from the members above.
  FolderLocationWriter writer{model, StoreSessionTest::neighbours, cache, pause};
};

TEST_F(FolderLocationShippedSetTest, EveryShippedDefinitionWrittenBackIsStoredAsShipped) {
  std::vector<std::pair<mapi::FolderPtr, Variant>> shipped;
  Walk(set.root, shipped);
  // Without a lower bound, a walk that found nothing would pass with no comparison made.
  ASSERT_GT(shipped.size(), 10u);
  for (const auto& [folder, message] : shipped) {
    const std::string alias = GetMember(message, "Subject").ToString();
    // Read whole before the write replaces the message.
    std::vector<std::pair<std::int32_t, std::string>> before;
    for (const LocationField& field : FolderLocationFields()) {
      const Variant v = ShippedValue(message, field.name);
      // Lists are joined with "|" so that each field has one text to compare. Empty entries still
      // count: "A", "" and "B" become "A||B".
      before.emplace_back(ShippedType(message, field.name),
                          field.kind == LocationFieldKind::List ? vb::Join(ShippedList(v), "|") : v.Text());
    }
    FolderClassPtr cls = ClassFrom(folder, message);
    Variant written = Variant::Nothing();
    Variant root = Variant::Nothing();
    ASSERT_TRUE(writer.WriteFolderHiddenMessage(cls, written, root, false)) << alias;
    // Both loops follow FolderLocationFields, so index i in before belongs to the same field here.
    for (std::size_t i = 0; i < FolderLocationFields().size(); ++i) {
      const LocationField& field = FolderLocationFields()[i];
      const Variant v = ShippedValue(written, field.name);
      EXPECT_EQ(ShippedType(written, field.name), before[i].first) << alias << ": " << field.name;
      EXPECT_EQ(field.kind == LocationFieldKind::List ? vb::Join(ShippedList(v), "|") : v.Text(), before[i].second)
          << alias << ": " << field.name;
    }
  }
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace qv::folders::test
