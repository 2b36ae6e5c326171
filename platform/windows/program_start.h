#pragma once
// Starting a program as VB's Shell function does: the program file must be
// there (else 53, "File not found"), and the started program is entered in
// the desktop's process table (processes.h); nothing is run.
#include <cstdint>
#include <string>

namespace qv::win {

// Window styles Shell takes (vbNormalFocus is 1).
inline constexpr std::int32_t kShellNormalFocus = 1;

// The program's process id. `pathName` is the program's path, optionally
// followed by a blank and its arguments (a path with blanks in double
// quotes); the file is looked for as named. Raises 53 when it is not there
// and 5 for an empty name or a style outside 0-6.
std::int32_t StartProgram(const std::string& pathName, std::int32_t windowStyle = kShellNormalFocus);

}  // namespace qv::win
