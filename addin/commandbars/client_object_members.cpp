#include "addin/commandbars/client_object_members.h"

#include "addin/commandbars/form_design_mode.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_session.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"

namespace qv::modCommandBar {

void RegisterClientObjectMembers(client_object::MemberTableBuilder& members) {
  members.Add(kClientObjectFamily, [](MemberTable& t) {
    // FormInDesignMode([oItem]): the active item window's without an item.
    t.Method<ClientObject>("FormInDesignMode", [](ClientObject& c, Args& a) {
      ArgCount(a, 0, 1, "FormInDesignMode");
      modQVL::TraceScope trace(c.Tracer(), kClientObjectModule, "FormInDesignMode");
      return Variant(FormInDesignMode(c.Context().Objects(), Arg(a, 0, Variant::Nothing())));
    });
    client_object::AddNotBuiltMember(t, "GetCommandBarByName", "the item windows' command bars");
    client_object::AddNotBuiltMember(t, "Keyboard", "the keystrokes sent to the active window");
    client_object::AddNotBuiltMember(t, "QuorvelBarShortCut", "the Outlook Bar group's shortcuts");
    client_object::AddNotBuiltMember(t, "SetupQuorvelBar", "the Outlook Bar group and the Shortcuts menu");
  });
}

}  // namespace qv::modCommandBar
