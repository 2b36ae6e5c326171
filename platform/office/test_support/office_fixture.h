#pragma once
// A small desktop for the command-bar tests: one Office, windows opened with
// a host that records the built-in actions it is asked to run, and a private
// clipboard. Only declarations here: the bodies are compiled once, in
// platform_office_testsupport. A test includes the control headers it uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/events.h"
#include "platform/office/office.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"

namespace qv::office {
class CommandBarButton;
class CommandBarComboBox;
class CommandBarPopup;
}  // namespace qv::office

namespace qv::office::testing {

// Stands for the mail client's Explorer or Inspector object.
class FakeWindowObject : public Object {
 public:
  explicit FakeWindowObject(std::string type);
  std::string TypeName() const override;

 private:
  std::string type_;
};

class FakeHost : public CommandBarHost {
 public:
  FakeHost(std::string caption, std::string type);
  std::string WindowCaption() const override;
  Variant WindowObject() const override;
  void RunDefaultAction(const DefaultActionRecord& action) override;

  std::string caption;
  std::shared_ptr<FakeWindowObject> object;
  std::vector<DefaultActionRecord> ran;
};

class OfficeTest : public ::testing::Test {
 protected:
  struct Window {
    std::shared_ptr<FakeHost> host;
    WindowPtr bars;
  };

  Window Open(WindowKind kind, std::string caption, std::string context = {});

  static std::shared_ptr<CommandBarButton> AsButton(const ControlPtr& c);
  static std::shared_ptr<CommandBarComboBox> AsCombo(const ControlPtr& c);
  static std::shared_ptr<CommandBarPopup> AsPopup(const ControlPtr& c);
  // A custom button with `tag` appended to the bar.
  static std::shared_ptr<CommandBarButton> AddButton(const BarPtr& bar, const std::string& tag,
                                                     bool temporary = true);
  static ControlPtr FindById(const WindowPtr& w, std::int32_t id);
  static ControlPtr FindByTag(const BarPtr& bar, const std::string& tag, bool recursive = false);

  Office office;
  win::EventLoop loop;  // with a desktop, and its clipboard, of this test's own
  win::ScopedCurrent<win::EventLoop> useLoop{loop};
  win::Clipboard& clipboard = loop.GetDesktop().GetClipboard();

 private:
  std::vector<std::shared_ptr<FakeHost>> hosts_;
};

// Records every Click or Change heard by sinks it connects, by sink name.
class Ear {
 public:
  struct Heard {
    std::string sink;
    ObjectPtr ctrl;
    bool cancelSeen = false;
  };

  // Connects a sink named `name` to `control`; the sink sets CancelDefault
  // to `setCancel` when given.
  void Listen(const ControlPtr& control, std::string name, std::optional<bool> setCancel = std::nullopt);
  std::vector<std::string> Sinks() const;
  void Forget() { heard.clear(); }

  std::vector<Heard> heard;

 private:
  std::vector<Connection> connections_;
};

}  // namespace qv::office::testing
