#include "platform/windows/file_system.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_write.h"

namespace qv::win {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(std::int32_t number) { Raise(number, kFileSystemSource); }

// An operating-system failure in the numbers the FileSystemObject uses.
[[noreturn]] void FailFrom(const std::error_code& ec, std::int32_t whenMissing) {
  switch (ec.value()) {
    case ENOENT: Fail(whenMissing);
    case EEXIST: Fail(err::FileAlreadyExists);
    case ENOSPC: Fail(61);  // Disk full
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case ETXTBSY: Fail(err::PermissionDenied);
    default: Fail(57);  // Device I/O error
  }
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool EndsWithSeparator(std::string_view path) { return !path.empty() && IsSeparator(path.back()); }

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// Splits a path pattern into its folder and its last part.
std::pair<fs::path, std::string> SplitLastPart(std::string_view filePattern) {
  std::size_t cut = filePattern.find_last_of("/\\");
  if (cut == std::string_view::npos) return {fs::path("."), std::string(filePattern)};
  std::string_view folder = filePattern.substr(0, cut);
  return {folder.empty() ? fs::path("/") : FileSystem::NativePath(folder), std::string(filePattern.substr(cut + 1))};
}

bool IsReadOnly(const fs::path& p) {
  std::error_code ec;
  auto st = fs::status(p, ec);
  if (ec) return false;
  return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

std::vector<std::string> ListMatching(const fs::path& folder, std::string_view pattern, bool folders) {
  if (!IsDir(folder)) Fail(err::PathNotFound);
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    const bool isDir = it->is_directory(typeEc);
    const bool isFile = it->is_regular_file(typeEc);
    if (folders ? !isDir : !isFile) continue;
    std::string name = it->path().filename().string();
    if (FileSystem::MatchesWildcard(name, pattern)) names.push_back(std::move(name));
  }
  if (ec) FailFrom(ec, err::PathNotFound);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = LowerAscii(a), lb = LowerAscii(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

void CopyOne(const fs::path& from, const fs::path& to, bool overwrite) {
  if (Exists(to)) {
    if (IsDir(to)) Fail(err::PermissionDenied);
    if (!overwrite) Fail(err::FileAlreadyExists);
    if (IsReadOnly(to)) Fail(err::PermissionDenied);
  } else if (ParentFolderMissing(to)) {
    Fail(err::PathNotFound);
  }
  std::error_code ec;
  if (fs::equivalent(from, to, ec)) Fail(err::PermissionDenied);
  ec.clear();
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) FailFrom(ec, err::PathNotFound);
}

void MoveOne(const fs::path& from, const fs::path& to) {
  if (Exists(to)) Fail(err::FileAlreadyExists);
  if (ParentFolderMissing(to)) Fail(err::PathNotFound);
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec.value() == EXDEV) {
    // Another file system: copy, then remove the original.
    ec.clear();
    fs::copy(from, to, fs::copy_options::recursive, ec);
    if (!ec) fs::remove_all(from, ec);
  }
  if (ec) FailFrom(ec, err::PathNotFound);
}

bool AnyReadOnly(const fs::path& folder) {
  if (IsReadOnly(folder)) return true;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsReadOnly(it->path())) return true;
  }
  return false;
}

void WriteFile(std::string_view path, std::string_view bytes, bool append) {
  const fs::path p = FileSystem::NativePath(path);
  // One look at the file answers the three questions (a folder, there, read
  // only): an append of a log line makes every write, so it counts.
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  if (fs::is_directory(st)) Fail(err::PermissionDenied);
  if (fs::exists(st)) {
    if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) Fail(err::PermissionDenied);
  } else if (ParentFolderMissing(p)) {
    Fail(err::PathNotFound);
  }
  // The file is opened as a stream would open it ("a" or "w"), but without
  // a stream: a log line is appended this way for each traced call, and a
  // stream's buffer and locale, made and freed each time, cost more than
  // the write itself.
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
  if (fd < 0) Fail(err::PermissionDenied);
  const bool written = WriteAll(fd, bytes);
  if (::close(fd) != 0 || !written) Fail(57);
}

