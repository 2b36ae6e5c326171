/*
 * Links one received mail and, when there is something to store, writes its link fields, saves it
 * and files it, in that order. LinkIncomingMail turns away what it must not touch first, asking
 * ShownInAWindow about open windows. Errors end the work quietly inside Try.
 */
#include "addin/mail/incoming_mail_link.h"

#include <string>

#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::mail {

bool IncomingMailLink::ShownInAWindow(const std::string& searchKey) {
  // An unreadable key of a window falls back to the empty string below, so an empty key would
  // match such a window.
  if (searchKey.empty()) return false;
  bool shown = false;
  Try([&] {
    for (const Variant& window : Target(GetMember(n_.objects.Application, "Inspectors")).Enumerate()) {
      const Variant current = ValueOr([&] { return GetMember(window, "CurrentItem"); }, Variant::Nothing());
      if (!current.HoldsObject()) continue;
      if (ValueOr([&] { return n_.identity.SearchKey(current); }, std::string()) == searchKey) {
        shown = true;
        return;
      }
    }
  });
  return shown;
}

bool IncomingMailLink::LinkIncomingMail(const Variant& mail, bool force, bool noFiling, bool* cancelled) {
  modQVL::TraceScope trace(n_.tracer, "modQuorvel", "LinkIncomingMail");
  bool linked = false;
  if (cancelled) *cancelled = false;
  Try([&] {
    if (!mail.HoldsObject() || GetMember(mail, "Class").ToLong() != kIncomingMailClass) return;
    if (!force && !vb::Like(vb::LCase(n_.parameters.LinkIncomingMode()), "on receipt*")) return;
    // The window that shows the mail links it itself.
    if (ShownInAWindow(ValueOr([&] { return n_.identity.SearchKey(mail); }, std::string()))) return;
    // A true answer here means that the user cancelled, not that the mail was linked.
    if (n_.linking.LinkIncomingEmail(mail, true)) {
      if (cancelled) *cancelled = true;
      return;
    }
    // Set before the writing and saving, so a failure in those steps still answers true.
    linked = true;
    if (!force && GetMember(mail, "Saved").ToBool()) return;
    n_.links.WriteQuorvelLinks(mail);
    CallMember(mail, "Save");
    if (!noFiling) n_.filing.CopyEmailToPublicFolder(mail);
  });
  return linked;
}

}  // namespace qv::mail
