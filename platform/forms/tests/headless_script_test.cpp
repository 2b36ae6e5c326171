// The headless presenter's script vocabulary on the richer controls: tree
// nodes behind collapsed parents, tabs, list-view items, grid cells, control
// arrays and drop-down lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/forms/button_controls.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless_presenter.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/list_view.h"
#include "platform/forms/multipage.h"
#include "platform/forms/test_support/event_log.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/tree_view.h"
#include "platform/forms/window_form.h"
#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/window_registry.h"

namespace qv::forms {
namespace {

using testing::EventLog;

class Workbench : public WindowForm {
 public:
  Workbench() : WindowForm("frmWorkbench") {}
  std::vector<std::string> events;
  std::shared_ptr<MemoryRows> rows = std::make_shared<MemoryRows>(std::vector<std::string>{"DefaultText", "NativeText"});

 protected:
  void Design() override {
    wiring_.clear();
    SetCaption("Workbench");
    auto tree = Add<TreeView>("tvwFolders");
    tree->AddNode(Variant(), TreeView::Last, "PF", "Public Folders");
    tree->AddNode(Variant("PF"), TreeView::Child, "APF", "All Public Folders");
    tree->AddNode(Variant("APF"), TreeView::Child, "QV", "Quorvel");
    Record(*tree, {"Expand", "NodeClick"});

    auto tabs = Add<MultiPage>("mpgQVItems");
    tabs->AddPage("pgContacts", "Contacts");
    tabs->AddPage("pgTasks", "&Tasks");
    Record(*tabs, {"Change"});

    auto strip = Add<TabStrip>("tsTP");
    strip->AddTab(Variant(), "none", "View Details");
    strip->AddTab(Variant(), "", "View Notes");
    Record(*strip, {"Click"});

    auto view = Add<ListView>("lvwRecordSet");
    view->AddColumn(Variant(), "", "", 360);
    view->AddColumn(Variant(), "", "Subject");
    for (const char* s : {"Call", "Mail"}) view->AddItem()->SetSubItem(1, s);
    Record(*view, {"ItemClick", "DblClick", "ColumnClick"});

    rows->AddRow({Variant("Open"), Variant("Öffnen")});
    auto grid = Add<Grid>("objGrid");
    grid->AddColumn("Source", "DefaultText");
    grid->AddColumn("Target", "NativeText");
    grid->SetRowSource(rows);
    Record(*grid, {"AfterColEdit"});

    for (int i = 0; i < 2; ++i) {
      auto find = Add<TextBox>("txtFind");
      find->SetIndex(i);
    }
    auto languages = Add<ComboBox>("cboLanguage");
    languages->SetStyle(2);
    for (const char* f : {"French.xml", "German.xml"}) languages->AddItem(Variant(f));
    Record(*languages, {"Click"});

    Add<OptionButton>("optSortE")->SetChecked(true);
    Add<OptionButton>("optSortN");
    auto close = Add<CommandButton>("cmdClose");
    close->SetCancel(true);
    wiring_.push_back(close->Events().On("Click", [this](Args&) { Hide(); }));
  }

 private:
  void Record(Control& c, std::vector<std::string> names) {
    for (auto& n : names) {
      std::string label = c.Name() + "." + n;
      wiring_.push_back(c.Events().Connect(n, [this, label](std::string_view, Args& a) {
        std::string line = label;
        if (!a.empty() && a[0].IsObject()) line += " " + GetMember(a[0], "Text").ToString();
        events.push_back(line);
      }));
    }
  }
  std::vector<Connection> wiring_;
};

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    presenter.SetFailureHandler([this](const std::string& m) { failures.push_back(m); });
  }
  std::unique_ptr<win::EventLoop> loop = win::EventLoop::WithVirtualClock();
  win::ScopedCurrent<win::EventLoop> loopScope{*loop};
  win::WindowRegistry& windows = loop->GetDesktop().Windows();
  HeadlessFormPresenter presenter{loop.get()};
  ScopedFormPresenter presenterScope{presenter};
  std::vector<std::string> failures;
  std::shared_ptr<Workbench> form = std::make_shared<Workbench>();
};