std::string StripTrailingSeparators(std::string_view path) {
  std::string s(path);
  while (s.size() > 1 && IsSeparator(s.back())) s.pop_back();
  return s;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool ParentFolderMissing(const fs::path& p) {
  const fs::path parent = p.parent_path();
  return !parent.empty() && !IsDir(parent);
}

fs::path FileSystem::NativePath(std::string_view path) {
  // Every file call passes through here, each line the execution log
  // appends among them: the text is copied once and compacted in place, a
  // pass over its bytes with no call for each of them (the sanitized tests'
  // libraries are not optimised, where a string's append per character
  // showed in a session's profile).
  std::string out(path);
  char* const begin = out.data();
  const char* const last = begin + out.size();
  char* end = begin;
  for (const char* at = begin; at != last; ++at) {
    const char d = *at == '\\' ? '/' : *at;
    if (d == '/' && end != begin && end[-1] == '/') continue;
    *end++ = d;
  }
  auto size = static_cast<std::size_t>(end - begin);
  while (size > 1 && begin[size - 1] == '/') --size;
  out.resize(size);
  return fs::path(std::move(out));
}

bool FileSystem::FileExists(std::string_view path) { return !path.empty() && IsFile(NativePath(path)); }

bool FileSystem::FolderExists(std::string_view path) { return !path.empty() && IsDir(NativePath(path)); }

void FileSystem::DeleteFile(std::string_view filePattern, bool force) {
  auto [folder, pattern] = SplitLastPart(filePattern);
  if (pattern.empty()) Fail(err::FileNotFound);
  std::vector<std::string> names;
  if (HasWildcard(pattern)) {
    if (!IsDir(folder)) Fail(err::PathNotFound);
    names = ListMatching(folder, pattern, false);
  } else if (IsFile(folder / pattern)) {
    names.push_back(pattern);
  }
  if (names.empty()) Fail(err::FileNotFound);
  if (!force) {
    for (const auto& n : names) {
      if (IsReadOnly(folder / n)) Fail(err::PermissionDenied);
    }
  }
  for (const auto& n : names) {
    std::error_code ec;
    fs::remove(folder / n, ec);
    if (ec) FailFrom(ec, err::FileNotFound);
  }
}

void FileSystem::DeleteFolder(std::string_view filePattern, bool force) {
  auto [folder, pattern] = SplitLastPart(StripTrailingSeparators(filePattern));
  std::vector<std::string> names;
  if (HasWildcard(pattern)) {
    if (!IsDir(folder)) Fail(err::PathNotFound);
    names = ListMatching(folder, pattern, true);
  } else if (!pattern.empty() && IsDir(folder / pattern)) {
    names.push_back(pattern);
  }
  if (names.empty()) Fail(err::PathNotFound);
  if (!force) {
    for (const auto& n : names) {
      if (AnyReadOnly(folder / n)) Fail(err::PermissionDenied);
    }
  }
  for (const auto& n : names) {
    std::error_code ec;
    fs::remove_all(folder / n, ec);
    if (ec) FailFrom(ec, err::PathNotFound);
  }
}

void FileSystem::CopyFile(std::string_view source, std::string_view destination, bool overwrite) {
  auto [folder, pattern] = SplitLastPart(source);
  if (HasWildcard(pattern) || EndsWithSeparator(destination)) {
    const fs::path target = NativePath(destination);
    if (!IsDir(target)) Fail(err::PathNotFound);
    std::vector<std::string> names;
    if (HasWildcard(pattern)) {
      if (!IsDir(folder)) Fail(err::PathNotFound);
      names = ListMatching(folder, pattern, false);
    } else if (IsFile(folder / pattern)) {
      names.push_back(pattern);
    }
    if (names.empty()) Fail(err::FileNotFound);
    for (const auto& n : names) CopyOne(folder / n, target / n, overwrite);
    return;
  }
  const fs::path from = NativePath(source);
  if (!IsFile(from)) Fail(err::FileNotFound);
  CopyOne(from, NativePath(destination), overwrite);
}

void FileSystem::MoveFile(std::string_view source, std::string_view destination) {
  auto [folder, pattern] = SplitLastPart(source);
  if (HasWildcard(pattern) || EndsWithSeparator(destination)) {
    const fs::path target = NativePath(destination);
    if (!IsDir(target)) Fail(err::PathNotFound);
    std::vector<std::string> names;
    if (HasWildcard(pattern)) {
      if (!IsDir(folder)) Fail(err::PathNotFound);
      names = ListMatching(folder, pattern, false);
    } else if (IsFile(folder / pattern)) {
      names.push_back(pattern);
    }
    if (names.empty()) Fail(err::FileNotFound);
    for (const auto& n : names) MoveOne(folder / n, target / n);
    return;
  }
  const fs::path from = NativePath(source);
  if (!IsFile(from)) Fail(err::FileNotFound);
  MoveOne(from, NativePath(destination));
}

void FileSystem::CopyFolder(std::string_view source, std::string_view destination, bool overwrite) {
  const fs::path from = NativePath(source);
  const fs::path to = NativePath(destination);
  if (!IsDir(from)) Fail(err::PathNotFound);
  if (IsFile(to)) Fail(err::FileAlreadyExists);
  if (!IsDir(to)) {
    if (ParentFolderMissing(to)) Fail(err::PathNotFound);
    std::error_code ec;
    fs::create_directory(to, ec);
    if (ec) FailFrom(ec, err::PathNotFound);
  }
  std::error_code ec;
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path target = to / it->path().filename();
    if (IsDir(it->path())) {
      CopyFolder(it->path().string(), target.string(), overwrite);
    } else {
      CopyOne(it->path(), target, overwrite);
    }
  }
  if (ec) FailFrom(ec, err::PathNotFound);
}

