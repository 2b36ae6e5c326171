// Mail linked on request: which members of what is handed in reach the mail
// linking, in which form and with which flags. The mail linking and the
// conversion of a CDO message are fakes that write down what they are
// given; the mail items are plain objects named by their Subject.
#include "addin/links/mail_item_links.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {
namespace {

using runtime::test::FakeObject;
using runtime::test::MakeList;

// Puts single items, lists and Nothing through LinkMailItems and checks both the count it returns
// and the lines the fakes write down. A CDO message first passes the fake conversion, which gives
// a MailItem of the same Subject or Nothing. What is to be linked reaches the fake
// LinkIncomingMail, which raises or adds a line to linked. The Subject ties input, scripted
// failures and expected lines together, and an object whose Subject cannot be read shows up as
// "?". A test fills failing and orphans before the call.
std::string MailLinksTestSubject(const Variant& v) {
  return ValueOr([&] { return GetMember(v, "Subject").ToString(); }, std::string("?"));
}

struct MailLinksTestFakes : IncomingMailLinks, MessageItems {
  std::vector<std::string> linked;
  std::set<std::string> failing;
  // Messages (by Subject) that have no client item.
  std::set<std::string> orphans;
  void LinkIncomingMail(const Variant& mail, bool force, bool linkItemsOnly) override {
    EXPECT_TRUE(force) << "mail asked for is linked whatever the mode";
    const std::string subject = MailLinksTestSubject(mail);
    // Raising before the push_back means a refused mail leaves no line in linked, so the log holds
    // successful links alone.
    if (failing.count(subject)) Raise(err::E_FAIL, "LinkIncomingMail", "The mail could not be linked");
    linked.push_back(TypeNameOf(mail) + " " + subject + (linkItemsOnly ? " (items only)" : ""));
  }
  Variant MapiMessage2OutlookItem(const Variant& message) override {
    const std::string subject = MailLinksTestSubject(message);
    if (orphans.count(subject)) return Variant::Nothing();
    // The type name changes from Message to MailItem here while the Subject is kept, so a logged
    // "MailItem Invoice" proves that the converted item was linked and not the CDO message itself.
    auto item = FakeObject::Make("MailItem");
    item->With("Subject", Variant(subject));
    return Variant(item);
  }
};

Variant MailLinksTestObject(const std::string& type, const std::string& subject) {
  auto o = FakeObject::Make(type);
  o->With("Subject", Variant(subject));
  return Variant(o);
}

class MailItemLinksTest : public ::testing::Test {
 protected:
  // A ClientObject that is not Nothing stands for a running add-in; without it LinkMailItems
  // returns 0, as the last test shows.
  void SetUp() override { objects.ClientObject = MailLinksTestObject("ClientObject", ""); }
  modQVL::ExecutionLog tracer;
  runtime::SessionObjects objects{Variant::Nothing()};
  MailLinksTestFakes fakes;
  // Members are built in declaration order, so links has to stay below the tracer, objects and
  // fakes it is given. The fakes object goes in twice because it plays both the mail linking and
  // the message conversion.
  MailItemLinks links{{fakes, fakes, objects, tracer}};
};

TEST_F(MailItemLinksTest, WhatIsHandedInIsLinkedMemberByMember) {
  const Variant nothing = Variant::Nothing();
  const struct {
    const char* name;
    Variant items;
    bool itemsOnly;
    std::vector<std::string> linked;
  } cases[] = {
      {"a mail item", MailLinksTestObject("MailItem", "Order"), false, {"MailItem Order"}},
      {"a mail item, items only", MailLinksTestObject("MailItem", "Order"), true, {"MailItem Order (items only)"}},
      {"a CDO message goes as its client item", MailLinksTestObject("Message", "Invoice"), false,
       {"MailItem Invoice"}},
      {"a message without client item", MailLinksTestObject("Message", "Lost"), false, {}},
      {"a selection",
       Variant(MakeList("Selection", {MailLinksTestObject("MailItem", "One"), nothing, Variant(),
                                      MailLinksTestObject("Message", "Two"), MailLinksTestObject("Message", "Lost"),
                                      MailLinksTestObject("MailItem", "Refused"),
                                      MailLinksTestObject("MailItem", "Three")})),
       true,
       {"MailItem One (items only)", "MailItem Two (items only)", "MailItem Three (items only)"}},
      {"an empty selection", Variant(MakeList("Selection", {})), false, {}},
      {"Nothing", nothing, false, {}},
  };
  fakes.failing = {"Refused"};
  // Of the seven members of the selection, Nothing, the empty value, Lost and Refused give no
  // line, which leaves One, Two and Three. Three stands behind Refused, so its line shows that one
  // failing mail does not end the run.
  fakes.orphans = {"Lost"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so lines of the case before would otherwise be compared again.
    fakes.linked.clear();
    const std::int32_t count = links.LinkMailItems(c.items, c.itemsOnly);
    EXPECT_EQ(fakes.linked, c.linked);
    EXPECT_EQ(count, static_cast<std::int32_t>(c.linked.size()));
  }
}

TEST_F(MailItemLinksTest, ALongSelectionIsLinkedToItsEnd) {
  // More members than a 16-bit position can count.
  const std::int32_t size = 40000;
  auto selection = FakeObject::Make("Selection");
  selection->With("Count", Variant::Long(size));
  // Members are made when asked for, so no 40000 objects have to be kept. Positions count from 1:
  // the last line reads "Mail 40000", where counting from 0 would end at "Mail 39999".
  selection->WithGetter("Item", [](Args& a) {
    return MailLinksTestObject("MailItem", "Mail " + std::to_string(a.at(0).ToLong()));
  });
  EXPECT_EQ(links.LinkMailItems(Variant(selection), false), size);
  ASSERT_EQ(fakes.linked.size(), static_cast<std::size_t>(size));
  EXPECT_EQ(fakes.linked.back(), "MailItem Mail 40000");
}

TEST_F(MailItemLinksTest, NothingIsLinkedWhileTheAddinDoesNotRun) {
  // Changed after links was built, and the expected 0 shows that the state is looked at when the
  // call is made.
  objects.ClientObject = Variant::Nothing();
  EXPECT_EQ(links.LinkMailItems(MailLinksTestObject("MailItem", "Order"), false), 0);
  EXPECT_TRUE(fakes.linked.empty());
}

}  // namespace
}  // namespace qv::links
