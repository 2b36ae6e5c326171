#pragma once
// One named function of a custom form's own script, run in a script control
// of its own: the contact form's "After_Item_Close" when a contact window
// closes. Only the script of the form published for the item's class runs:
// a one-off form that a message carries with it (a received message may
// bring one) runs nothing.
#include <string>

#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::controls {

// GetFormScriptFunction: the text of that function of the item's form
// script (FormDescription.ScriptText), made public: "Public function " +
// name, the text after the first "function <name>" (any case; a function
// whose name only begins so counts too) cut before its first "end func"
// (any case), CR LF and "End Function". Empty when the script has no such
// function or no "end func" after it, when the item's form is a one-off
// form, and on any failure.
std::string GetFormScriptFunction(const Variant& item, const std::string& functionName);

// How a run of a form's function went.
enum class FormScriptRun { Missing, Ran, Failed };

class FormScriptRunner {
 public:
  // The session's ClientObject and Application are handed to the function;
  // the box shows a failure.
  FormScriptRunner(const runtime::SessionObjects& objects, runtime::MessageBoxes& boxes)
      : objects_(objects), boxes_(boxes) {}

  // RunFormScriptFunction: runs the function in a new script control (the
  // whole form script added to its module "Global", no time limit) with the
  // session's ClientObject, the item and the Application, and - unless the
  // name begins with "before" (any case), whose result is negated - the
  // flag; all by reference, but the session keeps its own ClientObject and
  // Application whatever the function does with them.
  //  - Missing: the form has no such function (or is a one-off form);
  //    nothing runs and `result` keeps its value.
  //  - Ran: `result` is what the function returned (negated for "before").
  //  - Failed: no script control, a script that does not compile or a
  //    run-time error in the function: the standard error report
  //    ("RunFormScriptFunction"), and `result` is False.
  FormScriptRun RunFormScriptFunction(const std::string& functionName, const Variant& item, Variant& result,
                                      bool& flag);

 private:
  const runtime::SessionObjects& objects_;
  runtime::MessageBoxes& boxes_;
};

}  // namespace qv::controls
