#include "platform/office/face_icons.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace qv::office {

namespace {

struct FaceIcon {
  std::int32_t faceId;
  std::string_view icon;
};

// Sorted by face number. The client's built-in commands show their own Id
// as face; the add-in's buttons take the face numbers of the commands they
// resemble.
constexpr FaceIcon kFaceIcons[] = {
    {3, "document-save"},            // Save
    {4, "document-print"},           // Print
    {18, "document-new"},            // New Item
    {19, "edit-copy"},               // Copy
    {21, "edit-cut"},                // Cut
    {22, "edit-paste"},              // Paste
    {23, "document-open"},           // Open (recent item, association)
    {24, "mail-send"},               // Mail to (the recent item, a new contact)
    {106, "document-properties"},    // Close; the folder setup wizard
    {113, "format-text-bold"},       // Bold
    {114, "format-text-italic"},     // Italic
    {144, "x-office-document"},      // Word's toolbar
    {230, "x-office-spreadsheet"},   // report definition files
    {231, "insert-link"},            // New Association
    {258, "mail-attachment"},        // Link mail items
    {281, "text-x-generic"},         // Logging
    {358, "edit-clear-all"},         // Clear Recent Items
    {361, "x-office-address-book"},  // Check Names
    {478, "edit-delete"},            // Delete
    {522, "preferences-system"},     // Options
    {523, "insert-link"},            // Link Item(s); Export to the folder set
    {536, "list-remove"},            // Delete, Remove Item
    {607, "x-office-address-book"},  // Recipients
    {611, "tools-check-spelling"},   // Verify Custom Fields
    {642, "document-revert"},        // Restore Folder Defaults
    {752, "application-exit"},       // Exit
    {756, "edit-select-all"},        // Select All
    {938, "mail-message-new"},       // New mail of another form
    {984, "help-contents"},          // Help
    {990, "go-jump"},                // Switch folders
    {1016, "network-workgroup"},     // New Company
    {1017, "go-previous"},           // Back
    {1018, "go-next"},               // Forward
    {1079, "mail-attachment"},       // Insert File
    {1086, "system-users"},          // Invite Attendees
    {1099, "contact-new"},           // New Contact
    {1100, "object-select"},         // New Task
    {1106, "appointment-new"},       // New Appointment
    {1665, "document-save-as"},      // Save and New
    {1713, "mail-attachment"},       // Attachments
    {1754, "appointment-new"},       // Meeting Request
    {1757, "mail-message-new"},      // New Mail Message
    {1790, "document-save-as"},      // Save Folder Defaults
    {1866, "view-list"},             // Folder List
    {1913, "document-send"},         // Publish Form(s)
    {1970, "mail-forward"},          // Forward
    {1974, "mail-reply-sender"},     // Reply
    {1975, "document-save"},         // Save and Close
    {1978, "x-office-document"},     // New Letter
    {1979, "object-select"},         // New Task for Contact
    {1980, "appointment-new"},       // New Meeting Request to Contact
    {1983, "mail-send"},             // Send
    {1984, "mail-reply-all"},        // Reply All
    {1990, "x-office-document"},     // New Journal Entry
    {1992, "appointment-new"},       // Linked Appointment
    {1994, "x-office-document"},     // Linked Journal
    {1997, "object-select"},         // Linked Task
    {2006, "object-select"},         // Task Request
    {2053, "view-dual"},             // Preview Pane, Header
    {2109, "insert-object"},         // Import Data
    {2521, "document-print"},        // Print...
    {2575, "mail-send"},             // Post
    {2617, "mail-send"},             // Send
    {2989, "document-save"},         // Save
    {3273, "document-edit"},         // Revise Contents
    {5433, "appointment-new"},       // New Appointment with Contact
    {5469, "mail-send"},             // Send
    {5565, "format-text-plaintext"}, // Plain Text
    {5588, "document-edit"},         // Edit Compose Page
    {5589, "document-send"},         // Publish Form As
    {5671, "mail-message-new"},      // New Message to Contact
    {5677, "x-office-document"},     // New Journal Entry for Contact
    {7095, "mail-send-receive"},     // Send/Receive
};

static_assert(std::is_sorted(std::begin(kFaceIcons), std::end(kFaceIcons),
                             [](const FaceIcon& a, const FaceIcon& b) { return a.faceId < b.faceId; }),
              "the faces are looked up by halving: they stay in order");

struct PictureIcon {
  std::string_view file;  // lower case
  std::string_view icon;
};

constexpr PictureIcon kPictureIcons[] = {
    {"qvabout.bmp", "help-about"},
    {"qvexport.bmp", "document-send"},
    {"qvhelp.bmp", "help-contents"},
};

}  // namespace

std::string_view FaceIconName(std::int32_t faceId) {
  const auto* end = std::end(kFaceIcons);
  const auto* found = std::lower_bound(std::begin(kFaceIcons), end, faceId,
                                      [](const FaceIcon& f, std::int32_t id) { return f.faceId < id; });
  return found != end && found->faceId == faceId ? found->icon : std::string_view();
}

std::string_view PictureFileIconName(std::string_view file) {
  const std::size_t slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  std::string lower(file);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& p : kPictureIcons) {
    if (p.file == lower) return p.icon;
  }
  return {};
}

}  // namespace qv::office
