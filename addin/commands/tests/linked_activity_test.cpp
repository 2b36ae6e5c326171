// The activity bar's linked activities on the client's own items: the
// journal fields taken over from an appointment or a task (answered Yes
// and No, a task without a start date), the start and end of the other
// kinds, the folder each kind is made in and how the window's item is
// attached, the links carried over, and the windows that make nothing.
#include "addin/commands/linked_activity.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/session.h"
#include "platform/windows/message_box.h"

namespace qv::commands {
namespace {

using runtime::test::FakeWrapper;

// A box that answers every question with `answer` and keeps the prompts.
struct ActivityAnsweringBoxes : runtime::MessageBoxes {
  std::int32_t answer = win::answer::Yes;
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string& title) override {
    if (title.empty()) title = runtime::kProductTitle;
    prompts.push_back(prompt);
    return answer;
  }
};

// The session over the client's items: real field access, links added to
// the item's own Links for contact items only, and each link target's
// folder alias by its name.
struct ActivitySession : LinkedActivitySession {
  explicit ActivitySession(runtime::ItemFields& itemFields) : fields(itemFields) {}
  runtime::ItemFields& fields;
  std::map<std::string, Variant> folders;
  std::function<Variant(std::int32_t)> defaultFolder;
  std::map<std::string, std::string> aliasByName;
  std::vector<std::string> calls;

  Variant FolderByAlias(const std::string& alias) override {
    auto found = folders.find(alias);
    return found == folders.end() ? Variant::Nothing() : found->second;
  }
  std::string SafeEntryID(const Variant& item) override { return GetMember(item, "EntryID").ToString(); }
  Variant DefaultFolder(std::int32_t which) override { return defaultFolder(which); }
  bool PropertyExists(const Variant& item, const std::string& name) override {
    return fields.PropertyExists(item, name);
  }
  std::string FieldText(const Variant& item, const std::string& name) override {
    return fields.FormFieldValue(item, name, false).Text();
  }
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    fields.WriteUserProperty(item, name, Variant(value), modQVL::olText);
  }
  Variant SafeBody(const Variant& item) override { return GetMember(item, "Body"); }
  std::string Prefix() override { return "qv"; }
  void AddLink(const Variant& item, const Variant& linked) override {
    calls.push_back("link " + GetMember(linked, "FullName").ToString());
    if (vb::Like(GetMember(linked, "MessageClass").ToString(), "IPM.Contact*")) {
      CallMember(GetMember(item, "Links"), "Add", {linked});
    }
  }
  std::string FolderAliasByItem(const Variant& item) override {
    return aliasByName[GetMember(item, "FullName").ToString()];
  }
  void LinksChanged(const Variant&) override { calls.push_back("links shown"); }
  void ClearItemChanged(const Variant& item) override { calls.push_back("unchanged " + GetMember(item, "Subject").ToString()); }
  void DoEvents() override {}
};

class LinkedActivityTest : public links::test::LinkPartsTest {
 protected:
  void SetUp() override {
    LinkPartsTest::SetUp();
    session.defaultFolder = [this](std::int32_t which) { return DefaultFolder(which); };
    session.folders["Journals"] = DefaultFolder(outlook::olFolderJournal);
    session.folders["Tasks"] = DefaultFolder(outlook::olFolderContacts);
    session.folders["Appointments"] = DefaultFolder(outlook::olFolderContacts);
    ada = SavedContact("Ada Lovelace");
    engines = SavedContact("Analytical Engines");
    engines->SetField("CompanyName", "Analytical Engines");
    engines->Save();
    session.aliasByName["Ada Lovelace"] = "Contacts";
    session.aliasByName["Analytical Engines"] = "Companies";
  }

  // A saved appointment of the user's calendar linked to Ada and her company.
  Variant Appointment() {
    const Variant item = Of(NewItem(outlook::olAppointmentItem));
    LetMember(item, "Subject", Variant("Design review"));
    LetMember(item, "Start", Variant(At(2026, 1, 12, 10, 0)));
    LetMember(item, "End", Variant(At(2026, 1, 12, 11, 30)));
    LetMember(item, "Body", Variant("The engine drawings"));
    LetMember(item, "Categories", Variant("Customer"));
    fields.WriteUserProperty(item, "qvRegarding", Variant("Proposal"), modQVL::olText);
    fields.WriteUserProperty(item, "qvCategory", Variant("Press"), modQVL::olText);
    fields.WriteUserProperty(item, "qvStatus", Variant("Done"), modQVL::olText);
    Link(item);
    CallMember(item, "Save");
    return item;
  }
  void Link(const Variant& item) {
    CallMember(GetMember(item, "Links"), "Add", {Of(ada)});
    CallMember(GetMember(item, "Links"), "Add", {Of(engines)});
  }
  static qv::Date At(int y, int mo, int d, int h, int mi) {
    return qv::Date{vb::DateSerial(y, mo, d).serial + vb::TimeSerial(h, mi, 0).serial};
  }

