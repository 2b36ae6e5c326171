// Duplicates of a folder of the user's mailbox, read through the real table,
// safe items and client of the store builder's profile: items made as
// copies of one another (the same search key), or with a text user
// property as key. A fault of the store fails chosen moves.
#include "addin/links/duplicate_removal.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/links/test_support/links_session_fixture.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/store.h"
#include "platform/outlook/constants.h"

namespace qv::links {
namespace {

std::string DupTestText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).ToString(); }, std::string());
}

class DuplicateRemovalTest : public test::LinksSessionTest {
 protected:
  void SetUp() override {
    test::LinksSessionTest::SetUp();
    objects.Application = Variant(ObjectPtr(client->App()));
    const Variant inbox = CallMember(GetMember(objects.Application, "Session"), "GetDefaultFolder",
                                     {Variant::Long(outlook::olFolderInbox)});
    folder = CallMember(GetMember(inbox, "Folders"), "Add", {Variant("Imported")});
    moved = CallMember(GetMember(inbox, "Folders"), "Add", {Variant("Duplicates")});
  }
  void TearDown() override {
    store.mailbox->SetFaultHook(nullptr);
    test::LinksSessionTest::TearDown();
  }
  // `copies` more items that are copies of a new post with that subject.
  void Item(const std::string& subject, int copies = 0, const char* code = nullptr) {
    Variant post = CallMember(GetMember(folder, "Items"), "Add", {Variant("IPM.Post")});
    LetMember(post, "Subject", Variant(subject));
    if (code) {
      LetMember(CallMember(GetMember(post, "UserProperties"), "Add", {Variant("qvCode"), Variant::Long(1)}), "Value",
                Variant(std::string(code)));
    }
    CallMember(post, "Save");
    for (int i = 0; i < copies; ++i) CallMember(post, "Copy");
  }
  // Subjects of a folder's items, each with how often it stands there.
  static std::map<std::string, int> Subjects(const Variant& f) {
    std::map<std::string, int> found;
    for (const Variant& item : Target(GetMember(f, "Items")).Enumerate()) ++found[DupTestText(item, "Subject")];
    return found;
  }
  static std::string UserText(const Variant& item, const char* name) {
    const Variant p = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
    return p.HoldsObject() ? GetMember(p, "Value").ToString() : std::string("(none)");
  }

  Variant folder, moved;
  stores::test::RecordingBoxes boxes;
  DuplicateRemoval removal{{objects, boxes, tracer}};
};

TEST_F(DuplicateRemovalTest, TheTagOfAFieldArgument) {
  const struct {
    Variant field;
    std::optional<std::int32_t> tag;
  } cases[] = {
      {Variant::Long(0x300B0102), 0x300B0102},
      {Variant("806027522"), 0x300B0102},
      {Variant("&H0037001E"), 0x0037001E},
      {Variant("&h8000001e"), static_cast<std::int32_t>(0x8000001E)},
      {Variant(" 3604510 "), 3604510},
      {Variant("qvCode"), std::nullopt},
      {Variant("&Hxyz"), std::nullopt},
      {Variant("12a"), std::nullopt},
      {Variant(""), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field.Text());
    EXPECT_EQ(DuplicateTagOf(c.field), c.tag);
  }
}

