// The road of a task through the program on the shipped default folder set:
// a task of the user's own Tasks saved, a save refused in the public Tasks
// folder with its message (and not slipped through by the close), a sent
// task whose link fields are rebuilt and saved inside its sending, a new
// task started in the public folder from a contact that opens in the user's
// own Tasks instead, and a task started from a contact's window that takes
// the contact's name as the start of its subject.
#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host::test {
namespace {

class TaskRoadScenario : public ItemEventScenario {
 protected:
  // A parameter item of the "Parameters" folder set to True, as an
  // administrator changes it: the next session loads it.
  void SwitchOnParameter(const std::string& name) {
    auto listed = Run(Folder("System\\Parameters") + "items\nquit\n");
    const std::string number = ItemNumber(listed.out, "  " + name);
    ASSERT_FALSE(number.empty()) << listed.out;
    auto setup = Run(Folder("System\\Parameters") + "open " + number +
                     "\n"
                     "set Body True\n"
                     "close save\n"
                     "quit\n");
    ASSERT_EQ(setup.status, 0) << setup.out << setup.err;
  }
};

// A new task in the public "Tasks" folder, made while the active window is a
// contact's: the task is started from that contact.
constexpr const char* kTaskRoadNewPublicTask =
    "eval TypeName(Application.ClientObject.GetFolderByAlias(\"Tasks\").Items.Add().Display())\n";
// The same in the user's own Tasks folder.
constexpr const char* kTaskRoadNewOwnTask =
    "eval TypeName(Application.GetNamespace(\"MAPI\").GetDefaultFolder(13).Items.Add().Display())\n";
constexpr const char* kTaskRoadRefusal = "[box: Quorvel] Sorry, you do not have permissions to edit this item!";

TEST_F(TaskRoadScenario, EachStepOfATasksRoadDoesWhatTheTaskWrapperSays) {
  const struct {
    const char* name;
    // A parameter switched on first ("" for none).
    const char* parameter;
    std::string script;
    std::vector<std::string> shown;     // in the program's output
    std::vector<std::string> notShown;  // nowhere in it
    std::vector<std::string> traced;    // in the execution log, in this order
  } rows[] = {
      {"a task saved in the user's own Tasks",
       "",
       "folder Tasks\n"
       "new\n"
       "set Subject \"Mailbox task\"\n"
       "save\n"
       "close\n"
       "items\n"
       "quit\n",
       {"TaskItem  Mailbox task\n"},
       {"permissions", "Do you want to save changes?", "still updating"},
       {"clsTaskItem oTaskItem_Write Initialize", "ClientObject MessageCanModify Initialize",
        "modQVL UpdateQvLinks Initialize", "modQVL CommonWriteEventHandler Initialize",
        "clsGeneral WriteNewItemID Initialize", "clsTaskItem oTaskItem_Write Terminate",
        "clsTaskItem oTaskItem_Close Initialize"}},
      {"a save refused in the public Tasks folder, and not made by the close either",
       "",
       Folder("Tasks") +
           "eval Application.ActiveExplorer.CurrentFolder.Items.Add().Save()\n"
           "open 1\n"
           "set Subject \"Refused edit\"\n"
           "save\n"
           "OK\n"
           "close discard\n"
           "items\n"
           "quit\n",
       {std::string(kTaskRoadRefusal) + "\n", "TaskItem  (no subject)\n"},
       {"TaskItem  Refused edit"},
       {"clsTaskItem oTaskItem_Write Initialize", "clsTaskItem oTaskItem_Write Terminate",
        "clsTaskItem oTaskItem_Close Initialize", "clsTaskItem oTaskItem_Write Initialize",
        "clsTaskItem oTaskItem_Close Terminate"}},
      // The client's save after the sending changes the stored task, which
      // the user's Tasks folder hands to the public copies: with no
      // recipient in the system there is none to make, and nothing is asked.
      {"a sent task",
       "",
       "folder Tasks\n"
       "new\n"
       "set Subject \"Sent task\"\n"
       "to ann@example.com\n"
       "send\n"
       "folder Tasks\n"
       "items\n"
       "quit\n",
       {"sent\n", "TaskItem  Sent task\n"},
       {"permissions", "still updating"},
       {"clsTaskItem oTaskItem_Send Initialize", "modQVL CommonSendEventHandler Initialize",
        "modQVL UpdateQvLinks Initialize", "clsTaskItem oTaskItem_Write Initialize",
        "modQVL CommonWriteEventHandler Initialize", "clsTaskItem oTaskItem_Write Terminate",
        "modQVL UpdateQvLinks Terminate", "clsTaskItem oTaskItem_Send Terminate"}},
      {"a new public task started from a contact opens in the user's own Tasks",
       "",
       Folder("Contacts") +
           "new\n"
           "set FullName \"Cy Public\"\n"
           "save\n" +
           kTaskRoadNewPublicTask +
           "windows\n"
           "set Subject \"Cy's task\"\n"
           "save\n"
           "get qvLinks\n"
           "close\n"
           "folder Tasks\n"
           "items\n" +
           Folder("Tasks") + "items\nquit\n",
       // The public folder holds the one task the refused save left there
       // and the public copy of the user's task, linked to Cy, that its
       // window's close made.
       {"* Inspector  Untitled - Task\n", "TaskItem  Cy's task\n",
        "Quorvel\\Tasks\n> items\n1. TaskItem  (no subject)\n2. TaskItem  Cy's task\n> quit\n"},
       {"Do you want to save changes?"},
       {"clsPublicTaskItem oTaskItem_Open Initialize", "modQuorvel AddLink Initialize",
        "ClientObject AddPrimaryLinks Initialize", "clsPublicTaskItem ShutDown Initialize",
        "clsTaskItem oTaskItem_Open Initialize", "clsTaskItem oTaskItem_Open Terminate",
        "clsPublicTaskItem oTaskItem_Open Terminate", "clsTaskItem oTaskItem_Write Initialize"}},
      {"a task started from a contact's window takes the contact's name as its subject",
       "Task Subject Default as Name",
       Folder("Contacts") +
           "new\n"
           "set FullName \"Di Named\"\n"
           "save\n" +
           kTaskRoadNewOwnTask +
           "windows\n"
           "save\n"
           "close\n"
           "folder Tasks\n"
           "items\n"
           "quit\n",
       {"* Inspector  Di Named:  - Task\n", "TaskItem  Di Named: \n"},
       {"permissions"},
       {"clsTaskItem oTaskItem_Open Initialize", "clsTaskItem oTaskItem_PropertyChange Initialize",
        "clsTaskItem oTaskItem_Open Terminate"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (*row.parameter) SwitchOnParameter(row.parameter);
    auto r = Run(row.script);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const auto& text : row.shown) EXPECT_TRUE(Has(r.out, text)) << "missing \"" << text << "\" in:\n" << r.out;
    for (const auto& text : row.notShown) EXPECT_FALSE(Has(r.out, text)) << "\"" << text << "\" in:\n" << r.out;
    EXPECT_TRUE(InOrder(r.trace, row.traced));
  }
}

}  // namespace
}  // namespace qv::host::test
