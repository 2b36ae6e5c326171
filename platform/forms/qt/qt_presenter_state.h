#pragma once
// What the graphical presenter keeps: the windows of the shown forms and the
// modal loops that wait on them. Internal to this library.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QEventLoop>
#include <QPointer>

#include "platform/forms/qt/form_window.h"
#include "platform/forms/qt/qt_presenter.h"

namespace qv::forms {

struct QtPresenter::State {
  struct Shown {
    QPointer<qtui::FormWindow> window;
    std::weak_ptr<WindowForm> form;
    QEventLoop* modalLoop = nullptr;
  };
  std::function<void(const std::string&)> onError;
  QPointer<QWidget> dialogParent;
  win::EventLoop* loop = nullptr;
  std::uint64_t hookId = 0;
  std::map<const WindowForm*, Shown> windows;
  // The program-wide pointer (Screen.MousePointer) shown over every window.
  int screenPointer = 0;

  WidgetOptions Options() const {
    WidgetOptions o;
    o.onError = onError;
    return o;
  }
  QWidget* DialogParent() const { return dialogParent.data(); }
};

}  // namespace qv::forms
