// The common save handler as the add-in's session joins it: the product's
// box for the errors it reports, the store session's default form of a
// folder, the item events' write for its retry, and the item wrappers'
// events that reach it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/inspectors/common_save_handler.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/session/addin_session.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/redemption/redemption.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

using outlook::SaveFault;

// These tests run the session's save handler on contacts in a store built for each test. A fault
// injected into the client makes a save fail, and the handler's answer is then checked against
// what the store really holds. Save() passes on either a bare item or a wrapper, and
// StoredSubject() reads the result past the open item.
class ItemSaveSessionTest : public qv::testing::EnvironmentTest {
 protected:
  void SetUp() override {
    // The order matters: the ProgIDs are registered on the store's profile before the client
    // session is made from it, and the add-in's session needs the running client's application.
    store = mapi::testing::StoreBuilder().Build();
    redemption::RegisterProgIds(store.profile);
    client = outlook::Session::Create(store.profile);
    addin = std::make_unique<AddinSession>(client->App());
    auto explorer = client->ExplorerList()->Add(outlook::DefaultFolder(*client, outlook::olFolderContacts));
    explorer->Display();
  }
  void TearDown() override {
    // Taken down in reverse, the add-in before the client it runs on. The registry is one shared
    // instance, so ProgIDs left in it would carry over into the next test.
    addin.reset();
    client.reset();
    for (const auto& id : redemption::ProgIds()) ProgIdRegistry::Instance().Unregister(id);
  }
  outlook::ItemPtr SavedContact(const std::string& fullName) {
    auto contact = client->App()->CreateItem(outlook::olContactItem);
    contact->SetField("FullName", fullName);
    contact->Save();
    return contact;
  }
  std::string StoredSubject(const outlook::ItemPtr& item) {
    // Opens the message again from its store by entry ID, so an edit that was set on the item but
    // never saved does not show.
    return item->Message()->GetStore()->OpenMessage(item->Message()->EntryId())->GetString(mapi::tags::PR_SUBJECT);
  }
  bool Save(const Variant& itemClass, bool retry) { return addin->SaveHandler().CommonSaveEventHandler(itemClass, retry); }

  mapi::testing::StoreFixture store;
  outlook::SessionPtr client;
  std::unique_ptr<AddinSession> addin;
};

TEST_F(ItemSaveSessionTest, TheSessionsSaveHandlerReportsThroughTheProductsBox) {
  auto contact = SavedContact("Ann Archer");
  contact->SetField("Subject", "Edited");
  EXPECT_TRUE(Save(Variant(ObjectPtr(contact)), false));
  EXPECT_EQ(StoredSubject(contact), "Edited");

  contact->SetField("Subject", "Edited again");
  client->InjectSaveFault(SaveFault::UnableToSave, 1);
  // The box must be expected before the save that raises it. The save then returns false, and the
  // store keeps "Edited" although the open item already says "Edited again".
  env.User().ExpectBox("Unable to save this item. Please check that all required fields have been filled in!")
      .Answer(win::BoxResult::OK);
  EXPECT_FALSE(Save(Variant(ObjectPtr(contact)), false));
  EXPECT_EQ(StoredSubject(contact), "Edited");
}

TEST_F(ItemSaveSessionTest, AnItemOutsideTheSystemFoldersRetriesThroughTheSessionsWriteAndForm) {
  auto contact = SavedContact("Ann Archer");
  contact->SetField("MessageClass", "IPM.Contact.Customer");
  auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
  // The empty alias is what places the item outside the system folders.
  wrapper->With("GetClassItem", Variant(ObjectPtr(contact))).With("Alias", Variant(""));
  wrapper->With("FieldChanges", Variant(ObjectPtr(Collection::Create())));

  // The fault is good for one save only: the first attempt fails on it and the retry finds it used
  // up.
  client->InjectSaveFault(SaveFault::MessageChanged, 1);
  EXPECT_TRUE(Save(Variant(ObjectPtr(wrapper)), true)) << "the retry's save goes through";
  // This time the handler is called with retry false and still succeeds, by changing the item from
  // IPM.Contact.Customer to its folder's default form.
  client->InjectSaveFault(SaveFault::CannotPostForm, 1);
  contact->SetField("Subject", "Edited");
  EXPECT_TRUE(Save(Variant(ObjectPtr(wrapper)), false));
  EXPECT_EQ(contact->GetField("MessageClass").ToString(), "IPM.Contact") << "the Contacts folder's own form";
  // The subject set before the failed attempt is not lost when the form changes: it reaches the
  // store with the save that succeeds.
  EXPECT_EQ(StoredSubject(contact), "Edited");
}

}  // namespace
}  // namespace qv::session
