/*
 * Resolves a wrapper to its item and writes the current user's name into a prefixed property, all
 * within one Try, so a failed step ends the stamp without reaching the caller.
 */
#include "addin/inspectors/user_name_stamp.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::inspectors {

void UserNameStamp::WriteQvUserName(const Variant& wrapper) {
  modQVL::TraceScope trace(n_.tracer, "modQVL", "WriteQvUserName");
  Try([&] {
    Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem();
    // Only the prefix has a fallback; a failing name lookup skips the write.
    const std::string prefix = ValueOr([&] { return n_.prefix.Prefix(); }, std::string(runtime::kDefaultFieldPrefix));
    const std::string name = n_.users.CurrentUserName();
    n_.writer.WriteUserProperty(item, prefix + "UserName", Variant(name));
  });
}

}  // namespace qv::inspectors
