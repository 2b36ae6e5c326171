/*
 * Passes cancel button and text queries to the status window, fetched from the module state per
 * call.
 */
#include "addin/dialogs/status_cancel_service.h"

namespace qv::dialogs {

void StatusCancelService::ShowCancel() { module_.Window()->ShowCancel(); }

std::string StatusCancelService::Caption() { return module_.Window()->Caption(); }

std::string StatusCancelService::StatusLine() { return module_.Window()->lblStatus()->Caption(); }

}  // namespace qv::dialogs
