// The change keys of a folder's items read in one pass answer as each item
// read on its own does (its EntryID, GetChangeKey and its user property),
// after saves, deletes and moves; a personal folders file is not read so.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "addin/links/item_change_key.h"
#include "addin/links/tests/item_identity_fixture.h"
#include "addin/runtime/entry_ids.h"

namespace qv::links::test {
namespace {

// Sends the personal-store question on to the classification it was built with. It keeps a
// reference and no copy, so that classification has to outlive it.
class FolderKeysStores : public PersonalStoreTest {
 public:
  explicit FolderKeysStores(stores::StoreClassification& classes) : classes_(classes) {}
  bool IsPSTstore(const Variant& object) override { return classes_.IsPSTstore(object); }

 private:
  stores::StoreClassification& classes_;
};

// Compares two routes to the same rows: FolderKeys in one pass, and ItemByItem, which opens each
// item in turn. A Row holds the EntryID, the change key and the text of the user property.
class FolderChangeKeysTest : public ItemIdentityPartsTest {
 protected:
  using Row = ChangeKeys::FolderKeyRow;
  // What each item of the folder answers on its own, in the folder's order.
  std::vector<Row> ItemByItem(const Variant& folder) {
    // The slow route is the yardstick. Items counts from 1, so the loop runs from 1 to n, and the
    // rows keep the folder's order because the comparison depends on it.
    std::vector<Row> rows;
    const Variant items = GetMember(folder, "Items");
    const long n = GetMember(items, "Count").ToLong();
    for (long i = 1; i <= n; ++i) {
      const Variant item = CallMember(items, "Item", {Variant::Long(i)});
      const Variant property = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(std::string("qvSearchKey"))});
      // A missing property and one holding empty text both become an empty third column, so the
      // comparison does not tell the two apart.
      rows.push_back({runtime::EntryIDOf(item), keys.GetChangeKey(item),
                      property.HoldsObject() ? GetMember(property, "Value").ToString() : std::string()});
    }
    return rows;
  }
  // One line per row, so a mismatch prints readable text; a different order or an extra row fails
  // the comparison as well.
  static std::string Text(const std::vector<Row>& rows) {
    std::string out;
    for (const auto& r : rows) out += r.entryId + " " + r.changeKey + " " + r.text + "\n";
    return out;
  }
  Variant Flagged(const Variant& folder, const std::string& name, const std::string& key) {
    const Variant item = SavedIn(folder, "IPM.Contact", name);
    // With an empty key the item never gets the property at all, which is a different state from a
    // property emptied later. The second Save is needed because SavedIn stored the item before the
    // property was added.
    if (!key.empty()) {
      const Variant p = CallMember(GetMember(item, "UserProperties"), "Add",
                                   {Variant(std::string("qvSearchKey")), Variant::Long(1)});
      LetMember(p, "Value", Variant(key));
      CallMember(item, "Save");
    }
    return item;
  }

  // Must stand before keys, which is built with a reference to it; members are built in the order
  // of their declaration.
  FolderKeysStores pstTest{storeClasses};
  ChangeKeys keys{pstTest, identity, objects, tracer};
};

TEST_F(FolderChangeKeysTest, OnePassAnswersAsEachItemAfterSavesDeletesAndMoves) {
  const Variant contacts = DefaultFolder(outlook::olFolderContacts);
  const Variant other = CallMember(GetMember(contacts, "Folders"), "Add", {Variant(std::string("Elsewhere"))});
  // No item carries the property yet: the store may never have mapped it.
  SavedIn(contacts, "IPM.Contact", "Una Unflagged");
  // Keeps the items by name so that a later step can change what an earlier one made.
  std::map<std::string, Variant> made;
  // The steps build on each other and run in this order: bea must exist before her key is emptied,
  // and cy must have left before he can come back.
  const struct {
    const char* what;
    std::function<void()> step;
  } cases[] = {
      {"one unflagged contact", [] {}},
      {"flagged contacts added", [&] {
         made["ann"] = Flagged(contacts, "Ann", "KEY1");
         made["bea"] = Flagged(contacts, "Bea", "KEY2");
         made["cy"] = Flagged(contacts, "Cy", "");
       }},
      {"one saved again", [&] {
         LetMember(made["ann"], "CompanyName", Variant(std::string("Changed Ltd")));
         CallMember(made["ann"], "Save");
       }},
      {"a key emptied", [&] {
         const Variant p = CallMember(GetMember(made["bea"], "UserProperties"), "Find", {Variant(std::string("qvSearchKey"))});
         LetMember(p, "Value", Variant(std::string()));
         CallMember(made["bea"], "Save");
       }},
      {"one moved out", [&] { made["cy"] = CallMember(made["cy"], "Move", {other}); }},
      {"one moved back in", [&] { made["cy"] = CallMember(made["cy"], "Move", {contacts}); }},
      {"one deleted", [&] { CallMember(made["ann"], "Delete"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.step();
    const auto rows = keys.FolderKeys(contacts, "qvSearchKey");
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(Text(*rows), Text(ItemByItem(contacts)));
    // The second folder is read after each step too. It starts out empty, and the pass must then
    // answer a list without rows and not a missing value.
    const auto elsewhere = keys.FolderKeys(other, "qvSearchKey");
    ASSERT_TRUE(elsewhere.has_value());
    EXPECT_EQ(Text(*elsewhere), Text(ItemByItem(other)));
  }
  // Una and the three added make 4; cy went and came back, and ann was deleted, which leaves 3.
  EXPECT_EQ(GetMember(GetMember(contacts, "Items"), "Count").ToLong(), 3);
}

TEST_F(FolderChangeKeysTest, APersonalFileAndNothingAreNotReadSo) {
  const Variant file = ClientFolder(store.fileRoot);
  Flagged(file, "Pat Personal", "KEY9");
  // No value means the folder was not read in this way, even though it holds a flagged item; that
  // differs from an empty list.
  EXPECT_FALSE(keys.FolderKeys(file, "qvSearchKey").has_value());
  EXPECT_FALSE(keys.FolderKeys(Variant::Nothing(), "qvSearchKey").has_value());
}

}  // namespace
}  // namespace qv::links::test
