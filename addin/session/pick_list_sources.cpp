#include "addin/session/pick_list_sources.h"

#include "addin/shell/shell_session.h"

namespace qv::session {

std::string SessionPickListSources::Prefix() { return shell::Shell().FieldPrefix; }

}  // namespace qv::session