TEST_F(ScriptTest, EveryKindOfStepReachesItsControl) {
  presenter.OnForm("Work*")
      .ChooseNode("tvwFolders", "Public Folders/All Public Folders/Quorvel")
      .Pick("mpgQVItems", "Tasks")
      .Pick("tsTP", "#2")
      .DblClick("lvwRecordSet", "Mail")
      .ColumnClick("lvwRecordSet", "Subject")
      .EditCell("objGrid", "Open", 2, "Aufmachen")
      .Fill("txtFind(1)", "save")
      .Pick("cboLanguage", "german.xml")
      .Tick("optSortN")
      .Key("", "Esc");
  form->Show(true);
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(form->events,
            (std::vector<std::string>{"tvwFolders.Expand Public Folders", "tvwFolders.Expand All Public Folders",
                                      "tvwFolders.NodeClick Quorvel", "mpgQVItems.Change", "tsTP.Click",
                                      "lvwRecordSet.ItemClick ", "lvwRecordSet.DblClick", "lvwRecordSet.ColumnClick Subject",
                                      "objGrid.AfterColEdit", "cboLanguage.Click"}));
  EXPECT_EQ(form->rows->Value(0, "NativeText").ToString(), "Aufmachen");
  std::vector<std::string> finds;
  for (auto& c : form->Descendants()) {
    if (c->Name() == "txtFind") finds.push_back(std::to_string(c->Index()) + "=" + std::dynamic_pointer_cast<TextBox>(c)->Text());
  }
  EXPECT_EQ(finds, (std::vector<std::string>{"0=", "1=save"}));
  EXPECT_TRUE(form->Ctl<OptionButton>("optSortN")->Checked());
  EXPECT_FALSE(form->Ctl<OptionButton>("optSortE")->Checked());
  EXPECT_FALSE(form->Visible());
}

TEST_F(ScriptTest, StepsThatCannotBeDoneSayWhy) {
  struct Case {
    UserAction::Kind kind;
    const char* control;
    const char* entry;
    const char* text;
    const char* why;
  } table[] = {
      {UserAction::Kind::Fill, "cboLanguage", "", "x", "is a drop-down list"},
      {UserAction::Kind::Pick, "cboLanguage", "Spanish.xml", "", "has no entry \"Spanish.xml\""},
      {UserAction::Kind::Node, "tvwFolders", "Private", "", "has no entry"},
      {UserAction::Kind::Tick, "optSortE", "", "", "option"},
      {UserAction::Kind::Check, "lvwRecordSet", "Nope", "", "has no entry"},
      {UserAction::Kind::Expand, "tvwFolders", "Quorvel", "", "nothing to expand"},
      {UserAction::Kind::Edit, "objGrid", "#5", "x", "has no entry"},
      {UserAction::Kind::Fill, "txtFind(7)", "", "x", "no control txtFind(7)"},
  };
  form->Show();
  for (auto& c : table) {
    UserAction a;
    a.kind = c.kind;
    a.control = c.control;
    a.entry = c.entry;
    a.text = c.text;
    a.column = 1;
    if (c.kind == UserAction::Kind::Tick) a.flag = false;
    std::string why = ApplyUserAction(*form, form.get(), a);
    EXPECT_NE(why.find(c.why), std::string::npos) << a.Describe() << ": " << why;
  }
  EXPECT_EQ(form->Ctl<ComboBox>("cboLanguage")->ListIndex(), -1);
}

