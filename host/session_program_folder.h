#pragma once
// What a profile keeps besides its stores: the program folder and the
// settings. The product reads and writes its own files in its program folder
// (logs, translation tables, start-up scripts, views, the personal folders
// files it offers when no folder set is known); here each profile has its
// own, "<profile>/program", so that it is writable and one profile's files
// never reach another's. The settings (the registry the product and the
// client keep their values in) are kept in "<profile>/settings.ini" for the
// same reason: the folder set a profile was set up with is remembered by
// that profile.
//
// The first run puts the shipped default folder set into the program folder
// as the personal folders file "Quorvel.PST", made in place by the
// folder-tree maker from the shipped folder-tree file: the setup wizard the
// product shows on a profile without a folder set offers it, and its "Create
// a new set of Quorvel Public Folders" copies it into the public folders.
#include <filesystem>
#include <string>

namespace qv::host {

inline constexpr const char* kProgramFolderName = "program";
// The personal folders file of the program folder that holds the default
// folder set, and the name its store shows.
inline constexpr const char* kDefaultSetFileName = "Quorvel.PST";
inline constexpr const char* kDefaultSetStoreName = "Quorvel";
// The hand cursor of hyperlink text boxes, shipped at the top of the data.
inline constexpr const char* kShippedHandCursor = "ie.cur";
// The faces the add-in pastes onto its About, Help and Export buttons,
// shipped beside it (drawn from the icon theme's help-about, help-contents
// and document-send: tools/face_bitmaps.py).
inline constexpr const char* kShippedFaceFiles[] = {"QVabout.bmp", "QVHelp.bmp", "QVexport.bmp"};
// The user's guide, made from the documentation at the build: the Help
// command opens it where the help file the product names is missing.
inline constexpr const char* kShippedUsersGuide = "Quorvel_Users_Guide.html";

std::filesystem::path ProgramFolderOf(const std::filesystem::path& profileDir);

// Makes the program folder when missing, and in it the personal folders file
// with the folder set of `treeFile` when that file is missing. The file is
// made whole under a temporary name and renamed into place, so a failure
// leaves none. Nothing is made without a tree file (an empty path: the
// program's data is not installed). Returns whether the file was made;
// raises what making it raised.
bool PrepareProgramFolder(const std::filesystem::path& folder, const std::filesystem::path& treeFile,
                          const std::string& clientVersion);

// The files the product reads from its program folder as shipped (the
// hyperlink boxes' hand cursor "ie.cur"), copied from the shipped-data
// folder into `folder` when missing there; a file the profile has is kept,
// except the user's guide, which a newer shipped one replaces.
// Never raises: a file that cannot be copied is left out, and the product
// does without it.
void PlaceShippedProgramFiles(const std::filesystem::path& folder, const std::filesystem::path& shippedFolder);

}  // namespace qv::host
