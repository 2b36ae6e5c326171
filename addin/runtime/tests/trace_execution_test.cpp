// The execution tracer: the layout of a log line, the call stack, and what a
// call does while logging is off or the tracer is busy.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/locale.h"
#include "platform/automation/vbruntime.h"

namespace qv::runtime::test {
namespace {

using modQVL::TraceExecution;

// Spells out the padding of a log column in the expected lines: "modQVL" has 6 characters, so
// Blanks(26) fills it to 32, and "Parameters" has 10, so Blanks(30) fills it to 40.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string Tabs(int n) { return std::string(static_cast<std::size_t>(n), '\t'); }

// A program class whose description is the contact's full name.
Variant DescribedBy(const std::string& fullName) {
  // The name sits two steps away from the traced object: the wrapper's GetClassItem hands out this
  // item, and the item carries the FullName that is expected in the log line.
  auto item = FakeObject::Make("ContactItem");
  item->With("MessageClass", "IPM.Contact").With("FullName", fullName);
  auto wrapper = FakeWrapper::Make("clsContactItem");
  wrapper->With("Alias", "Contacts").With("GetClassItem", Variant(item));
  return Variant(wrapper);
}

// The store session's cleanup as the test gives it (nothing happens while
// the test gives none).
class FakeMapiCleanup : public MapiCleanup {
 public:
  // Tests replace this between calls to count cleanups or to make one fail. An exception thrown
  // here passes through CleanupMAPIUtils to the tracer, since nothing on the way catches it.
  std::function<void()> cleanup;
  void CleanupMAPIUtils() override {
    if (cleanup) cleanup();
  }
};

class TraceExecutionTest : public RuntimeTest {
 protected:
  FakeMapiCleanup store;
  // The tracer is given the address of the fixture's own member, so every traced call of a test
  // reaches the fake until the test sets the pointer to null itself.
  void SetUp() override { tracer.mapiCleanup = &store; }
};

// One log line to check. The time feeds both the date column and the seconds column, openFrames
// sets the depth of the stack beforehand, and an empty description means that no object is passed
// at all.
struct LayoutCase {
  const char* name;
  int hour, minute, second, millisecond;
  bool indent;
  int openFrames;  // "Initialize" calls made before the one checked
  std::string description;
  std::string module, procedure, step;
  std::string expected;
};

// Checks whole lines: date and time, description cut or padded to 60, seconds since midnight,
// indentation, module padded to 32, procedure padded to 40, step. Module and procedure are padded
// but not cut. With indentation on, an entry counts its own frame, so two open frames give three
// tabs. An exit counts the frames still open before it removes one, so two give two tabs, and an
// empty stack gives none and the seconds touch the module name.
TEST_F(TraceExecutionTest, LineLayout) {
  // 12:34:56 is 12 * 3600 + 34 * 60 + 56 = 45296 seconds, so with 100 milliseconds the seconds
  // column of these cases reads 45296.100.
  const std::string noon = "3/15/2024 12:34:56 PM\t";
  const std::string noDescription = Blanks(60) + "\t";
  const std::vector<LayoutCase> cases = {
      {"plain entry", 12, 34, 56, 100, true, 0, "", "modQVL", "Parameters", "Initialize",
       noon + noDescription + "45296.100\tmodQVL" + Blanks(26) + "\tParameters" + Blanks(30) + "\tInitialize"},
      {"quarter second after midnight", 0, 0, 0, 250, true, 0, "", "modQVL", "DoEvents", "Initialize",
       "3/15/2024 12:00:00 AM\t" + noDescription + ".250\tmodQVL" + Blanks(26) + "\tDoEvents" + Blanks(32) +
           "\tInitialize"},
      {"midnight", 0, 0, 0, 0, true, 0, "", "m", "p", "Initialize",
       "3/15/2024 12:00:00 AM\t" + noDescription + ".000\tm" + Blanks(31) + "\tp" + Blanks(39) + "\tInitialize"},
      {"last millisecond of the day", 23, 59, 59, 999, true, 0, "", "m", "p", "Initialize",
       "3/15/2024 11:59:59 PM\t" + noDescription + "86400.000\tm" + Blanks(31) + "\tp" + Blanks(39) + "\tInitialize"},
      {"description of 60 characters written whole", 12, 34, 56, 100, true, 0, std::string(60, 'd'), "m", "p",
       "Initialize",
       noon + std::string(60, 'd') + "\t45296.100\tm" + Blanks(31) + "\tp" + Blanks(39) + "\tInitialize"},
      {"description of 61 characters cut to 60", 12, 34, 56, 100, true, 0, std::string(60, 'd') + "X", "m", "p",
       "Initialize",
       noon + std::string(60, 'd') + "\t45296.100\tm" + Blanks(31) + "\tp" + Blanks(39) + "\tInitialize"},
      {"short description padded", 12, 34, 56, 100, true, 0, "Ada Lovelace", "m", "p", "Initialize",
       noon + "Ada Lovelace" + Blanks(48) + "\t45296.100\tm" + Blanks(31) + "\tp" + Blanks(39) + "\tInitialize"},
      {"procedure longer than 40 written whole", 12, 34, 56, 100, true, 0, "", "modQVL",
       "FindMessageByKeyField-12 with a long note attached", "Initialize",
       noon + noDescription + "45296.100\tmodQVL" + Blanks(26) +
           "\tFindMessageByKeyField-12 with a long note attached\tInitialize"},
      {"procedure of exactly 40 gets no blanks", 12, 34, 56, 100, true, 0, "", "modQVL", std::string(40, 'p'),
       "Initialize", noon + noDescription + "45296.100\tmodQVL" + Blanks(26) + "\t" + std::string(40, 'p') + "\tInitialize"},
      {"module longer than 32 written whole", 12, 34, 56, 100, true, 0, "", std::string(33, 'M'), "p", "Initialize",
       noon + noDescription + "45296.100\t" + std::string(33, 'M') + "\tp" + Blanks(39) + "\tInitialize"},
      {"terminate on an empty stack has no indentation", 12, 34, 56, 100, true, 0, "", "modQVL", "Parameters",
       "Terminate", noon + noDescription + "45296.100modQVL" + Blanks(26) + "\tParameters" + Blanks(30) + "\tTerminate"},
      {"third level entry has three tabs", 12, 34, 56, 100, true, 2, "", "m", "p", "Initialize",
       noon + noDescription + "45296.100" + Tabs(3) + "m" + Blanks(31) + "\tp" + Blanks(39) + "\tInitialize"},
      {"closing a second level has two tabs", 12, 34, 56, 100, true, 2, "", "m", "p", "Terminate",
       noon + noDescription + "45296.100" + Tabs(2) + "m" + Blanks(31) + "\tp" + Blanks(39) + "\tTerminate"},
      {"indentation off: one tab at any depth", 12, 34, 56, 100, false, 2, "", "m", "p", "Initialize",
       noon + noDescription + "45296.100\tm" + Blanks(31) + "\tp" + Blanks(39) + "\tInitialize"},
      {"indentation off: one tab on an empty stack", 12, 34, 56, 100, false, 0, "", "m", "p", "Terminate",
       noon + noDescription + "45296.100\tm" + Blanks(31) + "\tp" + Blanks(39) + "\tTerminate"},
      {"any other step closes", 12, 34, 56, 100, true, 1, "", "m", "p", "Exit",
       noon + noDescription + "45296.100\tm" + Blanks(31) + "\tp" + Blanks(39) + "\tExit"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a log, because the number of lines is checked below and lines of
    // the case before would be counted too.
    std::filesystem::remove(LogPath());
    // Entries of the case before leave their frames behind. Without this they would add tabs to
    // the line checked here.
    tracer.CallStack.clear();
    tracer.LoggingOn = true;
    tracer.IndentLog = c.indent;
    // Each of these calls writes a line of its own, which is why openFrames + 1 lines are expected
    // and just the last one is compared. The depth has to be built before the checked call, as
    // that call's tabs are taken from it.
    for (int i = 0; i < c.openFrames; ++i) TraceExecution(tracer, "outer", "caller", "Initialize");
    SetTime(c.hour, c.minute, c.second, c.millisecond);
    Variant object = c.description.empty() ? Variant::Nothing() : DescribedBy(c.description);
    TraceExecution(tracer, c.module, c.procedure, c.step, object);
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.openFrames + 1));
    EXPECT_EQ(lines.back(), c.expected);
  }
}

// The text has three decimals and no zero before the point for values under one. Rounding may
// carry into the whole part: 0.9996 becomes "1.000", and 86399.999 becomes "86400.000" because
// single precision has steps of 1/128 at that size and the nearest one is 86400.
TEST_F(TraceExecutionTest, TimeOfDayText) {
  struct Case {
    double seconds;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0.25, ".250"},          {0, ".000"},          {0.0004, ".000"},        {0.9996, "1.000"},
      {45296.1, "45296.100"},  {1.5, "1.500"},       {12.3456, "12.346"},     {86399.999, "86400.000"},
      {45296.123, "45296.120"},  // single precision keeps seven digits
  };
  for (const Case& c : cases) EXPECT_EQ(modQVL::TimeOfDayText(c.seconds), c.text) << c.seconds;
}

