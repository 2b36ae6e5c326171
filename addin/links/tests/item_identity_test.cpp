// SafeItem and GetSearchKey, as C++ calls and as ClientObject members.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "addin/links/item_identity.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/windows/environment.h"

namespace qv::links::test {
namespace {

class ItemIdentityTest : public LinksSessionTest {};

TEST_F(ItemIdentityTest, SafeItemOfEachKind) {
  const struct {
    std::int32_t type;
    const char* safeClass;
  } cases[] = {
      {outlook::olMailItem, "SafeMailItem"},
      {outlook::olContactItem, "SafeContactItem"},
      {outlook::olTaskItem, "SafeTaskItem"},
      {outlook::olAppointmentItem, "SafeAppointmentItem"},
      {outlook::olJournalItem, "SafeJournalItem"},
      {outlook::olPostItem, "SafePostItem"},
  };
  for (const auto& c : cases) {
    auto item = NewItem(c.type);
    // Each subject carries its class name, so reading it back through the safe item proves that
    // the wrapper is bound to this item and not to one from an earlier round.
    item->SetField("Subject", std::string("Kind ") + c.safeClass);
    bool save = false;
    Variant safe = SafeItem(tracer, Variant(item), save);
    ASSERT_EQ(TypeNameOf(safe), c.safeClass) << item->TypeName();
    EXPECT_EQ(GetMember(safe, "Subject").Text(), std::string("Kind ") + c.safeClass) << "bound to the item";
    EXPECT_EQ(GetMember(safe, "Item").AsObject(), item);
    EXPECT_TRUE(item->EntryId().empty()) << "nothing saved";
  }
  const Variant folder = CallMember(GetMember(Variant(ObjectPtr(client->App())), "Session"), "GetDefaultFolder",
                                    {Variant::Long(outlook::olFolderContacts)});
  bool save = false;
  // A client folder is accepted too and keeps its own type name, with no safe class around it.
  EXPECT_EQ(TypeNameOf(SafeItem(tracer, folder, save)), "MAPIFolder") << "a client folder";
  // These fakes are not client items, so the class can only have been chosen from the type name
  // they report.
  EXPECT_EQ(SafeItemClassFor(Variant(runtime::test::FakeObject::Make("MailItem"))), "SafeMailItem")
      << "a mail item known by its type name";
  EXPECT_EQ(SafeItemClassFor(Variant(runtime::test::FakeObject::Make("ContactItem"))), "SafeContactItem");
}

TEST_F(ItemIdentityTest, SafeItemOfWhatHasNoSafeClassIsNothing) {
  auto contact = SavedContact("Not Safe Twice");
  bool save = false;
  Variant safe = SafeItem(tracer, Variant(contact), save);
  // A safe item is not wrapped a second time, a fake that merely calls itself "MAPIFolder" does
  // not pass for a client folder, and the text "ContactItem" is no object at all. Distribution
  // lists and notes are real client items, yet they have no safe class.
  const std::vector<Variant> cases = {
      CdoMessage(contact->EntryId()),
      safe,
      Variant::Nothing(),
      Variant(runtime::test::FakeObject::Make("Thing")),
      Variant(runtime::test::FakeObject::Make("MAPIFolder")),
      Variant("ContactItem"),
      Variant(NewItem(outlook::olDistributionListItem)),
      Variant(NewItem(outlook::olNoteItem)),
  };
  for (const auto& c : cases) {
    // The switch is passed as a variable, so it is set again for each case and none depends on
    // what the call before left in it.
    save = true;
    EXPECT_TRUE(SafeItem(tracer, c, save).IsNothing()) << TypeNameOf(c);
  }
}

TEST_F(ItemIdentityTest, WithoutTheSwitchNothingIsCommitted) {
  auto contact = NewItem(outlook::olContactItem);
  std::vector<std::string> changes;
  // Committing a contact shows as property changes, so an empty list here means that the item was
  // wrapped without being touched.
  auto hook = contact->Events().On("PropertyChange", [&changes](Args& a) { changes.push_back(a[0].ToString()); });
  bool save = false;
  EXPECT_EQ(TypeNameOf(SafeItem(tracer, Variant(contact), save)), "SafeContactItem");
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(contact->EntryId().empty());
}

TEST_F(ItemIdentityTest, AContactIsCommittedByFillingItsEmptySubjectAndFileAsForAMoment) {
  auto contact = NewItem(outlook::olContactItem);
  std::vector<std::string> seen;
  const Variant item(contact);
  // The value is read while the event runs, which catches the short-lived one: filling FileAs
  // gives "FileAs=[ ]" and putting it back gives "FileAs=[]". After the call only the empty value
  // could be seen.
  auto hook = contact->Events().On("PropertyChange", [&seen, item](Args& a) {
    const std::string name = a[0].ToString();
    if (name == "FileAs" || name == "Subject") seen.push_back(name + "=[" + GetMember(item, name).ToString() + "]");
  });
  // Counts the saves. The commit has to work through the field changes alone, so this must stay at
  // 0.
  int writes = 0;
  auto written = contact->Events().On("Write", [&writes](Args&) { ++writes; });
  bool save = true;
  const Variant safe = SafeItem(tracer, item, save);
  EXPECT_EQ(TypeNameOf(safe), "SafeContactItem");
  EXPECT_EQ(GetMember(item, "FileAs").ToString(), "");
  EXPECT_EQ(GetMember(item, "Subject").ToString(), "");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "FileAs=[ ]"), seen.end()) << ::testing::PrintToString(seen);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "FileAs=[]"), seen.end()) << ::testing::PrintToString(seen);
  EXPECT_EQ(writes, 0) << "the contact is not saved";

  // Fields that hold a value are left alone.
  auto named = NewItem(outlook::olContactItem);
  // Set before the hook is connected, so a FileAs change noted later could come only from
  // SafeItem.
  named->SetField("FileAs", std::string("Kept, Name"));
  seen.clear();
  auto namedHook = named->Events().On("PropertyChange", [&seen](Args& a) { seen.push_back(a[0].ToString()); });
  save = true;
  SafeItem(tracer, Variant(named), save);
  EXPECT_EQ(GetMember(Variant(named), "FileAs").ToString(), "Kept, Name");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "FileAs"), 0);
}