TEST_F(DuplicateRemovalTest, EachRunOfEqualKeysKeepsItsFirstItem) {
  Item("Alpha", 2);
  Item("Beta", 1);
  Item("Gamma");
  const struct {
    const char* name;
    bool move;
    bool flag;
    std::map<std::string, int> left;
    std::map<std::string, int> inMoved;
    const char* flagged;  // the flag of the items left: "(none)", or the value of the two flagged
  } cases[] = {
      {"counted only", false, false, {{"Alpha", 3}, {"Beta", 2}, {"Gamma", 1}}, {}, "(none)"},
      {"flagged", false, true, {{"Alpha", 3}, {"Beta", 2}, {"Gamma", 1}}, {}, "duplicate"},
      {"moved, and not flagged", true, true, {{"Alpha", 1}, {"Beta", 1}, {"Gamma", 1}}, {{"Alpha", 2}, {"Beta", 1}},
       "(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DuplicateRemovalRequest request;
    request.folder = folder;
    if (c.move) request.moveTo = moved;
    if (c.flag) {
      request.flagField = Variant("qvDuplicate");
      request.flagValue = Variant("duplicate");
    }
    const Variant result = removal.RemoveDuplicates(request);
    EXPECT_EQ(result.Type(), VarType::Double);
    EXPECT_EQ(result.ToDouble(), 3.0);
    EXPECT_EQ(Subjects(folder), c.left);
    EXPECT_EQ(Subjects(moved), c.inMoved);
    int flagged = 0;
    for (const Variant& item : Target(GetMember(folder, "Items")).Enumerate()) {
      if (UserText(item, "qvDuplicate") == "duplicate") ++flagged;
    }
    EXPECT_EQ(flagged, std::string(c.flagged) == "duplicate" ? 3 : 0);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DuplicateRemovalTest, AKeyNamedByAUserPropertyOrATagFindsItsDuplicates) {
  Item("One", 0, "x");
  Item("Two", 0, "x");
  Item("Three", 0, "y");
  Item("Four", 0, "");
  Item("Five", 0, "");
  Item("Six");
  Item("Six");
  const struct {
    Variant key;
    double duplicates;
  } cases[] = {
      // Empty texts never head a group; items without the property never
      // count.
      {Variant("qvCode"), 1},
      {Variant("&H0037001E"), 1},  // PR_SUBJECT: the two "Six"
      {Variant("3604510"), 1},
      {Variant::Missing(), 0},  // each item its own search key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.IsMissing() ? std::string("search key") : c.key.Text());
    DuplicateRemovalRequest request;
    request.folder = folder;
    request.keyField = c.key;
    EXPECT_EQ(removal.RemoveDuplicates(request).ToDouble(), c.duplicates);
  }
  EXPECT_EQ(Subjects(folder).size(), 6u) << "nothing moved";
}

TEST_F(DuplicateRemovalTest, AFailedMoveLeavesThatDuplicateAndTheOthersAreStillMoved) {
  Item("Alpha", 2);
  Item("Beta", 1);
  int moves = 0;
  store.mailbox->SetFaultHook([&](std::string_view stage) {
    if (stage == "message.move" && ++moves == 1) mapi::Fail(mapi::err::NO_ACCESS, "the folder refused the item");
  });
  DuplicateRemovalRequest request;
  request.folder = folder;
  request.moveTo = moved;
  const DuplicateRemovalOutcome outcome = removal.Remove(request);
  EXPECT_TRUE(outcome.read);
  EXPECT_EQ(outcome.handled, 2.0);
  ASSERT_EQ(outcome.notHandled.size(), 1u);
  // The table's order (by search key) says which duplicate met the fault.
  const std::string failed = outcome.notHandled[0].subject;
  ASSERT_TRUE(failed == "Alpha" || failed == "Beta") << failed;
  EXPECT_FALSE(outcome.notHandled[0].entryId.empty());
  EXPECT_NE(outcome.notHandled[0].failure.find("permission"), std::string::npos) << outcome.notHandled[0].failure;
  std::map<std::string, int> left{{"Alpha", 1}, {"Beta", 1}};
  std::map<std::string, int> inMoved{{"Alpha", 2}, {"Beta", 1}};
  ++left[failed];
  if (--inMoved[failed] == 0) inMoved.erase(failed);
  EXPECT_EQ(Subjects(folder), left);
  EXPECT_EQ(Subjects(moved), inMoved);

  // Through ClientObject's answer: the count of what was moved, and one box
  // naming what was not (the duplicate left before, or the new one).
  moves = 0;
  Item("Gamma", 1);
  EXPECT_EQ(removal.RemoveDuplicates(request).ToDouble(), 1.0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  const std::string& prompt = boxes.shown[0].prompt;
  EXPECT_EQ(prompt.rfind("RemoveDuplicates - 1 duplicate(s) moved; 1 could not be moved:", 0), 0u) << prompt;
  std::string stillTwice;
  for (const auto& [subject, count] : Subjects(folder)) {
    if (count == 2) stillTwice = subject;
  }
  EXPECT_NE(prompt.find("\"" + stillTwice + "\""), std::string::npos) << prompt;
}

TEST_F(DuplicateRemovalTest, AFolderThatCannotBeReadGivesEmptyAndTheStandardError) {
  for (const Variant& f : {Variant::Nothing(), Variant("not a folder")}) {
    boxes.shown.clear();
    DuplicateRemovalRequest request;
    request.folder = f;
    EXPECT_TRUE(removal.RemoveDuplicates(request).IsEmpty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt.rfind("RemoveDuplicates - ", 0), 0u) << boxes.shown[0].prompt;
  }
}

}  // namespace
}  // namespace qv::links
