// The journal entry's and the meeting request's roads in the program, as a
// person works them on the shipped default folder set: a journal entry
// written and closed, one closed with its changes dropped at the client's
// question, one whose save the store refuses; a meeting request of the
// folder set opened and closed. (An entry opened from a contact's window
// needs the client's "New Journal Entry for Contact", which the program's
// client only records: the unit tests of the journal's road cover it.)
// What the product did is read back in order from its execution log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

TEST_F(ItemEventScenario, TheJournalEntrysRoadThroughTheProgram) {
  const struct {
    const char* what;
    std::string script;
    // Texts the program's output shows, and the calls in order.
    std::vector<std::string> shown;
    std::vector<std::string> calls;
    // Calls that must not be made.
    std::vector<std::string> absent;
    // The entry's subject, and whether the Journals folder lists it
    // afterwards.
    const char* entry;
    bool stored;
  } rows[] = {
      {"a new entry changed, saved and closed",
       Folder("Journals") +
           "new\n"
           "set Subject \"Called Ann\"\n"
           "save\n"
           "close save\n",
       {},
       {"clsJournalItem oJournalItem_Open Initialize", "modQVL SetAssociated Initialize",
        "modQVL CommonOpenEventHandler Initialize", "clsGeneral CommonAssociatedOpenEvent Initialize",
        "clsJournalItem oJournalItem_Open Terminate", "clsJournalItem oJournalItem_PropertyChange Initialize",
        "modQVL LogFieldChanges Initialize", "clsJournalItem oJournalItem_Write Initialize",
        "modQVL WriteQvUserName Initialize", "clsGeneral WriteNewItemID Initialize",
        "ClientObject LinkUsers Initialize", "modQVL UpdateQvLinks Initialize",
        "modQVL CommonWriteEventHandler Initialize", "clsJournalItem oJournalItem_Write Terminate",
        "clsJournalItem oJournalItem_Close Initialize", "clsInspector oInspector_Close Initialize",
        "clsGeneral CloseItem Initialize", "clsJournalItem ShutDown Initialize",
        "clsJournalItem oJournalItem_Close Terminate"},
       {"modQuorvel AddLink Initialize"},
       "Called Ann",
       true},
      {"a new entry closed with changes not saved: the client's question, answered No",
       Folder("Journals") +
           "new\n"
           "set Subject \"Dropped Entry\"\n"
           "close prompt\n"
           "No\n",
       {"Do you want to save changes?"},
       {"clsJournalItem oJournalItem_Open Terminate", "clsJournalItem oJournalItem_PropertyChange Initialize",
        "clsJournalItem oJournalItem_Close Initialize", "clsInspector oInspector_Close Initialize",
        "clsGeneral CloseItem Initialize", "clsJournalItem ShutDown Initialize"},
       {"clsJournalItem oJournalItem_Write Initialize"},
       "Dropped Entry",
       false},
      {"a save the store refuses stores nothing and the window still closes",
       Folder("Journals") +
           "new\n"
           "set Subject \"Refused Entry\"\n"
           "eval CreateObject(\"ItemScenario.SaveFaults\").FailNextSaves(Application.ActiveInspector.CurrentItem, "
           "100)\n"
           "save\n"
           "close discard\n"
           "windows\n",
       {"error: Unable to save this item."},
       {"clsJournalItem oJournalItem_Write Initialize", "modQVL CommonWriteEventHandler Initialize",
        "clsJournalItem oJournalItem_Write Terminate", "clsJournalItem oJournalItem_Close Initialize",
        "clsGeneral CloseItem Initialize"},
       {},
       "Refused Entry",
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto r = Run(row.script + Folder("Journals") + "items\nquit\n");
    const std::string all = r.out + r.err;
    for (const auto& text : row.shown) EXPECT_TRUE(Has(all, text)) << text << " in:\n" << all;
    EXPECT_TRUE(InOrder(r.trace, row.calls));
    for (const auto& call : row.absent) EXPECT_EQ(CountOf(r.trace, call), 0U) << call;
    EXPECT_EQ(CountOf(r.trace, "clsJournalItem oJournalItem_Close Initialize"), 1U) << "one close of one window";
    const std::string listing = r.out.substr(r.out.rfind("> items"));
    EXPECT_EQ(Has(listing, std::string("JournalItem  ") + row.entry), row.stored) << listing;
  }
}

TEST_F(ItemEventScenario, TheMeetingRequestsRoadThroughTheProgram) {
  const struct {
    const char* what;
    std::string script;
    std::vector<std::string> shown;
  } rows[] = {
      {"a request of the folder set opens, shows and closes",
       Folder("Appointments") +
           "new IPM.Schedule.Meeting.Request\n"
           "set Subject \"Budget Meeting\"\n"
           "close save\n"
           "items\n"
           "open 1\n"
           "windows\n"
           "close\n"
           "windows\n",
       {"Budget Meeting - Meeting"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto r = Run(row.script + "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const auto& text : row.shown) EXPECT_TRUE(Has(r.out, text)) << text << " in:\n" << r.out;
    EXPECT_FALSE(Has(r.out, "[box:")) << "nothing is reported:\n" << r.out;
    // The request's own road: no shared opening, command bar or window
    // wrapper; its close ends the wrapper.
    EXPECT_TRUE(InOrder(r.trace, {"ThisOutlookSession oInspectors_NewInspector Initialize",
                                  "clsGeneral CloseItem Initialize", "clsGeneral CloseItem Terminate"}));
    for (const char* call : {"modQVL SetAssociated Initialize", "modQVL CommonOpenEventHandler Initialize",
                             "clsInspector oInspector_Close Initialize"}) {
      EXPECT_EQ(CountOf(r.trace, call), 0U) << call;
    }
  }
}

}  // namespace
}  // namespace qv::host
