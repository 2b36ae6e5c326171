// "Process Conflicts" on a started session: the Quorvel menu's entry,
// executed as a person clicks it, reaches the command through the
// dispatcher's chain, which cleans up the conflicts of the explorer's
// selection with the stores' clean-up; Cancel pressed in the status window
// while the second item is handled leaves the third in conflict.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/text_controls.h"
#include "platform/mapi/conflict.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"

namespace qv::session {
namespace {

class ConflictProcessingSessionTest : public test::StartedSessionTest {
 protected:
  dialogs::StatusModuleState& Status() { return connect.Session()->Hub().parts.statusModule; }
  // Contacts of the set, each in conflict with a version of itself and
  // another user's unless named in `plain`, selected in the explorer.
  void SelectConflicts(const std::vector<std::string>& names = {"Ada", "Bea", "Cy"},
                       const std::string& plain = {}) {
    for (const std::string& name : names) {
      const Variant contact = NewItem("Contacts", "FullName", name);
      LetMember(contact, "Subject", Variant(name));
      CallMember(contact, "Save");
      auto stored = set.root->GetStore()->OpenMessage(mapi::FromHexId(GetMember(contact, "EntryID").ToString()));
      stores.push_back(stored);
      if (name == plain) continue;
      auto same = stored->GetStore()->OpenMessage(stored->EntryId());
      auto other = set.root->CreateMessage();
      other->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("Someone else's"));
      other->SaveChanges();
      mapi::RecordConflict(*stored, {same, other}, *set.root);
    }
    // The items as the explorer reads them now, conflicts and all.
    const Variant ns = CallMember(Variant(ObjectPtr(client->App())), "GetNamespace", {Variant(std::string("MAPI"))});
    std::vector<std::shared_ptr<outlook::Item>> items;
    for (const auto& m : stores) {
      const Variant item = CallMember(ns, "GetItemFromID", {Variant(mapi::ToHex(m->EntryId())),
                                                             Variant(mapi::ToHex(m->GetStore()->EntryId()))});
      items.push_back(std::dynamic_pointer_cast<outlook::Item>(item.AsObject()));
    }
    explorer->Select(items);
  }
  bool InConflict(const mapi::MessagePtr& m) {
    const auto flag = m->GetStore()->OpenMessage(m->EntryId())->Get(mapi::tags::PR_CONFLICT_FLAG);
    return flag && flag->Bool();
  }
  void ClickProcessConflicts() {
    const Variant bars = GetMember(Variant(ObjectPtr(explorer)), "CommandBars");
    const Variant entry = CallMember(bars, "FindControl", {Variant(), Variant(), Variant(std::string("Process Conflicts"))});
    ASSERT_TRUE(entry.HoldsObject()) << "the Quorvel menu's entry";
    CallMember(entry, "Execute");
  }
  std::vector<mapi::MessagePtr> stores;
};

TEST_F(ConflictProcessingSessionTest, OnlyAnExchangeSetUpIsProcessedAndCancelAtTheSecondLeavesTheThird) {
  SelectConflicts();
  // A set in a mailbox: nothing is asked, nothing changes.
  runtime::RequireGeneral(connect.Session()->Hub().parts.objects).SetSetupAs("Mailbox-Online");
  ClickProcessConflicts();
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
  for (const auto& m : stores) EXPECT_TRUE(InConflict(m));

  runtime::RequireGeneral(connect.Session()->Hub().parts.objects).SetSetupAs("Exch-Online");
  bool pressed = false;
  std::vector<std::string> lines;
  const auto hook = env.Loop().AddPumpHook([&](std::uint64_t) {
    if (!Status().bStatusFormLoaded) return;
    auto window = Status().Window();
    const std::string line = window->lblStatus()->Caption();
    if (lines.empty() || lines.back() != line) lines.push_back(line);
    if (pressed || line != "Process Bea") return;
    pressed = true;
    window->cmdCancel()->UserClick();
  });
  env.User().ExpectBoxContaining("Continue and process Outlook Conflict Item(s)?").Press("&Yes");
  ClickProcessConflicts();
  env.Loop().RemovePumpHook(hook);
  env.User().Verify();
  ASSERT_TRUE(pressed) << ::testing::PrintToString(lines);
  EXPECT_FALSE(InConflict(stores[0]));
  EXPECT_EQ(stores[0]->GetStore()->OpenMessage(stores[0]->EntryId())->Attachments().size(), 1u)
      << "only the other user's version is left";
  EXPECT_TRUE(InConflict(stores[2])) << "the third is not processed";
  EXPECT_FALSE(Status().bCancelProcess) << "the flag is down again";
  EXPECT_FALSE(Status().bStatusFormLoaded) << "the status window is gone";
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Process Ada");
}

// An item that is not in conflict keeps what it has, and the next one is
// still cleaned up.
TEST_F(ConflictProcessingSessionTest, AnItemNotInConflictKeepsWhatItHasAndTheNextIsCleanedUp) {
  SelectConflicts({"Dee", "Eve"}, "Dee");
  runtime::RequireGeneral(connect.Session()->Hub().parts.objects).SetSetupAs("Exch-Offline");
  env.User().ExpectBoxContaining("Continue and process Outlook Conflict Item(s)?").Press("&Yes");
  ClickProcessConflicts();
  env.User().Verify();
  const auto plain = stores[0]->GetStore()->OpenMessage(stores[0]->EntryId());
  // The clean-up writes a flag it cannot read as False (the stores' rule);
  // nothing else of the item changes.
  EXPECT_TRUE(plain->Attachments().empty());
  EXPECT_FALSE(InConflict(stores[0]));
  EXPECT_EQ(plain->GetString(mapi::tags::PR_SUBJECT), "Dee");
  EXPECT_FALSE(InConflict(stores[1]));
  EXPECT_EQ(stores[1]->GetStore()->OpenMessage(stores[1]->EntryId())->Attachments().size(), 1u);
  EXPECT_FALSE(Status().bStatusFormLoaded);
}

}  // namespace
}  // namespace qv::session
