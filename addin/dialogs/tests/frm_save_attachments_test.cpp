// The save-attachments dialog on the headless presenter: its states for
// each kind of location, the rules of its buttons, the result it leaves in
// its Tag (Save, Cancel, Enter, Esc, the close box), and the web location's
// Browse, which hands only a web address to the shell and tells the user
// about any other text.
#include "addin/dialogs/frm_save_attachments.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/forms/headless_presenter.h"
#include "platform/windows/shell.h"
#include "testing/test_environment.h"

namespace qv::dialogs {
namespace {

class SaveAttachmentsDialogTest : public testing::EnvironmentTest {
 protected:
  forms::HeadlessFormPresenter presenter{&env.Loop()};
  forms::ScopedFormPresenter installPresenter{presenter};
  runtime::test::FakeTranslator translator;
  runtime::test::RecordingBoxes boxes;
  modFileSystem::FolderPicker picker;
  SaveAttachmentsForms forms{{translator, picker, boxes}};

  void SetUp() override {
    presenter.SetFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
    win::CurrentShell().ClearRequests();
  }

  // A fresh dialog of that type with the files listed (none ticked), as
  // its caller fills it.
  std::shared_ptr<frmSaveAttachments> Filled(const std::string& type, const std::vector<std::string>& files) {
    auto form = forms.Make();
    form->SetSaveType(type);
    form->SetDocumentsName("Documents");
    for (const auto& file : files) form->lstFiles()->AddItem(Variant(file));
    return form;
  }

