// An item window the user did not change closes without asking.
#include "addin/inspectors/unchanged_item_close.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/inspectors/tests/item_window_fakes.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/errors.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"

namespace qv::inspectors::test {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

constexpr mapi::PropTag kUnchangedCompanyTag = 0x3A16001E;  // PR_COMPANY_NAME

class UnchangedCloseTest : public ItemWindowTest {
 protected:
  // A wrapper of the item as the item wrappers are read by name.
  static FakePtr Wrapper(const std::shared_ptr<outlook::Item>& item, Variant itemChanged) {
    // OpenEvent starts out true, so a test can see whether the close lowered it.
    auto wrapper = FakeWrapper::Make("clsContactItem");
    wrapper->With("GetClassItem", V(item)).With("OpenEvent", Variant(true));
    // An Empty flag leaves the member off the wrapper altogether, so the code under test finds
    // nothing to read, which is not the same as reading False.
    if (!itemChanged.IsEmpty()) wrapper->With("ItemChanged", itemChanged);
    return wrapper;
  }
  std::size_t Writes() const { return writes; }
  // Counts the item's Write events from this call on. Connect it after the saves that prepare the
  // item, or those are counted as well.
  void CountWrites(const std::shared_ptr<outlook::Item>& item) {
    sink = item->Events().On("Write", [this](Args&) { ++writes; });
  }
  // The company as the store holds it (the client's item object would show
  // its edits).
  static std::string StoredCompany(const std::shared_ptr<outlook::Item>& item) {
    auto stored = item->Message()->GetStore()->OpenMessage(item->Message()->EntryId());
    return stored->GetString(kUnchangedCompanyTag);
  }

  std::size_t writes = 0;
  Connection sink;
};

TEST_F(UnchangedCloseTest, OnlyAnUnchangedItemsWindowClosesAndOnlyAStoredOneIsSavedFirst) {
  struct UnchangedCase {
    const char* what;
    bool stored;        // the item was saved before its window opened
    bool editedSince;   // the client holds edits not saved yet
    Variant itemChanged;  // the wrapper's flag; Empty: it cannot be read
    bool closes;
    std::size_t writes;
  };
  // In the second case the user changed nothing, yet the client holds "Acme Ltd" unsaved: one
  // write takes place, the window closes and the store then has "Acme Ltd". With the flag True or
  // unreadable the window stays open and the store keeps "Acme". A new item stays open too, with
  // nothing written.
  const std::vector<UnchangedCase> cases = {
      {"unchanged and saved", true, false, Variant(false), true, 0},
      {"unchanged but held unsaved", true, true, Variant(false), true, 1},
      {"changed by the user", true, true, Variant(true), false, 0},
      {"changed flag unreadable", true, true, Variant(), false, 0},
      {"a new item never saved", false, true, Variant(false), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writes = 0;
    auto contact = NewItem(outlook::olContactItem);
    contact->SetField("FullName", std::string("Ann Smith"));
    contact->SetField("CompanyName", std::string("Acme"));
    if (c.stored) contact->Save();
    auto window = contact->Display();
    ASSERT_TRUE(window);
    // Edited only after the window is open and the first save is done, so the store and the
    // client's item now hold different names.
    if (c.editedSince) contact->SetField("CompanyName", std::string("Acme Ltd"));
    CountWrites(contact);
    auto wrapper = Wrapper(contact, c.itemChanged);

    mod2007::SaveAndCloseInspector(tracer, Variant(ObjectPtr(wrapper)));
    EXPECT_EQ(window->IsOpen(), !c.closes);
    EXPECT_EQ(Writes(), c.writes);
    // The flag is down exactly in the case that writes, since the save lowers it and a close
    // without a save does not touch it.
    EXPECT_EQ(wrapper->Value("OpenEvent").ToBool(), c.writes == 0) << "lowered only for the save";
    if (c.stored) {
      EXPECT_EQ(StoredCompany(contact), c.editedSince && c.closes ? "Acme Ltd" : "Acme");
    }
    // Windows that rightly stayed open are discarded here, so that none is left over for the next
    // case.
    if (window->IsOpen()) window->Close(outlook::olDiscard);
  }
}

TEST_F(UnchangedCloseTest, TheProductsBarsLeaveTheClosingWindow) {
  auto contact = SavedContact("Ann Smith");
  auto window = contact->Display();
  // The last argument, Temporary, is False, so the bar is not one that goes away by itself.
  // Closing the window has to remove it.
  CallMember(GetMember(V(window), "CommandBars"), "Add",
             {Variant("Quorvel Links"), Variant(1), Variant(false), Variant(false)});
  mod2007::SaveAndCloseInspector(tracer, Variant(ObjectPtr(Wrapper(contact, Variant(false)))));
  EXPECT_FALSE(window->IsOpen());
  // The check is made on another item's window, where a bar left behind by the first would show
  // up.
  auto next = SavedContact("Bob Jones")->Display();
  for (const auto& name : BarNames(next)) EXPECT_NE(name, "Quorvel Links");
}

TEST_F(UnchangedCloseTest, AFailedSaveKeepsTheWindowAndTheEdits) {
  auto contact = NewItem(outlook::olContactItem);
  contact->SetField("CompanyName", std::string("Acme"));
  contact->Save();
  auto window = contact->Display();
  contact->SetField("CompanyName", std::string("Acme Ltd"));
  // Set after the first Save, so the fault meets the save made by the close and not the one that
  // stores "Acme".
  session->InjectSaveFault(outlook::SaveFault::UnableToSave);

  mod2007::SaveAndCloseInspector(tracer, Variant(ObjectPtr(Wrapper(contact, Variant(false)))));
  EXPECT_TRUE(window->IsOpen()) << "closing without saving would drop the edits";
  // The edit must still be in the client's item while the store has the old value. That pair shows
  // that the save failed and that nothing was thrown away.
  EXPECT_EQ(contact->GetField("CompanyName").ToString(), "Acme Ltd");
  EXPECT_EQ(StoredCompany(contact), "Acme");
  window->Close(outlook::olDiscard);
}

}  // namespace
}  // namespace qv::inspectors::test
