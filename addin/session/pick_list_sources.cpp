#include "addin/session/pick_list_sources.h"

namespace qv::session {

std::string SessionPickListSources::Prefix() { return shell_.FieldPrefix; }

}  // namespace qv::session
