#pragma once
// The session's core: the five services every module is built with (the
// tracer, the session's objects, the message boxes, the status window, the
// translator) and the state they stand on (the user's locale and language,
// the session's values, the status window's module state).
//
// Takes: the client's Application. Gives: `services` (runtime::SessionCore)
// and the language, the session state and the status window's module
// state. Built first, dropped last: everything else may hold these.
#include <memory>

#include "addin/dialogs/frm_status.h"
#include "addin/dialogs/status_window_service.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/locale_text.h"
#include "addin/parameters/translate.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/extended_msg_box.h"
#include "addin/runtime/session_core.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/shared_changes.h"
#include "addin/runtime/show_message.h"
#include "addin/session/wiring/port.h"
#include "platform/outlook/application.h"

namespace qv::session::wiring {

// Other users' commits, as the client's change watch counted them.
class ClientSharedChanges final : public runtime::SharedChanges {
 public:
  explicit ClientSharedChanges(std::weak_ptr<outlook::Application> client) : client_(std::move(client)) {}
  std::uint64_t OthersCommits() const override {
    const auto client = client_.lock();
    const auto session = client ? client->LiveSession() : nullptr;
    return session ? session->OtherSessionsCommits() : 0;
  }
  bool RaisingOthersChange() const override {
    const auto client = client_.lock();
    const auto session = client ? client->LiveSession() : nullptr;
    return session && session->RaisingOtherSessionsChange();
  }

 private:
  std::weak_ptr<outlook::Application> client_;
};

struct CoreWiring {
  explicit CoreWiring(const std::shared_ptr<outlook::Application>& client)
      : application(client), objects(Variant(ObjectPtr(client))) {}
  CoreWiring(const CoreWiring&) = delete;
  CoreWiring& operator=(const CoreWiring&) = delete;

  std::weak_ptr<outlook::Application> application;
  ClientSharedChanges sharedChanges{application};
  // Every port of the session, so the connection phase can be checked.
  PortList ports;
  // The execution tracer's state, which every part that traces is given:
  // first, so that it outlives them all.
  modQVL::ExecutionLog tracer;
  // The user's locale and the language: early, so that the translation,
  // which reaches the language, never outlives it.
  modLanguage::UserLocale locale = modLanguage::UserLocale::FromEnvironment();
  modLanguage::LanguageSession language{locale, tracer};
  // The session's objects and values, the translation of visible texts, the
  // status window and the product's message box.
  runtime::SessionObjects objects;
  runtime::SessionState state;
  modLanguage::SessionTranslator translator{language};
  dialogs::StatusModuleState statusModule{tracer, translator, state};
  dialogs::StatusWindowService statusWindow{statusModule};
  mExtendedMsgBox::CaptionList captions;
  modLanguage::ProductMessageBox boxes{translator, statusWindow, objects, state, captions};

  runtime::SessionCore services{tracer, objects, boxes, statusWindow, translator};
};

}  // namespace qv::session::wiring
