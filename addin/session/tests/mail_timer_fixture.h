#pragma once
// What the tests of both mail queues stand on: a store session with the
// session's status window, translator, state, user activity, timers on the
// virtual clock and the product's message box for the queue's question.
#include <cstdint>

#include "addin/runtime/test_support/timer_support.h"
#include "addin/session/folder_item_services.h"
#include "addin/session/mail_timer_queue.h"
#include "addin/stores/test_support/store_session_fixture.h"

namespace qv::session::test {

class MailTimerTest : public stores::test::StoreSessionTest {
 protected:
  // The user moves the mouse: busy at the next look.
  void MoveCursor() {
    cursor += 10;
    env.Keyboard().SetCursorPos({cursor, cursor});
  }
  void Tick(std::int32_t ms) { env.Loop().Advance(ms); }
  MailTimerNeighbours MailTimer() {
    return {tracer, objects, state, status, translator, loaded, activity, timers, timerNeighbours, prompt};
  }

  runtime::test::FakeStatusWindow status;
  runtime::test::FakeTranslator translator;
  runtime::SessionState state;
  modWinAPI::UserActivity activity;
  runtime::test::FakeDeferredActionNeighbours above;
  runtime::test::FakeClientFolders clientFolders;
  runtime::DeferredActionNeighbours timerNeighbours{objects, state, above, above, above, above, above, clientFolders};
  modTimer::TimerModule timers;
  mExtendedMsgBox::CaptionList captions;
  modLanguage::ProductMessageBox productBox{translator, status, objects, state, captions};
  SessionMailPrompt prompt{productBox};
  int cursor = 0;
};

}  // namespace qv::session::test
