// The system's own posts in the program, as a person works them on the
// shipped default folder set: a parameter edited and saved (the parameters
// reloaded when its window closes, so the change holds at once), the
// history item of a contact's write showing its change rows, and a document
// saved with a contact linked to it. What the product did is read back from
// its output, its store and its execution log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

class PostRoadScenario : public ItemEventScenario {
 protected:
  // The number of the parameter "Log Field Changes", as the Parameters
  // folder lists it.
  void SetUp() override {
    ItemEventScenario::SetUp();
    auto listed = Run(Folder("System\\Parameters") + "items\nquit\n");
    logNumber = ItemNumber(listed.out, "  Log Field Changes");
    ASSERT_FALSE(logNumber.empty()) << listed.out;
  }
  // A parameter post opened, its value changed, saved and its window closed.
  static std::string SetParameter(const std::string& number, const std::string& value) {
    return Folder("System\\Parameters") + "open " + number + "\nset Body " + value + "\nsave\nclose save\n";
  }
  // A contact made and saved in the same session.
  static std::string NewContact(const std::string& name) {
    return Folder("Contacts") + "new\nset FullName \"" + name + "\"\nsave\nclose save\n";
  }
  // A parameter the folder does not hold yet, made as an administrator makes
  // it: a new post named after it.
  static std::string NewParameter(const std::string& name, const std::string& value) {
    return Folder("System\\Parameters") + "new\nset Subject \"" + name + "\"\nset Body " + value +
           "\nsave\nclose save\n";
  }
  static std::string Eval(const std::string& expression) { return "eval " + expression + "\n"; }

  std::string logNumber;
};

constexpr const char* kPostRoadGrid =
    "Application.ActiveInspector.ModifiedFormPages.Item(\"Message\").Controls.Item(\"grdFieldChanges\")";

