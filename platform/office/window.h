#pragma once
// The command bars of one window (an explorer, an inspector, a document).
// The window's owner creates the set when the window opens, tells it the
// window's context (the message class of the folder or item it shows) and
// calls WindowClosed when the window goes: temporary bars and controls end
// there, permanent ones live on in the window kind's customisation store.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/variant.h"
#include "platform/office/commandbars.h"

namespace qv::office {

class CommandBarComboBox;

class Office;

enum class WindowKind { Explorer, Inspector, Document };
const char* KindName(WindowKind kind);

// A built-in control's action that ran because nobody cancelled it.
struct DefaultActionRecord {
  std::int32_t windowId = 0;
  WindowKind kind = WindowKind::Explorer;
  std::string windowCaption;
  std::int32_t controlId = 0;
  std::string caption;
  std::string action;
};

// What the bars need of the window that carries them.
class CommandBarHost {
 public:
  virtual ~CommandBarHost() = default;
  virtual std::string WindowCaption() const = 0;
  // The window object a top-level bar gives as its Parent (an Explorer or
  // Inspector); Nothing when the host has none.
  virtual Variant WindowObject() const { return Variant::Nothing(); }
  // Runs a built-in control's own action (save, send, print ...). Called
  // after Office has recorded it.
  virtual void RunDefaultAction(const DefaultActionRecord& action) { (void)action; }
};

class CommandBarSet : public std::enable_shared_from_this<CommandBarSet> {
  struct Key {};

 public:
  // Opens the bars of a new window of `kind`: the kind's built-in layout,
  // then the permanent customisations its store keeps.
  static std::shared_ptr<CommandBarSet> Open(Office& office, WindowKind kind,
                                             std::weak_ptr<CommandBarHost> host = {}, std::string context = {});
  CommandBarSet(Key, Office& office, WindowKind kind, std::weak_ptr<CommandBarHost> host, std::string context);
  ~CommandBarSet();
  CommandBarSet(const CommandBarSet&) = delete;
  CommandBarSet& operator=(const CommandBarSet&) = delete;

  std::int32_t WindowId() const { return id_; }
  WindowKind Kind() const { return kind_; }
  std::string Caption() const;
  Variant WindowObject() const;
  std::shared_ptr<CommandBarHost> Host() const { return host_.lock(); }
  Office* Owner() const { return office_; }
  bool IsOpen() const { return open_; }

  // The window's CommandBars (raises once the window has closed).
  std::shared_ptr<CommandBars> Bars() const;

  // The message class the window shows ("IPM.Contact", "IPM.Note" ...);
  // built-in controls with context patterns appear only where they match.
  void SetContext(std::string messageClass) { context_ = std::move(messageClass); }
  const std::string& Context() const { return context_; }

  // Every control of every bar, depth first, absent ones included.
  std::vector<ControlPtr> AllControls() const;
  // The same controls in the same order, handed to `visit` one by one
  // instead of gathered: the fan-out of every click walks all of them.
  void ForEachControl(const std::function<void(const ControlPtr&)>& visit) const;
  // For a person driving the window: the first control a person can click
  // whose caption (ampersands and case ignored) or Tag equals `text`.
  ControlPtr FindClickable(std::string_view text) const;
  // For a person choosing in a list: the first drop-down list or combo box
  // a person can reach whose caption (ampersands and case ignored) or Tag
  // equals `text`.
  std::shared_ptr<CommandBarComboBox> FindChoosable(std::string_view text) const;

  // The window has closed: the store keeps the permanent customisations
  // made here, then every bar and control of the window is gone.
  void WindowClosed();

  // For Office and the store: a default action ran in this window.
  void RunDefaultAction(const CommandBarControl& control);
  void Detach() { office_ = nullptr; }

 private:
  void Close();

  Office* office_;
  WindowKind kind_;
  std::weak_ptr<CommandBarHost> host_;
  std::string context_;
  std::int32_t id_ = 0;
  bool open_ = true;
  std::shared_ptr<CommandBars> bars_;
};

using WindowPtr = std::shared_ptr<CommandBarSet>;

}  // namespace qv::office
