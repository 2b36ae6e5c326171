#pragma once
// The one rule by which a name that came from elsewhere (a folder alias, an
// attachment's name from outside mail, a field any user may edit) becomes
// the name of one file or folder inside a folder the program chose.
#include <string>

namespace qv::modQuorvel {

// Every character a file name may not hold (separators, ":*?\"<>|", control
// characters) and every ".." become "_"; leading and trailing spaces and a
// trailing dot go; a name left blank or made only of dots is "_"; a device
// name of the system (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an
// extension) gets a "_" in front; a name longer than 200 bytes is cut to
// that length (keeping its extension of up to 16 bytes, never inside a
// character of several bytes). The result is one name: never empty, never
// "." or "..", never a path.
std::string SafeFileName(const std::string& name);

}  // namespace qv::modQuorvel