// A box whose form drops the keys typed is only filled by the form or by
// code: typing into it is not reported done. A form that rewrites what was
// typed (upper case) has taken it.
TEST_F(ScriptTest, TypingAFormRefusesIsNotReportedDone) {
  form->Show();
  std::shared_ptr<TextBox> finds[2];
  for (auto& c : form->Descendants()) {
    if (c->Name() == "txtFind") finds[c->Index()] = std::dynamic_pointer_cast<TextBox>(c);
  }
  ASSERT_TRUE(finds[0] && finds[1]);
  finds[0]->SetText("555 0199");
  auto refuse = finds[0]->Events().On("KeyPress", [](Args& a) { a[0] = Variant::Integer(0); });
  struct FillCase {
    UserAction::Kind kind;
    const char* control;
    const char* text;
    bool refused;
    const char* shown;
  } table[] = {
      {UserAction::Kind::Type, "txtFind(0)", "7", true, "555 0199"},
      // Delete is no typed character: the box is emptied, and stays so.
      {UserAction::Kind::Fill, "txtFind(0)", "555 0100", true, ""},
      {UserAction::Kind::Fill, "txtFind(1)", "555 0100", false, "555 0100"},
      {UserAction::Kind::Type, "txtFind(1)", " x2", false, "555 0100 x2"},
  };
  for (auto& c : table) {
    UserAction a;
    a.kind = c.kind;
    a.control = c.control;
    a.text = c.text;
    const std::string why = ApplyUserAction(*form, form.get(), a);
    EXPECT_EQ(!why.empty(), c.refused) << a.Describe() << ": " << why;
    if (c.refused) {
      EXPECT_NE(why.find("did not take \"" + std::string(c.text) + "\""), std::string::npos) << why;
    }
    EXPECT_EQ(finds[std::string(c.control) == "txtFind(0)" ? 0 : 1]->Text(), c.shown) << a.Describe();
  }
}

// A list filled when it drops down is picked from as a person does: the
// list drops down once, then the entry is chosen.
TEST_F(ScriptTest, PickDropsAComboBoxDownFirst) {
  form->Show();
  auto combo = form->Ctl<ComboBox>("cboLanguage");
  combo->Clear();
  int drops = 0;
  auto fill = combo->Events().On("DropButtonClick", [&](Args&) {
    ++drops;
    if (combo->ListCount() == 0) {
      for (const char* f : {"French.xml", "Spanish.xml"}) combo->AddItem(Variant(f));
    }
  });
  UserAction a;
  a.kind = UserAction::Kind::Pick;
  a.control = "cboLanguage";
  a.entry = "spanish.xml";
  EXPECT_EQ(ApplyUserAction(*form, form.get(), a), "");
  EXPECT_EQ(combo->Text(), "Spanish.xml");
  EXPECT_EQ(drops, 1);
  a.entry = "Dutch.xml";
  EXPECT_NE(ApplyUserAction(*form, form.get(), a).find("has no entry \"Dutch.xml\""), std::string::npos);
  EXPECT_EQ(combo->Text(), "Spanish.xml");
}

// A control is named by its name, or by the caption a person reads on it.
TEST_F(ScriptTest, AButtonIsClickedByItsNameOrItsCaption) {
  struct CaptionCase {
    const char* control;
    bool hidesForm;  // the close button was reached
  } cases[] = {{"cmdClose", true}, {"Done", true}, {"done", true}, {"Nothing", false}};
  form->Ctl<CommandButton>("cmdClose")->SetCaption("&Done");
  for (const auto& c : cases) {
    form->Show();
    UserAction a;
    a.kind = UserAction::Kind::Click;
    a.control = c.control;
    const std::string why = ApplyUserAction(*form, form.get(), a);
    EXPECT_EQ(why.empty(), c.hidesForm) << c.control << ": " << why;
    EXPECT_EQ(form->Visible(), !c.hidesForm) << c.control;
  }
}

