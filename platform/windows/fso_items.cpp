// File, Folder, Files and Folders of the FileSystemObject.
#include <filesystem>

#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/file_system.h"
#include "platform/windows/fso_object.h"
#include "platform/windows/text_stream.h"

namespace qv::win {

namespace {

// Takes the string by value and moves it into the Variant, so text returned by a FileSystem call
// is not copied again.
Variant ItemText(std::string s) { return Variant(std::move(s)); }
// A size that fits 32 bits stays a Long and a larger one becomes a Double: 2147483647 is still a
// Long, 3000000000 is given back as a Double. A plain cast to Long would wrap at 2 GB.
Variant Long(std::int64_t v) {
  if (v >= INT32_MIN && v <= INT32_MAX) return Variant::Long(v);
  return Variant(static_cast<double>(v));
}

// Adds the files directly in the folder, then calls itself for each subfolder, so the result
// covers the whole tree. The names from ListFiles and ListFolders carry no path and must be joined
// to the folder first. A file that disappears between the listing and FileSize raises 53 and ends
// the whole count.
std::int64_t FolderSize(const std::string& folder) {
  std::int64_t total = 0;
  for (const auto& f : FileSystem::ListFiles(folder)) total += FileSystem::FileSize(FileSystem::BuildPath(folder, f));
  for (const auto& d : FileSystem::ListFolders(folder)) total += FolderSize(FileSystem::BuildPath(folder, d));
  return total;
}

// Renames in place: the new name must not contain a separator, nor exist.
std::string Rename(const std::string& path, const std::string& newName, bool folder) {
  // Refusing separators keeps the item in its folder; a path such as "sub/x.txt" would turn the
  // rename into a move.
  if (newName.empty() || newName.find_first_of("/\\") != std::string::npos) Raise(err::InvalidCall, kFileSystemSource);
  // A bare name such as "a.txt" has no parent text; the target is then the new name alone and
  // stays relative to the current folder.
  const std::string parent = FileSystem::GetParentFolderName(path);
  const std::string target = parent.empty() ? newName : FileSystem::BuildPath(parent, newName);
  // std::filesystem::rename can replace an existing file without an error, so the target is looked
  // up first. Giving an item the name it already has also ends here, with 58.
  if (FileSystem::FileExists(target) || FileSystem::FolderExists(target)) Raise(err::FileAlreadyExists, kFileSystemSource);
  std::error_code ec;
  std::filesystem::rename(FileSystem::NativePath(path), FileSystem::NativePath(target), ec);
  // The system's own reason is not passed on: a failed rename gives 76 for a folder and 53 for a
  // file.
  if (ec) Raise(folder ? err::PathNotFound : err::FileNotFound, kFileSystemSource);
  return target;
}

}  // namespace

// The text is made from the extension alone: "notes.txt" gives "TXT File", a name without an
// extension gives "File".
std::string FileTypeText(const std::string& path) {
  const std::string ext = FileSystem::GetExtensionName(path);
  return ext.empty() ? std::string("File") : vb::UCase(ext) + " File";
}

const MemberTable& FileItem::Members() const {
  // Built once, on the first call, and shared by all FileItem objects. The lambdas therefore
  // capture nothing and work on the object handed to them.
  static const MemberTable table = [] {
    using T = FileItem;
    MemberTable t;
    t.Property<T>(
        "Attributes", [](T& f) { return Variant(FileSystem::GetAttributes(f.Path())); },
        [](T& f, const Variant& v) { FileSystem::SetAttributes(f.Path(), v.ToLong()); });
    // The three dates all read the last modification time, so they agree as long as the file is
    // not written between two reads.
    t.Property<T>("DateCreated", [](T& f) { return Variant(FileSystem::DateLastModified(f.Path())); });
    t.Property<T>("DateLastAccessed", [](T& f) { return Variant(FileSystem::DateLastModified(f.Path())); });
    t.Property<T>("DateLastModified", [](T& f) { return Variant(FileSystem::DateLastModified(f.Path())); });
    // Setting the name renames the file on disk, and the object then follows it to the new path.
    // When Rename raises, SetPath is not reached and the old path stays.
    t.Property<T>(
        "Name", [](T& f) { return ItemText(FileSystem::GetFileName(f.Path())); },
        [](T& f, const Variant& v) { f.SetPath(Rename(f.Path(), v.ToString(), false)); });
    // The path is made absolute before its parent is taken, because a relative "a.txt" has no
    // parent in its text. With the current folder "/home/u" the result is "/home/u".
    t.ObjectProperty<T>("ParentFolder", [](T& f) {
      return Variant(ObjectPtr(std::make_shared<FolderItem>(FileSystem::GetAbsolutePathName(
          FileSystem::GetParentFolderName(FileSystem::GetAbsolutePathName(f.Path()))))));
    });
    t.Property<T>("Path", [](T& f) { return ItemText(f.Path()); });
    t.Property<T>("ShortName", [](T& f) { return ItemText(FileSystem::GetFileName(f.Path())); });
    t.Property<T>("ShortPath", [](T& f) { return ItemText(f.Path()); });
    t.Property<T>("Size", [](T& f) { return Long(FileSystem::FileSize(f.Path())); });
    t.Property<T>("Type", [](T& f) { return ItemText(FileTypeText(f.Path())); });
    // Overwrites unless the script passes False. The object goes on naming the source, not the
    // copy.
    t.Method<T>("Copy", [](T& f, Args& a) {
      ArgCount(a, 1, 2, "Copy");
      FileSystem::CopyFile(f.Path(), a[0].ToString(), Arg(a, 1, Variant(true)).ToBool());
      return Variant();
    });
    // The object keeps its path after the file is gone; reading Size afterwards raises 53.
    t.Method<T>("Delete", [](T& f, Args& a) {
      ArgCount(a, 0, 1, "Delete");
      FileSystem::DeleteFile(f.Path(), Arg(a, 0, Variant(false)).ToBool());
      return Variant();
    });
    t.Method<T>("Move", [](T& f, Args& a) {
      ArgCount(a, 1, 1, "Move");
      std::string destination = a[0].ToString();
      FileSystem::MoveFile(f.Path(), destination);
      // A destination ending in a separator names a folder, so the file name is added: "/a/x.txt"
      // moved to "/b/" becomes "/b/x.txt". This needs the old path and so comes before SetPath.
      if (!destination.empty() && (destination.back() == '/' || destination.back() == '\\')) {
        destination = FileSystem::BuildPath(destination, FileSystem::GetFileName(f.Path()));
      }
      // Kept in native form, so "out\x.txt" is remembered as "out/x.txt".
      f.SetPath(FileSystem::NativePath(destination).string());
      return Variant();
    });
    t.Method<T>("OpenAsTextStream", [](T& f, Args& a) {
      ArgCount(a, 0, 2, "OpenAsTextStream");
      // The cast accepts any number, so the mode is compared with the three known values before
      // anything is opened.
      const auto mode = static_cast<IoMode>(Arg(a, 0, Variant(1)).ToLong());
      if (mode != IoMode::ForReading && mode != IoMode::ForWriting && mode != IoMode::ForAppending)
        Raise(err::InvalidCall, kFileSystemSource);
      // The false is the create flag that OpenTextFile takes from the script; here the item must
      // already name a file.
      return Variant(ObjectPtr(
          TextStream::Open(f.Path(), mode, false, EncodingFromFormat(Arg(a, 1, Variant(0)).ToLong()))));
    });
    t.Default("Path");
    return t;
  }();
  return table;
}

const MemberTable& FolderItem::Members() const {
  static const MemberTable table = [] {
    using T = FolderItem;
    MemberTable t;
    t.Property<T>(
        "Attributes", [](T& f) { return Variant(FileSystem::GetAttributes(f.Path())); },
        [](T& f, const Variant& v) { FileSystem::SetAttributes(f.Path(), v.ToLong()); });
    t.Property<T>("DateCreated", [](T& f) { return Variant(FileSystem::DateLastModified(f.Path())); });
    t.Property<T>("DateLastModified", [](T& f) { return Variant(FileSystem::DateLastModified(f.Path())); });
    // The listing holds only the path and a flag and reads the disk later. Checking here raises 76
    // at the property itself rather than at the first loop over it.
    t.ObjectProperty<T>("Files", [](T& f) {
      if (!FileSystem::FolderExists(f.Path())) Raise(err::PathNotFound, kFileSystemSource);
      return Variant(ObjectPtr(std::make_shared<FolderListing>(f.Path(), false)));
    });
    t.Property<T>("IsRootFolder", [](T& f) { return Variant(FileSystem::GetAbsolutePathName(f.Path()) == "/"); });
    t.Property<T>(
        "Name", [](T& f) { return ItemText(FileSystem::GetFileName(f.Path())); },
        [](T& f, const Variant& v) { f.SetPath(Rename(f.Path(), v.ToString(), true)); });
    // When no parent is left the result is Nothing, so a script climbing the tree can stop on "Is
    // Nothing".
    t.ObjectProperty<T>("ParentFolder", [](T& f) {
      const std::string parent = FileSystem::GetParentFolderName(FileSystem::GetAbsolutePathName(f.Path()));
      if (parent.empty()) return Variant::Nothing();
      return Variant(ObjectPtr(std::make_shared<FolderItem>(parent)));
    });
    t.Property<T>("Path", [](T& f) { return ItemText(f.Path()); });
    t.Property<T>("ShortName", [](T& f) { return ItemText(FileSystem::GetFileName(f.Path())); });
    t.Property<T>("ShortPath", [](T& f) { return ItemText(f.Path()); });
    // Walks the whole tree again at each read, which can be slow for large folders; callers should
    // keep the value.
    t.Property<T>("Size", [](T& f) {
      if (!FileSystem::FolderExists(f.Path())) Raise(err::PathNotFound, kFileSystemSource);
      return Long(FolderSize(f.Path()));
    });
    t.ObjectProperty<T>("SubFolders", [](T& f) {
      if (!FileSystem::FolderExists(f.Path())) Raise(err::PathNotFound, kFileSystemSource);
      return Variant(ObjectPtr(std::make_shared<FolderListing>(f.Path(), true)));
    });
    t.Property<T>("Type", [](T&) { return ItemText("File folder"); });
    t.Method<T>("Copy", [](T& f, Args& a) {
      ArgCount(a, 1, 2, "Copy");
      FileSystem::CopyFolder(f.Path(), a[0].ToString(), Arg(a, 1, Variant(true)).ToBool());
      return Variant();
    });
    t.Method<T>("CreateTextFile", [](T& f, Args& a) {
      ArgCount(a, 1, 3, "CreateTextFile");
      const std::string path = FileSystem::BuildPath(f.Path(), a[0].ToString());
      // The overwrite argument defaults to True, so an existing file raises 58 only when the
      // script passes False.
      if (!Arg(a, 1, Variant(true)).ToBool() && FileSystem::FileExists(path)) Raise(err::FileAlreadyExists, kFileSystemSource);
      const TextEncoding enc = Arg(a, 2, Variant(false)).ToBool() ? TextEncoding::Utf16 : TextEncoding::Ansi;
      return Variant(ObjectPtr(TextStream::Open(path, IoMode::ForWriting, true, enc)));
    });
    t.Method<T>("Delete", [](T& f, Args& a) {
      ArgCount(a, 0, 1, "Delete");
      FileSystem::DeleteFolder(f.Path(), Arg(a, 0, Variant(false)).ToBool());
      return Variant();
    });
    t.Default("Path");
    return t;
  }();
  return table;
}

// Reads the folder anew at each call and returns a snapshot in the alphabetical order of the
// listing. The items hold paths, not open files, so one may be deleted while a script is still
// looping.
std::vector<Variant> FolderListing::Enumerate() {
  std::vector<Variant> out;
  const auto names = folders_ ? FileSystem::ListFolders(folder_) : FileSystem::ListFiles(folder_);
  for (const auto& n : names) {
    const std::string path = FileSystem::BuildPath(folder_, n);
    // Both branches are converted to ObjectPtr so that the conditional has one type.
    out.emplace_back(folders_ ? ObjectPtr(std::make_shared<FolderItem>(path))
                              : ObjectPtr(std::make_shared<FileItem>(path)));
  }
  return out;
}

const MemberTable& FolderListing::Members() const {
  static const MemberTable table = [] {
    using T = FolderListing;
    MemberTable t;
    // Counts what is on disk now, which may differ from an earlier enumeration.
    t.Property<T>("Count", [](T& l) {
      const auto names = l.ListsFolders() ? FileSystem::ListFolders(l.Folder()) : FileSystem::ListFiles(l.Folder());
      return Variant::Long(names.size());
    });
    // Looks up by name, not by position: a number is turned into text, so Item(1) asks for an
    // entry called "1". A missing folder raises 76, a missing file 53.
    t.Method<T>("Item", [](T& l, Args& a) {
      ArgCount(a, 1, 1, "Item");
      const std::string path = FileSystem::BuildPath(l.Folder(), a[0].ToString());
      if (l.ListsFolders()) {
        if (!FileSystem::FolderExists(path)) Raise(err::PathNotFound, kFileSystemSource);
        return Variant(ObjectPtr(std::make_shared<FolderItem>(path)));
      }
      if (!FileSystem::FileExists(path)) Raise(err::FileNotFound, kFileSystemSource);
      return Variant(ObjectPtr(std::make_shared<FileItem>(path)));
    });
    // Files and subfolders share this table, so Add is found on both and the file listing has to
    // refuse it at the call. A name already in use raises 58 from CreateFolder.
    t.Method<T>("Add", [](T& l, Args& a) {
      ArgCount(a, 1, 1, "Add");
      if (!l.ListsFolders()) Raise(err::NoSuchMember, "Files");
      const std::string path = FileSystem::CreateFolder(FileSystem::BuildPath(l.Folder(), a[0].ToString()));
      return Variant(ObjectPtr(std::make_shared<FolderItem>(path)));
    });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::win
