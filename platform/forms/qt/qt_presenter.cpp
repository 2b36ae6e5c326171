#include "platform/forms/qt/qt_presenter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>

#include "platform/forms/qt/form_page_widget.h"
#include "platform/forms/qt/qt_presenter_state.h"
#include "platform/forms/qt/view_binding.h"
#include "platform/forms/window_form.h"
#include "platform/windows/event_loop.h"

namespace qv::forms {

QtPresenter::QtPresenter(bool install) : state_(std::make_unique<State>()) {
  if (install) install_.emplace(*this);
}

QtPresenter::~QtPresenter() {
  install_.reset();
  DetachLoop();
  if (state_->screenPointer != 0) QApplication::restoreOverrideCursor();
  for (auto& [form, shown] : state_->windows) {
    if (shown.modalLoop) shown.modalLoop->quit();
    delete shown.window.data();
  }
}

void QtPresenter::SetErrorHandler(std::function<void(const std::string&)> handler) {
  state_->onError = std::move(handler);
}

void QtPresenter::SetDialogParent(QWidget* parent) { state_->dialogParent = parent; }

void QtPresenter::AttachLoop(win::EventLoop& loop) {
  DetachLoop();
  state_->loop = &loop;
  State* state = state_.get();
  Screen* screen = &GetScreen();
  state_->hookId = loop.AddPumpHook([state, screen](std::uint64_t) {
    // Screen.MousePointer (the hourglass of a long operation) over everything.
    int pointer = screen->MousePointer();
    if (pointer != state->screenPointer) {
      if (state->screenPointer != 0) QApplication::restoreOverrideCursor();
      if (pointer != 0) QApplication::setOverrideCursor(QCursor(qtui::PointerShape(pointer)));
      state->screenPointer = pointer;
    }
    // The windows read their forms again (captions, sizes) and Qt delivers
    // what the person did meanwhile, as DoEvents dispatches the messages.
    for (auto& [form, shown] : state->windows) {
      if (!shown.window) continue;
      shown.window->ReadForm();
      RefreshWidgets(shown.window);
    }
    QCoreApplication::processEvents();
  });
}

void QtPresenter::DetachLoop() {
  if (state_->loop) state_->loop->RemovePumpHook(state_->hookId);
  state_->loop = nullptr;
}

QWidget* QtPresenter::WindowOf(const WindowForm& form) const {
  auto it = state_->windows.find(&form);
  return it == state_->windows.end() ? nullptr : it->second.window.data();
}

void QtPresenter::FormShown(WindowForm& form, bool modal) {
  auto& shown = state_->windows[&form];
  auto self = std::static_pointer_cast<WindowForm>(form.shared_from_this());
  // A form loaded again has new controls: its window is built anew.
  if (shown.window && shown.window->BuiltForLoad() != form.LoadCount()) {
    shown.window->hide();
    shown.window->deleteLater();
    shown.window = nullptr;
  }
  if (!shown.window) shown.window = new qtui::FormWindow(self, state_->Options());
  shown.form = self;
  shown.window->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  shown.window->ReadForm();
  shown.window->show();
  shown.window->raise();
  shown.window->activateWindow();
}

void QtPresenter::FormHidden(WindowForm& form) {
  auto it = state_->windows.find(&form);
  if (it == state_->windows.end()) return;
  if (it->second.window) it->second.window->hide();
  if (it->second.modalLoop) it->second.modalLoop->quit();
}

void QtPresenter::FormUnloaded(WindowForm& form) {
  auto it = state_->windows.find(&form);
  if (it == state_->windows.end()) return;
  if (it->second.modalLoop) it->second.modalLoop->quit();
  if (it->second.window) {
    it->second.window->hide();
    // A person's click inside the window may be what unloaded it: the
    // window goes once Qt is done with that click.
    it->second.window->deleteLater();
  }
  state_->windows.erase(it);
}

void QtPresenter::RunModal(WindowForm& form) {
  if (!form.Visible()) return;
  QEventLoop loop;
  state_->windows[&form].modalLoop = &loop;
  // The form may have been hidden by a handler between the show and now.
  if (form.Visible()) loop.exec();
  auto it = state_->windows.find(&form);
  if (it != state_->windows.end()) it->second.modalLoop = nullptr;
}

}  // namespace qv::forms
