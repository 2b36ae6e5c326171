#pragma once
// What a person does in a window (a click, a choice, typing) runs into the
// models and from there into the add-in's handlers; a failure there is
// reported to the person and the windows go on. Every window of the shell
// takes its person's actions through one runner.
#include <functional>
#include <string>

namespace qv::host::gui {

class PersonActions {
 public:
  virtual ~PersonActions() = default;
  // Runs the action; an automation error or other failure it raises is
  // reported (ActionFailed). Afterwards every window is brought up to date
  // with the models, once the event being handled is done.
  void Run(const std::function<void()>& action);
  // Shows the windows as the models now are, once the event being handled
  // is done.
  virtual void SyncSoon() = 0;
  virtual void ActionFailed(const std::string& message) = 0;
};

}  // namespace qv::host::gui
