// The road of an appointment through the program, as a person works it on
// the shipped default folder set: a new appointment of the user's own
// Calendar written and closed, one sent as a meeting (its wrapper ends with
// the Send), and a new item started in the folder set's public
// "Appointments" calendar, which opens as a personal appointment of the
// user's Calendar instead. What the product did is read back in order from
// its execution log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

TEST_F(ItemEventScenario, AnAppointmentsRoadThroughTheProgram) {
  const struct {
    const char* name;
    std::string script;
    std::vector<std::string> inOrder;
    // Texts the program's output shows, and entries the log never has.
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  } rows[] = {
      {"written and closed",
       "folder Calendar\n"
       "new\n"
       "set Subject \"Review plan\"\n"
       "set Location \"Room 4\"\n"
       "save\n"
       "close save\n"
       "folder Calendar\n"
       "items\n"
       "quit\n",
       {
           "clsAppointmentItem oAppointmentItem_Open Initialize",
           "modQVL SetAssociated Initialize",
           "modQVL CommonOpenEventHandler Initialize",
           "clsGeneral CommonAssociatedOpenEvent Initialize",
           "clsAppointmentItem oAppointmentItem_Open Terminate",
           "clsAppointmentItem oAppointmentItem_PropertyChange Initialize",
           "clsAppointmentItem oAppointmentItem_Write Initialize",
           "clsAppointmentItem oAppointmentItem_Write Terminate",
           "clsAppointmentItem oAppointmentItem_Close Initialize",
           "clsGeneral CloseItem Initialize",
           "clsAppointmentItem ShutDown Initialize",
           "clsAppointmentItem oAppointmentItem_Close Terminate",
       },
       {"AppointmentItem  Review plan"},
       {"clsPublicAppointments oAppointmentItem_Open Initialize"}},
      {"sent as a meeting",
       "folder Calendar\n"
       "new\n"
       "set Subject \"Kickoff\"\n"
       "to ann@example.com\n"
       "send\n"
       "windows\n"
       "quit\n",
       {
           "clsAppointmentItem oAppointmentItem_Open Terminate",
           "clsAppointmentItem oAppointmentItem_Send Initialize",
           "clsGeneral CloseItem Initialize",
           "clsAppointmentItem ShutDown Initialize",
           "clsGeneral CloseItem Terminate",
           "clsAppointmentItem oAppointmentItem_Send Terminate",
       },
       {"sent"},
       // The wrapper ended with the Send: the window's later close reaches
       // no wrapper, and no shared send handler runs for an appointment.
       {"clsAppointmentItem oAppointmentItem_Close Initialize", "modQVL CommonSendEventHandler Initialize"}},
      {"started in the public calendar",
       Folder("Appointments") +
           "new\n"
           "set Subject \"Planning\"\n"
           "close save\n"
           "folder Calendar\n"
           "items\n"
           "quit\n",
       {
           "clsPublicAppointments oAppointmentItem_Open Initialize",
           "ThisOutlookSession oInspectors_NewInspector Initialize",
           "clsAppointmentItem oAppointmentItem_Open Initialize",
           "clsAppointmentItem oAppointmentItem_Open Terminate",
           "clsPublicAppointments ShutDown Initialize",
           "clsPublicAppointments oAppointmentItem_Open Terminate",
           "clsAppointmentItem oAppointmentItem_Close Initialize",
           "clsGeneral CloseItem Initialize",
       },
       {"the item did not open", "AppointmentItem  Planning"},
       // The public window never showed: no close of it to hear.
       {"clsPublicAppointments oAppointmentItem_Close Initialize"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto r = Run(row.script);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The meeting's public copy is kept by the synchronisation: no box of a
    // part missing.
    EXPECT_FALSE(Has(r.out, "not built yet")) << r.out;
    EXPECT_TRUE(InOrder(r.trace, row.inOrder));
    for (const auto& text : row.shown) EXPECT_TRUE(Has(r.out, text)) << text << " in:\n" << r.out;
    for (const auto& entry : row.absent) EXPECT_EQ(CountOf(r.trace, entry), 0U) << entry;
    EXPECT_EQ(CountOf(r.trace, "clsAppointmentItem oAppointmentItem_Open Initialize"), 1U);
  }
}

}  // namespace
}  // namespace qv::host
