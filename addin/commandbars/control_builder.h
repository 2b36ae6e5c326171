#pragma once
// The one routine through which the add-in puts its own controls on the
// client's command bars (AddCommandBarControl): the explorer's toolbar and
// menus, the search windows' link buttons, the item window's bars and the
// Outlook Bar popup. Each control is made as asked, wrapped for the class
// that owns the window (a button wrapper for a button, a combo-box wrapper
// for anything else) and the wrapper registered in the collection the
// caller gives. Beside it the face a button that makes items of a kind
// shows (SetFace).
#include <cstdint>
#include <string>

#include "addin/commandbars/combo_builders.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::modCommandBar {

inline constexpr std::int32_t kControlButton = 1;
inline constexpr std::int32_t kControlEdit = 2;
inline constexpr std::int32_t kControlDropdown = 3;
inline constexpr std::int32_t kControlComboBox = 4;
inline constexpr std::int32_t kControlPopup = 10;

// What a control is made with. Texts "" and numbers 0 say nothing.
struct ControlRequest {
  Variant bar = Variant::Nothing();  // the command bar or popup it goes on
  std::string caption{};             // set as it is (callers translate it)
  std::string tag{};                 // "Save and Close" reuses the client's button
  bool beginGroup = false;
  std::int32_t type = kControlButton;
  std::int32_t style = 0;
  Variant comboTag = Variant();  // a Collection: the combo wrapper's hidden values
  std::int32_t faceId = 0;
  std::string faceFile{};  // a picture file of the program folder
  std::string toolTip{};   // translated here
  std::string faceMessageClass{};
  std::int32_t width = 0;
  std::int32_t dropDownWidth = 0;
  std::int32_t before = 0;  // 1 is first; 0 appends
};

// The button wrapper (clsCommandBarButton) of the command dispatcher: a new
// wrapper bound to the control, referring to `parent`, with the ItemID
// given; with `join` it also joins the Controls of a parent of the
// program's classes (its ParentItemClass set), else it only refers to it.
class ButtonWrappers {
 public:
  virtual ~ButtonWrappers() = default;
  virtual Variant NewButtonWrapper(const Variant& control, const Variant& parent, const std::string& itemId,
                                   bool join) = 0;
};

// What faces ask of the client and the folder model.
class FaceSources {
 public:
  virtual ~FaceSources() = default;
  // The command bars of the client's active explorer; Nothing without one.
  virtual Variant ActiveExplorerBars() = 0;
  // Whether the folder is the user's default folder of that number.
  virtual bool IsDefaultFolder(const Variant& folder, std::int32_t which) = 0;
  // GetAliasByFolder.
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  // Whether the session found the client's Outlook Bar pane.
  virtual bool OutlookBarPaneFound() = 0;
};

// The keyed catalogue's answer for a type-0 request: the control built (or
// Nothing) and whether the key was one of the catalogue's.
class KeyedControls {
 public:
  virtual ~KeyedControls() = default;
  virtual bool BuildKeyed(const Variant& owner, const Variant& controls, const ControlRequest& request,
                          Variant& control) = 0;
};

class ControlBuilder {
 public:
  ControlBuilder(modQVL::ExecutionLog& tracer, runtime::Translator& translator, FaceSources& faces,
                 ButtonWrappers& buttons, ComboBuilders& combos)
      : tracer_(tracer), translator_(translator), faces_(faces), buttons_(buttons), combos_(combos) {}

  // The keyed catalogue, which builds on this builder (joined once both
  // exist); without it a type-0 request is an unknown key.
  void SetKeyedControls(KeyedControls* keyed) { keyed_ = keyed; }

  // AddCommandBarControl(owner, bar, caption, controls, tag, ...): the
  // control made, or Nothing. Every step passes its failure over.
  Variant AddCommandBarControl(const Variant& owner, const Variant& controls, const ControlRequest& request);
  // The wrapper of a made control for the owner, registered in `controls`;
  // the wrapper.
  Variant WrapControl(const Variant& owner, const Variant& controls, const Variant& control, std::int32_t type,
                      const Variant& comboTag);
  // SetFace(control, message class, folder): the face of the kind of item,
  // the button enabled where the folder is the user's own of that kind.
  void SetFace(const Variant& control, const std::string& messageClass, const Variant& folder);
  // The face copied from the client's built-in control of that Id, the
  // clipboard given back as it was; false when no such control is found.
  bool CopyBuiltInFace(const Variant& control, std::int32_t id);
  // The picture of a file of the program folder pasted as the face; the
  // clipboard given back as it was. A missing file changes nothing.
  void PasteFaceFile(const Variant& control, const std::string& file);

  ComboBuilders& Combos() { return combos_; }
  runtime::Translator& Translator() { return translator_; }
  modQVL::ExecutionLog& Tracer() { return tracer_; }

 private:
  modQVL::ExecutionLog& tracer_;
  runtime::Translator& translator_;
  FaceSources& faces_;
  ButtonWrappers& buttons_;
  ComboBuilders& combos_;
  KeyedControls* keyed_ = nullptr;
};

}  // namespace qv::modCommandBar