// A bare number chooses as a box's button number does: in the focused list,
// else in the only list shown; with several and none focused, the person is
// asked which.
TEST_F(ScriptTest, ABareNumberChoosesFromTheFocusedListElseTheOnlyOneShown) {
  form->Show();
  auto combo = form->Ctl<ComboBox>("cboLanguage");
  auto view = form->Ctl<ListView>("lvwRecordSet");
  struct NumberCase {
    const char* what;
    const char* focus;     // the control given the focus first
    bool viewShown;        // the list view shows too
    const char* line;
    const char* refusal;   // part of the refusal, or "" when done
    const char* comboText; // the combo box's text afterwards
    int viewChosen;        // the list view's chosen item (from 1), 0 for none
  } cases[] = {
      {"two lists, the focus elsewhere", "tvwFolders", true, "2", "which list? 2 show here (lvwRecordSet, cboLanguage)",
       "", 0},
      {"the focused combo box", "cboLanguage", true, "2", "", "German.xml", 0},
      {"the focused list view", "lvwRecordSet", true, "2", "", "", 2},
      {"the only list shown", "tvwFolders", false, "1", "", "French.xml", 0},
      {"an entry the list does not have", "tvwFolders", false, "9", "cboLanguage has no entry \"#9\"", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    combo->SetListIndex(-1);
    view->SetSelectedItem(nullptr);
    view->SetVisible(c.viewShown);
    form->FindControl(c.focus)->SetFocus();
    UserAction a;
    std::string error;
    ASSERT_TRUE(ParseUserAction(c.line, a, error)) << error;
    EXPECT_EQ(a.Describe(), c.line);
    const std::string why = ApplyUserAction(*form, form.get(), a);
    if (*c.refusal) {
      EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    } else {
      EXPECT_EQ(why, "");
    }
    EXPECT_EQ(combo->Text(), c.comboText);
    const auto& items = view->Items();
    const auto chosen = std::find(items.begin(), items.end(), view->SelectedItem());
    EXPECT_EQ(chosen == items.end() ? 0 : chosen - items.begin() + 1, c.viewChosen);
  }
  UserAction a;
  std::string error;
  EXPECT_FALSE(ParseUserAction("0", a, error));
  EXPECT_EQ(error, "entries are counted from 1");
  ASSERT_FALSE(ParseUserAction("2x", a, error));
  EXPECT_NE(error.find("unknown command \"2x\""), std::string::npos) << error;
}

TEST_F(ScriptTest, AnErrorRaisedByAHandlerIsReportedAsTheProgramsFailure) {
  form->Show();
  auto raiser = form->Ctl<CommandButton>("cmdClose")->Events().On("Click", [](Args&) { qv::Raise(91); });
  UserAction a;
  a.kind = UserAction::Kind::Click;
  a.control = "cmdClose";
  std::string why = ApplyUserAction(*form, form.get(), a);
  EXPECT_NE(why.find("the program failed: 91"), std::string::npos) << why;
}

TEST(CommandLines, QuotedWordsAndParsing) {
  EXPECT_EQ(SplitCommandLine(R"(fill txtPST "C:\a b.pst" "" "say ""hi""")"),
            (std::vector<std::string>{"fill", "txtPST", "C:\\a b.pst", "", "say \"hi\""}));
  UserAction a;
  std::string error;
  ASSERT_TRUE(ParseUserAction("edit objGrid #2 3 \"new text\"", a, error));
  EXPECT_EQ(a.kind, UserAction::Kind::Edit);
  EXPECT_EQ(a.column, 3);
  EXPECT_EQ(a.Describe(), "edit objGrid \"#2\" 3 \"new text\"");
  EXPECT_FALSE(ParseUserAction("edit objGrid #2 zero x", a, error));
  EXPECT_FALSE(ParseUserAction("", a, error));
  ASSERT_TRUE(ParseUserAction("uncheck lstFiles \"a.doc\"", a, error));
  EXPECT_FALSE(a.flag);
  ASSERT_TRUE(ParseUserAction("key Esc", a, error));
  EXPECT_TRUE(a.control.empty());
}

}  // namespace
}  // namespace qv::forms
