/*
 * Lets the user tick attachments and choose where they go, and hands the result back through the
 * form's Tag and its boxes. The save type and documents name must be set before OnLoad, which uses
 * them to decide which boxes are enabled and filled. The file rows come from outside through
 * lstFiles(), and Status, run at load, at activation and after each tick, fits the buttons to
 * them. Save and Cancel both only hide the form, so the caller can still read the Tag, the
 * location and the check boxes.
 */
#include "addin/dialogs/frm_save_attachments.h"

#include <cctype>

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/forms/frame_image.h"
#include "platform/windows/message_box.h"

namespace qv::dialogs {

namespace {

std::string SaveAttachmentsLower(std::string text) {
  // The cast keeps bytes above 0x7f from reaching tolower as negative values, for which its
  // behaviour is undefined.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string SaveAttachmentsTrimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  // For two spaces, "ab" and one space, first is 2 and last is 3, so two characters are kept. Line
  // breaks are not trimmed.
  return text.substr(first, last - first + 1);
}

}  // namespace

bool IsWebAddress(const std::string& text) {
  const std::string address = SaveAttachmentsTrimmed(text);
  for (const char c : address) {
    // Compared as unsigned, or bytes from 0x80 up could count as negative and be refused as
    // blanks. A space or line break inside the address ends the test here.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7f) return false;
  }
  const std::string lower = SaveAttachmentsLower(address);
  std::size_t host = 0;
  if (lower.rfind("http://", 0) == 0) {
    host = 7;
  } else if (lower.rfind("https://", 0) == 0) {
    host = 8;
  } else {
    return false;
  }
  // A host must follow: "http://" or "http:///path" names none.
  return host < lower.size() && lower[host] != '/' && lower[host] != '?' && lower[host] != '#';
}

frmSaveAttachments::frmSaveAttachments(const SaveAttachmentsParts& parts)
    : WindowForm("frmSaveAttachments"), parts_(parts) {}

void frmSaveAttachments::Design() {
  wiring_.clear();
  SetCaption("frmSaveAttachments");
  SetClientSize(8835, 4815);
  SetControlBox(true);
  auto frame = Add<forms::Frame>("Frame1");
  frame->Move(60, 120, 7245, 4635);
  frame->SetCaption("Files:");
  auto files = frame->Add<forms::ListBox>("lstFiles");
  files->Move(120, 240, 6975, 3210);
  files->SetStyle(1);
  auto label = frame->Add<forms::Label>("lblSaveAs");
  label->Move(90, 3630, 1335, 195);
  label->SetAlignment(1);
  label->SetAutoSize(true);
  label->SetCaption("Documents Folder:");
  frame->Add<forms::Image>("Image1")->Move(1740, 3600, 240, 240);
  frame->Add<forms::TextBox>("txtLocation")->Move(2010, 3540, 4785, 345);
  auto browse = frame->Add<forms::CommandButton>("cmdBrowse");
  browse->Move(6810, 3550, 315, 315);
  browse->SetStyle(1);
  browse->SetCaption("...");
  browse->SetEnabled(false);
  auto shortcut = frame->Add<forms::CheckBox>("chkReplaceWithShortcut");
  shortcut->Move(2010, 3975, 5145, 315);
  shortcut->SetCaption("Replace Attachments with Shortcuts?");
  shortcut->SetEnabled(false);
  auto open = frame->Add<forms::CheckBox>("chkOpenDocuments");
  open->Move(2010, 4260, 5145, 315);
  open->SetCaption("Open Document Items?");
  // Ticked but greyed. OnLoad does not touch this box, so a change to it comes from outside
  // through chkOpenDocuments().
  open->SetValue(Variant(true));
  open->SetEnabled(false);
  // Never shown: the load sets them and the callers read them.
  auto asDocument = frame->Add<forms::CheckBox>("chkSaveAsDocument");
  asDocument->Move(1740, 4650, 4965, 315);
  asDocument->SetCaption("Save Attachments as Document Items?");
  asDocument->SetVisible(false);
  asDocument->SetEnabled(false);
  auto remove = frame->Add<forms::CheckBox>("chkRemoveAttachments");
  remove->Move(1740, 4650, 5355, 315);
  remove->SetCaption("Remove Attachments from E-Mail?");
  remove->SetVisible(false);
  remove->SetEnabled(false);

  auto selectAll = Add<forms::CommandButton>("cmdSelectAll");
  selectAll->Move(7350, 210, 1455, 495);
  selectAll->SetCaption("&Select All");
  selectAll->SetEnabled(false);
  auto clearAll = Add<forms::CommandButton>("cmdClearAll");
  clearAll->Move(7350, 780, 1455, 495);
  clearAll->SetCaption("&Clear All");
  clearAll->SetEnabled(false);
  auto ok = Add<forms::CommandButton>("cmdOK");
  ok->Move(7350, 3720, 1455, 495);
  ok->SetCaption("&Save");
  ok->SetEnabled(false);
  // Enter and Esc both cancel: nothing is saved by a key pressed in haste.
  auto cancel = Add<forms::CommandButton>("cmdCancel");
  cancel->Move(7350, 4260, 1455, 495);
  cancel->SetCaption("C&ancel");
  cancel->SetDefault(true);
  cancel->SetCancel(true);

  wiring_.push_back(ok->Events().On("Click", [this](Args&) { cmdOK_Click(); }));
  wiring_.push_back(cancel->Events().On("Click", [this](Args&) { cmdCancel_Click(); }));
  wiring_.push_back(browse->Events().On("Click", [this](Args&) { cmdBrowse_Click(); }));
  wiring_.push_back(selectAll->Events().On("Click", [this](Args&) { TickAll(true); }));
  wiring_.push_back(clearAll->Events().On("Click", [this](Args&) { TickAll(false); }));
  wiring_.push_back(files->Events().On("ItemCheck", [this](Args&) { Status(); }));
}

void frmSaveAttachments::OnLoad() {
  Try([&] {
    SetCaption(T("Save Attachments to Documents Folder"));
    cmdCancel()->SetCaption(T("C&ancel"));
    cmdSelectAll()->SetCaption(T("&Select All"));
    cmdClearAll()->SetCaption(T("&Clear All"));
    cmdOK()->SetCaption(T("&Save"));
  });
  Try([&] {
    cmdBrowse()->SetVisible(true);
    cmdBrowse()->SetEnabled(true);
  });
  Try([&] { Ctl<forms::Label>("lblSaveAs")->SetCaption(T("Documents Folder:")); });
  // "FS" makes the removal box available and leaves it unticked. "SP" ticks both removal and
  // shortcuts and turns Browse off. Any other type takes the last branch.
  if (saveType_ == "FS") {
    Try([&] { chkRemoveAttachments()->SetEnabled(true); });
  } else if (saveType_ == "SP") {
    Try([&] { cmdBrowse()->SetEnabled(false); });
    Try([&] {
      chkRemoveAttachments()->SetEnabled(true);
      chkRemoveAttachments()->SetValue(Variant(true));
    });
    Try([&] { chkReplaceWithShortcut()->SetValue(Variant(true)); });
  } else {
    Try([&] { txtLocation()->SetText(documentsName_); });
    Try([&] { chkSaveAsDocument()->SetEnabled(true); });
    SetTag("");
    Status();
    // Leaves before the shared lines below, so the shortcut box stays greyed as Design made it and
    // the document box stays enabled.
    return;
  }
  Try([&] { chkReplaceWithShortcut()->SetEnabled(true); });
  Try([&] { chkSaveAsDocument()->SetEnabled(false); });
  // The close box runs neither button handler, so the Tag emptied here is what the caller finds
  // after it.
  SetTag("");
  Status();
}

void frmSaveAttachments::Status() {
  Try([&] {
    auto list = lstFiles();
    const long ticked = list->SelCount();
    // With no rows 0 < 0 is false, so Select All is off as well.
    cmdSelectAll()->SetEnabled(ticked < list->ListCount());
    cmdClearAll()->SetEnabled(ticked > 0);
    cmdOK()->SetEnabled(ticked > 0);
  });
}

void frmSaveAttachments::TickAll(bool ticked) {
  Try([&] {
    auto list = lstFiles();
    list->SetAllSelected(ticked);
    // Goes back to the first row; an empty list has none to select.
    if (list->ListCount() > 0) list->SetListIndex(0);
  });
  // Called directly, so the buttons do not depend on the list raising ItemCheck for ticks set from
  // code.
  Status();
}

void frmSaveAttachments::cmdOK_Click() {
  std::string tag;
  Try([&] {
    auto list = lstFiles();
    for (long i = 0; i < list->ListCount(); ++i) {
      // Ticking "a.txt" and "c.doc" gives "a.txt;c.doc;". No ticks would give the same empty Tag
      // as Cancel, which is why Status keeps Save off until one is set.
      if (list->Selected(i)) tag += list->List(i).ToString() + ";";
    }
  });
  SetTag(tag);
  Hide();
}

void frmSaveAttachments::cmdCancel_Click() {
  SetTag("");
  Hide();
}

void frmSaveAttachments::cmdBrowse_Click() {
  // The button has two jobs: for "SP" it opens the location as a web address, otherwise it picks a
  // folder starting from the location. An unreadable box counts as empty.
  const std::string location = ValueOr([&] { return txtLocation()->Text(); }, std::string());
  if (saveType_ == "SP") {
    // The location is anyone's text: only a web address goes to the shell,
    // and only as a request to open it.
    if (IsWebAddress(location)) {
      // Trimmed again, because IsWebAddress ignores outer blanks but does not remove them from the
      // caller's text.
      Try([&] { win::CurrentShell().Execute("open", SaveAttachmentsTrimmed(location)); });
    } else {
      Try([&] {
        // Works on a copy: the location's own braces would end the placeholder early, so "c:\{x}"
        // is shown as "{c:\(x)}".
        std::string braced = location;
        for (char& c : braced) {
          if (c == '{') c = '(';
          if (c == '}') c = ')';
        }
        runtime::ShowMessage(parts_.boxes, std::string(kNoWebAddress) + " {" + braced + "}", win::mb::Exclamation);
      });
    }
    return;
  }
  // shared_from_this needs the form to be owned by a shared_ptr, as SaveAttachmentsForms::Make
  // provides. A failing picker gives an empty text.
  const std::string chosen = ValueOr(
      [&] {
        return parts_.picker.BrowseForFolder(Variant(ObjectPtr(shared_from_this())), T("Select A Directory"), location);
      },
      std::string());
  // An empty answer keeps the location already in the box.
  if (!chosen.empty()) Try([&] { txtLocation()->SetText(chosen); });
}

}  // namespace qv::dialogs
