#include "platform/script/run_command.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/automation/vbruntime.h"
#include "platform/script/interpreter.h"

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
  // Not blocking, so that a named pipe is refused rather than waited on.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    Report(err, file) << (e == ENOENT ? std::string("there is no such file") : "cannot be opened: " + std::string(std::strerror(e)))
                      << "\n";
    return std::nullopt;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    Report(err, file) << "cannot be read: " << std::strerror(errno) << "\n";
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) {
    Report(err, file) << "is a directory, not a script file\n";
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    Report(err, file) << "is not a regular file (a device, a pipe or a socket is not read)\n";
    return std::nullopt;
  }
  auto tooLarge = [&](unsigned long long size) {
    Report(err, file) << "the file has " << size << " bytes, more than the " << (kMaxScriptFileBytes >> 20)
                      << " MiB a script may have\n";
    return std::nullopt;
  };
  if (static_cast<unsigned long long>(st.st_size) > kMaxScriptFileBytes) return tooLarge(st.st_size);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Report(err, file) << "cannot be read: " << std::strerror(errno) << "\n";
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (bytes.size() + static_cast<std::size_t>(n) > kMaxScriptFileBytes) return tooLarge(bytes.size() + static_cast<std::size_t>(n));
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace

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
    out.flush();
    Report(err, file) << "line " << e.Line() << ": error " << e.Number() << ": " << OneLine(e.Description()) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace qv::script
