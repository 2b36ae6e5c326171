// The filter of the execution log, from the value of "Program Procedures to
// Log" to the decision for each traced call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/log_filter.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::runtime::test {
namespace {

// Turns a filter text into a list of entries and a mode flag on the tracer, then asks for single
// pairs of module and procedure whether they are logged. SetLoggingFilter does the parsing and
// FilterLogs the decision; the last two tests go through TraceExecution instead and count the
// lines that reach the log. List and flag live in the fixture's tracer, so they carry over between
// table rows unless set again.
struct Call {
  const char* module;
  const char* procedure;
  bool logged;
};

struct FilterCase {
  std::string value;
  std::vector<Call> calls;
};

class LogFilterTest : public RuntimeTest {
 protected:
  // As the parameter loader does: a new empty list, then the value.
  void Load(const std::string& value) {
    // SetLoggingFilter appends, so without this reset the entries of one row would still match in
    // the next. LogFilterExcludes is not reset: a value that sets no mode runs in the mode left
    // before it.
    tracer.LogFilter = {};
    modQVL::SetLoggingFilter(tracer, boxes, value);
  }
};

// An entry without a module takes that of the entry before it. So
// "ClientObject:GetParameter;GetFolderByAlias" logs GetFolderByAlias of ClientObject but not of
// modQVL, while a list that opens with a bare procedure has no module to give it.
TEST_F(LogFilterTest, ParameterValues) {
  // The order of the rows matters: the value that starts with a quote leaves the list empty and
  // the mode alone, and its calls are logged in the exclusion mode set by the "Virus Free" row
  // above it. A quote before a single entry disables only that entry.
  const std::vector<FilterCase> cases = {
      {"exclude=modQVL:DoEvents;clsExplorer:*",
       {{"modQVL", "DoEvents", false}, {"clsExplorer", "FolderSwitch", false}, {"modQVL", "Parameters", true},
        {"ClientObject", "GetParameter", true}}},
      {"in=ClientObject:*,modQVL:Parameters",
       {{"ClientObject", "GetFolderByAlias", true}, {"modQVL", "Parameters", true}, {"modQVL", "DoEvents", false}}},
      {"ClientObject:GetParameter;GetFolderByAlias",
       {{"ClientObject", "GetParameter", true}, {"ClientObject", "GetFolderByAlias", true},
        {"ClientObject", "IsLike", false}, {"modQVL", "GetFolderByAlias", false}}},
      {"exclude: modQVL.DoEvents", {{"modQVL", "DoEvents", false}, {"modQVL", "Parameters", true}}},
      // The module alone is a procedure without module: it never matches.
      {"in=modQVL", {{"modQVL", "Parameters", false}, {"modQVL", "modQVL", false}}},
      {"in=modQVL:", {{"modQVL", "Parameters", true}, {"clsExplorer", "Parameters", false}}},
      {"in=modQVL:*", {{"modQVL", "DoEvents", true}, {"ClientObject", "DoEvents", false}}},
      // The ":" form ends the list at the second ":", leaving "modQVL" alone.
      {"in: modQVL:DoEvents", {{"modQVL", "DoEvents", false}}},
      {"in: modQVL.DoEvents", {{"modQVL", "DoEvents", true}, {"modQVL", "Parameters", false}}},
      {"exclude=Virus Free;modQVL:DoEvents", {{"modQVL", "DoEvents", true}, {"clsExplorer", "Open", true}}},
      {"'in=modQVL:DoEvents", {{"modQVL", "DoEvents", true}, {"clsExplorer", "Open", true}}},
      {"GetFolderByAlias;ClientObject:GetParameter",
       {{"ClientObject", "GetFolderByAlias", false}, {"ClientObject", "GetParameter", true}}},
      {"in=MODQVL:doevents", {{"modQVL", "DoEvents", true}}},
      {"in=modQVL : DoEvents", {{"modQVL", "DoEvents", false}}},  // blanks around the separator count
      {"in=modQVL:DoEvents\r\nclsExplorer:*",
       {{"modQVL", "DoEvents", true}, {"clsExplorer", "Open", true}, {"modQVL", "Parameters", false}}},
      {"in=modQVL:DoEvents,'clsExplorer:*", {{"modQVL", "DoEvents", true}, {"clsExplorer", "Open", false}}},
      // Two separators keep the parts of the entry before, so the procedure
      // that follows still belongs to ClientObject.
      {"in=ClientObject:GetParameter;a:b:c;IsLike",
       {{"ClientObject", "IsLike", true}, {"a", "IsLike", false}, {"a", "b:c", false}}},
      {"in=ClientObject.GetParameter", {{"ClientObject", "GetParameter", true}}},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.value);
    Load(c.value);
    for (const Call& call : c.calls) {
      EXPECT_EQ(modQVL::FilterLogs(tracer.LogFilter, tracer.LogFilterExcludes, call.module, call.procedure),
                call.logged)
          << call.module << ":" << call.procedure;
    }
  }
}

