#pragma once
// StripAttachments: the chosen attachments of mail (or any item) saved as
// files - in a folder, at a web location or in a private temporary folder -
// taken out of the item, recorded in rows, made document items of
// "Documents" carrying the item's links, and replaced by shortcuts.
//
// Attachment names come from outside mail: every file goes into the chosen
// folder under its name made safe (modQuorvel::SafeFileName), never over an
// existing file, or into a private temporary folder that is removed with
// its files when the call ends.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/mail/mail_linking_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::mail {

// A folder on a web server (WebDAV): the program's only way to a web
// location.
class WebFolder {
 public:
  virtual ~WebFolder() = default;
  // Whether something answers at the address; a failure to ask raises.
  virtual bool Exists(const std::string& url) = 0;
  // Puts the file at the address; raises unless the server acknowledged it.
  virtual void Put(const std::string& url, const std::string& file) = 0;
};

// Makes folders on a web server: the document sub-folder of a company or
// contact under a web location, as one is made for files.
class WebFolderMaker {
 public:
  virtual ~WebFolderMaker() = default;
  // Makes the folder at the address: true once made, false when a folder
  // is there already (kept as it is); raises when none can be made there.
  virtual bool MakeFolder(const std::string& url) = 0;
};

// The client's own way of moving a file attached by value from one item to
// another: its bytes held apart from the mail and given to the document
// item, as Attachments.Add of a file holding them would give them, without
// the file. A document item that keeps an attachment in Documents needs no
// file of it when no folder was asked for.
class HeldAttachment {
 public:
  virtual ~HeldAttachment() = default;
};

class AttachmentContents {
 public:
  virtual ~AttachmentContents() = default;
  // The attachment's bytes held, when it is a file by value of the
  // client's; nullptr for anything else (which then goes through a file).
  // Raises as the attachment's members do.
  virtual std::shared_ptr<HeldAttachment> Hold(const Variant& attachment) = 0;
  // Attachments.Add(a file named `fileName` holding the bytes, by value,
  // position 0, displayName) on the item: false when the item is none of
  // the client's (nothing is taken then); raises as that Add does. The
  // bytes go to the item: a held attachment is added once.
  virtual bool AddByValue(const Variant& item, const HeldAttachment& held, const std::string& fileName,
                          const std::string& displayName) = 0;
  // Writes the held bytes as the attachment's SaveAsFile would have.
  virtual void SaveToFile(const HeldAttachment& held, const std::string& file) = 0;
};

// What filing a stripped mail asks: CopyEmailToPublicFolder.
class StrippedMailFiling {
 public:
  virtual ~StrippedMailFiling() = default;
  virtual void CopyEmailToPublicFolder(const Variant& mail) = 0;
};

struct StripOptions {
  // A folder, a web location ("http*" in any case) or empty (the private
  // temporary folder).
  std::string path;
  // oExchangeFolder was given: with an empty path the only way in.
  bool documentFolderGiven = false;
  bool remove = true;
  bool shortcut = true;
  bool saveMessage = true;
  bool postAsDocument = false;
  bool openAttachments = false;
  // The chooser's list (frmSaveAttachments' Tag, "a.doc;b.xls;"); without
  // it every attachment is chosen.
  std::optional<std::string> chosen;
};

// One row of the result, for one saved attachment.
struct StripRow {
  std::string messageId;
  std::string subject;
  std::string attachment;  // the attachment's own FileName
  bool removed = false;
  bool shortcut = false;
  std::string fileName;  // the stored name
};

struct StripResult {
  std::vector<StripRow> rows;
  // An attachment left in its item, with the reason (the caller reports).
  std::vector<std::string> leftInItem;
  // The Documents folder, once the document step looked for it.
  Variant documentFolder = Variant::Nothing();
  // The item of the last item, as the step that files it saw it.
  Variant lastItem = Variant::Nothing();
  // SaveMessage as the call left it: forced True for a selection.
  bool saveMessage = false;
};

// Whether the chooser's list names the attachment: a whole entry of the
// ";"-separated list equal to the name, compared without regard to case.
bool AttachmentChosen(const std::string& list, const std::string& fileName);
// The extension after the last dot, with the dot ("" without one).
std::string StoredNameExtension(const std::string& storedName);
// The first free name of the folder for the safe name: itself, else
// "<base>(n).<ext>" for n = 2 to 100; empty when all are taken.
std::string FreeNameIn(const std::string& folder, const std::string& safeName);

class AttachmentStripping {
 public:
  AttachmentStripping(const MailLinkingNeighbours& neighbours, StrippedMailFiling& filing, WebFolder& web,
                      AttachmentContents& contents)
      : n_(neighbours), filing_(filing), web_(web), contents_(contents) {}

  // StripAttachments(item, ...): `item` an Outlook item, a Selection or
  // Nothing (the active window's item, else the explorer's selection).
  StripResult Strip(const Variant& item, const StripOptions& options);

  // The rows as the in-memory ADO recordset ClientObject hands out
  // (MessageID, Subject, Attachment, Removed, ShortCut, FileName).
  static Variant RowsAsRecordset(const std::vector<StripRow>& rows);

 private:
  struct Call;
  // Where a saved attachment's bytes are: the file, or held in memory for
  // the document item (`held`, named `heldName`) when no file was needed.
  struct Saved {
    std::string file;
    std::shared_ptr<HeldAttachment> held;
    std::string heldName;
  };
  void StripItem(Call& call, Variant item);
  bool SaveOne(Call& call, const Variant& attachment, const std::string& name, const Variant& item, StripRow& row,
               Saved& saved);
  void DocumentStep(Call& call, const Variant& item, std::size_t row, const Saved& saved, bool first);
  // The saved bytes as an attachment of the document, by value.
  void AttachSaved(Call& call, const Variant& document, const Saved& saved, const std::string& stored);
  void Status(const std::string& fixed, const std::string& value);
  bool Cancelled();

  const MailLinkingNeighbours& n_;
  StrippedMailFiling& filing_;
  WebFolder& web_;
  AttachmentContents& contents_;
};

}  // namespace qv::mail
