/*
 * Builds the modal language chooser and runs a change of language from it. Design lays out the
 * controls and wires their events, OnLoad translates the captions, and the first OnActivate fills
 * the list from the program folder and marks the current language. Picking another language
 * enables Apply, whose handler switches the language through owner_ before the bars, stores and
 * folder paths are dealt with. Long steps pump messages, so both buttons are turned off first.
 * Many steps run in a Try of their own, so that one failure does not stop the rest.
 */
#include "addin/parameters/frm_select_language.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "addin/parameters/folder_language.h"
#include "addin/parameters/table_files.h"
#include "addin/runtime/message_pump.h"
#include "platform/ado/fields.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/forms/screen.h"
#include "platform/windows/environment.h"

namespace qv::modLanguage {

namespace {

constexpr const char* kChooserCaption = "Language Settings";
constexpr const char* kLoadingFiles = "Loading Language files...";
constexpr const char* kSelectOrClose = "Select language file above or Click Close to Exit";
constexpr const char* kApplying = "Applying Language Settings...";
constexpr int kCaptionLeftOfBox = 1;  // a check box's right-justified alignment
constexpr int kDropDownList = 2;
constexpr int kSimpleStatusBar = 1;

// The first or the third field of a translation table is "Native" (files
// of other tools put Default and DefaultText first).
bool HoldsTranslationTable(const std::filesystem::path& file) {
  auto rs = OpenTableFile(file);
  if (!rs) return false;
  // Both positions are checked against the field count first, so a table with fewer than three
  // fields is judged by its first alone.
  const bool table = Test([&] {
    const auto& defs = rs->Definitions();
    return (!defs.empty() && defs[0].name == "Native") || (defs.size() > 2 && defs[2].name == "Native");
  }) == Tri::True;
  Try([&] { rs->Close(); });
  return table;
}

// The program folder's file names, in the order a listing gives them
// (alphabetical without regard to case).
std::vector<std::string> ProgramFolderFileNames() {
  std::vector<std::string> names;
  // With ec, a folder that cannot be opened gives an empty listing instead of an exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(win::ProgramFolder(), ec)) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError)) names.push_back(entry.path().filename().string());
  }
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return vb::LCase(a) < vb::LCase(b); });
  return names;
}

}  // namespace

bool ListableTableFileName(const std::string& fileName) {
  const std::string lower = vb::LCase(fileName);
  // Lower case comes first, so French.XML passes; "my table.xml" and "old!french.xml" do not.
  // FolderLanguages.xml passes too, and only the field test in HoldsTranslationTable keeps it out
  // of the list.
  return vb::Like(lower, "*.xml") && !vb::Like(lower, "* *.xml") && !vb::Like(lower, "*!*.xml");
}

// The form keeps a reference, so the FolderLanguage must outlive it.
frmSelectLanguage::frmSelectLanguage(FolderLanguage& owner) : WindowForm("frmSelectLanguage"), owner_(owner) {}

std::string frmSelectLanguage::T(const std::string& text) { return owner_.Translator().Translate(text); }

void frmSelectLanguage::Pump() { modQVL::DoEvents(owner_.Tracer()); }

void frmSelectLanguage::SetStatus(const std::string& text) {
  Try([&] { sbLanguage()->SetSimpleText(T(text)); });
}

void frmSelectLanguage::Design() {
  wiring_.clear();
  SetCaption(kChooserCaption);
  SetClientSize(kClientWidth, kClientHeight);
  const forms::Screen& screen = forms::CurrentScreen();
  // The size has to be set before this, because Width() and Height() enter the centring: on a
  // screen 15360 wide, a form of 4800 starts at 5280.
  SetLeft((screen.Width() - Width()) / 2);
  SetTop((screen.Height() - Height()) / 2);

  auto current = Add<forms::Label>("lblLanguage");
  current->Move(60, 210, 2145, 255);
  current->SetCaption("Current Language File:");

  auto text = Add<forms::TextBox>("txtLanguage");
  text->Move(2310, 150, 2325, 345);
  text->SetLocked(true);
  text->SetBackColor(kMenuBarColour);

  auto available = Add<forms::Label>("lblAvailable");
  available->Move(60, 630, 2145, 255);
  available->SetCaption("Available  Language Files:");

  auto list = Add<forms::ComboBox>("cboLanguages");
  list->Move(2310, 600, 2325, 315);
  // A drop-down list takes no typed text, so the choice can only be one of the names FillList
  // added.
  list->SetStyle(kDropDownList);
  wiring_.push_back(list->Events().On("Click", [this](Args&) { cboLanguages_Change(); }));
  // Both events may arrive for one pick; the handler only enables controls, so running it twice
  // changes nothing.
  wiring_.push_back(list->Events().On("Change", [this](Args&) { cboLanguages_Change(); }));

  auto bar = Add<forms::CheckBox>("chkOutlookBar");
  bar->Move(30, 990, 2475, 315);
  bar->SetCaption("Recreate Outlook Bar?");
  bar->SetAlignment(kCaptionLeftOfBox);
  bar->SetState(forms::CheckBox::State::Checked);

  auto apply = Add<forms::CommandButton>("cmdApply");
  apply->Move(2220, 1380, 1215, 435);
  apply->SetCaption("&Apply");
  wiring_.push_back(apply->Events().On("Click", [this](Args&) { cmdApply_Click(); }));

  auto close = Add<forms::CommandButton>("cmdClose");
  close->Move(3450, 1380, 1215, 435);
  close->SetCaption("Cl&ose");
  // Close is the default and the cancel button: Escape presses it, and so does Enter unless
  // another button has the focus.
  close->SetDefault(true);
  close->SetCancel(true);
  wiring_.push_back(close->Events().On("Click", [this](Args&) { cmdClose_Click(); }));

  auto status = Add<forms::StatusBar>("sbLanguage");
  status->Move(0, 1860, 4695, 285);
  status->SetStyle(kSimpleStatusBar);
}

