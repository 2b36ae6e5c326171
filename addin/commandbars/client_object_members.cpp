/*
 * Enters the command-bar methods into the session's member table by name. Each is a lambda that
 * checks the argument count, fills in defaults where arguments may be omitted and hands the work
 * to a bar function or to the OutlookBar object. Methods that need the session reach it through
 * the ClientObject they are called on; the two for the Outlook Bar use the pointer captured at
 * registration.
 */
#include "addin/commandbars/client_object_members.h"

#include "addin/commandbars/form_design_mode.h"
#include "addin/commandbars/window_bars.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_session.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"

namespace qv::modCommandBar {

void RegisterClientObjectMembers(client_object::MemberTableBuilder& members, const ClientObjectBars& bars) {
  // The lambdas outlive this call, so they copy a pointer to the OutlookBar and not a reference to
  // bars; the OutlookBar must live as long as the table.
  OutlookBar* outlookBar = &bars.outlookBar;
  members.Add(kClientObjectFamily, [outlookBar](MemberTable& t) {
    // FormInDesignMode([oItem]): the active item window's without an item.
    t.Method<ClientObject>("FormInDesignMode", [](ClientObject& c, Args& a) {
      ArgCount(a, 0, 1, "FormInDesignMode");
      modQVL::TraceScope trace(c.Tracer(), kClientObjectModule, "FormInDesignMode");
      return Variant(FormInDesignMode(c.Context().Objects(), Arg(a, 0, Variant::Nothing())));
    });
    // GetCommandBarByName([oItem], [sCommandBar]): oItem by reference.
    t.Method<ClientObject>("GetCommandBarByName", [](ClientObject& c, Args& a) {
      ArgCount(a, 0, 2, "GetCommandBarByName");
      modQVL::TraceScope trace(c.Tracer(), kClientObjectModule, "GetCommandBarByName");
      Variant item = Arg(a, 0, Variant::Nothing());
      const std::string name = Arg(a, 1, Variant(std::string())).ToString();
      if (!GetCommandBarItem(c.Context().Objects(), c.Context().Boxes(), item)) return Variant::Nothing();
      // The item found is handed back only when the caller passed an argument without an object;
      // an item passed in is never replaced.
      if (!a.empty() && !a[0].HoldsObject() && item.HoldsObject()) a[0] = item;
      return GetCommandBarByName(item, name);
    });
    // Keyboard(sKeys, [nWait]).
    t.Method<ClientObject>("Keyboard", [](ClientObject& c, Args& a) {
      ArgCount(a, 1, 2, "Keyboard");
      modQVL::TraceScope trace(c.Tracer(), kClientObjectModule, "Keyboard");
      Keyboard(a[0].ToString(), Arg(a, 1, Variant::Long(0)).ToLong());
      return Variant();
    });
    // QuorvelBarShortCut(oQuorvelBarGroup, oFolder).
    t.Method<ClientObject>("QuorvelBarShortCut", [outlookBar](ClientObject&, Args& a) {
      ArgCount(a, 2, 2, "QuorvelBarShortCut");
      return outlookBar->QuorvelBarShortCut(a[0], a[1]);
    });
    // SetupQuorvelBar([sQuorvelBarPane], [oPopup], [oCommandBarClass],
    // [bRemoveBar]).
    t.Method<ClientObject>("SetupQuorvelBar", [outlookBar](ClientObject&, Args& a) {
      ArgCount(a, 0, 4, "SetupQuorvelBar");
      const Variant name = Arg(a, 0, Variant(""));
      const Variant remove = Arg(a, 3, Variant(false));
      // Missing is tested before conversion, so an omitted pane name becomes empty and an omitted
      // remove flag false.
      outlookBar->SetupQuorvelBar(name.IsMissing() ? std::string() : name.ToString(), Arg(a, 1, Variant::Nothing()),
                                  Arg(a, 2, Variant::Nothing()), remove.IsMissing() ? false : remove.ToBool());
      return Variant();
    });
  });
}

}  // namespace qv::modCommandBar