std::string FileSystem::CreateFolder(std::string_view path) {
  const fs::path p = NativePath(path);
  if (p.empty()) Fail(err::PathNotFound);
  if (Exists(p)) Fail(err::FileAlreadyExists);
  if (ParentFolderMissing(p)) Fail(err::PathNotFound);
  std::error_code ec;
  fs::create_directory(p, ec);
  if (ec) FailFrom(ec, err::PathNotFound);
  return p.string();
}

std::string FileSystem::GetTempName() {
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<unsigned> digits(0, 0xFFFFF);
  char buf[16];
  std::snprintf(buf, sizeof buf, "rad%05X.tmp", digits(generator));
  return buf;
}

std::string FileSystem::GetSpecialFolder(std::int32_t which) {
  if (which < 0 || which > 2) Raise(err::InvalidCall, kFileSystemSource);
  return CurrentEnvironment().GetSpecialFolder(static_cast<SpecialFolder>(which)).string();
}

std::string FileSystem::BuildPath(std::string_view path, std::string_view name) {
  std::string joined(path);
  if (!joined.empty() && !EndsWithSeparator(joined) && !name.empty() && !IsSeparator(name.front())) joined += '/';
  joined += name;
  return NativePath(joined).string();
}

std::string FileSystem::GetFileName(std::string_view path) {
  const std::string s = StripTrailingSeparators(path);
  if (s.size() == 1 && IsSeparator(s[0])) return {};
  const std::size_t cut = s.find_last_of("/\\");
  return cut == std::string::npos ? s : s.substr(cut + 1);
}

