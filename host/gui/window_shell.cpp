#include "host/gui/window_shell.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <iostream>

#include "host/gui/explorer_window.h"
#include "host/gui/item_window.h"
#include "platform/forms/qt/qt_presenter.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/session.h"
#include "platform/windows/event_loop.h"

namespace qv::host::gui {

namespace {

// How often the client's loop is pumped while Qt waits: its timers are
// counted in milliseconds, the shortest the product uses is a second.
constexpr int kPumpIntervalMs = 50;
// Passes without work between two syncs of the windows (a second).
constexpr int kIdlePumpsPerSync = 20;

std::shared_ptr<outlook::ClientWindow> ModelOf(QMainWindow* window) {
  if (auto* explorer = dynamic_cast<ExplorerWindow*>(window)) return explorer->Model();
  if (auto* item = dynamic_cast<ItemWindow*>(window)) return item->Model();
  return nullptr;
}

}  // namespace

WindowShell::WindowShell(outlook::Session& session, win::EventLoop& loop, forms::QtPresenter* presenter)
    : session_(session), loop_(loop), presenter_(presenter) {
  if (presenter_) presenter_->SetErrorHandler([this](const std::string& message) { ActionFailed(message); });
  pump_.setInterval(kPumpIntervalMs);
  connect(&pump_, &QTimer::timeout, this, [this] { Pump(); });
  pump_.start();
  Sync();
}

WindowShell::~WindowShell() {
  if (presenter_) {
    presenter_->SetDialogParent(nullptr);
    presenter_->SetErrorHandler(nullptr);
  }
  for (auto& [model, window] : windows_) delete window.data();
}

void WindowShell::Pump() {
  // The client's loop runs when it has work: a timer due or work posted.
  // Nothing else changes the models while Qt waits, so the windows are
  // brought up to date then, and otherwise only now and again.
  const auto due = loop_.NextDue();
  const bool work = loop_.PendingWork() > 0 || (due && *due <= loop_.Ticks());
  if (work && !loop_.InPump()) {
    Run([this] { loop_.DoEvents(); });
    idlePumps_ = 0;
  } else if (++idlePumps_ >= kIdlePumpsPerSync) {
    idlePumps_ = 0;
    Sync();
  }
}

void WindowShell::SyncSoon() {
  if (syncQueued_) return;
  syncQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    syncQueued_ = false;
    Sync();
  });
}

void WindowShell::ActionFailed(const std::string& message) {
  failures_.push_back(message);
  std::cerr << "quorvel-gui: " << message << "\n";
  if (auto active = session_.ActiveWindow()) {
    if (QMainWindow* window = Find(*active)) window->statusBar()->showMessage(QString::fromUtf8(message.c_str()));
  }
}

QMainWindow* WindowShell::Find(const outlook::ClientWindow& window) const {
  auto at = windows_.find(&window);
  return at == windows_.end() ? nullptr : at->second.data();
}

ExplorerWindow* WindowShell::WindowOf(const outlook::Explorer& explorer) const {
  return dynamic_cast<ExplorerWindow*>(Find(explorer));
}

ItemWindow* WindowShell::WindowOf(const outlook::Inspector& inspector) const {
  return dynamic_cast<ItemWindow*>(Find(inspector));
}

void WindowShell::Sync() {
  if (syncing_) return;
  syncing_ = true;
  // Windows whose model closed go first, so a model made since at the same
  // place gets a window of its own.
  for (auto at = windows_.begin(); at != windows_.end();) {
    auto model = at->second ? ModelOf(at->second.data()) : nullptr;
    if (model && model->IsOpen()) {
      ++at;
      continue;
    }
    if (at->second) {
      at->second->hide();
      at->second->deleteLater();
    }
    if (shownActive_ == at->first) {
      shownActive_ = nullptr;
      if (presenter_) presenter_->SetDialogParent(nullptr);
    }
    at = windows_.erase(at);
  }
  for (const auto& explorer : session_.ExplorerList()->List()) {
    if (!explorer->IsOpen() || !explorer->Visible() || windows_.count(explorer.get())) continue;
    auto* window = new ExplorerWindow(explorer, *this);
    windows_[explorer.get()] = window;
    window->Sync();
    window->show();
  }
  for (const auto& inspector : session_.InspectorList()->List()) {
    if (!inspector->IsOpen() || !inspector->Shown() || windows_.count(inspector.get())) continue;
    auto* window = new ItemWindow(inspector, *this);
    windows_[inspector.get()] = window;
    window->Sync();
    window->show();
  }
  for (auto& [model, window] : windows_) {
    if (auto* explorer = dynamic_cast<ExplorerWindow*>(window.data())) explorer->Sync();
    if (auto* item = dynamic_cast<ItemWindow*>(window.data())) item->Sync();
  }
  auto active = session_.ActiveWindow();
  if (active && active.get() != shownActive_) {
    shownActive_ = active.get();
    if (QMainWindow* window = Find(*active)) {
      window->raise();
      window->activateWindow();
      if (presenter_) presenter_->SetDialogParent(window);
    }
  }
  syncing_ = false;
  if (session_.HasQuit()) QApplication::exit(0);
}

int WindowShell::Exec() {
  Sync();
  if (session_.HasQuit()) return 0;
  return QApplication::exec();
}

}  // namespace qv::host::gui
