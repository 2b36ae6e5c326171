#pragma once
// frmSelectLanguage ("Language Settings"): lists the translation tables of
// the program folder and applies the one the user picks - CurrentLanguage
// and the tables change, the Outlook Bar group and the first explorer
// window's toolbar are built again in the new language, and the choice is
// stored for the folder set. Shown modally, by the folder language check's
// No and by the command "Language Settings".
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/events.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/window_form.h"

namespace qv::modLanguage {

class FolderLanguage;

class frmSelectLanguage : public forms::WindowForm {
 public:
  // Client area at design time, in twips.
  static constexpr double kClientWidth = 4695;
  static constexpr double kClientHeight = 2145;
  // Window style of the design (the forms layer keeps no such properties):
  // fixed single border, no minimise or maximise button, centred on its
  // owner.
  static constexpr int kBorderStyle = 1;
  static constexpr bool kMinButton = false;
  static constexpr bool kMaxButton = false;
  static constexpr int kStartUpPosition = 1;
  // The pointers the chooser shows while it works and afterwards.
  static constexpr int kHourglass = 11;
  static constexpr int kNormalPointer = 0;
  // The system colour of the menu bar (vbMenuBar), txtLanguage's background.
  static constexpr long kMenuBarColour = -2147483644;  // &H80000004

  explicit frmSelectLanguage(FolderLanguage& owner);

  // Whether the list has been filled since the form was loaded.
  bool Listed() const { return listed_; }

  std::shared_ptr<forms::Label> lblLanguage() { return Ctl<forms::Label>("lblLanguage"); }
  std::shared_ptr<forms::TextBox> txtLanguage() { return Ctl<forms::TextBox>("txtLanguage"); }
  std::shared_ptr<forms::Label> lblAvailable() { return Ctl<forms::Label>("lblAvailable"); }
  std::shared_ptr<forms::ComboBox> cboLanguages() { return Ctl<forms::ComboBox>("cboLanguages"); }
  std::shared_ptr<forms::CheckBox> chkOutlookBar() { return Ctl<forms::CheckBox>("chkOutlookBar"); }
  std::shared_ptr<forms::CommandButton> cmdApply() { return Ctl<forms::CommandButton>("cmdApply"); }
  std::shared_ptr<forms::CommandButton> cmdClose() { return Ctl<forms::CommandButton>("cmdClose"); }
  std::shared_ptr<forms::StatusBar> sbLanguage() { return Ctl<forms::StatusBar>("sbLanguage"); }

 protected:
  void Design() override;
  void OnLoad() override;
  void OnActivate() override;
  void OnUnload(bool& cancel) override;

 private:
  // The table files of the program folder, in the list's order.
  void FillList();
  void cboLanguages_Change();
  void cmdApply_Click();
  void cmdClose_Click();
  void SetStatus(const std::string& text);
  void Pump();
  std::string T(const std::string& text);

  FolderLanguage& owner_;
  bool listed_ = false;
  std::vector<Connection> wiring_;
};

// Whether a file of the program folder may hold a translation table the
// chooser lists: its name in lower case is like "*.xml", with no blank and no
// "!" in it.
bool ListableTableFileName(const std::string& fileName);

}  // namespace qv::modLanguage
