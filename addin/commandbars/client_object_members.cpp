#include "addin/commandbars/client_object_members.h"

#include "addin/commandbars/form_design_mode.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_session.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"

namespace qv::modCommandBar {

void RegisterClientObjectMembers(client_object::MemberTableBuilder& members, const ClientObjectBars& bars) {
  OutlookBar* outlookBar = &bars.outlookBar;
  members.Add(kClientObjectFamily, [outlookBar](MemberTable& t) {
    // FormInDesignMode([oItem]): the active item window's without an item.
    t.Method<ClientObject>("FormInDesignMode", [](ClientObject& c, Args& a) {
      ArgCount(a, 0, 1, "FormInDesignMode");
      modQVL::TraceScope trace(c.Tracer(), kClientObjectModule, "FormInDesignMode");
      return Variant(FormInDesignMode(c.Context().Objects(), Arg(a, 0, Variant::Nothing())));
    });
    client_object::AddNotBuiltMember(t, "GetCommandBarByName", "the item windows' command bars");
    client_object::AddNotBuiltMember(t, "Keyboard", "the keystrokes sent to the active window");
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
      outlookBar->SetupQuorvelBar(name.IsMissing() ? std::string() : name.ToString(), Arg(a, 1, Variant::Nothing()),
                                  Arg(a, 2, Variant::Nothing()), remove.IsMissing() ? false : remove.ToBool());
      return Variant();
    });
  });
}

}  // namespace qv::modCommandBar
