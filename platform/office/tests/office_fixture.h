#pragma once
// A small desktop for the command-bar tests: one Office, windows opened with
// a host that records the built-in actions it is asked to run, and a private
// clipboard.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/controls.h"
#include "platform/office/office.h"
#include "platform/office/popup.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"

namespace qv::office::testing {

// Stands for the mail client's Explorer or Inspector object.
class FakeWindowObject : public Object {
 public:
  explicit FakeWindowObject(std::string type) : type_(std::move(type)) {}
  std::string TypeName() const override { return type_; }

 private:
  std::string type_;
};

class FakeHost : public CommandBarHost {
 public:
  FakeHost(std::string caption, std::string type)
      : caption(std::move(caption)), object(std::make_shared<FakeWindowObject>(std::move(type))) {}
  std::string WindowCaption() const override { return caption; }
  Variant WindowObject() const override { return Variant(ObjectPtr(object)); }
  void RunDefaultAction(const DefaultActionRecord& action) override { ran.push_back(action); }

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

  Window Open(WindowKind kind, std::string caption, std::string context = {}) {
    auto host = std::make_shared<FakeHost>(caption, kind == WindowKind::Inspector ? "Inspector" : "Explorer");
    hosts_.push_back(host);
    return Window{host, CommandBarSet::Open(office, kind, host, std::move(context))};
  }

  static std::shared_ptr<CommandBarButton> AsButton(const ControlPtr& c) {
    return std::dynamic_pointer_cast<CommandBarButton>(c);
  }
  static std::shared_ptr<CommandBarComboBox> AsCombo(const ControlPtr& c) {
    return std::dynamic_pointer_cast<CommandBarComboBox>(c);
  }
  static std::shared_ptr<CommandBarPopup> AsPopup(const ControlPtr& c) {
    return std::dynamic_pointer_cast<CommandBarPopup>(c);
  }
  // A custom button with `tag` appended to the bar.
  static std::shared_ptr<CommandBarButton> AddButton(const BarPtr& bar, const std::string& tag, bool temporary = true) {
    auto b = AsButton(bar->Add(mso::ControlButton, 0, {}, 0, temporary));
    b->SetTag(tag);
    b->SetCaption(tag);
    return b;
  }
  static ControlPtr FindById(const WindowPtr& w, std::int32_t id) {
    FindCriteria c;
    c.id = id;
    return w->Bars()->FindControl(c);
  }
  static ControlPtr FindByTag(const BarPtr& bar, const std::string& tag, bool recursive = false) {
    FindCriteria c;
    c.tag = tag;
    c.recursive = recursive;
    return bar->FindControl(c);
  }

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
  void Listen(const ControlPtr& control, std::string name, std::optional<bool> setCancel = std::nullopt) {
    connections_.push_back(control->Events().Connect(
        "", [this, name, setCancel](std::string_view event, Args& args) {
          Heard h{name + ":" + std::string(event), args.at(0).AsObject(), false};
          if (args.size() > 1) {
            h.cancelSeen = args[1].ToBool();
            if (setCancel) args[1] = Variant(*setCancel);
          }
          heard.push_back(h);
        }));
  }
  std::vector<std::string> Sinks() const {
    std::vector<std::string> out;
    for (const auto& h : heard) out.push_back(h.sink);
    return out;
  }
  void Forget() { heard.clear(); }

  std::vector<Heard> heard;

 private:
  std::vector<Connection> connections_;
};

}  // namespace qv::office::testing
