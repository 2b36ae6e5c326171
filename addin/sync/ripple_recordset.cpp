/*
 * Gives scripts a ClientObject method that hands out a new change-row recordset, made by
 * links::NewChangeRows at each call.
 */
#include "addin/sync/ripple_recordset.h"

#include "addin/links/field_change_rows.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::sync {

std::shared_ptr<ado::Recordset> CreateRippleRecordSet() { return links::NewChangeRows(); }

void RegisterRippleMembers(client_object::MemberTableBuilder& members) {
  members.Add("sync.ripple", [](MemberTable& t) {
    t.Method<ClientObject>("CreateRippleRecordSet", [](ClientObject& o, Args& a) {
      ArgCount(a, 0, 0, "CreateRippleRecordSet");
      modQVL::TraceScope trace(o.Tracer(), "ClientObject", "CreateRippleRecordSet");
      // A failure gives Nothing, as the script expects of a skipped step.
      Variant rows = Variant::Nothing();
      // The assignment happens only once the recordset has been made and wrapped, so an error on
      // the way leaves rows at the Nothing set above.
      Try([&] { rows = Variant(std::static_pointer_cast<Object>(CreateRippleRecordSet())); });
      return rows;
    });
  });
}

}  // namespace qv::sync