void frmSelectLanguage::OnLoad() {
  Try([&] { SetCaption(T(Caption())); });
  Try([&] { cmdApply()->SetCaption(T(cmdApply()->Caption())); });
  Try([&] { cmdClose()->SetCaption(T(cmdClose()->Caption())); });
  Try([&] { lblLanguage()->SetCaption(T(lblLanguage()->Caption())); });
  Try([&] { lblAvailable()->SetCaption(T(lblAvailable()->Caption())); });
  Try([&] { chkOutlookBar()->SetCaption(T(chkOutlookBar()->Caption())); });
  // Stays off until cboLanguages_Change sees a pick other than the current language.
  Try([&] { chkOutlookBar()->SetEnabled(false); });
}

void frmSelectLanguage::OnActivate() {
  // A window can be activated many times while it is loaded; once the list is filled, later
  // activations stop here.
  if (listed_) return;
  forms::Screen& screen = forms::CurrentScreen();
  Try([&] { screen.SetMousePointer(kHourglass); });
  Try([&] { cmdApply()->SetEnabled(false); });
  Try([&] { cmdClose()->SetEnabled(false); });
  SetStatus(kLoadingFiles);
  Pump();
  FillList();
  const std::string current = owner_.Language().CurrentLanguage();
  Try([&] { txtLanguage()->SetText(current); });
  Try([&] {
    auto list = cboLanguages();
    for (long row = 0; row < list->ListCount(); ++row) {
      // The comparison is exact, case included; without a match no row is selected here.
      if (list->TextOf(row) == current) {
        // A Click raised by this selection enables nothing, since the list's text then equals the
        // current language.
        list->SetListIndex(row);
        break;
      }
    }
  });
  Try([&] { cmdApply()->SetEnabled(false); });
  Try([&] { cmdClose()->SetEnabled(true); });
  SetStatus(kSelectOrClose);
  listed_ = true;
  Try([&] { screen.SetMousePointer(kNormalPointer); });
}

void frmSelectLanguage::FillList() {
  const std::filesystem::path folder = win::ProgramFolder();
  for (const std::string& name : ProgramFolderFileNames()) {
    if (!ListableTableFileName(name)) continue;
    if (HoldsTranslationTable(folder / name)) {
      // français.xml is listed as français, the form in which CurrentLanguage names a language.
      Try([&] { cboLanguages()->AddItem(Variant(vb::Replace(name, ".xml", ""))); });
    }
    Pump();
  }
}

void frmSelectLanguage::OnUnload(bool&) { listed_ = false; }

void frmSelectLanguage::cboLanguages_Change() {
  // Picking the current language back disables nothing again.
  if (cboLanguages()->Text() == owner_.Language().CurrentLanguage()) return;
  chkOutlookBar()->SetEnabled(true);
  cmdApply()->SetEnabled(true);
}

void frmSelectLanguage::cmdApply_Click() {
  forms::Screen& screen = forms::CurrentScreen();
  Try([&] { screen.SetMousePointer(kHourglass); });
  SetStatus(kApplying);

  std::string chosen;
  Try([&] { chosen = cboLanguages()->Text(); });
  Try([&] { cmdApply()->SetEnabled(false); });
  Try([&] { cmdClose()->SetEnabled(false); });
  // CurrentLanguage changes and the tables are made again from the new
  // language's file.
  owner_.SwitchTo(chosen);
  // Read back from the session rather than taken from chosen, because SwitchLanguage keeps the old
  // language when it refuses a name.
  Try([&] { txtLanguage()->SetText(owner_.Language().CurrentLanguage()); });
  Pump();
  Pump();

  const parameters::FolderLanguageNeighbours& n = owner_.Neighbours();
  std::string rootName;
  // If the name cannot be read, rootName stays empty and the steps below still run.
  Try([&] { rootName = n.rootMarker.RootFolderName(); });
  // The flag is true in this call, made only when the box is checked, and false in the later one,
  // made only in a started session.
  if (Test([&] { return chkOutlookBar()->Checked(); }) == Tri::True) Try([&] { n.bars.SetupOutlookBar(rootName, true); });
  Pump();
  Try([&] { n.stores.InitialiseMAPIStores(false); });
  Try([&] { n.folders.ForgetFolderPaths(); });
  Pump();
  if (owner_.Objects().SessionStarted) {
    Try([&] { n.bars.SetupOutlookBar(rootName, false); });
    Try([&] { n.bars.RebuildFirstExplorerBars(); });
  }
  owner_.SaveFolderLanguage(Variant::Nothing(), false);
  Pump();

  Try([&] { cmdClose()->SetEnabled(true); });
  // cmdApply is left off here; picking a language other than the current one turns it on again.
  Try([&] { chkOutlookBar()->SetEnabled(false); });
  SetStatus(kSelectOrClose);
  Try([&] { screen.SetMousePointer(kNormalPointer); });
}

void frmSelectLanguage::cmdClose_Click() {
  listed_ = false;
  Unload();
}

}  // namespace qv::modLanguage