std::string FileSystem::GetBaseName(std::string_view path) {
  const std::string name = GetFileName(path);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FileSystem::GetExtensionName(std::string_view path) {
  const std::string name = GetFileName(path);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string FileSystem::GetParentFolderName(std::string_view path) {
  const std::string s = StripTrailingSeparators(path);
  const std::size_t cut = s.find_last_of("/\\");
  if (cut == std::string::npos) return {};
  if (cut == 0) return s.size() > 1 ? "/" : "";
  return NativePath(s.substr(0, cut)).string();
}

std::string FileSystem::GetAbsolutePathName(std::string_view path) {
  std::error_code ec;
  fs::path abs = fs::absolute(NativePath(path.empty() ? "." : path), ec);
  if (ec) Fail(err::PathNotFound);
  std::string out = abs.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string FileSystem::ReadAllBytes(std::string_view path) {
  const fs::path p = NativePath(path);
  if (IsDir(p)) Fail(err::PermissionDenied);
  if (!IsFile(p)) Fail(err::FileNotFound);
  std::ifstream in(p, std::ios::binary);
  if (!in) Fail(err::PermissionDenied);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string FileSystem::ReadAllText(std::string_view path, TextEncoding encoding) {
  return DecodeText(ReadAllBytes(path), encoding);
}

void FileSystem::WriteBytes(std::string_view path, std::string_view bytes) { WriteFile(path, bytes, false); }

void FileSystem::WriteText(std::string_view path, std::string_view text, TextEncoding encoding) {
  WriteFile(path, EncodeText(text, encoding), false);
}

void FileSystem::AppendText(std::string_view path, std::string_view text, TextEncoding encoding) {
  std::string bytes = EncodeText(text, encoding);
  if (encoding == TextEncoding::Utf16) {
    std::error_code ec;
    const fs::path p = NativePath(path);
    if (IsFile(p) && fs::file_size(p, ec) > 0) bytes.erase(0, 2);  // the mark is written once, at the start
  }
  WriteFile(path, bytes, true);
}

std::vector<std::string> FileSystem::ListFiles(std::string_view folder, std::string_view pattern) {
  return ListMatching(NativePath(folder), pattern, false);
}

std::vector<std::string> FileSystem::ListFolders(std::string_view folder, std::string_view pattern) {
  return ListMatching(NativePath(folder), pattern, true);
}

std::int64_t FileSystem::FileSize(std::string_view path) {
  const fs::path p = NativePath(path);
  if (!IsFile(p)) Fail(err::FileNotFound);
  std::error_code ec;
  const auto size = fs::file_size(p, ec);
  if (ec) FailFrom(ec, err::FileNotFound);
  return static_cast<std::int64_t>(size);
}

Date FileSystem::DateLastModified(std::string_view path) {
  const fs::path p = NativePath(path);
  std::error_code ec;
  const auto when = fs::last_write_time(p, ec);
  if (ec) Fail(err::FileNotFound);
  using namespace std::chrono;
  const auto sys = file_clock::to_sys(when);
  const std::int64_t ms = duration_cast<milliseconds>(sys.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  const double localMs = static_cast<double>(ms) + static_cast<double>(local.tm_gmtoff) * 1000.0;
  return Date{localMs / 86400000.0 + 25569.0};
}

std::int32_t FileSystem::GetAttributes(std::string_view path) {
  const fs::path p = NativePath(path);
  if (!Exists(p)) Fail(err::FileNotFound);
  std::int32_t a = IsDir(p) ? attr::Directory : attr::Archive;
  if (IsReadOnly(p)) a |= attr::ReadOnly;
  const std::string name = p.filename().string();
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= attr::Hidden;
  return a;
}

void FileSystem::SetAttributes(std::string_view path, std::int32_t attributes) {
  const fs::path p = NativePath(path);
  if (!Exists(p)) Fail(err::FileNotFound);
  std::error_code ec;
  if (attributes & attr::ReadOnly) {
    fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, ec);
  } else {
    fs::permissions(p, fs::perms::owner_write, fs::perm_options::add, ec);
  }
  if (ec) FailFrom(ec, err::FileNotFound);
}

bool FileSystem::MatchesWildcard(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*" || pattern == "*") return true;
  const std::string n = LowerAscii(name), p = LowerAscii(pattern);
  std::size_t ni = 0, pi = 0, starP = std::string::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++ni;
      ++pi;
    } else if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (starP != std::string::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace qv::win