  // Clicks the activity bar's button of that caption in the window of the
  // item, whose wrapper has the alias; answers the item the click made.
  Variant Click(const std::string& tag, const Variant& item, const std::string& alias) {
    auto owner = FakeWrapper::Make("clsAppointmentItem");
    owner->With("GetClassItem", item).With("Alias", Variant(alias));
    owners.push_back(owner);
    auto control = runtime::test::FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant(""));
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    DispatchClick dispatch{click, tag};
    const std::size_t before = Shown().size();
    command.Run(dispatch);
    EXPECT_FALSE(dispatch.leave) << "the chain always goes on";
    EXPECT_FALSE(cancel);
    const std::vector<Variant> shown = Shown();
    return shown.size() > before ? shown.back() : Variant::Nothing();
  }
  std::vector<Variant> Shown() const {
    std::vector<Variant> items;
    for (const auto& window : client->InspectorList()->List()) {
      if (window->Shown()) items.push_back(Variant(ObjectPtr(window->CurrentItem())));
    }
    return items;
  }
  static std::string FolderIdOf(const Variant& item) {
    return GetMember(GetMember(item, "Parent"), "EntryID").ToString();
  }
  // The client keeps an item attached either way as an embedded item.
  static void ExpectAttached(const Variant& attachments, const std::string& subject) {
    const Variant attachment = CallMember(attachments, "Item", {Variant::Long(1)});
    EXPECT_EQ(GetMember(attachment, "Type").ToLong(), outlook::olEmbeddeditem);
    EXPECT_EQ(GetMember(attachment, "DisplayName").ToString(), subject);
  }
  std::string Field(const Variant& item, const std::string& name) { return fields.FormFieldValue(item, name, false).Text(); }

  outlook::ItemPtr ada;
  outlook::ItemPtr engines;
  std::vector<std::shared_ptr<FakeWrapper>> owners;
  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  ActivityAnsweringBoxes boxes;
  ActivitySession session{fields};
  LinkedActivity command{{tracer, boxes, session}};
};

TEST_F(LinkedActivityTest, TheTargetAliasIsTheTagsSecondWordMadePlural) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"Linked Journal", "Journals"}, {"Linked Task", "Tasks"},  {"Linked Appointment", "Appointments"},
      {"linked journal", "journals"}, {"Linked", ""},            {"Linked  Journal", ""},
  };
  for (const auto& [tag, alias] : rows) EXPECT_EQ(LinkedActivityAlias(tracer, tag), alias) << tag;
}

