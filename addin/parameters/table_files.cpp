#include "addin/parameters/table_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <system_error>

#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/windows/environment.h"

namespace qv::modLanguage {

namespace fs = std::filesystem;

namespace {

const char* const kSource = "modLanguage";

// A name for a temporary file beside `target` that the language chooser
// does not take for a table (it lists "*.xml" only).
fs::path TemporaryBeside(const fs::path& target) {
  // Drawn afresh for each file (a file is written seldom): no generator
  // outlives the session.
  std::random_device random;
  static const char* const hex = "0123456789abcdef";
  std::string suffix;
  std::uint64_t r = (std::uint64_t{random()} << 32) | random();
  for (int i = 0; i < 12; ++i, r >>= 4) suffix += hex[r & 0xF];
  return target.parent_path() / (".~" + target.filename().string() + "." + suffix + ".tmp");
}

// Flushes a file to the disk before it takes the old file's name, so that
// after a crash the name holds the old table or the whole new one; a file
// system that cannot flush is no error.
void FlushToDisk(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

[[noreturn]] void RaiseFileError(const std::error_code& ec, const fs::path& path, const std::string& what) {
  std::int32_t number = err::PermissionDenied;
  if (ec == std::errc::no_such_file_or_directory) number = err::PathNotFound;
  throw AutomationError(number, kSource, what + " '" + path.string() + "': " + ec.message());
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// Writes a temporary file beside `target` with `write`, then gives it the
// target's name: replacing the target, or only where there is none.
bool WriteBeside(const fs::path& target, bool replace, const std::function<void(const fs::path&)>& write) {
  fs::path temp;
  for (int attempt = 0;; ++attempt) {
    temp = TemporaryBeside(target);
    try {
      write(temp);
      break;
    } catch (const AutomationError& e) {
      // Another writer's temporary file of the same name: try another name.
      if (e.Number() != err::FileAlreadyExists || attempt >= 8) {
        RemoveQuietly(temp);
        throw;
      }
    }
  }
  FlushToDisk(temp);
  std::error_code ec;
  if (replace) {
    fs::rename(temp, target, ec);
  } else {
    // A hard link fails where the name is taken, so a file that appeared
    // meanwhile is not replaced either.
    fs::create_hard_link(temp, target, ec);
    RemoveQuietly(temp);
    if (ec == std::errc::file_exists) return false;
  }
  if (ec) {
    RemoveQuietly(temp);
    RaiseFileError(ec, target, "The table file cannot take the name");
  }
  return true;
}

void WriteTable(ado::Recordset& rs, const fs::path& temp) {
  rs.SetFilter(Variant(""));
  rs.Save(Variant(temp.string()), ado::adPersistXML);
}

}  // namespace

bool IsPlainTableName(std::string_view name) {
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

std::string RefusedLanguageNameText(std::string_view name) {
  return "The language name [{" + std::string(name) +
         "}] cannot be used: a language name names a file of the program folder and may not contain \"\\\", "
         "\"/\" or \"..\".";
}

void RequirePlainLanguageName(std::string_view name) {
  if (!IsPlainTableName(name)) throw AutomationError(kBadFileName, kSource, RefusedLanguageNameText(name));
}

fs::path DefaultsFilePath() { return win::ProgramFolder() / kDefaultsFile; }

fs::path LanguageFilePath(std::string_view language) {
  RequirePlainLanguageName(language);
  return win::ProgramFolder() / (std::string(language) + kTableFileExtension);
}

std::optional<fs::path> PerUserFilePath() {
  std::string user = win::UserName();
  if (!IsPlainTableName(user)) return std::nullopt;
  return win::ProgramFolder() / (user + kTableFileExtension);
}

std::shared_ptr<ado::Recordset> OpenTableFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return nullptr;
  return ValueOr([&] { return ado::Recordset::OpenXml(file.string()); }, nullptr);
}

void SaveTableFile(ado::Recordset& rs, const fs::path& file) {
  WriteBeside(file, true, [&rs](const fs::path& temp) { WriteTable(rs, temp); });
}

bool SaveTableFileIfMissing(ado::Recordset& rs, const fs::path& file) {
  std::error_code ec;
  if (fs::exists(file, ec)) return false;
  return WriteBeside(file, false, [&rs](const fs::path& temp) { WriteTable(rs, temp); });
}

void CopyTableFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) {
    throw AutomationError(err::FileNotFound, kSource, "File not found: '" + from.string() + "'");
  }
  WriteBeside(to, true, [&from](const fs::path& temp) {
    std::error_code copyError;
    if (!fs::copy_file(from, temp, fs::copy_options::none, copyError)) {
      if (copyError == std::errc::file_exists) throw AutomationError(err::FileAlreadyExists, kSource);
      RaiseFileError(copyError, temp, "The table file cannot be copied to");
    }
  });
}

}  // namespace qv::modLanguage