// What the time of day used to be written through: the seven digits read
// back and given to Format.
std::string TimeOfDayThroughFormat(double seconds) {
  // Narrowing comes first, so that the digits are those of the single-precision value. For
  // 45296.123 the seven digits are 45296.12, and the format fills them up to "45296.120".
  const float single = static_cast<float>(seconds);
  double shown = 0;
  // Text that cannot be read back as a number leaves the unrounded single to be formatted instead.
  if (!vb::ParseNumber(vb::NumberToString(single, 7), shown)) shown = single;
  return vb::Format(Variant(shown), "#.000");
}

// Compares the tracer's own way of writing the time with the slower route above, which serves as
// the reference. A change to TimeOfDayText has to keep both equal in each locale tried here.
TEST_F(TraceExecutionTest, TimeOfDayTextIsWhatFormatWritesAtAnyTimeOfDay) {
  std::vector<double> times;
  // The milliseconds of the first seconds (no digit before the point, then
  // one), steps through the whole day, and the last milliseconds of it.
  for (int ms = 0; ms < 2500; ms += 7) times.push_back(ms / 1000.0);
  // The step is one millisecond short of 50 seconds, so the millisecond part moves at each step
  // (0.000, 49.999, 99.998) and many different fractions are met across the day.
  for (long ms = 0; ms < 86400000L; ms += 49999) times.push_back(static_cast<double>(ms) / 1000.0);
  for (int ms = 86399000; ms < 86400000; ms += 7) times.push_back(ms / 1000.0);
  // These lie on or close to borders of rounding, many of them just where a carry would add a
  // digit before the point, as from 9.9995 to 10.
  for (double t : {1e-6, 0.0004, 0.0005, 0.9995, 9.9995, 99.9995, 999.9995, 9999.9995, 99999.5, 123.4565}) {
    times.push_back(t);
  }
  // French writes a comma as its decimal sign, so a route that mixes up the locale's sign with a
  // fixed point would show here.
  for (const char* tag : {"en-us", "fr-fr"}) {
    const vb::Locale* locale = vb::FindLocale(tag);
    ASSERT_NE(locale, nullptr) << tag;
    // The locale holds until the end of this turn of the loop, so both sides of each comparison
    // below are written under the same one.
    vb::ScopedLocale scoped(*locale);
    // An assertion that ends the test is used on purpose: the list holds 2240 times, and one wrong
    // rule could otherwise report thousands of failures.
    for (double t : times) ASSERT_EQ(modQVL::TimeOfDayText(t), TimeOfDayThroughFormat(t)) << tag << " " << t;
  }
}