// A journal from an appointment: Yes takes over the appointment's fields,
// No only its start and end.
TEST_F(LinkedActivityTest, AJournalFromAnAppointmentTakesItsFieldsOnYesAndOnlyItsTimesOnNo) {
  struct Row {
    std::int32_t answer;
    std::map<std::string, std::string> expected;
  };
  const std::vector<Row> rows = {
      {win::answer::Yes,
       {{"Subject", "Design review"},
        {"Type", "Meeting"},
        {"Body", "The engine drawings"},
        {"Duration", "90"},
        {"Categories", "Customer"},
        {"qvRegarding", "Proposal"},
        {"qvCategory", "Press"},
        {"qvStatus", "Done"}}},
      {win::answer::No, {{"Subject", ""}, {"Body", ""}, {"Categories", ""}, {"qvRegarding", ""}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer);
    boxes.answer = row.answer;
    boxes.prompts.clear();
    const Variant appointment = Appointment();
    const Variant journal = Click("Linked Journal", appointment, "Appointments");
    ASSERT_TRUE(journal.HoldsObject());
    EXPECT_EQ(boxes.prompts, std::vector<std::string>{kJournalFromAppointmentPrompt});
    EXPECT_EQ(FolderIdOf(journal), GetMember(DefaultFolder(outlook::olFolderJournal), "EntryID").ToString());
    for (const auto& [name, value] : row.expected) EXPECT_EQ(Field(journal, name), value) << name;
    // Start and end are the appointment's either way.
    EXPECT_EQ(GetMember(journal, "Start").ToDate(), At(2026, 1, 12, 10, 0));
    EXPECT_EQ(GetMember(journal, "End").ToDate(), At(2026, 1, 12, 11, 30));
    // Linked to both, the company's name in Companies, the appointment
    // attached by reference.
    EXPECT_EQ(GetMember(GetMember(journal, "Links"), "Count").ToLong(), 2);
    EXPECT_EQ(Field(journal, "Companies"), "Analytical Engines");
    const Variant attachments = GetMember(journal, "Attachments");
    ASSERT_EQ(GetMember(attachments, "Count").ToLong(), 1);
    ExpectAttached(attachments, "Design review");
  }
}

// A task without a start date (4501) starts today; its actual work is the
// duration unless it is 0.
TEST_F(LinkedActivityTest, AJournalFromATaskStartsTodayWithoutAStartDateAndTakesTheActualWork) {
  struct Row {
    bool startDate;
    std::int32_t actualWork;
    std::string duration;
  };
  const std::vector<Row> rows = {{false, 45, "45"}, {true, 0, "0"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.startDate);
    const Variant task = Of(NewItem(outlook::olTaskItem));
    LetMember(task, "Subject", Variant("Order parts"));
    if (row.startDate) LetMember(task, "StartDate", Variant(At(2026, 2, 2, 0, 0)));
    LetMember(task, "DateCompleted", Variant(At(2026, 2, 20, 0, 0)));
    LetMember(task, "ActualWork", Variant::Long(row.actualWork));
    Link(task);
    CallMember(task, "Save");
    const Variant journal = Click("Linked Journal", task, "Tasks");
    ASSERT_TRUE(journal.HoldsObject());
    EXPECT_EQ(boxes.prompts.back(), kJournalFromTaskPrompt);
    EXPECT_EQ(Field(journal, "Type"), "Task");
    EXPECT_EQ(Field(journal, "Subject"), "Order parts");
    const qv::Date start = GetMember(journal, "Start").ToDate();
    if (row.startDate) {
      EXPECT_EQ(start, At(2026, 2, 2, 0, 0));
    } else {
      EXPECT_EQ(vb::DateDiff("d", vb::Today(), start), 0) << "today";
    }
    EXPECT_EQ(GetMember(journal, "End").ToDate(), At(2026, 2, 20, 0, 0));
    EXPECT_EQ(Field(journal, "Duration"), row.duration);
  }
}

// Each kind is made where it belongs, takes the start (and end) by the
// properties both items have, and gets the window's item attached.
TEST_F(LinkedActivityTest, EachKindIsMadeInItsFolderWithTheTimesAndTheAttachmentItTakes) {
  struct Row {
    const char* tag;
    std::int32_t folder;
    const char* startField;
    const char* endField;  // "" when the new item has no field for it
  };
  const std::vector<Row> rows = {
      {"Linked Task", outlook::olFolderTasks, "StartDate", ""},
      {"Linked Appointment", outlook::olFolderCalendar, "Start", "End"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tag);
    boxes.prompts.clear();
    const Variant made = Click(row.tag, Appointment(), "Appointments");
    ASSERT_TRUE(made.HoldsObject());
    EXPECT_TRUE(boxes.prompts.empty()) << "only a journal asks";
    EXPECT_EQ(FolderIdOf(made), GetMember(DefaultFolder(row.folder), "EntryID").ToString())
        << "the user's own folder, not the set's";
    EXPECT_EQ(vb::DateDiff("d", At(2026, 1, 12, 0, 0), GetMember(made, row.startField).ToDate()), 0);
    if (*row.endField) {
      EXPECT_EQ(GetMember(made, row.endField).ToDate(), At(2026, 1, 12, 11, 30));
    }
    const Variant attachments = GetMember(made, "Attachments");
    ASSERT_EQ(GetMember(attachments, "Count").ToLong(), 1);
    ExpectAttached(attachments, "Design review");
    EXPECT_EQ(GetMember(GetMember(made, "Links"), "Count").ToLong(), 2);
    EXPECT_EQ(Field(made, "Companies"), "") << "only a journal names the company";
  }
}

// The window's item is saved, its changes forgotten, the new item's links
// shown and its changes forgotten too; a window item never saved is saved
// before the new item is made.
TEST_F(LinkedActivityTest, TheWindowsItemIsSavedFirstWhenNewAndTheNewItemShowsItsLinks) {
  boxes.answer = win::answer::No;
  const Variant appointment = Of(NewItem(outlook::olAppointmentItem));
  LetMember(appointment, "Subject", Variant("Unsaved"));
  Link(appointment);
  const Variant journal = Click("Linked Journal", appointment, "Appointments");
  ASSERT_TRUE(journal.HoldsObject());
  EXPECT_FALSE(GetMember(appointment, "EntryID").ToString().empty());
  EXPECT_EQ(session.calls, (std::vector<std::string>{"link Ada Lovelace", "link Analytical Engines", "unchanged Unsaved",
                                                      "links shown", "unchanged "}));
}

// Windows that make nothing: an item without links, a Tag without a kind,
// a kind the folder set has no folder for.
TEST_F(LinkedActivityTest, NothingIsMadeWithoutLinksOrWithoutAFolderForTheKind) {
  struct Row {
    const char* why;
    const char* tag;
    bool linked;
  };
  session.folders.erase("Appointments");
  const std::vector<Row> rows = {
      {"no links", "Linked Journal", false},
      {"no kind", "Linked", true},
      {"no folder in the set", "Linked Appointment", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    const Variant item = Of(NewItem(outlook::olAppointmentItem));
    LetMember(item, "Subject", Variant("Lonely"));
    if (row.linked) Link(item);
    CallMember(item, "Save");
    EXPECT_FALSE(Click(row.tag, item, "Appointments").HoldsObject());
    EXPECT_TRUE(session.calls.empty());
  }
  EXPECT_TRUE(boxes.prompts.empty());
}

}  // namespace
}  // namespace qv::commands
