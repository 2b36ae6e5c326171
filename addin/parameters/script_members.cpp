// The script members of ClientObject, registered as one family.
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/script_runner.h"
#include "addin/parameters/script_services.h"

namespace qv::scripts {

namespace {

void AddScriptMembers(MemberTable& t) {
  // vParameters (the third parameter) is in/out.
  t.Method<ClientObject>(
      "ExecuteScript",
      [](ClientObject& c, Args& a) {
        ArgCount(a, 1, 3, "ExecuteScript");
        Variant parameters = Arg(a, 2, Variant::Missing());
        Variant result = ExecuteScript(c.Context(), a[0].ToString(), Arg(a, 1, Variant::Missing()), parameters);
        if (a.size() > 2) a[2] = parameters;
        return result;
      },
      1U << 2);
  t.Method<ClientObject>("ExtractDelimited", [](ClientObject& o, Args& a) {
    ArgCount(a, 2, 2, "ExtractDelimited");
    return ExtractDelimited(o.Tracer(), a[0].ToString(), a[1].ToString());
  });
  t.Method<ClientObject>("AddScriptGlobals", [](ClientObject& c, Args& a) {
    ArgCount(a, 3, 3, "AddScriptGlobals");
    AddScriptGlobals(c.Context().OpenItems(), a[0], a[1].ToString(), a[2]);
    return Variant();
  });
  t.Method<ClientObject>("GetScriptGlobals", [](ClientObject& c, Args& a) {
    ArgCount(a, 2, 2, "GetScriptGlobals");
    return GetScriptGlobals(c.Context().OpenItems(), a[0], a[1].ToString());
  });
}

}  // namespace

void RegisterScriptMembers(client_object::MemberTableBuilder& members) { members.Add(kScriptFamily, AddScriptMembers); }

}  // namespace qv::scripts
