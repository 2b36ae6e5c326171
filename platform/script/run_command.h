#pragma once
// `quorvel script FILE.vbs [ARGS]`: runs a script so an administrator can try
// it. The file's top-level code runs, then Main (when the script has one)
// with the arguments as strings. Each MsgBox prints its text on a line of
// `out` and is answered with its default button; InputBox prints its prompt
// and is answered with its default text. Main's result is printed last as
// "result: <value as text>". A compile or run-time error prints
// "quorvel script: FILE: line <line>: error <number>: <description>" to
// `err`; a file that cannot be read, "quorvel script: FILE: <why>". Only a
// regular file of at most kMaxScriptFileBytes is read.
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::script {

// As much as a recordset file may have (ado::kMaxRowsetXmlBytes).
constexpr std::size_t kMaxScriptFileBytes = std::size_t{256} * 1024 * 1024;

// Returns the program's exit status: 0, or 1 after an error.
int RunScriptCommand(const std::string& file, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err);

// A script file's text as UTF-8: valid UTF-8 after a byte-order mark, else
// Windows-1252 ("ANSI"), as the script host reads script files.
std::string DecodeScriptFile(const std::string& bytes);

// How the command shows a value: its text; Null as "Null"; objects and
// arrays by their type name.
std::string ResultText(const Variant& value);

}  // namespace qv::script
