// The recent-items list in a started session: a contact window that closes
// lists the contact in the explorer's "Recent" box, the list is stored in
// the personal folder under the folder set's root, and the next session
// reads it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/try.h"

namespace qv::session {
namespace {

class RecentItemsSessionTest : public test::StartedSessionTest {
 protected:
  // The entries of the default explorer's "Recent" combo box; none without one.
  std::vector<std::string> RecentEntries() {
    std::vector<std::string> entries;
    Try([&] {
      Variant bars = GetMember(Variant(ObjectPtr(explorer)), "CommandBars");
      Variant combo = CallMember(bars, "FindControl", {Variant(), Variant(), Variant(std::string("Recent"))});
      const std::int32_t count = GetMember(combo, "ListCount").ToLong();
      for (std::int32_t i = 1; i <= count; ++i) entries.push_back(GetMember(combo, "List", {Variant::Long(i)}).ToString());
    });
    return entries;
  }
  // Opens the item's window and closes it again.
  static void OpenAndClose(const Variant& item) {
    CallMember(item, "Display");
    CallMember(GetMember(item, "GetInspector"), "Close", {Variant::Long(outlook::olDiscard)});
  }
};

TEST_F(RecentItemsSessionTest, AClosedContactWindowListsTheContact) {
  const Variant rita = NewItem("Contacts", "FullName", "Rita Recent");
  const Variant task = NewItem("Tasks", "Subject", "Not a contact");
  OpenAndClose(task);
  EXPECT_TRUE(RecentEntries().empty());
  OpenAndClose(rita);
  EXPECT_EQ(RecentEntries(), std::vector<std::string>{"Rita Recent"});
}

TEST_F(RecentItemsSessionTest, TheListIsStoredUnderTheRootAndReadByTheNextSession) {
  OpenAndClose(NewItem("Contacts", "FullName", "Rita Recent"));
  OpenAndClose(NewItem("Companies", "CompanyName", "Recent Works"));
  // The default window's close stores the list.
  CallMember(Variant(ObjectPtr(explorer)), "Close");

  // The hidden message of the personal folder named after the root.
  const Variant names = CallMember(Variant(ObjectPtr(client->App())), "GetNamespace", {Variant("MAPI")});
  const Variant inbox = CallMember(names, "GetDefaultFolder", {Variant::Long(outlook::olFolderInbox)});
  const Variant personal =
      CallMember(GetMember(GetMember(inbox, "Parent"), "Folders"), "Item", {Variant("Quorvel Personal")});
  ASSERT_TRUE(personal.IsObject() && !personal.IsNothing());
  const std::string root = mapi::ToHex(set.root->EntryId());
  bool stored = false;
  Try([&] {
    Variant cdo = CreateObject("MAPI.Session");
    CallMember(cdo, "Logon");
    Variant folder = CallMember(cdo, "GetFolder", {GetMember(personal, "EntryID"), GetMember(personal, "StoreID")});
    Variant hidden = GetMember(folder, "HiddenMessages");
    for (std::int32_t i = 1; i <= GetMember(hidden, "Count").ToLong(); ++i) {
      Variant message = CallMember(hidden, "Item", {Variant::Long(i)});
      if (GetMember(message, "Subject").ToString() != root) continue;
      const std::string xml = GetMember(CallMember(message, "Fields", {Variant("RecentFiles")}), "Value").ToString();
      stored = xml.find("Rita Recent") != std::string::npos && xml.find("Recent Works") != std::string::npos;
    }
  });
  EXPECT_TRUE(stored) << "the list is in the personal folder under the root's EntryID";

  Variant custom;
  connect.OnDisconnection(outlook::kDisconnectHostShutdown, custom);
  explorer = client->ExplorerList()->Add(outlook::DefaultFolder(*client, outlook::olFolderInbox));
  explorer->Display();
  Start();
  EXPECT_EQ(RecentEntries(), (std::vector<std::string>{"Recent Works", "Rita Recent"})) << "read back, by name";
}

}  // namespace
}  // namespace qv::session