  struct Buttons {
    bool selectAll, clearAll, save;
    bool operator==(const Buttons&) const = default;
  };
  static Buttons ButtonsOf(frmSaveAttachments& form) {
    return {form.cmdSelectAll()->Enabled(), form.cmdClearAll()->Enabled(), form.cmdOK()->Enabled()};
  }
};

// What the load makes of each kind of location.
TEST_F(SaveAttachmentsDialogTest, TheLoadFitsTheBoxesToTheKindOfLocation) {
  struct Case {
    const char* type;
    const char* location;
    bool browse, shortcutEnabled, shortcut, removeEnabled, remove, asDocumentEnabled;
  };
  const Case cases[] = {
      {"QV", "Documents", true, false, false, false, false, true},
      {"SP", "", false, true, true, true, true, false},
      {"FS", "", true, true, false, true, false, false},
      // Any other type is the "Documents" folder's.
      {"XX", "Documents", true, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto form = Filled(c.type, {"a.doc"});
    EXPECT_EQ(form->Caption(), "Save Attachments to Documents Folder");
    EXPECT_EQ(form->txtLocation()->Text(), c.location);
    EXPECT_EQ(form->cmdBrowse()->Enabled(), c.browse);
    EXPECT_EQ(form->chkReplaceWithShortcut()->Enabled(), c.shortcutEnabled);
    EXPECT_EQ(form->chkReplaceWithShortcut()->Checked(), c.shortcut);
    EXPECT_EQ(form->chkRemoveAttachments()->Enabled(), c.removeEnabled);
    EXPECT_EQ(form->chkRemoveAttachments()->Checked(), c.remove);
    EXPECT_FALSE(form->chkRemoveAttachments()->Visible());
    EXPECT_EQ(form->chkSaveAsDocument()->Enabled(), c.asDocumentEnabled);
    EXPECT_FALSE(form->chkSaveAsDocument()->Visible());
    EXPECT_TRUE(form->chkOpenDocuments()->Checked());
    EXPECT_FALSE(form->chkOpenDocuments()->Enabled());
    EXPECT_EQ(form->Tag(), "");
    EXPECT_TRUE(form->cmdCancel()->IsDefault() && form->cmdCancel()->IsCancel());
  }
}

// Select All while fewer are ticked than listed; Clear All and Save while
// one is ticked: after ticks by hand, Select All and Clear All.
TEST_F(SaveAttachmentsDialogTest, TheButtonsFollowTheTicks) {
  struct Case {
    const char* name;
    std::function<void(forms::HeadlessFormPresenter::FormScript&)> act;
    Buttons expected;
    const char* ticked;  // the Tag Save would leave
  };
  const std::vector<Case> cases = {
      {"none ticked", [](auto&) {}, {true, false, false}, ""},
      {"one ticked", [](auto& s) { s.Check("lstFiles", "y.xls"); }, {true, true, true}, "y.xls;"},
      {"all ticked by hand",
       [](auto& s) { s.Check("lstFiles", "x.doc").Check("lstFiles", "y.xls"); },
       {false, true, true},
       "x.doc;y.xls;"},
      {"ticked, then cleared by hand",
       [](auto& s) { s.Check("lstFiles", "x.doc").Check("lstFiles", "x.doc", false); },
       {true, false, false},
       ""},
      {"Select All", [](auto& s) { s.Click("cmdSelectAll"); }, {false, true, true}, "x.doc;y.xls;"},
      {"Select All, then Clear All",
       [](auto& s) { s.Click("cmdSelectAll").Click("cmdClearAll"); },
       {true, false, false},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = Filled("QV", {"x.doc", "y.xls"});
    Buttons seen{};
    std::string wouldSave;
    auto script = presenter.OnForm("frmSaveAttachments");
    c.act(script);
    script.Do([&](forms::WindowForm&) {
      seen = ButtonsOf(*form);
      for (long i = 0; i < form->lstFiles()->ListCount(); ++i) {
        if (form->lstFiles()->Selected(i)) wouldSave += form->lstFiles()->List(i).ToString() + ";";
      }
    });
    script.Click("cmdCancel");
    form->Show(true);
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(wouldSave, c.ticked);
    presenter.Verify();
  }
}

// Save leaves the ticked names in list order, each with its ";", and only
// hides the window for the caller to read; every other way out leaves the
// Tag empty.
TEST_F(SaveAttachmentsDialogTest, TheTagHoldsTheTickedNamesOnlyAfterSave) {
  struct Case {
    const char* name;
    std::function<void(forms::HeadlessFormPresenter::FormScript&)> leave;
    const char* tag;
    bool stillLoaded;
  };
  const std::vector<Case> cases = {
      {"Save", [](auto& s) { s.Click("cmdOK"); }, "x.doc;y.xls;", true},
      {"Cancel", [](auto& s) { s.Click("cmdCancel"); }, "", true},
      {"Esc", [](auto& s) { s.Key("", "Esc"); }, "", true},
      // The focus on the list: Enter presses the default button, Cancel.
      {"Enter", [](auto& s) { s.Key("lstFiles", "Enter"); }, "", true},
      {"the close box", [](auto& s) { s.Close(); }, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = Filled("FS", {"x.doc", "notes.txt", "y.xls"});
    auto script = presenter.OnForm("frmSaveAttachments");
    script.Check("lstFiles", "y.xls").Check("lstFiles", "x.doc");
    c.leave(script);
    form->Show(true);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->Loaded(), c.stillLoaded);
    // After the close box the caller's read loads a fresh window: empty, a
    // Cancel.
    EXPECT_EQ(form->Tag(), c.tag);
    presenter.Verify();
  }
}

// The web location's Browse (enabled again by a caller): a web address is
// handed to the shell as a request to open it; any other text is refused
// with a message and nothing reaches the shell.
TEST_F(SaveAttachmentsDialogTest, BrowseOpensOnlyAWebAddress) {
  struct Case {
    const char* location;
    const char* opened;  // "" when refused
  };
  const Case cases[] = {
      {"https://docs.example.com/sites/team", "https://docs.example.com/sites/team"},
      {"HTTP://intranet/docs", "HTTP://intranet/docs"},
      {"  https://docs.example.com  ", "https://docs.example.com"},
      {"C:\\Windows\\System32\\calc.exe", ""},
      {"/usr/bin/xterm", ""},
      {"\\\\server\\share\\run.bat", ""},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"mailto:someone@example.com", ""},
      {"http://", ""},
      {"https:///local/path", ""},
      {"http://a.example/x y", ""},
      {"https://a.example/\tcmd", ""},
      {"httpx://a.example", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    win::CurrentShell().ClearRequests();
    boxes.prompts.clear();
    auto form = Filled("SP", {"a.doc"});
    ASSERT_FALSE(form->cmdBrowse()->Enabled()) << "the load disables Browse for a web location";
    form->cmdBrowse()->SetEnabled(true);
    form->txtLocation()->SetText(c.location);
    presenter.OnForm("frmSaveAttachments").Click("cmdBrowse").Click("cmdCancel");
    form->Show(true);
    const auto& requests = win::CurrentShell().Requests();
    if (*c.opened) {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].verb, "open");
      EXPECT_EQ(requests[0].file, c.opened);
      EXPECT_TRUE(boxes.prompts.empty());
      EXPECT_TRUE(IsWebAddress(c.location));
    } else {
      EXPECT_TRUE(requests.empty());
      ASSERT_EQ(boxes.prompts.size(), 1u);
      EXPECT_EQ(boxes.prompts[0].rfind(kNoWebAddress, 0), 0u) << boxes.prompts[0];
      EXPECT_FALSE(IsWebAddress(c.location));
    }
    EXPECT_EQ(form->txtLocation()->Text(), c.location) << "the location stays as typed";
    presenter.Verify();
  }
}

}  // namespace
}  // namespace qv::dialogs