TEST_F(TraceExecutionTest, KeptDateTimeTextIsTheLinesOwnAcrossSecondsDaysAndLocales) {
  // One object serves all times and all locales below. A fresh one for each comparison would have
  // nothing kept and could not return a stale text.
  modQVL::LogDateTimeTexts kept;
  const auto at = [](int year, int month, int day, int hour, int minute, int second, int ms) {
    return vb::FromParts(vb::DateParts{year, month, day, hour, minute, second, ms});
  };
  // Within a second, into the next, back to an earlier one, over midnight,
  // a day later at the same time, and the same second in other locales.
  const std::vector<Date> times = {
      at(2026, 12, 16, 9, 5, 7, 0),    at(2026, 12, 16, 9, 5, 7, 999),  at(2026, 12, 16, 9, 5, 8, 1),
      at(2026, 12, 16, 9, 5, 7, 500),  at(2026, 12, 16, 23, 59, 59, 999), at(2026, 12, 17, 0, 0, 0, 0),
      at(2026, 12, 18, 0, 0, 0, 0),    at(2027, 1, 18, 0, 0, 0, 0),     at(2026, 12, 16, 13, 0, 0, 0),
  };
  // English comes back after French, so a text kept from either locale meets the other one
  // afterwards. The text has to follow the locale as well as the second.
  for (const char* tag : {"en-us", "fr-fr", "en-us"}) {
    const vb::Locale* locale = vb::FindLocale(tag);
    ASSERT_NE(locale, nullptr) << tag;
    vb::ScopedLocale scoped(*locale);
    for (const Date& when : times) EXPECT_EQ(kept.Of(when), modQVL::DateTimeText(when)) << tag << " " << when.serial;
  }
}

