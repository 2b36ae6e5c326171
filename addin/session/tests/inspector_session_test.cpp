// The item windows' wrappers as the add-in's session makes them: clsGeneral's
// records, clsGeneral's CloseItem over the open-wrapper collection, and the
// safe inspector over the client's windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/inspectors/cls_inspector.h"
#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/session/addin_session.h"
#include "addin/session/hub_services.h"
#include "addin/shell/cls_general.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/redemption/redemption.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

// An item wrapper as the routing registers it, counting its ShutDown.
class InspectorSessionWrapper : public Object, public runtime::WrapperFace {
 public:
  explicit InspectorSessionWrapper(Variant item) : item_(std::move(item)) {}
  std::string TypeName() const override { return "clsContactItem"; }
  // Claims just the two members this wrapper has, so a caller that asks before it calls takes no
  // other path through WrapperFace.
  bool Answers(runtime::WrapperMember member) const override {
    return member == runtime::WrapperMember::ClassItem || member == runtime::WrapperMember::ShutDown;
  }
  Variant ClassItem() const override { return item_; }
  void ShutDown() override { ++shutDowns; }
  // The same item and the same counter are reached by name here and through the virtual methods
  // above, so shutDowns counts an ending by either route. The table is built on the first call and
  // shared by every instance; its lambdas therefore take the wrapper as an argument and capture
  // nothing.
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.ObjectProperty<InspectorSessionWrapper>("GetClassItem", [](InspectorSessionWrapper& w) { return w.item_; });
      t.Method<InspectorSessionWrapper>("ShutDown", [](InspectorSessionWrapper& w, Args&) {
        ++w.shutDowns;
        return Variant();
      });
      return t;
    }();
    return table;
  }
  int shutDowns = 0;

 private:
  Variant item_;
};

class InspectorSessionTest : public qv::testing::EnvironmentTest {
 protected:
  // The ProgIDs are registered on the store's profile before the client session opens on it, and
  // the add-in comes last because it is built over the client's App.
  void SetUp() override {
    store = mapi::testing::StoreBuilder().Build();
    redemption::RegisterProgIds(store.profile);
    client = outlook::Session::Create(store.profile);
    addin = std::make_unique<AddinSession>(client->App());
  }
  // Releases in the reverse order, the add-in before the client it was built over. The ProgID
  // registry is one process-wide instance, so entries left in it would outlast this test's store.
  void TearDown() override {
    addin.reset();
    client.reset();
    for (const auto& id : redemption::ProgIds()) ProgIdRegistry::Instance().Unregister(id);
  }
  // Saved at once because the tests file the item's wrapper under its EntryID, which an item gets
  // when it is stored.
  std::shared_ptr<outlook::Item> Contact(const std::string& name) {
    auto contact = client->App()->CreateItem(outlook::olContactItem);
    contact->SetField("FullName", name);
    contact->Save();
    return contact;
  }
  // The alias is in place before the window is handed over, since SetActiveInspector is the step
  // that updates clsGeneral's record.
  std::shared_ptr<clsInspector> Wrap(const std::shared_ptr<outlook::Item>& item) {
    auto wrapper = clsInspector::Create(addin->InspectorWindows());
    wrapper->SetAlias("Contacts");
    wrapper->SetActiveInspector(Variant(ObjectPtr(item->GetInspector())));
    return wrapper;
  }
  Collection& Open() { return addin->Hub().parts.inspectors.OpenWrappers(); }

  mapi::testing::StoreFixture store;
  outlook::SessionPtr client;
  std::unique_ptr<AddinSession> addin;
};

TEST_F(InspectorSessionTest, TheWindowsWrapperKeepsClsGeneralsRecordAndEndsTheItemsWrapper) {
  auto general = shell::CreateGeneral(addin->Hub().parts.general, addin->Objects());
  general->ActivateFromFolder = true;
  auto contact = Contact("Ann Smith");
  auto itemWrapper = std::make_shared<InspectorSessionWrapper>(Variant(ObjectPtr(contact)));
  Open().Add(Variant(ObjectPtr(itemWrapper)), contact->EntryId());
  auto window = Wrap(contact);
  // Set to true above, so false here shows that wrapping the window cleared it.
  EXPECT_FALSE(general->ActivateFromFolder);
  EXPECT_EQ(general->ActiveInspector().AsObject(), ObjectPtr(contact->GetInspector()));
  EXPECT_EQ(general->ActiveInspectorID(), contact->EntryId());

  auto shown = contact->Display();
  CallMember(GetMember(Variant(ObjectPtr(shown)), "CommandBars"), "Add",
             {Variant("Quorvel Links"), Variant(1), Variant(false), Variant(true)});
  // The window is closed, not the item, and olDiscard keeps any save question out of the way. The
  // one close has to clear clsGeneral's record, end the item's wrapper exactly once and let go of
  // the window.
  shown->Close(outlook::olDiscard);
  EXPECT_TRUE(general->ActiveInspector().IsNothing()) << "the last item window closed";
  EXPECT_EQ(itemWrapper->shutDowns, 1) << "ended by clsGeneral's CloseItem";
  EXPECT_EQ(Open().Count(), 0);
  EXPECT_TRUE(window->ActiveInspector().IsNothing());
}

TEST_F(InspectorSessionTest, WithoutClsGeneralTheWindowStillClosesCleanly) {
  auto contact = Contact("Bob Jones");
  auto itemWrapper = std::make_shared<InspectorSessionWrapper>(Variant(ObjectPtr(contact)));
  Open().Add(Variant(ObjectPtr(itemWrapper)), contact->EntryId());
  // No clsGeneral was created in this test, so the entry must be removed and its wrapper ended
  // without that record to consult.
  auto window = Wrap(contact);
  contact->Display()->Close(outlook::olDiscard);
  EXPECT_EQ(Open().Count(), 0);
  EXPECT_EQ(itemWrapper->shutDowns, 1);
  EXPECT_TRUE(window->ActiveInspector().IsNothing());
}

TEST_F(InspectorSessionTest, AContactMadeFromAnEMailLinksItWhenItsWindowCloses) {
  auto mail = client->App()->CreateItem(outlook::olMailItem);
  mail->SetField("Subject", std::string("Offer"));
  mail->Save();
  auto contact = client->App()->CreateItem(outlook::olContactItem);
  contact->SetField("FullName", std::string("Ann Smith"));
  // User1 names the e-mail as its EntryID and StoreID joined by a semicolon. The e-mail has to be
  // saved before this line, because both halves are read from the stored item.
  contact->SetField("User1", mail->EntryId() + ";" + mail->StoreId());
  contact->Save();
  auto window = Wrap(contact);
  contact->Display()->Close(outlook::olDiscard);

  Variant links = GetMember(Variant(ObjectPtr(mail)), "Links");
  ASSERT_EQ(GetMember(links, "Count").ToLong(), 1);
  EXPECT_EQ(GetMember(CallMember(links, "Item", {Variant(1)}), "Name").ToString(), "Ann Smith");
  EXPECT_TRUE(mail->Saved()) << "the link is stored with the e-mail";
  // The reference is used up by the close: User1 is emptied and the contact is stored again, so it
  // isn't left with a pending change.
  EXPECT_EQ(contact->GetField("User1").ToString(), "");
  EXPECT_TRUE(contact->Saved());
}

}  // namespace
}  // namespace qv::session
