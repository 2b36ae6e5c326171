/*
 * Runs one script file from the command line and turns the outcome into text and an exit status.
 * RunScriptCommand reads the bytes, decodes them to UTF-8, gives a fresh interpreter a host that
 * answers dialogs by itself, then runs the top-level code and Main. Script output goes to one
 * stream and failures to the other, headed by Report. The host is set before any code is added,
 * because top-level code may already open a dialog.
 */
#include "platform/script/run_command.h"

#include <optional>

#include "platform/automation/vbruntime.h"
#include "platform/script/interpreter.h"
#include "platform/windows/regular_file.h"

namespace qv::script {

namespace {

std::string OneLine(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' ? '\n' : text[i];
  }
  return out;
}

// The program and the file first, as the other commands of the program do.
std::ostream& Report(std::ostream& err, const std::string& file) {
  return err << "quorvel script: " << OneLine(file) << ": ";
}

// The file's bytes: a regular file of at most kMaxScriptFileBytes. A device
// would be read without end and a directory has no text, so neither is read.
std::optional<std::string> ReadScriptFile(const std::string& file, std::ostream& err) {
  win::RegularFileRead read = win::ReadRegularFile(file, kMaxScriptFileBytes);
  using F = win::RegularFileRead::Failure;
  switch (read.failure) {
    case F::None: return std::move(read.bytes);
    case F::Directory: Report(err, file) << "is a directory, not a script file\n"; break;
    case F::TooLarge:
      // The shift by 20 turns bytes into MiB: 256 * 1024 * 1024 gives 256.
      Report(err, file) << "the file has " << read.size << " bytes, more than the " << (kMaxScriptFileBytes >> 20)
                        << " MiB a script may have\n";
      break;
    default: Report(err, file) << read.Why() << "\n"; break;
  }
  return std::nullopt;
}

}  // namespace

// A byte-order mark counts only when valid UTF-8 follows it, and the text is then returned without
// the mark. Otherwise all the bytes, a mark included, are read as ANSI. UTF-8 without a mark is
// not recognised: the bytes C3 A9 come out as two characters, not one.
std::string DecodeScriptFile(const std::string& bytes) {
  static const std::string bom = "\xEF\xBB\xBF";
  if (bytes.compare(0, bom.size(), bom) == 0) {
    std::string rest = bytes.substr(bom.size());
    if (vb::IsValidUtf8(rest)) return rest;
  }
  return vb::AnsiToUtf8(bytes);
}

std::string ResultText(const Variant& value) {
  if (value.IsNull()) return "Null";
  if (value.IsObject() || value.IsArray()) return TypeNameOf(value);
  return value.ToString();
}

int RunScriptCommand(const std::string& file, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err) {
  auto bytes = ReadScriptFile(file, err);
  if (!bytes) return 1;
  std::string text = DecodeScriptFile(*bytes);

  Interpreter interpreter;
  ScriptHost host;
  host.msgBox = [&out](const std::string& prompt, int buttons, const std::string&) {
    out << OneLine(prompt) << "\n";
    return DefaultButton(buttons);
  };
  host.inputBox = [&out](const std::string& prompt, const std::string&,
                         const std::string& fallback) -> std::optional<std::string> {
    out << OneLine(prompt) << "\n";
    return fallback;
  };
  interpreter.SetHost(std::move(host));
  try {
    interpreter.AddCode(text);
    if (interpreter.HasProcedure("Main")) {
      Args params(args.begin(), args.end());
      Variant result = interpreter.Run("Main", params);
      out << "result: " << OneLine(ResultText(result)) << "\n";
    }
  } catch (const ScriptError& e) {
    // What the script printed goes out before the error, so the two keep their order when both
    // streams reach the same terminal.
    out.flush();
    Report(err, file) << "line " << e.Line() << ": error " << e.Number() << ": " << OneLine(e.Description()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace qv::script