TEST_F(TraceExecutionTest, LogIsAnsiAndPaddedByCharacters) {
  tracer.LoggingOn = true;
  SetTime(9, 0, 0);
  // Both names hold letters that take two bytes in UTF-8 but one in the log. Padding by bytes
  // would come out short: "modCafé" is 7 characters and needs 25 blanks to reach 32, while its 8
  // bytes would get 24.
  TraceExecution(tracer, "modCafé", "Résumé", "Initialize");
  std::string bytes = env.Folder().Read("program/Quorvel.log");
  std::string expected = std::string("modCaf\xE9") + Blanks(25) + "\tR\xE9sum\xE9" + Blanks(34) + "\tInitialize\r\n";
  // The subtraction below is unsigned and would wrap round if the log were shorter than the
  // expected tail, so the test stops here in that case.
  ASSERT_GE(bytes.size(), expected.size());
  EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected);
}

TEST_F(TraceExecutionTest, LinesAreAppendedOnePerCall) {
  tracer.LoggingOn = true;
  tracer.IndentLog = true;
  // A line written before the tracer's first call must still be the first one afterwards, which
  // shows that the log is opened for appending.
  env.WriteProgramFile("Quorvel.log", "earlier line\r\n");
  TraceExecution(tracer, "ClientObject", "GetParameter", "Initialize");
  TraceExecution(tracer, "modLanguage", "Translate", "Initialize");
  TraceExecution(tracer, "modLanguage", "Translate", "Terminate");
  TraceExecution(tracer, "ClientObject", "GetParameter", "Terminate");
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "earlier line");
  // The inner pair has two tabs and the outer pair one: an entry is indented after its frame is
  // pushed and an exit before its frame is removed, so both lines of a call line up.
  const std::vector<std::string> tails = {"\tClientObject" + Blanks(20) + "\tGetParameter" + Blanks(28) + "\tInitialize",
                                          "\t\tmodLanguage" + Blanks(21) + "\tTranslate" + Blanks(31) + "\tInitialize",
                                          "\t\tmodLanguage" + Blanks(21) + "\tTranslate" + Blanks(31) + "\tTerminate",
                                          "\tClientObject" + Blanks(20) + "\tGetParameter" + Blanks(28) + "\tTerminate"};
  for (std::size_t i = 0; i < tails.size(); ++i) {
    const std::string& line = lines[i + 1];
    // Cuts off the date, the description and the seconds. The cut is made after the first ".000",
    // so it needs the test clock to stand at a whole second.
    std::string afterTime = line.substr(line.find(".000") + 4);
    EXPECT_EQ(afterTime, tails[i]) << i;
  }
  EXPECT_TRUE(tracer.CallStack.empty());
}

TEST_F(TraceExecutionTest, FramesHoldTheEntry) {
  tracer.LoggingOn = true;
  struct Case {
    int millisecond;
    int second;
    std::int32_t timer;
  };
  // Whole seconds since midnight of the single-precision time of day
  // (steps of 1/256 s at this hour), half to even.
  for (Case c : {Case{500, 56, 45296}, Case{500, 57, 45298}, Case{490, 57, 45297}, Case{510, 56, 45297},
                 Case{499, 57, 45298}}) {
    // The frame of the turn before is dropped, so that exactly one frame is expected and back() is
    // the one just made.
    tracer.CallStack.clear();
    SetTime(12, 34, c.second, c.millisecond);
    TraceExecution(tracer, "clsExplorer", "FolderSwitch", "Initialize");
    ASSERT_EQ(tracer.CallStack.size(), 1u);
    const auto& frame = *tracer.CallStack.back();
    // 45296.5 goes to the even 45296 and 45297.5 to the even 45298. The last case shows that
    // narrowing comes before rounding: 45297.499 lies nearest to the step 45297.5 and so also ends
    // at 45298, although it is below the half.
    EXPECT_EQ(frame.Timer(), c.timer) << c.second << "." << c.millisecond;
    // Equal because the test clock does not move between the call and this check.
    EXPECT_EQ(frame.StartTime(), vb::Now());
    EXPECT_EQ(frame.ModuleName(), "clsExplorer");
    EXPECT_EQ(frame.ProcName(), "FolderSwitch");
    // The frame is an automation object too, read by name.
    Variant asObject(tracer.CallStack.back());
    EXPECT_EQ(GetMember(asObject, "ProcName").ToString(), "FolderSwitch");
    EXPECT_EQ(GetMember(asObject, "Timer").ToLong(), c.timer);
  }
}

