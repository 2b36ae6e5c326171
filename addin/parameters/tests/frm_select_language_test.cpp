// The language chooser: which files of the program folder it lists, its
// state after loading and after a pick, what Apply rebuilds and stores, and
// the list filled again after the form was closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addin/parameters/folder_language.h"
#include "addin/parameters/folder_language_table.h"
#include "addin/parameters/frm_select_language.h"
#include "addin/parameters/test_support/folder_language_test_support.h"
#include "platform/forms/screen.h"

namespace qv::modLanguage::test {
namespace {

// Reads the rows from 0 upwards and keeps their order, so comparing the result with a vector
// checks the order of the list as well as its members.
std::vector<std::string> ListedLanguages(frmSelectLanguage& form) {
  std::vector<std::string> names;
  auto list = form.cboLanguages();
  for (long row = 0; row < list->ListCount(); ++row) names.push_back(list->TextOf(row));
  return names;
}

class LanguageChooserTest : public FolderLanguageTest {
 protected:
  // The tests take this pointer before ShowLanguageChooser runs and read the form through it from
  // the scripted steps, so it has to be the form that is shown.
  std::shared_ptr<frmSelectLanguage> Chooser() { return check.Chooser(); }
};

TEST_F(LanguageChooserTest, ListsEveryTranslationTableOfTheProgramFolder) {
  WriteTable("LanguageDefaults.xml", {English("Open")});
  // These two files hold proper tables, so the name alone keeps them out of the list.
  WriteTable("my table.xml", {English("Open")});        // a blank in the name
  WriteTable("draft!.xml", {English("Open")});          // an exclamation mark
  // The reverse case: the name would do, but the content is no recordset, and the file is missing
  // from the expected list.
  env.WriteProgramFile("corrupt.xml", "<xml>no recordset");
  env.WriteProgramFile("notes.txt", "notes");
  // A table of another tool, with Default and DefaultText first: its third
  // field is Native.
  {
    auto swapped = ado::Recordset::Create();
    swapped->Fields().Append("Default", ado::adVarChar, 20);
    swapped->Fields().Append("DefaultText", ado::adVarChar, 512);
    swapped->Fields().Append("Native", ado::adVarChar, 20);
    swapped->Fields().Append("NativeText", ado::adVarChar, 512);
    swapped->Open();
    swapped->Save(Variant(Program("Deutsch.xml").string()));
  }
  // The choices file is a saved table too. What sets it apart from the Deutsch table above is its
  // third field, and it is not listed.
  WriteChoices({{"jo@example.com", "00ABCDEF", "italiano", false}});  // third field Language
  std::vector<std::string> listed;
  // The script has to be registered before the form is shown, because the steps run while
  // ShowLanguageChooser is under way. The list is copied out in a step, while the form is still
  // open.
  forms.OnForm("frmSelectLanguage").Do([&](forms::WindowForm&) { listed = ListedLanguages(*Chooser()); }).Click("cmdClose");

  check.ShowLanguageChooser();

  // testuser.xml is the user's own working copy, made when the tables were
  // loaded; it is a table file like the others.
  EXPECT_EQ(listed, (std::vector<std::string>{"Deutsch", "English", "français", "italiano", "LanguageDefaults", "testuser"}));
  // The extension matches in any case. The names below fail on a blank, on an exclamation mark and
  // on an ending that merely contains .xml.
  EXPECT_TRUE(ListableTableFileName("Français.XML"));
  EXPECT_FALSE(ListableTableFileName("a b.xml"));
  EXPECT_FALSE(ListableTableFileName("a!b.xml"));
  EXPECT_FALSE(ListableTableFileName("a.xml.tmp"));
}

TEST_F(LanguageChooserTest, LoadsWithTranslatedCaptionsAndTheCurrentLanguageSelected) {
  // The prefix marks each text that went through the translator. The language names below come
  // back without it, so they are shown as they are.
  translator.translate = [](const std::string& text) { return "fr:" + text; };
  auto form = Chooser();
  struct Seen {
    std::string caption, apply, close, current, available, outlookBar, text, picked, status;
    // The flags start as the opposite of what is expected below, and the pointer at -1, so a
    // script step that did not run cannot pass for a correct form.
    bool barEnabled = true, applyEnabled = true, closeEnabled = false, listed = false;
    int pointer = -1;
  } seen;
  forms.OnForm("frmSelectLanguage")
      .Do([&](forms::WindowForm&) {
        // The values fill Seen by position: nine texts, four flags, then the pointer. Two texts in
        // the wrong order would still compile, so keep this list and the declaration in step.
        seen = {form->Caption(), form->cmdApply()->Caption(), form->cmdClose()->Caption(),
                form->lblLanguage()->Caption(), form->lblAvailable()->Caption(), form->chkOutlookBar()->Caption(),
                form->txtLanguage()->Text(), form->cboLanguages()->Text(), form->sbLanguage()->SimpleText(),
                form->chkOutlookBar()->Enabled(), form->cmdApply()->Enabled(), form->cmdClose()->Enabled(),
                form->Listed(), forms.GetScreen().MousePointer()};
      })
      .Click("cmdClose");

  check.ShowLanguageChooser();

  EXPECT_EQ(seen.caption, "fr:Language Settings");
  EXPECT_EQ(seen.apply, "fr:&Apply");
  EXPECT_EQ(seen.close, "fr:Cl&ose");
  EXPECT_EQ(seen.current, "fr:Current Language File:");
  // The two blanks after "Available" are part of the text handed to the translator.
  EXPECT_EQ(seen.available, "fr:Available  Language Files:");
  EXPECT_EQ(seen.outlookBar, "fr:Recreate Outlook Bar?");
  EXPECT_EQ(seen.text, "français");
  EXPECT_EQ(seen.picked, "français");
  EXPECT_EQ(seen.status, "fr:Select language file above or Click Close to Exit");
  EXPECT_FALSE(seen.barEnabled);
  EXPECT_FALSE(seen.applyEnabled);
  EXPECT_TRUE(seen.closeEnabled);
  EXPECT_TRUE(seen.listed);
  EXPECT_EQ(seen.pointer, frmSelectLanguage::kNormalPointer);
  // The form object outlives its showing because the test holds a pointer to it, so the flags
  // cleared on closing can still be read here.
  EXPECT_FALSE(form->Loaded());
  EXPECT_FALSE(form->Listed());
}

TEST_F(LanguageChooserTest, PickingAnotherLanguageEnablesApplyAndPickingBackDisablesNothing) {
  auto form = Chooser();
  std::vector<bool> applyEnabled;
  // Notes true only when Apply and the check box are both enabled, one entry for each call.
  auto note = [&](forms::WindowForm&) { applyEnabled.push_back(form->cmdApply()->Enabled() && form->chkOutlookBar()->Enabled()); };
  forms.OnForm("frmSelectLanguage").Do(note).Pick("cboLanguages", "italiano").Do(note).Pick("cboLanguages", "français").Do(note).Close();

  check.ShowLanguageChooser();

  // The entries stand for the state after loading, after picking italiano and after picking
  // français again. The last stays true: going back to the current language does not disable the
  // controls.
  EXPECT_EQ(applyEnabled, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(CurrentLanguage(), "français");  // nothing applied
}

TEST_F(LanguageChooserTest, ApplySwitchesRebuildsAndStoresTheChoice) {
  struct Case {
    std::string name;
    bool recreateBar;
    bool sessionStarted;
    std::vector<std::string> barCalls;
  };
  // Two inputs decide the calls on the bar: the check box adds the removal, the started session
  // adds the build and the explorer bars. The four rows are their combinations, and the order
  // within a row counts, since a bar has to be removed before it is built again.
  const std::vector<Case> cases = {
      {"checked, session started: removed, then built again with the toolbar", true, true,
       {"remove bar CRM", "build bar CRM", "rebuild explorer bars"}},
      {"unchecked, session started: built again without removing first", false, true,
       {"build bar CRM", "rebuild explorer bars"}},
      {"checked, start-up not finished: only removed", true, false, {"remove bar CRM"}},
      {"unchecked, start-up not finished: nothing", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left italiano current, so each one starts from français again. This comes
    // before the recorders are cleared, so that calls made by this switch are not counted as
    // Apply's.
    ASSERT_TRUE(SwitchLanguage("français"));
    // Without the old choices file, the single row read back below can only come from this case's
    // Apply.
    std::filesystem::remove(FolderLanguagesFilePath());
    bars.calls.clear();
    stores.calls.clear();
    folders.forgotten = 0;
    objects.SessionStarted = c.sessionStarted;
    auto form = Chooser();
    // Again the opposites of the expected values, so that a step that was skipped shows up as a
    // failure.
    bool applyAfter = true, closeAfter = false, barAfter = true;
    std::string textAfter, statusAfter;
    forms.OnForm("frmSelectLanguage")
        .Pick("cboLanguages", "italiano")
        .Tick("chkOutlookBar", c.recreateBar)
        .Click("cmdApply")
        .Do([&](forms::WindowForm&) {
          applyAfter = form->cmdApply()->Enabled();
          closeAfter = form->cmdClose()->Enabled();
          barAfter = form->chkOutlookBar()->Enabled();
          textAfter = form->txtLanguage()->Text();
          statusAfter = form->sbLanguage()->SimpleText();
        })
        .Click("cmdClose");

    check.ShowLanguageChooser();

    EXPECT_EQ(CurrentLanguage(), "italiano");
    EXPECT_EQ(OpenTranslated(), "Aprire");
    EXPECT_EQ(bars.calls, c.barCalls);
    // Unlike the calls on the bar, this one is the same in all four cases.
    EXPECT_EQ(stores.calls, (std::vector<std::string>{"stores False"}));
    EXPECT_EQ(folders.forgotten, 1);
    EXPECT_EQ(ReadChoices(), (std::vector<ChoiceRow>{{"jo@example.com", "00ABCDEF", "italiano", false}}));
    EXPECT_FALSE(applyAfter);
    EXPECT_TRUE(closeAfter);
    // Apply puts the controls back as they were after loading: Apply and the check box are
    // disabled, Close is enabled.
    EXPECT_FALSE(barAfter);
    EXPECT_EQ(textAfter, "italiano");
    EXPECT_EQ(statusAfter, "Select language file above or Click Close to Exit");
  }
}

TEST_F(LanguageChooserTest, ClosingClearsTheListedFlagSoTheNextShowingListsAgain) {
  // One form object serves all three showings, so a listed flag left set by the first would still
  // be set for the second.
  auto form = Chooser();
  std::vector<std::vector<std::string>> lists;
  auto note = [&](forms::WindowForm&) { lists.push_back(ListedLanguages(*form)); };
  forms.OnForm("frmSelectLanguage").Do(note).Click("cmdClose");
  check.ShowLanguageChooser();
  // Written between two showings: the name can only turn up if the list is filled again.
  WriteTable("español.xml", {English("Open", "español", "Abrir")});
  // Closed through its close box this time.
  forms.OnForm("frmSelectLanguage").Do(note).Close();
  check.ShowLanguageChooser();
  forms.OnForm("frmSelectLanguage").Do(note).Click("cmdClose");
  check.ShowLanguageChooser();

  // The lists are read by index below, so a missing showing has to stop the test here.
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0], (std::vector<std::string>{"English", "français", "italiano", "testuser"}));
  EXPECT_EQ(lists[1], (std::vector<std::string>{"English", "español", "français", "italiano", "testuser"}));
  // The third showing follows a close through the close box. An equal list means that it was
  // filled again and that the rows of the earlier showing were not kept and added to.
  EXPECT_EQ(lists[2], lists[1]);
}

}  // namespace
}  // namespace qv::modLanguage::test
