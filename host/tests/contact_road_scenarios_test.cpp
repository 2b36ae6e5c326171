// The road of a contact through the program, on the shipped default folder
// set: the example session script that a person runs (the very file the
// documentation points to), and the contact wrapper's road as a table of
// scenarios (open, change, write, close, refused save). What the product did
// is read back in order from its execution log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

constexpr const char* kContactRoadUser = "ann";
constexpr const char* kContactRoadParserKey =
    "[HKEY_CURRENT_USER\\Software\\Microsoft\\Office\\11.0\\Outlook\\Contact]";

// The program run by the user the example is written for, with the
// client's contact name parser set to the user's own style.
class ContactRoadScenario : public test::ItemEventScenario {
 protected:
  void SetUp() override {
    if (const char* user = std::getenv("USER")) savedUser_ = user;
    ::setenv("USER", kContactRoadUser, 1);
    ItemEventScenario::SetUp();
    std::ofstream(profile() / "settings.ini", std::ios::app)
        << "\n" << kContactRoadParserKey << "\n\"NameParserStyle\"=\"F\"\n";
  }
  void TearDown() override {
    if (savedUser_) {
      ::setenv("USER", savedUser_->c_str(), 1);
    } else {
      ::unsetenv("USER");
    }
  }

  static std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The value a "get FIELD" printed, the `nth` time it printed one.
  static std::string Printed(const std::string& out, const std::string& field, int nth = 1) {
    const std::string marker = "\n" + field + " = ";
    std::size_t at = 0;
    for (int i = 0; i < nth; ++i) {
      at = out.find(marker, at == 0 ? 0 : at + 1);
      if (at == std::string::npos) return {};
    }
    const auto start = at + marker.size();
    return out.substr(start, out.find('\n', start) - start);
  }
  // The value of the client's contact name parser in the profile's settings.
  std::string ParserStyle() const {
    const std::string settings = ReadWhole(profile() / "settings.ini");
    const auto key = settings.find(kContactRoadParserKey);
    if (key == std::string::npos) return "(no key)";
    const std::string marker = "\"NameParserStyle\"=\"";
    const auto value = settings.find(marker, key);
    if (value == std::string::npos) return "(no value)";
    const auto start = value + marker.size();
    return settings.substr(start, settings.find('"', start) - start);
  }
  // The trace from the opening of the window in which `entry` first happens.
  static std::vector<std::string> WindowOf(const std::vector<std::string>& trace, const std::string& entry) {
    auto at = std::find(trace.begin(), trace.end(), entry);
    if (at == trace.end()) return {};
    auto open = at;
    while (open != trace.begin() && *open != "clsContactItem oContactItem_Open Initialize") --open;
    return std::vector<std::string>(open, trace.end());
  }

 private:
  std::optional<std::string> savedUser_;
};

