// One script global (clsScriptGlobals) as a form's script reaches it by name.
#include <gtest/gtest.h>

#include <memory>

#include "addin/parameters/script_services.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::scripts {
namespace {

// An object goes in through Set and a plain value through LetMember, and both land in the one slot
// that Value reads, so each successful store displaces what was there.
TEST(ScriptGlobalTest, TheValueIsAPlainValueOrAnObjectAndTheLastOneStoredStays) {
  const Variant global{ObjectPtr(std::make_shared<ScriptGlobal>())};
  Args none;
  const Variant folder{ObjectPtr(runtime::test::FakeObject::Make("MAPIFolder"))};
  Target(global).Set("Value", none, folder);
  EXPECT_EQ(GetMember(global, "Value").AsObject(), folder.AsObject());
  LetMember(global, "Value", Variant::Long(2));
  EXPECT_EQ(GetMember(global, "Value").ToLong(), 2) << "a plain value replaces the object";
  // Set takes objects alone: a text is refused with ObjectRequired, and the refusal must come
  // before the slot is touched, since the next check still reads the 2 stored earlier.
  EXPECT_EQ(ErrorNumberOf([&] { Target(global).Set("Value", none, Variant("text")); }), err::ObjectRequired);
  EXPECT_EQ(GetMember(global, "Value").ToLong(), 2);
}

TEST(ScriptGlobalTest, TheOtherMembersKeepWhatTheyAreGiven) {
  const Variant global{ObjectPtr(std::make_shared<ScriptGlobal>())};
  // Before anything is stored, Item reads as Nothing and ItemID as an empty text, so a script can
  // test either one without raising an error.
  EXPECT_TRUE(GetMember(global, "Item").IsNothing());
  EXPECT_EQ(GetMember(global, "ItemID").ToString(), "");
  Args none;
  const Variant item{ObjectPtr(runtime::test::FakeObject::Make("ContactItem"))};
  Target(global).Set("Item", none, item);
  LetMember(global, "ItemID", Variant("0000ABCD"));
  LetMember(global, "Variable", Variant("Count"));
  // Comparing the pointers shows that the very same object comes back, not an equal copy.
  EXPECT_EQ(GetMember(global, "Item").AsObject(), item.AsObject());
  EXPECT_EQ(GetMember(global, "ItemID").ToString(), "0000ABCD");
  EXPECT_EQ(GetMember(global, "Variable").ToString(), "Count");
}

}  // namespace
}  // namespace qv::scripts
