#pragma once
// The links' item conversions, field values and form removal over the
// links' test session: the store's conversions, a folder set of the test's
// own (with the client's default folders put in as a test needs), the
// links' key-field search, and boxes that are noted instead of shown.
#include <map>
#include <string>

#include "addin/links/field_values.h"
#include "addin/links/item_conversions.h"
#include "addin/links/message_forms.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::links::test {

// The store session's conversions; a folder's default form is the one the
// test names for the folder, else its DefaultMessageClass.
class IdentityTestStores : public ConversionStores, public EntryIds {
 public:
  explicit IdentityTestStores(stores::FolderConversion& conversion) : conversion_(conversion) {}
  std::map<std::string, std::string> formByFolderName;
  // EntryIDs the test gives objects the store cannot read.
  std::map<const Object*, std::string> entryIds;
  std::string SafeEntryID(const Variant& object) override {
    const auto it = object.HoldsObject() ? entryIds.find(object.AsObject().get()) : entryIds.end();
    return it != entryIds.end() ? it->second : conversion_.SafeEntryID(object);
  }
  Variant OutlookMessage2MapiMessage(const Variant& item, std::string& storeId) override {
    return conversion_.OutlookMessage2MapiMessage(item, storeId);
  }
  std::string GetFolderMessageClass(const Variant& folder) override {
    const auto it = formByFolderName.find(GetMember(folder, "Name").ToString());
    return it != formByFolderName.end() ? it->second : GetMember(folder, "DefaultMessageClass").ToString();
  }

 private:
  stores::FolderConversion& conversion_;
};

// The test's folder set; `broken` makes every lookup fail.
class IdentityTestFolders : public ConversionFolders, public inspectors::FolderClassesByAlias {
 public:
  IdentityTestFolders(stores::test::FakeFolderSet& set, stores::FolderConversion& conversion)
      : set_(set), conversion_(conversion) {}
  bool broken = false;
  std::vector<stores::FolderClassPtr> FolderSet() override {
    Fail();
    return set_.Classes();
  }
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    EXPECT_EQ(second, "");
    Fail();
    const stores::FolderClassPtr found = set_.Find(alias);
    return found ? Variant(std::dynamic_pointer_cast<Object>(found)) : Variant::Nothing();
  }
  Variant OutlookFolder2MapiFolder(const Variant& folder) override {
    Variant session = Variant::Nothing();
    return conversion_.OutlookFolder2MapiFolder(folder, session);
  }

 private:
  void Fail() const {
    if (broken) Raise(err::ObjectNotSet, "FolderSet", "No folder set is loaded");
  }
  stores::test::FakeFolderSet& set_;
  stores::FolderConversion& conversion_;
};

// The folder class of an item's folder, by the folder's EntryID.
class IdentityTestItemClasses : public inspectors::ItemFolderClasses {
 public:
  std::map<std::string, Variant> classByFolderId;
  Variant FolderClassByItem(const Variant& item) override {
    std::string id;
    Try([&] { id = GetMember(GetMember(item, "Parent"), "EntryID").ToString(); });
    const auto it = classByFolderId.find(id);
    return it == classByFolderId.end() ? Variant::Nothing() : it->second;
  }
};

class ItemIdentityPartsTest : public LinkPartsTest {
 protected:
  void SetStoreLocation(const std::string& location) {
    std::static_pointer_cast<runtime::test::FakeObject>(general)->With("SetupAs", Variant(location));
  }
  // The client folder of a folder of the store.
  Variant ClientFolder(const mapi::FolderPtr& folder) {
    return CallMember(GetMember(Variant(ObjectPtr(client->App())), "Session"), "GetFolderFromID",
                      {Variant(mapi::ToHex(folder->EntryId())), Variant(mapi::ToHex(folder->GetStore()->EntryId()))});
  }
  // A saved item of that message class in a client folder.
  Variant SavedIn(const Variant& folder, const std::string& messageClass, const std::string& subject) {
    const Variant item = CallMember(GetMember(folder, "Items"), "Add", {Variant(messageClass)});
    LetMember(item, "Subject", Variant(subject));
    CallMember(item, "Save");
    return item;
  }

  stores::test::RecordingBoxes boxes;
  IdentityTestStores conversionStores{conversion};
  IdentityTestFolders conversionFolders{folderSet, conversion};
  IdentityTestItemClasses itemClasses;
  ItemConversions conversions{
      {conversionStores, conversionStores, conversionFolders, conversionFolders, keyFields, objects, boxes, tracer}};
  FieldValues values{{fields, openItems, objects, tracer}};
  MessageFormRemoval forms{{conversionStores, conversionStores, itemClasses, objects, tracer}};
};

}  // namespace qv::links::test
