#pragma once
// The windows of a running client: one Qt window for every explorer and
// item window the client has open and shown, made when the client opens
// one (the person's double click, the add-in's Display) and closed when the
// client closes it. The shell pumps the client's event loop (its timers and
// posted work) while Qt runs, brings every window up to date with the
// models after each of a person's actions, after each pump that ran work
// and once a second besides, raises the window the client made active, and ends Qt's loop when the client has
// quit.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <string>

#include "host/gui/person_action.h"

class QMainWindow;

namespace qv::outlook {
class ClientWindow;
class Explorer;
class Inspector;
class Session;
}  // namespace qv::outlook

namespace qv::win {
class EventLoop;
}

namespace qv::forms {
class QtPresenter;
}

namespace qv::host::gui {

class ExplorerWindow;
class ItemWindow;

class WindowShell : public QObject, public PersonActions {
 public:
  // With the presenter of the boxes and window forms, when there is one:
  // its boxes come up over the active window, and a failure of a person's
  // action in its windows is reported as the shell's own.
  WindowShell(outlook::Session& session, win::EventLoop& loop, forms::QtPresenter* presenter = nullptr);
  ~WindowShell() override;

  // Makes and closes windows to match the client's, and shows each as its
  // model is now.
  void Sync();
  // Runs Qt's loop until the client has quit; 0.
  int Exec();

  outlook::Session& Session() const { return session_; }
  ExplorerWindow* WindowOf(const outlook::Explorer& explorer) const;
  ItemWindow* WindowOf(const outlook::Inspector& inspector) const;
  // The messages of failed actions, oldest first.
  const std::vector<std::string>& Failures() const { return failures_; }

  // PersonActions
  void SyncSoon() override;
  void ActionFailed(const std::string& message) override;

 private:
  void Pump();
  QMainWindow* Find(const outlook::ClientWindow& window) const;

  outlook::Session& session_;
  win::EventLoop& loop_;
  forms::QtPresenter* presenter_;
  QTimer pump_;
  bool syncQueued_ = false;
  int idlePumps_ = 0;
  bool syncing_ = false;
  std::map<const outlook::ClientWindow*, QPointer<QMainWindow>> windows_;
  const outlook::ClientWindow* shownActive_ = nullptr;
  std::vector<std::string> failures_;
};

}  // namespace qv::host::gui
