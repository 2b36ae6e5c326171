/*
 * Gives the graphical tests their one QApplication and the means to act on it. App() makes the
 * application at its first call. Settle() runs queued events in the test's own flow, while
 * WhenModal() polls with a timer, because a modal call blocks the test and its answer must come
 * from inside the dialog's loop.
 */
#include "platform/forms/qt/tests/qt_fixture.h"

#include <cstdio>

#include <QElapsedTimer>
#include <QEventLoop>

namespace qv::forms::qttest {

namespace {
// The offscreen platform says on every dialog and window that it cannot pass
// size hints on or raise a window; everything else Qt says is kept.
void FixtureMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (message.contains("propagateSizeHints") || message.contains("does not support raise()")) return;
  std::fprintf(stderr, "%s\n", qPrintable(message));
  (void)type;
}
}  // namespace

QApplication& App() {
  // QApplication keeps a reference to argc and uses argv for its whole life, so they are static.
  static int argc = 1;
  static char name[] = "platform_forms_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    // Qt reads the platform while the application is constructed, so it is set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(FixtureMessages);
    return new QApplication(argc, argv);
  }();
  return *app;
}

void Settle() {
  // Handling one event may queue others, hence several passes.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WhenModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer();
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act, started] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) modal = QApplication::activePopupWidget();
    if (modal && modal->isVisible()) {
      // The timer stops before `act` runs, since `act` may itself process events and would
      // otherwise be called again.
      timer->stop();
      timer->deleteLater();
      act(modal);
      return;
    }
    if (started->elapsed() > 5000) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal window came up";
    }
  });
  timer->start();
}

}  // namespace qv::forms::qttest
