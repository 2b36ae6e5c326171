// The built-in controls the product looks for by Id, and where each sits.
#include "platform/office/button.h"
#include "platform/office/popup.h"
#include "platform/office/test_support/office_fixture.h"

namespace qv::office::testing {
namespace {

class Layout : public OfficeTest {};

TEST_F(Layout, NamedBuiltInsSitWhereTheProductLooksForThem) {
  struct Case {
    std::int32_t id;
    WindowKind kind;
    const char* context;  // a message class the window shows
    const char* bar;      // the bar (or menu) that holds it
    const char* action;
  };
  const std::vector<Case> cases = {
      {3, WindowKind::Inspector, "IPM.Contact", "File", "Save"},
      {4, WindowKind::Inspector, "IPM.Note", "Standard", "Print"},
      {4, WindowKind::Explorer, "IPM.Note", "Standard", "Print"},
      {361, WindowKind::Inspector, "IPM.Note", "Standard", "CheckNames"},
      {478, WindowKind::Explorer, "IPM.Note", "Standard", "Delete"},
      {756, WindowKind::Explorer, "IPM.Note", "Edit", "SelectAll"},
      {1079, WindowKind::Inspector, "IPM.Appointment", "Insert", "InsertFile"},
      {1086, WindowKind::Inspector, "IPM.Appointment", "Standard", "InviteAttendees"},
      {1099, WindowKind::Explorer, "IPM.Note", "New", "NewContact"},
      {1100, WindowKind::Explorer, "IPM.Note", "New", "NewTask"},
      {1106, WindowKind::Explorer, "IPM.Contact", "Actions", "NewAppointment"},
      {1665, WindowKind::Inspector, "IPM.Contact", "Standard", "SaveAndNew"},
      {1754, WindowKind::Explorer, "IPM.Note", "New", "NewMeetingRequest"},
      {1757, WindowKind::Explorer, "IPM.Note", "New", "NewMailMessage"},
      {1757, WindowKind::Inspector, "IPM.Contact", "Actions", "NewMessageToContact"},
      {1975, WindowKind::Inspector, "IPM.Contact", "Standard", "SaveAndClose"},
      {1978, WindowKind::Explorer, "IPM.Contact", "Actions", "NewLetterToContact"},
      {1979, WindowKind::Explorer, "IPM.Note", "Context Menu", "NewTaskForContact"},
      {1980, WindowKind::Explorer, "IPM.Note", "Context Menu", "NewMeetingRequestToContact"},
      {1983, WindowKind::Inspector, "IPM.TaskRequest", "Standard", "Send"},
      {1990, WindowKind::Explorer, "IPM.Note", "New", "NewJournalEntry"},
      {2006, WindowKind::Explorer, "IPM.Note", "New", "NewTaskRequest"},
      {2521, WindowKind::Inspector, "IPM.Note", "File", "PrintDialog"},
      {2575, WindowKind::Inspector, "IPM.Post", "Standard", "Post"},
      {2617, WindowKind::Inspector, "IPM.Note", "Standard", "Send"},
      {2989, WindowKind::Inspector, "IPM.Post", "Standard", "Save"},
      {3273, WindowKind::Inspector, "IPM.Post.Parameter", "Edit", "ReviseContents"},
      {5433, WindowKind::Explorer, "IPM.Contact", "Context Menu", "NewAppointmentWithContact"},
      {5469, WindowKind::Inspector, "IPM.Appointment", "Standard", "Send"},
      {5565, WindowKind::Inspector, "IPM.Document", "Format", "PlainText"},
      {5671, WindowKind::Explorer, "IPM.Contact", "Context Menu", "NewMessageToContact"},
      {5677, WindowKind::Explorer, "IPM.Contact", "Context Menu", "NewJournalEntryForContact"},
      {7095, WindowKind::Explorer, "IPM.Note", "Standard", "SendReceive"},
      {30010, WindowKind::Explorer, "IPM.Note", "Menu Bar", ""},
      {30010, WindowKind::Inspector, "IPM.Note", "Menu Bar", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " in " + KindName(c.kind) + " showing " + c.context);
    auto window = Open(c.kind, "w", c.context);
    auto control = FindById(window.bars, c.id);
    ASSERT_TRUE(control);
    EXPECT_TRUE(control->BuiltIn());
    EXPECT_EQ(control->Parent()->Name(), c.bar);
    EXPECT_EQ(control->DefaultAction(), c.action);
    // Reached from its bar too, the way the Parts look on one named bar.
    FindCriteria byId;
    byId.id = c.id;
    EXPECT_EQ(window.bars->Bars()->Item(c.bar)->FindControl(byId), control);
    if (auto button = AsButton(control)) {
      EXPECT_EQ(button->FaceId(), c.id) << "a built-in shows its own face";
    }
    window.bars->WindowClosed();
  }
}

TEST_F(Layout, TheHelpMenuIsLastSoAMenuCanGoBeforeIt) {
  auto explorer = Open(WindowKind::Explorer, "Inbox", "IPM.Note");
  auto menuBar = explorer.bars->Bars()->Item("Menu Bar");
  auto help = FindById(explorer.bars, 30010);
  ASSERT_EQ(help->Index(), menuBar->Count());
  auto ours = menuBar->Add(mso::ControlPopup, 0, {}, help->Index(), true);
  ours->SetCaption("Q&uorvel");
  EXPECT_EQ(ours->Index() + 1, help->Index());
}

TEST_F(Layout, EachKindHasItsBars) {
  struct Case {
    WindowKind kind;
    std::vector<std::string> visible, hidden;
  };
  const std::vector<Case> cases = {
      {WindowKind::Explorer, {"Menu Bar", "Standard"}, {"Advanced", "Web", "Context Menu"}},
      {WindowKind::Inspector, {"Menu Bar", "Standard"}, {"Form Design"}},
      {WindowKind::Document, {"Menu Bar", "Standard", "Formatting"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KindName(c.kind));
    auto window = Open(c.kind, "w");
    auto bars = window.bars->Bars();
    for (const auto& name : c.visible) EXPECT_TRUE(bars->Item(name)->Visible()) << name;
    for (const auto& name : c.hidden) EXPECT_FALSE(bars->Item(name)->Visible()) << name;
    EXPECT_EQ(bars->ActiveMenuBar()->Name(), "Menu Bar");
    for (const auto& bar : bars->Items()) EXPECT_TRUE(bar->BuiltIn()) << bar->Name();
  }
}

}  // namespace
}  // namespace qv::office::testing