TEST_F(ContactRoadScenario, TheExampleScriptRunsTheRoadOfOneContact) {
  const std::string script =
      ReadWhole(std::filesystem::path(qv::testing::SourcePath("docs/examples/contact-road.txt")));
  ASSERT_FALSE(script.empty());
  auto r = Run(script);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;

  // The administrator's part took.
  EXPECT_EQ(Printed(r.out, "Subject"), "Log Field Changes") << r.out;
  // The company reopened is filed under its company name: its folder's field
  // attribute "FileAs=CompanyName" wrote it before the save.
  EXPECT_EQ(Printed(r.out, "FileAs", 1), "Acme Ltd") << r.out;
  EXPECT_EQ(Printed(r.out, "FileAs", 2), "Acme Ltd") << r.out;
  // The contact is stored, its history item written, and it is linked with
  // the user's entry both ways.
  EXPECT_TRUE(Has(r.out, "ContactItem  Bea Road")) << r.out;
  // Two history items: the first save's and the change written at the close.
  const auto firstHistory = r.out.find("PostItem  Bea Road");
  ASSERT_NE(firstHistory, std::string::npos) << "the history items:\n" << r.out;
  EXPECT_NE(r.out.find("PostItem  Bea Road", firstHistory + 1), std::string::npos) << r.out;
  const std::string contactKey = Printed(r.out, "qvSearchKey", 1);
  const std::string userKey = Printed(r.out, "qvSearchKey", 2);
  ASSERT_FALSE(contactKey.empty()) << r.out;
  ASSERT_FALSE(userKey.empty()) << r.out;
  EXPECT_NE(contactKey, userKey);
  EXPECT_TRUE(Has(Printed(r.out, "qvLinks", 1), userKey)) << "the contact links the user:\n" << r.out;
  EXPECT_TRUE(Has(Printed(r.out, "qvLinks", 2), contactKey)) << "the user links the contact:\n" << r.out;
  // The companies' name parser style was the client's only while the
  // company's windows were open.
  EXPECT_EQ(ParserStyle(), "F");

  const auto road = WindowOf(r.trace, "ClientObject CreateAssociationItem Initialize");
  EXPECT_TRUE(InOrder(road, {
                                "clsContactItem oContactItem_Open Initialize",
                                "modQVL SetAssociated Initialize",
                                "modQVL CommonOpenEventHandler Initialize",
                                "clsGeneral CommonAssociatedOpenEvent Initialize",
                                "clsContactItem oContactItem_Open Terminate",
                                "clsContactItem oContactItem_PropertyChange Initialize",
                                "modQVL LogFieldChanges Initialize",
                                "modQVL CommonPropertyChangeEventHandler Initialize",
                                "clsContactItem oContactItem_Write Initialize",
                                "clsGeneral WriteItem Initialize",
                                "modQVL UpdateQvLinks Initialize",
                                "ClientObject GetCurrentUser Initialize",
                                "modQVL CommonSaveEventHandler Initialize",
                                "ClientObject CreateAssociationItem Initialize",
                                "modQVL CommonWriteEventHandler Initialize",
                                "clsFieldChange WriteFieldChanges Initialize",
                                "clsContactItem oContactItem_Write Terminate",
                                // Changed again and closed saving: the item's close ends the
                                // wrapper, writing the pending change into a history item, and
                                // the window's own close follows.
                                "clsContactItem oContactItem_PropertyChange Initialize",
                                "clsContactItem oContactItem_Close Initialize",
                                "clsGeneral CloseItem Initialize",
                                "clsFieldChange WriteFieldChanges Initialize",
                                "clsContactItem ShutDown Initialize",
                                "clsContactItem oContactItem_Close Terminate",
                                "clsInspector oInspector_Close Initialize",
                                "modQVL AddItemToRecentList Initialize",
                                "clsInspector oInspector_Close Terminate",
                            }));
  EXPECT_EQ(CountOf(road, "ClientObject CreateAssociationItem Initialize"), 1U) << "the first save only";
}

