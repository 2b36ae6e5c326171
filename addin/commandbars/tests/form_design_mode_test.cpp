// Whether an item window shows Outlook's form design.
#include "addin/commandbars/form_design_mode.h"

#include <gtest/gtest.h>

#include <memory>

#include "addin/commandbars/client_object_members.h"
#include "addin/commandbars/tests/outlook_bar_fakes.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "platform/automation/try.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::modCommandBar {
namespace {

// Fixture for asking about an item window's state in two ways: directly through FormInDesignMode
// with the session's objects, and through a ClientObject as scripts do. The second way needs the
// member table, which ClientWithMembers assembles around an OutlookBar built on fakes. The fixture
// owns those parts, so they live as long as the test body that uses the client.
class FormDesignModeTest : public outlook::testing::ClientTest {
 protected:
  // Built from the running test client's application, so a question without an item can find the
  // active window there.
  runtime::SessionObjects Objects() {
    return runtime::SessionObjects(Variant(std::static_pointer_cast<Object>(session->App())));
  }
  // The family's members over this client, with an Outlook Bar group of fakes.
  Variant ClientWithMembers(parameters::test::SessionParts& parts) {
    // The application must be set first, because the neighbours on the next line are constructed
    // from it.
    parts.objects.Application = Variant(std::static_pointer_cast<Object>(session->App()));
    barNeighbours = std::make_unique<test::FakeOutlookBarNeighbours>(parts.objects.Application);
    outlookBar = std::make_unique<OutlookBar>(*barNeighbours, barBoxes, barTracer);
    client_object::MemberTableBuilder members;
    RegisterClientObjectMembers(members, {*outlookBar});
    // The members are installed before the ClientObject is created from the same parts. The caller
    // owns parts and declares it ahead of the client, so it is destroyed after it.
    parts.client.UseMembers(members.Build());
    return Variant(ObjectPtr(ClientObject::Create(parts.client)));
  }

  // Members are destroyed in reverse order, so outlookBar goes first and the neighbours, boxes and
  // tracer it was built on outlive it.
  std::unique_ptr<test::FakeOutlookBarNeighbours> barNeighbours;
  runtime::test::RecordingBoxes barBoxes;
  modQVL::ExecutionLog barTracer;
  std::unique_ptr<OutlookBar> outlookBar;
};

TEST_F(FormDesignModeTest, TheWindowsFormDesignBarTellsIt) {
  OpenExplorer();
  auto contact = NewItem(outlook::olContactItem);
  auto window = contact->Display();
  ASSERT_TRUE(window);
  const auto objects = Objects();
  for (bool designing : {true, false}) {
    SCOPED_TRACE(designing);
    // The same window is switched on and then off, so the second pass shows that the answer
    // follows the present state and is not remembered from the first.
    window->SetDesignMode(designing);
    EXPECT_EQ(FormInDesignMode(objects, Variant(std::static_pointer_cast<Object>(contact))), designing);
    EXPECT_EQ(FormInDesignMode(objects, Variant::Nothing()), designing) << "the active window's item";
  }
}

TEST_F(FormDesignModeTest, NoWindowIsNoDesign) {
  OpenExplorer();
  const auto objects = Objects();
  // Asked before any item is displayed: an open explorer alone does not count as an item window.
  EXPECT_FALSE(FormInDesignMode(objects, Variant::Nothing())) << "no item window is open";
  auto other = NewItem(outlook::olContactItem);
  // This window stays open in design mode, so an answer of true for the closed item below could
  // only have come from the wrong window.
  other->Display()->SetDesignMode(true);
  auto closed = NewItem(outlook::olTaskItem);
  // The item is displayed and then closed, so it is a real item that no longer has an open window.
  // olDiscard closes it without saving.
  closed->Display()->Close(outlook::olDiscard);
  EXPECT_FALSE(FormInDesignMode(objects, Variant(std::static_pointer_cast<Object>(closed))))
      << "a closed window is not another window's design";
}

// Forms' scripts ask it through ClientObject.
TEST_F(FormDesignModeTest, ClientObjectAnswersFormInDesignMode) {
  OpenExplorer();
  auto contact = NewItem(outlook::olContactItem);
  contact->Display()->SetDesignMode(true);
  parameters::test::SessionParts parts;
  const Variant client = ClientWithMembers(parts);
  EXPECT_TRUE(CallMember(client, "FormInDesignMode", {Variant(std::static_pointer_cast<Object>(contact))}).ToBool());
  // Leaving the argument out gives the same answer as passing Nothing does in the direct call.
  EXPECT_TRUE(CallMember(client, "FormInDesignMode").ToBool()) << "the active window's item";
  // The member takes one argument at most. A second is refused by number even though both are
  // empty.
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(client, "FormInDesignMode", {Variant(), Variant()}); }),
            err::WrongArguments);
}

// Scripts find an item window's bar by name: the active window's "Quorvel"
// without arguments, the variable given as Nothing receiving its item.
TEST_F(FormDesignModeTest, ClientObjectFindsAnItemWindowsBarByName) {
  OpenExplorer();
  auto contact = NewItem(outlook::olContactItem);
  auto window = contact->Display();
  parameters::test::SessionParts parts;
  const Variant client = ClientWithMembers(parts);
  // The arguments are kept in a named variable because the member writes into the first of them,
  // and the test has to read it after the call.
  Args args{Variant::Nothing()};
  EXPECT_FALSE(Target(client).Call("GetCommandBarByName", args).HoldsObject()) << "the window has no bar Quorvel";
  // The item is handed back even though no bar was found, so a script can tell a window without
  // the bar from no window at all.
  EXPECT_EQ(args[0].AsObject(), std::static_pointer_cast<Object>(contact)) << "the variable receives the item";
  Variant bars = GetMember(Variant(std::static_pointer_cast<Object>(contact)), "GetInspector");
  bars = GetMember(bars, "CommandBars");
  Variant quorvel = CallMember(bars, "Add", {Variant("Quorvel"), Variant::Long(1), Variant(false), Variant(true)});
  // Now that the bar exists, the call without arguments finds it, and the comparison is by
  // identity with the one just added.
  EXPECT_EQ(CallMember(client, "GetCommandBarByName").AsObject(), quorvel.AsObject());
  // The second argument replaces the default bar name, while the first names the item whose window
  // is searched.
  Variant standard = CallMember(client, "GetCommandBarByName", {Variant(std::static_pointer_cast<Object>(contact)),
                                                                Variant("Standard")});
  EXPECT_EQ(GetMember(standard, "Name").ToString(), "Standard");
  // The explorer is still open, but its bars are not searched instead: without an item window the
  // answer is Nothing and no error.
  window->Close(outlook::olDiscard);
  EXPECT_FALSE(CallMember(client, "GetCommandBarByName").HoldsObject()) << "no item window";
}

}  // namespace
}  // namespace qv::modCommandBar
