// A profile the system will not let us read or write - a read-only file
// system, a store file or folder without the permissions - is reported as
// what it is (MAPI_E_NO_ACCESS with the system's words), never as "not a
// personal folders file", and nothing in it is changed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/mapi/errors.h"
#include "platform/mapi/test_support/child_process.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::mapi {
namespace {

using testing::ChildProcess;
using testing::TempDir;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

bool AccessWriteText(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && ok;
}

// In the child: the folder becomes read-only for this process alone (a
// mount namespace of its own; with a user namespace when not root).
bool AccessMountReadOnly(const std::string& folder) {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (!AccessWriteText("/proc/self/setgroups", "deny") ||
        !AccessWriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !AccessWriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return false;
    }
  }
  // Private, so nothing done here reaches the parent's mounts.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  return ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// In the child: permissions count, even when the tests run as root.
bool AccessBecomeUnprivileged() {
  if (::geteuid() != 0) return true;
  return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

void AccessGiveToUnprivileged(const fs::path& path) {
  if (::geteuid() != 0) return;
  ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
  if (fs::is_directory(path)) {
    for (const auto& e : fs::recursive_directory_iterator(path)) ASSERT_EQ(::chown(e.path().c_str(), kNobody, kNobody), 0);
  }
}

std::string AccessFileText(const fs::path& path) { return testing::WholeFile(path); }

TEST(StoreAccess, ARefusedAccessIsReportedAsWhatItIs) {
  struct Case {
    const char* name;
    // Prepares the folder `base` (holding a finished profile "profile"),
    // returns the folder the child opens as a profile.
    std::function<fs::path(const fs::path& base)> prepare;
    bool readOnlyMount;  // the child mounts `base` read-only
    const char* says;
  };
  const Case cases[] = {
      {"a profile on a read-only file system", [](const fs::path& b) { return b / "profile"; }, true,
       "Read-only file system"},
      {"a new profile on a read-only file system", [](const fs::path& b) { return b / "new profile"; }, true,
       "Read-only file system"},
      {"a store file that may not be read",
       [](const fs::path& b) {
         fs::permissions(b / "profile" / "mailbox.qvstore", fs::perms::none);
         return b / "profile";
       },
       false, "Permission denied"},
      {"a store file that may not be written",
       [](const fs::path& b) {
         fs::permissions(b / "profile" / "mailbox.qvstore", fs::perms::owner_read | fs::perms::group_read);
         return b / "profile";
       },
       false, "Permission denied"},
      {"a profile folder that may not be written",
       [](const fs::path& b) {
         fs::permissions(b / "profile", fs::perms::owner_read | fs::perms::owner_exec);
         return b / "profile";
       },
       false, "Permission denied"},
      {"a new store in a profile folder that may not be written",
       [](const fs::path& b) {
         fs::remove(b / "profile" / "public.qvstore");
         fs::permissions(b / "profile", fs::perms::owner_read | fs::perms::owner_exec);
         return b / "profile";
       },
       false, "Permission denied"},
      {"a new profile in a folder that may not be written",
       [](const fs::path& b) {
         fs::permissions(b, fs::perms::owner_read | fs::perms::owner_exec);
         return b / "new profile";
       },
       false, "Permission denied"},
  };
  TempDir dir;
  int n = 0;
  std::string skipped;
  for (const auto& c : cases) {
    const fs::path base = dir.Path() / ("case" + std::to_string(++n));
    fs::create_directories(base);
    Profile::OpenDirectory((base / "profile").string());
    const std::string mailboxBefore = AccessFileText(base / "profile" / "mailbox.qvstore");
    AccessGiveToUnprivileged(base);
    const fs::path opened = c.prepare(base);
    ChildProcess child([&](const auto& send) {
      if (c.readOnlyMount && !AccessMountReadOnly(base.string())) {
        send("skip: this system lets no test mount a folder read-only");
        return 0;
      }
      if (!c.readOnlyMount && !AccessBecomeUnprivileged()) {
        send("skip: cannot become an unprivileged user");
        return 0;
      }
      Profile::OpenDirectory(opened.string());
      send("opened");
      return 0;
    });
    int status = 0;
    auto lines = child.Wait(&status);
    fs::permissions(base, fs::perms::owner_all);
    for (const auto& e : fs::recursive_directory_iterator(base)) fs::permissions(e.path(), fs::perms::owner_all);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    if (lines[0].rfind("skip: ", 0) == 0) {
      // A sandbox that forbids mount namespaces or changing user cannot
      // show the fault; report the case as skipped, never as passed.
      skipped += std::string(skipped.empty() ? "" : "; ") + c.name + ": " + lines[0].substr(6);
      continue;
    }
    EXPECT_EQ(status, 1) << c.name << ": " << lines[0];
    EXPECT_EQ(lines[0].rfind("error " + std::to_string(err::NO_ACCESS) + " ", 0), 0u) << c.name << ": " << lines[0];
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << c.name << ": " << lines[0];
    EXPECT_EQ(lines[0].find("not a personal folders file"), std::string::npos) << c.name << ": " << lines[0];
    EXPECT_EQ(AccessFileText(base / "profile" / "mailbox.qvstore"), mailboxBefore) << c.name;
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

}  // namespace
}  // namespace qv::mapi
