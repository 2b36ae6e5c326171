/*
 * Offers the file operations to scripts as methods called by name. Each method checks its argument
 * count, converts the Variant arguments to text, flags or numbers, and passes them to the static
 * FileSystem functions or to TextStream::Open. Results go back as plain values, or as FileItem,
 * FolderItem or text stream objects that carry on from there. The methods use no state of the
 * FileSystemObject itself, so calls do not depend on each other except through the disk.
 */
#include "platform/windows/fso_object.h"

#include "platform/automation/error.h"
#include "platform/windows/file_system.h"
#include "platform/windows/text_stream.h"

namespace qv::win {

namespace {

Variant FsoText(std::string s) { return Variant(std::move(s)); }
// Indexes without a check, so it is only for required arguments and only after ArgCount. Optional
// ones go through Arg, which takes a default.
std::string S(const Args& a, std::size_t i) { return a[i].ToString(); }

// Does not look at the disk; a caller that needs the folder to exist checks first, as GetFolder
// does.
Variant NewFolder(std::string path) { return Variant(ObjectPtr(std::make_shared<FolderItem>(std::move(path)))); }

// A method taking one path and giving back text.
void PathText(MemberTable& t, const char* name, std::string (*fn)(std::string_view)) {
  // The lambda keeps the name pointer, not a copy of the text, and lives as long as the static
  // table, so the name must be a string literal.
  t.Method<FileSystemObject>(name, [fn, name](FileSystemObject&, Args& a) {
    ArgCount(a, 1, 1, name);
    return FsoText(fn(S(a, 0)));
  });
}

}  // namespace

const MemberTable& FileSystemObject::Members() const {
  static const MemberTable table = [] {
    using T = FileSystemObject;
    MemberTable t;
    t.Method<T>("BuildPath", [](T&, Args& a) {
      ArgCount(a, 2, 2, "BuildPath");
      return FsoText(FileSystem::BuildPath(S(a, 0), S(a, 1)));
    });
    t.Method<T>("CopyFile", [](T&, Args& a) {
      ArgCount(a, 2, 3, "CopyFile");
      FileSystem::CopyFile(S(a, 0), S(a, 1), Arg(a, 2, Variant(true)).ToBool());
      return Variant();
    });
    t.Method<T>("CopyFolder", [](T&, Args& a) {
      ArgCount(a, 2, 3, "CopyFolder");
      FileSystem::CopyFolder(S(a, 0), S(a, 1), Arg(a, 2, Variant(true)).ToBool());
      return Variant();
    });
    t.Method<T>("CreateFolder", [](T&, Args& a) {
      ArgCount(a, 1, 1, "CreateFolder");
      return NewFolder(FileSystem::CreateFolder(S(a, 0)));
    });
    t.Method<T>("CreateTextFile", [](T&, Args& a) {
      ArgCount(a, 1, 3, "CreateTextFile");
      const std::string path = S(a, 0);
      // Open is given no overwrite flag, so this test has to come before it. Without a second
      // argument an existing file is accepted; with False it raises 58.
      if (!Arg(a, 1, Variant(true)).ToBool() && FileSystem::FileExists(path)) Raise(err::FileAlreadyExists, kFileSystemSource);
      const TextEncoding enc = Arg(a, 2, Variant(false)).ToBool() ? TextEncoding::Utf16 : TextEncoding::Ansi;
      return Variant(ObjectPtr(TextStream::Open(path, IoMode::ForWriting, true, enc)));
    });
    // Force defaults to False, so a read-only match raises 70 and nothing is deleted.
    t.Method<T>("DeleteFile", [](T&, Args& a) {
      ArgCount(a, 1, 2, "DeleteFile");
      FileSystem::DeleteFile(S(a, 0), Arg(a, 1, Variant(false)).ToBool());
      return Variant();
    });
    t.Method<T>("DeleteFolder", [](T&, Args& a) {
      ArgCount(a, 1, 2, "DeleteFolder");
      FileSystem::DeleteFolder(S(a, 0), Arg(a, 1, Variant(false)).ToBool());
      return Variant();
    });
    t.Method<T>("FileExists", [](T&, Args& a) {
      ArgCount(a, 1, 1, "FileExists");
      return Variant(FileSystem::FileExists(S(a, 0)));
    });
    t.Method<T>("FolderExists", [](T&, Args& a) {
      ArgCount(a, 1, 1, "FolderExists");
      return Variant(FileSystem::FolderExists(S(a, 0)));
    });
    // PathText fits only functions taking one string_view and returning a string; GetSpecialFolder
    // takes a number and so has its own lambda below.
    PathText(t, "GetAbsolutePathName", &FileSystem::GetAbsolutePathName);
    PathText(t, "GetBaseName", &FileSystem::GetBaseName);
    PathText(t, "GetExtensionName", &FileSystem::GetExtensionName);
    PathText(t, "GetFileName", &FileSystem::GetFileName);
    PathText(t, "GetParentFolderName", &FileSystem::GetParentFolderName);
    t.Method<T>("GetFile", [](T&, Args& a) {
      ArgCount(a, 1, 1, "GetFile");
      const std::string path = S(a, 0);
      if (!FileSystem::FileExists(path)) Raise(err::FileNotFound, kFileSystemSource);
      // The item gets the absolute path, so it still names the same file if the current folder
      // changes later.
      return Variant(ObjectPtr(std::make_shared<FileItem>(FileSystem::GetAbsolutePathName(path))));
    });
    t.Method<T>("GetFolder", [](T&, Args& a) {
      ArgCount(a, 1, 1, "GetFolder");
      const std::string path = S(a, 0);
      if (!FileSystem::FolderExists(path)) Raise(err::PathNotFound, kFileSystemSource);
      return NewFolder(FileSystem::GetAbsolutePathName(path));
    });
    // FileSystem gives the path as text, but scripts receive a Folder object. A number outside 0
    // to 2 raises 5.
    t.Method<T>("GetSpecialFolder", [](T&, Args& a) {
      ArgCount(a, 1, 1, "GetSpecialFolder");
      return NewFolder(FileSystem::GetSpecialFolder(a[0].ToLong()));
    });
    // Gives only a name; the script has to join it to a folder, for example the one from
    // GetSpecialFolder(2).
    t.Method<T>("GetTempName", [](T&, Args& a) {
      ArgCount(a, 0, 0, "GetTempName");
      return FsoText(FileSystem::GetTempName());
    });
    t.Method<T>("MoveFile", [](T&, Args& a) {
      ArgCount(a, 2, 2, "MoveFile");
      FileSystem::MoveFile(S(a, 0), S(a, 1));
      return Variant();
    });
    t.Method<T>("OpenTextFile", [](T&, Args& a) {
      ArgCount(a, 1, 4, "OpenTextFile");
      const auto mode = static_cast<IoMode>(Arg(a, 1, Variant(1)).ToLong());
      // An unknown mode is refused before the file is touched.
      if (mode != IoMode::ForReading && mode != IoMode::ForWriting && mode != IoMode::ForAppending)
        Raise(err::InvalidCall, kFileSystemSource);
      // By default a missing file is not created; the script has to pass True as the third
      // argument.
      const bool create = Arg(a, 2, Variant(false)).ToBool();
      const TextEncoding enc = EncodingFromFormat(Arg(a, 3, Variant(0)).ToLong());
      return Variant(ObjectPtr(TextStream::Open(S(a, 0), mode, create, enc)));
    });
    return t;
  }();
  return table;
}

}  // namespace qv::win
