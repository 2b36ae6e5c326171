#pragma once
// The user of a GoogleTest test: the headless presenter of platform/forms,
// whose failures (an unexpected box, a script that does not fit the box, an
// expectation not met) fail the running test.
//
//   ScriptedUser user;                       // becomes the current presenter
//   user.ExpectBox("*waiting to be processed*").Press("&Snooze");
#include "platform/forms/headless_box_presenter.h"

namespace qv::testing {

class ScriptedUser : public forms::HeadlessPresenter {
 public:
  // Installs itself as the current presenter unless `install` is false.
  explicit ScriptedUser(bool install = true);
};

}  // namespace qv::testing
