// The guarded message pump: who it pumps for, what it traces, and that it
// pumps whenever the status window is up.
#include "addin/runtime/message_pump.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::runtime::test {
namespace {

class MessagePumpTest : public RuntimeTest {
 protected:
  // Whether one call pumped: a posted work item ran. A Missing caller is
  // passed on as such; `withoutCaller` uses the pump that takes none.
  bool Pumped(const Variant& caller, bool withoutCaller = false) {
    bool ran = false;
    env.Loop().Post([&] { ran = true; });
    if (withoutCaller) {
      modQVL::DoEvents(tracer);
    } else {
      modQVL::DoEvents(tracer, objects, status, caller);
    }
    const bool pumped = ran;
    env.Loop().RunPosted();  // leave nothing behind for the next case
    return pumped;
  }

  static Variant ComboBox(Variant tag) {
    auto box = FakeObject::Make("ComboBox");
    box->With("Tag", std::move(tag));
    return Variant(box);
  }
  static Variant Wrapper(const std::string& type, std::optional<Variant> openEvent) {
    auto wrapper = FakeWrapper::Make(type);
    if (openEvent) wrapper->With("OpenEvent", *openEvent);
    return Variant(wrapper);
  }
};

struct PumpCase {
  const char* name;
  Variant caller;
  bool pumped;  // with the session started and no status window
};

TEST_F(MessagePumpTest, SkipsOnlyForPickListsAndWrappersStillOpening) {
  auto tagFails = FakeObject::Make("ComboBox");
  tagFails->WithGetter("Tag", [](Args&) -> Variant { Raise(err::NoSuchMember, "ComboBox"); });
  auto openEventFails = FakeWrapper::Make("clsContactItem");
  openEventFails->WithGetter("OpenEvent", [](Args&) -> Variant { Raise(err::ObjectRequired, "clsContactItem"); });
  const std::vector<PumpCase> cases = {
      {"no caller", Variant::Missing(), true},
      {"True", Variant(true), true},
      {"a number", Variant::Long(42), true},
      {"Nothing", Variant::Nothing(), true},
      {"a pick-list combo box", ComboBox(Variant("PickList:Status")), false},
      {"a pick-list combo box, Tag in capitals", ComboBox(Variant("PICKLIST")), false},
      {"another combo box", ComboBox(Variant("ViewControl")), true},
      {"a combo box whose Tag cannot be read", Variant(tagFails), true},
      {"a wrapper still opening", Wrapper("clsContactItem", Variant(false)), false},
      {"a wrapper whose OpenEvent is Empty", Wrapper("clsTaskItem", Variant()), false},
      {"a wrapper of a name in other case", Wrapper("CLSMAILITEM", Variant(false)), false},
      {"a wrapper that has finished opening", Wrapper("clsContactItem", Variant(true)), true},
      {"a wrapper without OpenEvent", Wrapper("clsContactItem", std::nullopt), true},
      {"a wrapper whose OpenEvent cannot be read", Variant(openEventFails), true},
      {"an explorer wrapper", Wrapper("clsExplorer", Variant(false)), true},
  };
  objects.SessionStarted = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pumped(c.caller), c.pumped);
    EXPECT_TRUE(Pumped(c.caller, true)) << "the pump without a caller always pumps";
  }
  // Before the session has started, and while the status window is loaded
  // (so that its Cancel button reacts), it always pumps.
  for (bool started : {false, true}) {
    objects.SessionStarted = started;
    status.loaded = started;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (started ? ", status window loaded" : ", session not started"));
      EXPECT_TRUE(Pumped(c.caller));
    }
  }
}

TEST_F(MessagePumpTest, TracesTwoLinesBeforeThePumpOnlyWhenItPumpsAndLogs) {
  objects.SessionStarted = true;
  tracer.LoggingOn = true;
  std::size_t linesWhenPumped = 0;
  env.Loop().Post([&] { linesWhenPumped = LogLines().size(); });
  modQVL::DoEvents(tracer, objects, status, Variant(true));
  EXPECT_EQ(linesWhenPumped, 2u) << "both lines are written before the pump";
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NE(lines[i].find("\tmodQVL"), std::string::npos);
    EXPECT_NE(lines[i].find("\tDoEvents"), std::string::npos);
    EXPECT_EQ(lines[i].substr(lines[i].rfind('\t') + 1), i == 0 ? "Initialize" : "Terminate");
  }
  modQVL::DoEvents(tracer, objects, status, Wrapper("clsContactItem", Variant(false)));  // skipped: no trace either
  EXPECT_EQ(LogLines().size(), 2u);
  tracer.LoggingOn = false;
  modQVL::DoEvents(tracer);
  EXPECT_EQ(LogLines().size(), 2u);
}

TEST_F(MessagePumpTest, ErrorsOfTheWorkItRunsAreIgnored) {
  env.Loop().Post([] { Raise(err::InvalidCall, "somewhere"); });
  bool later = false;
  env.Loop().Post([&] { later = true; });
  EXPECT_NO_THROW(modQVL::DoEvents(tracer));
  EXPECT_NO_THROW(modQVL::DoEvents(tracer));
  EXPECT_TRUE(later) << "the work after the failing one runs at the next pump";
}

}  // namespace
}  // namespace qv::runtime::test