TEST_F(PostRoadScenario, ThePostsOfTheSystemsOwnFoldersTakeTheirRoad) {
  struct PostRoadRow {
    const char* name;
    std::string script;
    std::vector<std::string> shown;     // what the output shows
    std::vector<std::string> notShown;  // what it must not show
    std::vector<std::string> trace;     // the execution log, in this order
    int status = 0;                     // 1: a command failed, as the row means it to
  };
  const std::string historyListing = Folder("System\\Field Changes") + "items\n";
  const std::vector<PostRoadRow> rows = {
      {"a history item shows its change rows",
       SetParameter(logNumber, "True") + NewContact("Hal History") + Folder("System\\Field Changes") + "open 1\n" +
           Eval(std::string(kPostRoadGrid) + ".Rows") + Eval(std::string(kPostRoadGrid) + ".TextMatrix(0, 0)") +
           Eval(std::string(kPostRoadGrid) + ".TextMatrix(1, 0) & \"|\" & " + kPostRoadGrid +
                ".TextMatrix(1, 2) & \"|\" & " + kPostRoadGrid + ".TextMatrix(1, 3)") +
           Eval(std::string(kPostRoadGrid) + ".TextMatrix(2, 0) & \"|\" & " + kPostRoadGrid +
                ".TextMatrix(2, 2) & \"|\" & " + kPostRoadGrid + ".TextMatrix(2, 3)") +
           Eval(std::string(kPostRoadGrid) + ".TextMatrix(3, 0) & \"|\" & " + kPostRoadGrid + ".TextMatrix(4, 0)") +
           "close discard\nquit\n",
       // The status the contact form gives a new contact, the contact's name,
       // the FileAs its folder's field attribute "FileAs=FullName" gave it,
       // and the link fields its first save wrote.
       {"= 6\n", "= Field\n", "= qvStatus|Active|A\n", "= FullName|Hal History|A\n", "= FileAs|qvLinks\n"},
       {"= qvRS", "= Links"},
       {"clsPostItem oPostItem_Open Initialize", "clsPostItem oPostItem_Open Terminate",
        "clsPostItem oPostItem_Close Initialize"}},
      {"a saved parameter reloads the parameters when its window closes",
       SetParameter(logNumber, "True") + NewContact("Pat Reloaded") + historyListing + "quit\n",
       {"  Pat Reloaded\n"},
       {},
       {"clsPostItem oPostItem_Open Terminate", "clsPostItem oPostItem_Write Initialize",
        "clsPostItem oPostItem_Close Initialize", "clsGeneral CloseItem Initialize",
        "clsContactItem oContactItem_Write Initialize", "clsFieldChange WriteFieldChanges Initialize"}},
      {"a document saved with a contact linked to it",
       NewContact("Dora Linked") + Folder("Documents") + "new\nset Subject \"Contract\"\n" +
           Eval("Application.ActiveInspector.CurrentItem.Links.Add(Application.ClientObject.GetFolderByAlias("
                "\"Contacts\").Items.Find(\"[FullName] = 'Dora Linked'\")).Name") +
           "save\n" + Eval("Application.ActiveInspector.CurrentItem.Links.Count") +
           Eval("UBound(Split(Application.ActiveInspector.CurrentItem.UserProperties.Find(\"qvLinks\").Value, "
                "\";\"))") +
           "close save\n" + Folder("Documents") + "items\nquit\n",
       {"= Dora Linked\n", "= 1\n", "= 2\n", "  Contract\n"},
       {},
       {"clsDocumentItem oPostItem_Open Terminate", "clsDocumentItem oPostItem_PropertyChange Initialize",
        "clsDocumentItem oPostItem_Write Initialize", "modQVL UpdateQvLinks Initialize",
        "modQVL CommonWriteEventHandler Initialize", "clsDocumentItem oPostItem_Write Terminate",
        "clsDocumentItem oPostItem_Close Initialize"}},
      {"a document save the store refuses is reported and stores nothing",
       Folder("Documents") + "new\nset Subject \"Unstored Draft\"\n" +
           Eval("CreateObject(\"ItemScenario.SaveFaults\").FailNextSaves(Application.ActiveInspector.CurrentItem, 100)") +
           "save\nOK\nclose discard\n" + Folder("Documents") + "items\nquit\n",
       {"[box: Quorvel] Unable to save this item."},
       {"  Unstored Draft\n"},
       {"clsDocumentItem oPostItem_Write Initialize", "modQVL CommonSaveEventHandler Initialize",
        "clsDocumentItem oPostItem_Write Terminate", "clsDocumentItem oPostItem_Close Initialize",
        "clsGeneral CloseItem Initialize"},
       1},
      {"a new post in the E-mail folder gives way to a new message to the contact at hand",
       Folder("Contacts") + "new\nset FullName \"Eve Addressed\"\nset Email1Address eve@example.com\n" +
           Folder("E-Mail") + "new IPM.Post\nwindows\n" + Eval("Application.ActiveInspector.CurrentItem.Class") +
           Eval("Application.ActiveInspector.CurrentItem.Recipients.Item(1).Address") +
           "close discard\nactivate 2\nclose discard\nquit\n",
       // The contact asks about its own unsaved changes, the message does not.
       {"the item did not open\n", "* Inspector  Untitled - Message\n", "= 43\n", "= eve@example.com\n",
        "[box: Quorvel] Do you want to save changes?"},
       {"Discussion"},
       {"clsPostItem oPostItem_Open Initialize", "clsPostItem oPostItem_Open Terminate"}},
      {"with \"Refresh Parameters\" off a saved parameter waits for the next session",
       SetParameter(logNumber, "False") + NewParameter("Refresh Parameters", "False") + SetParameter(logNumber, "True") +
           NewContact("Pat Waiting") + historyListing + "quit\n",
       {},
       {"  Pat Waiting\n"},
       {"clsPostItem oPostItem_Write Initialize", "clsPostItem oPostItem_Close Initialize"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto r = Run(row.script);
    EXPECT_EQ(r.status, row.status) << r.out << r.err;
    for (const auto& text : row.shown) EXPECT_TRUE(Has(r.out, text)) << text << " in:\n" << r.out;
    for (const auto& text : row.notShown) EXPECT_FALSE(Has(r.out, text)) << text << " in:\n" << r.out;
    EXPECT_TRUE(InOrder(r.trace, row.trace));
  }
}

}  // namespace
}  // namespace qv::host