// A blank entry between two others is kept as an empty string, while those after a final ";;" are
// dropped. Text without a prefix selects inclusion, and blanks around an entry are cut.
TEST_F(LogFilterTest, ModeAndEntries) {
  struct Case {
    std::string value;
    bool excludes;
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {"exclude=modQVL:DoEvents;clsExplorer:*", true, {"modQVL:DoEvents", "clsExplorer:*"}},
      {"EXCLUDE:modQVL.DoEvents", true, {"modQVL.DoEvents"}},
      {"include=a:b=c:d", false, {"a:b"}},  // the list ends at the second "="
      {"in=modQVL:DoEvents, ,clsExplorer:*", false, {"modQVL:DoEvents", "", "clsExplorer:*"}},
      {"in=modQVL:DoEvents;;", false, {"modQVL:DoEvents"}},
      {"  a:b , c:d ", false, {"a:b", "c:d"}},
      {"exclude=something Virus Free", true, {}},
      {"exclude=virus free", true, {"virus free"}},  // the marker is case-sensitive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Starts from the opposite mode, so the check below passes only if the value itself has set
    // the flag: "  a:b , c:d " begins with true and must end with false.
    tracer.LogFilterExcludes = !c.excludes;
    Load(c.value);
    EXPECT_EQ(tracer.LogFilterExcludes, c.excludes);
    EXPECT_EQ(tracer.LogFilter, c.entries);
  }
}

TEST_F(LogFilterTest, EntriesAreAppendedAndACommentEmptiesTheList) {
  // Called directly, because Load would empty the list between the two values and hide the
  // appending.
  modQVL::SetLoggingFilter(tracer, boxes, "in=modQVL:DoEvents");
  modQVL::SetLoggingFilter(tracer, boxes, "in=clsExplorer:*");
  EXPECT_EQ(tracer.LogFilter, (std::vector<std::string>{"modQVL:DoEvents", "clsExplorer:*"}));
  // The "in=" values have left the flag false; it is set to true so that a comment resetting the
  // mode would show.
  tracer.LogFilterExcludes = true;
  modQVL::SetLoggingFilter(tracer, boxes, "'anything");
  EXPECT_TRUE(tracer.LogFilter.empty());
  EXPECT_TRUE(tracer.LogFilterExcludes);  // a comment changes nothing else
}

TEST_F(LogFilterTest, EmptyFilterInExclusionModeLogsEverything) {
  tracer.LoggingOn = true;
  tracer.LogFilterExcludes = true;
  modQVL::TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
  modQVL::TraceExecution(tracer, "clsExplorer", "Open", "Initialize");
  EXPECT_EQ(LogLines().size(), 2u);
}

TEST_F(LogFilterTest, TracerAppliesTheFilter) {
  Load("in=ClientObject:*,modQVL:Parameters");
  tracer.LoggingOn = true;
  // DoEvents is covered by neither entry, so two of the three calls are written, in call order.
  modQVL::TraceExecution(tracer, "modQVL", "DoEvents", "Initialize");
  modQVL::TraceExecution(tracer, "ClientObject", "GetParameter", "Initialize");
  modQVL::TraceExecution(tracer, "modQVL", "Parameters", "Initialize");
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("ClientObject"), std::string::npos);
  EXPECT_NE(lines[1].find("Parameters"), std::string::npos);
}

}  // namespace
}  // namespace qv::runtime::test
