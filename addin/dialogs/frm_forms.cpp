/*
 * Drives a dialog that runs a check or an update of custom fields and reports how many entries
 * were added to the log. Design builds the controls and wires the clicks; OnLoad then adapts them
 * to the state of the log and translates the captions. OK reads the boxes into locals, asks
 * UpdateRefusal before an update, hides the dialog for the run and, except after a publish-only
 * run, compares the log's item count before and after. Calls to the services go through Try or
 * ValueOr, so a failure leaves a default value in place.
 */
#include "addin/dialogs/frm_forms.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/message_box.h"

namespace qv::dialogs {

namespace {

constexpr long kFormsDarkRed = 0x000000C0;
// Caption left of the box.
constexpr int kFormsBoxRightOfCaption = 1;

// A run-time text inside the box's braces: its own braces must not end the
// placeholder early.
std::string FormsBraced(std::string text) {
  // Swapped one for one: "Log {A}" becomes "Log (A)". The text is a copy, so the caller's own
  // stays as it was.
  for (char& c : text) {
    if (c == '{') c = '(';
    if (c == '}') c = ')';
  }
  return text;
}

}  // namespace

frmForms::frmForms(runtime::Translator& translator, runtime::MessageBoxes& boxes, modFileSystem::FolderPicker& picker,
                   FormsDialogServices& services)
    : WindowForm("frmForms"), translator_(translator), boxes_(boxes), picker_(picker), services_(services) {}

void frmForms::Design() {
  wiring_.clear();
  SetCaption("frmForms");
  SetClientSize(9405, 4980);
  auto details = Add<forms::Frame>("Frame1");
  details->Move(30, 0, 9315, 1935);
  details->SetCaption("Details:");
  auto text = details->Add<forms::Label>("Label3");
  text->Move(120, 300, 8955, 1485);
  text->SetCaption(kVerifyFieldsDetails);

  auto options = Add<forms::Frame>("Frame2");
  options->Move(30, 2010, 9315, 2895);
  options->SetCaption("Verify Options:");
  const struct {
    const char* name;
    const char* caption;
    double top;
    double height;
    bool ticked;
    bool enabled;
  } boxes[] = {
      {"chkCheckOnly", "Check Only?", 270, 315, true, true},
      {"chkIgnoreStdForms", "Exclude Folders with Standard Forms?", 510, 315, true, true},
      {"chkAddToFolder", "Add Fields to Folder?", 870, 315, false, false},
      {"chkRemoveFromItem", "Remove Fields from Item?", 1110, 315, false, false},
      {"chkAddToItem", "Add Fields to Item?", 1470, 315, false, false},
      {"chkPublishToFolder", "Publish Forms to Forms Folder?", 1710, 315, false, false},
      {"chkClearLog", "Clear System Log Folder?", 2190, 315, false, false},
      {"chkBackupForms", "Backup Forms to File System?", 2430, 375, false, false},
  };
  for (const auto& b : boxes) {
    auto box = options->Add<forms::CheckBox>(b.name);
    box->Move(60, b.top, 5595, b.height);
    box->SetCaption(b.caption);
    box->SetAlignment(kFormsBoxRightOfCaption);
    if (b.ticked) box->SetValue(Variant(true));
    box->SetEnabled(b.enabled);
  }
  for (const auto& [name, top] : {std::pair{"Label1", 1110.0}, std::pair{"Label4", 1470.0}}) {
    auto note = options->Add<forms::Label>(name);
    note->Move(5760, top, 3015, 255);
    note->SetCaption("(Requires form to be republished)");
    note->SetForeColor(kFormsDarkRed);
  }
  // The backup folder comes from the user's setting: its controls stay
  // hidden.
  auto backupLabel = options->Add<forms::Label>("Label2");
  backupLabel->Move(4590, 630, 2235, 255);
  backupLabel->SetVisible(false);
  auto folder = options->Add<forms::TextBox>("txtFileSystem");
  folder->Move(5940, 390, 2175, 315);
  folder->SetVisible(false);
  auto browse = options->Add<forms::CommandButton>("cmdFileSystem");
  browse->Move(8370, 390, 525, 405);
  browse->SetVisible(false);
  auto ok = options->Add<forms::CommandButton>("cmdOK");
  ok->Move(6660, 2370, 1215, 435);
  ok->SetCaption("&Ok");
  auto cancel = options->Add<forms::CommandButton>("cmdCancel");
  cancel->Move(7980, 2370, 1215, 435);
  cancel->SetCaption("&Cancel");
  // Cancel, not OK, is the default button: a stray Enter closes the dialog instead of starting a
  // run.
  cancel->SetDefault(true);
  cancel->SetCancel(true);

  // Wired last, so the ticks set above while building reach none of these handlers. The handlers
  // capture this, and wiring_ keeps their connections with the form.
  wiring_.push_back(chkCheckOnly()->Events().On("Click", [this](Args&) { CheckOnlyClicked(); }));
  wiring_.push_back(chkAddToFolder()->Events().On("Click", [this](Args&) { AddToFolderClicked(); }));
  wiring_.push_back(chkBackupForms()->Events().On("Click", [this](Args&) { BackupRule(); }));
  wiring_.push_back(browse->Events().On("Click", [this](Args&) { cmdFileSystem_Click(); }));
  wiring_.push_back(ok->Events().On("Click", [this](Args&) { cmdOK_Click(); }));
  wiring_.push_back(cancel->Events().On("Click", [this](Args&) { Unload(); }));
}

void frmForms::OnLoad() {
  bool hasLog = false;
  Try([&] { hasLog = services_.HasSystemLog(); });
  if (!hasLog) {
    // Nothing could be logged: nothing can run.
    Try([&] {
      chkCheckOnly()->SetEnabled(false);
      cmdOK()->SetEnabled(false);
    });
  } else if (LogCount() > 0) {
    Try([&] {
      // Clearing is offered, and ticked beforehand, only when the log holds items; otherwise the
      // box stays unticked and disabled.
      chkClearLog()->SetValue(Variant(true));
      chkClearLog()->SetEnabled(true);
    });
  }
  Try([&] { txtFileSystem()->SetText(services_.FormsFolder()); });
  Try([&] { SetCaption(T(kVerifyFieldsCaption)); });
  const struct {
    const char* name;
    const char* text;
  } captions[] = {
      {"chkAddToFolder", "Add Fields to Folder?"},
      {"chkAddToItem", "Add Fields to Item?"},
      {"Label1", "(Requires form to be republished)"},
      {"Label4", "(Requires form to be republished)"},
      {"chkPublishToFolder", "Publish Forms to Forms Folder?"},
      {"chkCheckOnly", "Check Only?"},
      {"Label2", "Backup Original Forms to:"},
      {"cmdCancel", "Cancel"},
      {"cmdOK", "OK"},
      {"Label3", kVerifyFieldsDetails},
      {"chkBackupForms", "Backup Forms to File System?"},
      {"chkClearLog", "Clear System Log Folder?"},
      {"chkIgnoreStdForms", "Exclude Folders with Standard Forms?"},
      {"chkRemoveFromItem", "Remove Fields from Item?"},
  };
  for (const auto& c : captions) {
    // The table mixes labels, check boxes and buttons, so Caption is set by name on the common
    // control type. A Try for each entry lets one failure leave the other captions translated.
    Try([&] { LetMember(Variant(ObjectPtr(Ctl<forms::Control>(c.name))), "Caption", Variant(T(c.text))); });
  }
}

bool frmForms::Ticked(const std::shared_ptr<forms::CheckBox>& box) { return box->Checked(); }

void frmForms::CheckOnlyClicked() {
  // The ticks of the update boxes stay as they were.
  Try([&] {
    const bool updates = !Ticked(chkCheckOnly());
    chkAddToFolder()->SetEnabled(updates);
    chkRemoveFromItem()->SetEnabled(updates);
    chkAddToItem()->SetEnabled(updates);
    chkPublishToFolder()->SetEnabled(updates);
    chkBackupForms()->SetEnabled(updates);
  });
  // The path controls follow the tick of the backup box, not whether that box is enabled, so they
  // are set again from it here.
  BackupRule();
}

void frmForms::AddToFolderClicked() {
  Try([&] {
    if (Ticked(chkAddToFolder())) {
      // Ticking Add Fields to Folder clears and locks the removal box; unticking unlocks it but
      // does not bring an earlier tick back.
      chkRemoveFromItem()->SetValue(Variant(false));
      chkRemoveFromItem()->SetEnabled(false);
    } else {
      chkRemoveFromItem()->SetEnabled(true);
    }
  });
}

void frmForms::BackupRule() {
  Try([&] {
    const bool backup = Ticked(chkBackupForms());
    txtFileSystem()->SetEnabled(backup);
    cmdFileSystem()->SetEnabled(backup);
  });
}

void frmForms::cmdFileSystem_Click() {
  std::optional<std::string> chosen;
  Try([&] {
    chosen = picker_.BrowseForFolder(Variant(ObjectPtr(shared_from_this())), T(kSelectDirectory), txtFileSystem()->Text());
  });
  // No choice, an empty one or a failed picker leaves the folder as it was.
  if (chosen && !chosen->empty()) Try([&] { txtFileSystem()->SetText(*chosen); });
}

// An unreadable log counts as empty, so the callers need no error path.
long frmForms::LogCount() { return ValueOr([&] { return services_.SystemLogCount(); }, 0L); }

void frmForms::ClearLog() {
  // The count is taken once, before the first deletion, and bounds the loop even if new items
  // arrive meanwhile.
  const long held = LogCount();
  for (long i = 0; i < held; ++i) {
    bool deleted = false;
    Try([&] { deleted = services_.DeleteFirstLogItem(); });
    if (!deleted) break;
  }
}

void frmForms::Run(const VerifyRunOptions& options) {
  // The run shows its own progress; the dialog is out of the way meanwhile.
  Try([&] { Hide(); });
  Try([&] { services_.VerifyCustomFields(options); });
}

void frmForms::Report(long issues) {
  const std::string log = ValueOr([&] { return services_.SystemLogName(); }, std::string());
  Try([&] {
    // For 5 issues and a log named "System Log" the text is "{5} issue(s) were logged to the
    // {System Log} folder."; the braces mark the values for the translation.
    runtime::ShowMessage(boxes_,
                         std::string("{").append(std::to_string(issues)) + kIssuesLogged + FormsBraced(log) + "} folder.",
                         win::mb::OKOnly | win::mb::Information);
  });
  Unload();
}

void frmForms::cmdOK_Click() {
  // The reads below stop at the first failure, and the boxes not yet read keep these values, under
  // which nothing is updated, cleared or backed up.
  bool checkOnly = true, ignoreStd = true, addToFolder = false, addToItem = false, publish = false, removeFromItem = false,
       clearLog = false, backup = false;
  std::string backupFolder;
  Try([&] {
    checkOnly = Ticked(chkCheckOnly());
    ignoreStd = Ticked(chkIgnoreStdForms());
    addToFolder = Ticked(chkAddToFolder());
    addToItem = Ticked(chkAddToItem());
    publish = Ticked(chkPublishToFolder());
    removeFromItem = Ticked(chkRemoveFromItem());
    clearLog = Ticked(chkClearLog());
    backup = Ticked(chkBackupForms());
    backupFolder = txtFileSystem()->Text();
  });
  if (!checkOnly) {
    // The definitions and forms every user of the set shares change only
    // for one who owns every folder concerned; a check changes none.
    // A check that cannot be made refuses too.
    std::optional<std::string> refusal = std::string(kRightsUnreadable);
    // Only a call that returns replaces the preset refusal; an empty answer lets the update go on.
    Try([&] { refusal = services_.UpdateRefusal(); });
    if (refusal) {
      Try([&] { runtime::ShowMessage(boxes_, *refusal, win::mb::OKOnly | win::mb::Exclamation); });
      return;
    }
  }
  if (backup && !backupFolder.empty()) Try([&] { services_.SetFormsFolder(backupFolder); });
  if (clearLog) ClearLog();
  // The baseline is taken after any clearing, so the difference counts only what the runs add: 3
  // before and 8 after make 5 issues.
  long before = LogCount();
  if (checkOnly) {
    // The values go by position in VerifyRunOptions, where publishToFolder stands before
    // removeFromItem. A check passes no update flag and no backup folder, whatever is ticked.
    Run({true, ignoreStd, false, false, false, false, ""});
  } else if (!addToFolder && !addToItem && !removeFromItem) {
    std::string question = kPublishOnlyQuestion;
    if (!backupFolder.empty() && backup) {
      question = kPublishAndSaveQuestion + backupFolder + " only?";
    } else if (!backup) {
      backupFolder.clear();
      Try([&] { txtFileSystem()->SetText(""); });
    }
    const std::int32_t answer = ValueOr(
        [&] {
          return runtime::ShowMessage(boxes_, question, win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2);
        },
        0);
    // A box that fails yields 0 and counts as No; the dialog has not been hidden yet and stays
    // open with its ticks.
    if (answer != win::answer::Yes) return;
    Run({checkOnly, ignoreStd, addToFolder, addToItem, publish, removeFromItem, backupFolder});
    Unload();
    return;
  } else {
    Run({checkOnly, ignoreStd, addToFolder, addToItem, publish, removeFromItem, backupFolder});
    // With 2 entries before and 7 now, declining the second scan reports 5. Accepting makes 7 the
    // new baseline, so a second scan that logs nothing ends with 0 issues.
    const long afterUpdate = LogCount();
    if (afterUpdate > 0) {
      const std::int32_t answer = ValueOr(
          [&] {
            return runtime::ShowMessage(boxes_, kSecondScanQuestion,
                                        win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2);
          },
          0);
      if (answer != win::answer::Yes) {
        // Declined: what the update run logged is the user's to read; the
        // log keeps it and the report counts it.
        Report(afterUpdate - before);
        return;
      }
      before = LogCount();
      // Every update flag off: the second scan changes nothing, it logs.
      Run({checkOnly, true, false, false, false, false, ""});
    } else {
      // The log counts as empty here, so keeping an older, larger baseline could make the
      // difference below negative: 0 - 3 is -3.
      before = afterUpdate;
    }
  }
  const long issues = LogCount() - before;
  if (issues == 0) {
    // Only stale entries are left: the log starts empty again.
    ClearLog();
    Report(LogCount());
    return;
  }
  const std::string log = ValueOr([&] { return services_.SystemLogName(); }, std::string());
  const std::int32_t answer = ValueOr(
      [&] {
        return runtime::ShowMessage(
            boxes_, std::string("{").append(std::to_string(issues)) + kIssuesLogged + FormsBraced(log) + "} folder." + kReturnToVerify,
            win::mb::YesNo | win::mb::Information);
      },
      0);
  // Run hid the dialog, so any answer but Yes must unload it, or it would stay loaded out of
  // sight.
  if (answer != win::answer::Yes) {
    Unload();
    return;
  }
  Try([&] {
    // The dialog comes back set up for an update of what was just logged; the removal and backup
    // boxes are not set here.
    chkCheckOnly()->SetValue(Variant(false));
    chkAddToItem()->SetValue(Variant(true));
    chkIgnoreStdForms()->SetValue(Variant(true));
    chkPublishToFolder()->SetValue(Variant(true));
    chkAddToFolder()->SetValue(Variant(true));
  });
  Try([&] { Show(false); });
}

void FormsDialogs::ShowModeless() {
  // A form hidden by a run is still loaded, so a click meanwhile shows that one instead of making
  // a second.
  if (!current_ || !current_->Loaded()) current_ = std::make_shared<frmForms>(translator_, boxes_, picker_, services_);
  current_->Show(false);
}

}  // namespace qv::dialogs