// The step is compared without regard to case when a frame is pushed. A caller that spells it
// differently would otherwise close a frame instead of opening one.
TEST_F(TraceExecutionTest, InitializeInAnyCasePushesAFrame) {
  tracer.LoggingOn = true;
  TraceExecution(tracer, "modQVL", "Parameters", "initialize");
  TraceExecution(tracer, "modQVL", "Parameters", "INITIALIZE");
  EXPECT_EQ(tracer.CallStack.size(), 2u);
  TraceExecution(tracer, "modQVL", "Parameters", "Terminate");
  EXPECT_EQ(tracer.CallStack.size(), 1u);
}

// An exit removes the top frame without comparing names, so the exit of GetParameter takes away
// the frame of Parameters. The later exit of Parameters then finds an empty stack, which must do
// no harm. All three lines are still written.
TEST_F(TraceExecutionTest, ClosingWithoutItsEntryRemovesTheCallersFrame) {
  tracer.LoggingOn = true;
  TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
  // The exit of a call whose entry was made while logging was off.
  TraceExecution(tracer, "modQVL", "GetParameter", "Terminate");
  EXPECT_TRUE(tracer.CallStack.empty());
  TraceExecution(tracer, "modQVL", "Parameters", "Terminate");  // nothing left to remove
  EXPECT_TRUE(tracer.CallStack.empty());
  EXPECT_EQ(LogLines().size(), 3u);
}

TEST_F(TraceExecutionTest, LoggingOffWritesNothingAndStillCleansUp) {
  int cleanups = 0;
  store.cleanup = [&] { ++cleanups; };
  tracer.LogFilter = {"modQVL:"};
  // The filter is tried in both senses to show that it has no say in the cleanup: two turns of two
  // calls give four cleanups, with neither a log nor a frame.
  for (bool excludes : {false, true}) {
    tracer.LogFilterExcludes = excludes;
    TraceExecution(tracer, "modQVL", "Parameters", "Initialize", DescribedBy("Ada"));
    TraceExecution(tracer, "modQVL", "Parameters", "Terminate");
  }
  EXPECT_FALSE(LogExists());
  EXPECT_TRUE(tracer.CallStack.empty());
  EXPECT_EQ(cleanups, 4);

  // An existing log is not touched either.
  env.WriteProgramFile("Quorvel.log", "kept\r\n");
  TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
  EXPECT_EQ(env.Folder().Read("program/Quorvel.log"), "kept\r\n");
  EXPECT_EQ(cleanups, 5);
}

TEST_F(TraceExecutionTest, ObjectIsNotReadWhileLoggingIsOff) {
  auto wrapper = FakeWrapper::Make("clsContactItem");
  wrapper->With("Alias", "Contacts");
  TraceExecution(tracer, "clsContactItem", "Open", "Initialize", Variant(wrapper));
  // Building a description calls into the object, which costs time and may run traced code. With
  // logging off the tracer must not ask for even the first member.
  EXPECT_EQ(wrapper->Reads("Alias"), 0);
}

TEST_F(TraceExecutionTest, FailingCleanupIsIgnored) {
  int cleanups = 0;
  store.cleanup = [&] {
    ++cleanups;
    // The first failure is an automation error and the second below is a standard exception.
    // Neither may reach the traced procedure, and neither may cost the log its line.
    Raise(err::ObjectNotSet);
  };
  tracer.LoggingOn = true;
  TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
  store.cleanup = [&] {
    ++cleanups;
    throw std::runtime_error("not logged on");
  };
  TraceExecution(tracer, "modQVL", "Parameters", "Terminate");
  EXPECT_EQ(cleanups, 2);
  EXPECT_EQ(LogLines().size(), 2u);

  // Before the session has given the tracer its store's cleanup, every
  // cleanup counts as one that failed: the line is written all the same.
  tracer.mapiCleanup = nullptr;
  TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
  // Still 2, because the fake is no longer connected. The third line shows that a null pointer
  // does not stop the tracer.
  EXPECT_EQ(cleanups, 2);
  EXPECT_EQ(LogLines().size(), 3u);
}