TEST_F(ContactRoadScenario, TheContactWrappersRoadThroughTheProgram) {
  const std::string contacts = Folder("Contacts");
  const struct {
    const char* name;
    std::string script;
    std::vector<std::string> inOrder;
    // Entries that must not appear at all.
    std::vector<std::string> absent;
    std::vector<std::string> printed;
    std::vector<std::string> errors;
    std::vector<std::string> notPrinted = {};
    // The last Write ran nothing of the system's between its entry and exit.
    bool lastWriteBare = false;
  } cases[] = {
      {"open: the wrapper's opening runs the shared opening",
       contacts + "new\nclose discard\nquit\n",
       {"ThisOutlookSession oInspectors_NewInspector Initialize", "clsContactItem oContactItem_Open Initialize",
        "modQVL SetAssociated Initialize", "modQVL CommonOpenEventHandler Initialize",
        "clsGeneral CommonAssociatedOpenEvent Initialize", "clsContactItem oContactItem_Open Terminate"},
       {"clsContactItem oContactItem_Write Initialize"},
       {"window: Untitled - Contact"},
       {}},
      {"change: a change is noted and handed on, an address only noted",
       contacts + "new\nset JobTitle Buyer\nset Email1Address bea@example.com\nclose discard\nquit\n",
       {"clsContactItem oContactItem_PropertyChange Initialize", "modQVL LogFieldChanges Initialize",
        "modQVL CommonPropertyChangeEventHandler Initialize", "clsContactItem oContactItem_PropertyChange Terminate",
        "clsContactItem oContactItem_PropertyChange Initialize", "modQVL LogFieldChanges Initialize",
        "clsContactItem oContactItem_PropertyChange Terminate"},
       {},
       {"Email1Address = bea@example.com"},
       {}},
      {"write: an unchanged stored contact saves with nothing of the system's",
       contacts + "new\nset FullName \"Cy Stored\"\nclose save\nopen 1\nsave\nclose discard\nquit\n",
       {"clsContactItem oContactItem_Write Initialize", "clsContactItem oContactItem_Write Terminate",
        "clsContactItem oContactItem_Close Initialize"},
       {},
       {"window: Cy Stored - Contact", "saved"},
       {},
       {},
       true},
      {"close: a written window closes at once and its wrapper ends",
       contacts + "new\nset FullName \"Dee Closed\"\nsave\nclose save\nwindows\nquit\n",
       {"clsContactItem oContactItem_Close Initialize", "clsInspector oInspector_Close Initialize",
        "clsGeneral CloseItem Initialize", "clsContactItem ShutDown Initialize",
        "clsContactItem oContactItem_Close Terminate"},
       {},
       {"closed"},
       {}},
      {"refused save: the store's refusal is the client's to report; nothing is stored",
       contacts +
           "new\nset FullName \"Eve Refused\"\n"
           "eval CreateObject(\"ItemScenario.SaveFaults\").FailNextSaves(Application.ActiveInspector.CurrentItem, 100)\n"
           "save\nclose discard\n" +
           contacts + "items\nquit\n",
       {"clsContactItem oContactItem_Write Initialize", "modQVL CommonWriteEventHandler Initialize",
        "clsContactItem oContactItem_Write Terminate", "clsContactItem oContactItem_Close Initialize",
        "clsGeneral CloseItem Initialize"},
       {},
       {},
       {"error: Unable to save this item."},
       {"ContactItem  Eve Refused"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Run(c.script);
    EXPECT_TRUE(InOrder(r.trace, c.inOrder));
    for (const auto& entry : c.absent) EXPECT_EQ(CountOf(r.trace, entry), 0U) << entry;
    for (const auto& text : c.printed) EXPECT_TRUE(Has(r.out, text)) << text << " in:\n" << r.out;
    for (const auto& text : c.errors) EXPECT_TRUE(Has(r.err, text)) << text << " in:\n" << r.err;
    for (const auto& text : c.notPrinted) EXPECT_FALSE(Has(r.out, text)) << text << " in:\n" << r.out;
    if (c.errors.empty()) {
      EXPECT_FALSE(Has(r.err, "error:")) << r.err;
    }
    if (c.lastWriteBare) {
      const auto last = std::find(r.trace.rbegin(), r.trace.rend(), "clsContactItem oContactItem_Write Initialize");
      ASSERT_NE(last, r.trace.rend());
      ASSERT_NE(last, r.trace.rbegin());
      EXPECT_EQ(*std::prev(last), "clsContactItem oContactItem_Write Terminate");
    }
    // The contact's own question about unsaved changes is the only box.
    const std::string question = "[box: Quorvel] Do you want to save changes?";
    std::string others = r.out;
    for (auto at = others.find(question); at != std::string::npos; at = others.find(question)) {
      others.erase(at, question.size());
    }
    EXPECT_FALSE(Has(others, "[box: ")) << "no other message of the product's:\n" << r.out;
  }
}

}  // namespace
}  // namespace qv::host