// The Forward event shows how the commit is done, and the subject and body afterwards show that
// the mail itself is left as it was.
TEST_F(ItemIdentityTest, AMailIsCommittedByAForwardThatIsDropped) {
  auto mail = NewItem(outlook::olMailItem);
  mail->SetField("Body", std::string("Pending text"));
  std::vector<std::string> forwards;
  auto hook = mail->Events().On("Forward", [&forwards](Args& a) {
    forwards.push_back(GetMember(a[0], "Subject").ToString());
  });
  bool save = true;
  const Variant safe = SafeItem(tracer, Variant(mail), save);
  EXPECT_EQ(TypeNameOf(safe), "SafeMailItem");
  ASSERT_EQ(forwards.size(), 1U);
  // "FW: " followed by the one blank that fills the empty subject gives the two spaces at the end.
  EXPECT_EQ(forwards[0], "FW:  ") << "forwarded with a blank subject for the moment";
  EXPECT_EQ(GetMember(Variant(mail), "Subject").ToString(), "") << "the empty subject is put back";
  EXPECT_EQ(GetMember(safe, "Body").ToString(), "Pending text");
}

TEST_F(ItemIdentityTest, AnyOtherItemIsCommittedThroughAPrivateFileThatIsGoneAfterwards) {
  const std::filesystem::path temp = win::GetSpecialFolder(win::SpecialFolder::Temporary);
  std::filesystem::create_directories(temp);
  // Whatever another user planted under the name the add-in used to write
  // stays untouched, and is not followed.
  const std::filesystem::path planted = temp / "Quorvel.$$$";
  const std::filesystem::path victim = temp / "victim.txt";
  { std::ofstream(victim) << "keep me"; }
  // The link leads to victim.txt, so anything written through the old name would change that
  // file's text, which is read back at the end. Creating the link throws if the name is already
  // taken, so the folder must not hold one beforehand.
  std::filesystem::create_symlink(victim, planted);
  // Sorted because a directory is listed in no fixed order, and the lists are compared as vectors.
  const auto listing = [&temp] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(temp)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  // Taken after the link and its target are in place, so both belong to the state each commit must
  // restore.
  const auto before = listing();
  // A folder made and removed again leaves the listing unchanged, so the listing alone cannot show
  // that one was used. The time stamp of the temporary folder can, since it moves when an entry is
  // added or removed.
  auto stamp = std::filesystem::last_write_time(temp);

  for (std::int32_t type : {outlook::olPostItem, outlook::olTaskItem, outlook::olJournalItem,
                            outlook::olAppointmentItem}) {
    auto item = NewItem(type);
    item->SetField("Subject", std::string("Committed"));
    bool save = true;
    const Variant safe = SafeItem(tracer, Variant(item), save);
    ASSERT_TRUE(safe.HoldsObject()) << item->TypeName();
    EXPECT_EQ(GetMember(safe, "Subject").ToString(), "Committed");
    EXPECT_EQ(listing(), before) << item->TypeName() << ": no file is left in the temporary folder";
    const auto written = std::filesystem::last_write_time(temp);
    EXPECT_NE(written, stamp) << item->TypeName() << ": a private folder was made there and removed";
    // Moved on after each item, so every type has to change the folder itself and cannot pass on
    // the strength of the one before.
    stamp = written;
  }
  std::string text;
  std::getline(std::ifstream(victim), text);
  EXPECT_EQ(text, "keep me");
  EXPECT_TRUE(std::filesystem::is_symlink(planted));
}