TEST_F(TraceExecutionTest, NestedCallsWhileDescribingAreNotLogged) {
  int cleanups = 0;
  store.cleanup = [&] { ++cleanups; };
  tracer.LoggingOn = true;
  tracer.IndentLog = true;
  // Reading the wrapper's item runs a traced procedure, as PropertyExists and
  // the wrappers' own members do.
  auto item = FakeObject::Make("ContactItem");
  item->With("MessageClass", "IPM.Contact").With("FullName", "Ada Lovelace");
  auto wrapper = FakeWrapper::Make("clsContactItem");
  wrapper->With("Alias", "Contacts").WithGetter("GetClassItem", [&](Args&) {
    // The scope makes two traced calls, an entry here and an exit when the getter returns. Both
    // happen while the outer call is still collecting its description, before its line is written.
    modQVL::TraceScope inner(tracer, "clsContactItem", "GetClassItem");
    return Variant(item);
  });
  TraceExecution(tracer, "clsContactItem", "Open", "Initialize", Variant(wrapper));
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Ada Lovelace"), std::string::npos);
  EXPECT_NE(lines[0].find("\tOpen"), std::string::npos);
  // Only the outer entry has pushed a frame. If the nested calls had touched the stack, the depth
  // and the tabs of later lines would be wrong.
  EXPECT_EQ(tracer.CallStack.size(), 1u);
  // The mark must be taken back once the line is done, or later calls would be treated as nested
  // ones and go unlogged.
  EXPECT_FALSE(tracer.busy);
  EXPECT_EQ(cleanups, 3);  // the outer call and both nested ones
}

TEST_F(TraceExecutionTest, UnwritableLogLosesTheLineButKeepsTheStack) {
  std::filesystem::create_directory(LogPath());  // a folder where the log should be
  tracer.LoggingOn = true;
  TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
  TraceExecution(tracer, "modQVL", "GetParameter", "Initialize");
  // Frames are pushed and removed whether or not the line could be written. Otherwise a log that
  // becomes writable again in the middle of a call would go on with a wrong depth.
  EXPECT_EQ(tracer.CallStack.size(), 2u);
  TraceExecution(tracer, "modQVL", "GetParameter", "Terminate");
  EXPECT_EQ(tracer.CallStack.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(LogPath()));
}

TEST_F(TraceExecutionTest, ScopeClosesOnEveryWayOutAndLetsTheErrorThrough) {
  tracer.LoggingOn = true;
  auto failing = [this] {
    // The exit line comes from the scope's destructor, which runs while the error unwinds the
    // stack. It therefore has to trace the exit without letting an exception of its own out.
    modQVL::TraceScope trace(tracer, "modQVL", "FindMessageByKeyField");
    Raise(err::MAPI_E_NOT_FOUND, "modQVL");
  };
  try {
    failing();
    FAIL() << "the error did not reach the caller";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::MAPI_E_NOT_FOUND);  // the caller's error is its own, unchanged
  }
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\tInitialize"), std::string::npos);
  EXPECT_NE(lines[1].find("\tTerminate"), std::string::npos);
  EXPECT_TRUE(tracer.CallStack.empty());
}

// A filtered call must leave the stack alone on entry and on exit alike. If just its entry were
// skipped, the exit of DoEvents would remove the frame of Parameters, as exits do not compare
// names.
TEST_F(TraceExecutionTest, FilteredCallsKeepTheStackBalanced) {
  tracer.LoggingOn = true;
  tracer.IndentLog = true;
  tracer.LogFilter = {"modQVL:DoEvents"};
  tracer.LogFilterExcludes = true;
  TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
  TraceExecution(tracer, "modQVL", "DoEvents", "Initialize");
  EXPECT_EQ(tracer.CallStack.size(), 1u);
  TraceExecution(tracer, "modQVL", "DoEvents", "Terminate");
  EXPECT_EQ(tracer.CallStack.size(), 1u);
  TraceExecution(tracer, "modQVL", "Parameters", "Terminate");
  EXPECT_TRUE(tracer.CallStack.empty());
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  // The two lines left are the entry and exit of Parameters, so the excluded procedure must not
  // appear in either.
  for (const auto& line : lines) EXPECT_EQ(line.find("DoEvents"), std::string::npos);
}

}  // namespace
}  // namespace qv::runtime::test
