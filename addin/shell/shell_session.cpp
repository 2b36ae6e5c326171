/*
 * Keeps the explorer list as a Variant that holds a fresh Collection or Nothing, so an empty list
 * still counts as existing.
 */
#include "addin/shell/shell_session.h"

#include "platform/automation/collection.h"

namespace qv::shell {

void ShellSession::CreateExplorerList() { ExplorerList = Variant(Collection::Create()); }

void ShellSession::ReleaseExplorerList() { ExplorerList = Variant::Nothing(); }

bool ShellSession::ExplorerListExists() const { return ExplorerList.HoldsObject(); }

void ShellSession::LoadFieldPrefix() { FieldPrefix = FieldPrefixSetting(kStartupSection); }

}  // namespace qv::shell