TEST_F(ItemIdentityTest, GetSearchKeyReadsTheStoredKeyThroughAnyFace) {
  auto contact = SavedContact("Keyed");
  // The expected key is read straight from the stored message, not through GetSearchKey, so the
  // two ways check each other.
  auto stored = store.profile->OpenMessage(mapi::FromHexId(contact->EntryId()));
  std::string expected = mapi::ToHex(stored->Get(mapi::tags::PR_SEARCH_KEY)->Bin());
  // A key of 16 bytes written as hex gives 32 digits. The check also keeps an empty expected key
  // from matching empty answers below.
  ASSERT_EQ(expected.size(), 32U);
  bool save = false;
  const std::vector<Variant> faces = {Variant(contact), CdoMessage(contact->EntryId()),
                                      SafeItem(tracer, Variant(contact), save)};
  for (const auto& face : faces) EXPECT_EQ(GetSearchKey(tracer, objects, face), expected) << TypeNameOf(face);

  EXPECT_EQ(GetSearchKey(tracer, objects, Variant::Nothing()), "");
  EXPECT_EQ(GetSearchKey(tracer, objects, Variant(runtime::test::FakeObject::Make("Thing"))), "");
  // Done last, because the reads above need it. The same contact gave its key a moment ago, so the
  // empty answer comes from the missing CDO object.
  objects.CDO = nullptr;
  EXPECT_EQ(GetSearchKey(tracer, objects, Variant(contact)), "") << "no MAPIUtils without clsCDO";
}

TEST_F(ItemIdentityTest, ClientObjectMembers) {
  auto contact = SavedContact("Through ClientObject");
  Variant caller(ClientObject::Create(clientSession));  // another program's instance
  EXPECT_EQ(CallMember(caller, "GetSearchKey", {Variant(contact)}).Text(),
            GetSearchKey(tracer, objects, Variant(contact)));
  EXPECT_EQ(TypeNameOf(CallMember(caller, "SafeItem", {Variant(contact), Variant(false)})), "SafeContactItem");
  // The save switch may be left out by the caller, and the class that comes back is the same.
  EXPECT_EQ(TypeNameOf(CallMember(caller, "SafeItem", {Variant(contact)})), "SafeContactItem");
  // Bit 1 stands for the second argument: the save switch is passed by reference, the item in bit
  // 0 is not.
  EXPECT_EQ(caller.AsObject()->ByRefMask("SafeItem"), 0b10U);
  const auto& names = global->Members().Names();
  // A name that is not found gets the index just past the end, so a missing Session, GetSearchKey
  // or SafeItem fails the comparison in which it is the smaller side.
  auto at = [&names](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(at("Session"), at("GetSearchKey")) << "interface order";
  EXPECT_LT(at("GetSearchKey"), at("SafeItem"));
  EXPECT_LT(at("SafeItem"), at("TranslateText"));
}

}  // namespace
}  // namespace qv::links::test
