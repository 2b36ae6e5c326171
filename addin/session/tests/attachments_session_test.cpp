// Attachments moved to the document store on a started session over the
// shipped default folder set: StripAttachments into a folder of the test's
// own with plain, hostile, repeated and apostrophe names; into document
// items of "Documents" (through the private temporary folder, which goes);
// RemoveAttachments as the filing of mail without a window asks it, with the
// company's sub-folder made only inside the documents folder, and for an
// open mail through its dialog; and the selection helpers through
// ClientObject.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "addin/dialogs/frm_save_attachments.h"
#include "addin/mail/attachment_mover.h"
#include "platform/forms/headless_presenter.h"
#include "addin/session/addin_session.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/entryid.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/windows/private_temp_folder.h"
#include "testing/temp_folder.h"
#include "testing/webdav_server.h"

namespace qv::session {
namespace {

namespace fs = std::filesystem;

// Fixture for moving attachments out of mails. Its helpers build received mails directly in the
// mailbox store and then read both ends of a move: the attachment names left on the mail, and the
// files on disk or the items in "Documents".
class AttachmentsSessionTest : public test::StartedSessionTest {
 protected:
  // A received mail from the sender with attachments by value under the
  // names given (as outside mail names them).
  Variant MailWith(const std::string& subject, const std::vector<std::string>& names,
                   const std::string& sender = "bea@example.com",
                   const std::vector<mapi::AttachMethod>& methods = {}) {
    mapi::FolderPtr inbox = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
    // The mail is built at MAPI level, because names such as "../../report.pdf" have to arrive
    // exactly as a foreign sender wrote them.
    mapi::MessagePtr m = mapi::testing::AddMessage(*inbox, subject, "IPM.Note");
    m->Set(mapi::tags::PR_SENDER_NAME, mapi::PropValue::String("Bea Link"));
    m->Set(mapi::tags::PR_SENDER_EMAIL_ADDRESS, mapi::PropValue::String(sender));
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string& name = names[i];
      mapi::AttachmentPtr a = m->CreateAttachment();
      // The methods list may be shorter than the names. Attachments beyond its end are attached by
      // value, so most callers pass no list.
      a->Set(mapi::tags::PR_ATTACH_METHOD,
             mapi::PropValue::Long(i < methods.size() ? methods[i] : mapi::ATTACH_BY_VALUE));
      a->Set(mapi::tags::PR_ATTACH_LONG_FILENAME, mapi::PropValue::String(name));
      a->Set(mapi::tags::PR_DISPLAY_NAME, mapi::PropValue::String(name));
      // The content of each attachment is its own name, so a file's bytes tell which attachment it
      // came from: "b.txt" holds "b.txt".
      a->Set(mapi::tags::PR_ATTACH_DATA_BIN, mapi::PropValue::Binary(mapi::Bytes(name.begin(), name.end())));
    }
    m->SaveChanges(true);
    // The stored message is opened again through the object model by its entry ID and store ID.
    // The tests thus hold an Outlook item, as callers of ClientObject do, and not the MAPI
    // message.
    return CallMember(CallMember(client->App(), "GetNamespace", {Variant("MAPI")}), "GetItemFromID",
                      {Variant(mapi::ToHex(m->EntryId())), Variant(mapi::ToHex(store.mailbox->EntryId()))});
  }
  Variant Contact(const std::string& fullName, const std::string& email) {
    const Variant item = CallMember(GetMember(Folder("Contacts"), "Items"), "Add", {});
    LetMember(item, "FullName", Variant(fullName));
    LetMember(item, "Email1Address", Variant(email));
    CallMember(item, "Save");
    return item;
  }
  // Names come in the order of the Attachments collection, and the tests that compare whole
  // vectors depend on that order.
  static std::vector<std::string> AttachmentNames(const Variant& item) {
    std::vector<std::string> names;
    for (const Variant& a : GetMember(item, "Attachments").AsObject()->Enumerate()) {
      names.push_back(GetMember(a, "DisplayName").ToString());
    }
    return names;
  }
  static std::set<std::string> FilesUnder(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      // Only regular files are listed, relative to the folder and with forward slashes. An empty
      // folder left behind would not show up in the set.
      if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).generic_string());
    }
    return out;
  }
  static std::string Read(const fs::path& file) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string, so a comparison with expected text fails.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A parameter of the set written as an administrator does, and read
  // again past the parameters' cached table.
  void SetParameter(const std::string& name, const Variant& value) {
    CallMember(clientObject, "GetParameter", {Variant(name), value, Variant(true)});
    // The filter puts the name between apostrophes, so a parameter name that contains one would
    // break it.
    const Variant item = CallMember(GetMember(Folder("Parameters"), "Items"), "Find",
                                    {Variant("[Subject] = '" + name + "'")});
    // ASSERT_TRUE leaves only this helper. The calling test carries on with the parameter
    // unchanged, so look at this failure first if later checks fail too.
    ASSERT_TRUE(item.HoldsObject()) << name;
    // The value is stored as text in the item's body, which is why callers pass "Yes" or "False"
    // as strings.
    LetMember(item, "Body", Variant(value.ToString()));
    CallMember(item, "Save");
    CallMember(clientObject, "GetParameter",
               {Variant(name), value, Variant(false), Variant(true), Variant(false), Variant::Missing(), Variant(false)});
  }
  std::vector<Variant> Documents() {
    return GetMember(Folder("Documents"), "Items").AsObject()->Enumerate();
  }
  static std::set<std::string> TempLeftovers() {
    std::set<std::string> out;
    // TMPDIR is looked up on each call and wins over the system default. The tests that call this
    // hold a PrivateTmpDir, which keeps other programs' files out of the answer.
    const char* tmp = std::getenv("TMPDIR");
    const fs::path dir = tmp && *tmp ? fs::path(tmp) : fs::temp_directory_path();
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      // Only the add-in's two prefixes count. The folders the tests make themselves begin with
      // "quorvel-docs-" or "quorvel-check-" and are not taken for leftovers.
      if (name.starts_with("quorvel-attachments-") || name.starts_with("quorvel-forward-")) out.insert(name);
    }
    return out;
  }
  // Rows of the recordset StripAttachments answered: Attachment -> FileName.
  static std::vector<std::pair<std::string, std::string>> Rows(const Variant& rs) {
    std::vector<std::pair<std::string, std::string>> rows;
    // An empty recordset has no first record to move to, so it is answered before MoveFirst.
    if (GetMember(rs, "RecordCount").ToLong() == 0) return rows;
    CallMember(rs, "MoveFirst");
    while (!GetMember(rs, "EOF").ToBool()) {
      const Variant fields = GetMember(rs, "Fields");
      rows.emplace_back(GetMember(CallMember(fields, "Item", {Variant("Attachment")}), "Value").ToString(),
                        GetMember(CallMember(fields, "Item", {Variant("FileName")}), "Value").ToString());
      // Reading the rows also checks them: a row whose attachment was not removed fails the test
      // that asked for the rows.
      EXPECT_TRUE(GetMember(CallMember(fields, "Item", {Variant("Removed")}), "Value").ToBool());
      CallMember(rs, "MoveNext");
    }
    return rows;
  }
};

TEST_F(AttachmentsSessionTest, IntoAFolderEveryNameStaysInsideAndNothingIsWrittenOver) {
  ::qv::testing::PrivateTmpDir tmpDir;
  win::PrivateTempFolder outside("quorvel-docs-");
  // The target lies two levels down, so a "../../report.pdf" taken literally would land in the
  // outer folder, where the test can see it.
  const fs::path folder = outside.Path() / "docs" / "deeper";
  fs::create_directories(folder);
  std::ofstream(folder / "image001.png") << "kept";
  // Every numbered name of "full.txt" is taken: that attachment stays.
  std::ofstream(folder / "full.txt") << "kept";
  // The numbers 2 to 100 give 99 files, and with "full.txt" itself 100 names are taken. Each
  // temporary stream closes at the end of its statement, so the file is on disk before the next
  // one is made.
  for (int n = 2; n <= 100; ++n) std::ofstream(folder / ("full(" + std::to_string(n) + ").txt")) << "kept";
  // Each name brings one case: a path upwards, a name already on disk, the same name again, an
  // apostrophe, an absolute path and a name with no free number left.
  const Variant mail = MailWith("Three files", {"../../report.pdf", "image001.png", "image001.png", "o'neil.txt",
                                                "/etc/CON", "full.txt"});
  const Variant rs = CallMember(clientObject, "StripAttachments", {mail, Variant(folder.string())});
  const auto rows = Rows(rs);
  // Six attachments give five rows, because "full.txt" found no free name and was not moved.
  ASSERT_EQ(rows.size(), 5u);
  // Each ".." and each slash becomes one underscore, so "../../report.pdf" turns into four
  // underscores and "report.pdf". The row keeps the original name beside the path actually
  // written.
  EXPECT_EQ(rows[0], std::make_pair(std::string("../../report.pdf"), (folder / "____report.pdf").string()));
  // Numbering starts at 2 and takes account of files written in the same run: the file on disk
  // keeps the plain name, the first attachment gets (2) and the second gets (3).
  EXPECT_EQ(rows[1], std::make_pair(std::string("image001.png"), (folder / "image001(2).png").string()));
  EXPECT_EQ(rows[2], std::make_pair(std::string("image001.png"), (folder / "image001(3).png").string()));
  EXPECT_EQ(rows[3], std::make_pair(std::string("o'neil.txt"), (folder / "o'neil.txt").string()));
  EXPECT_EQ(rows[4], std::make_pair(std::string("/etc/CON"), (folder / "_etc_CON").string()));
  EXPECT_EQ(Read(folder / "image001.png"), "kept");
  EXPECT_EQ(Read(folder / "full.txt"), "kept");
  // The bytes are the attachment's original name, which shows that the number went into the file
  // name only.
  EXPECT_EQ(Read(folder / "image001(3).png"), "image001.png");
  // Nothing outside the chosen folder.
  EXPECT_EQ(FilesUnder(outside.Path()).count("report.pdf"), 0u);
  EXPECT_EQ(FilesUnder(outside.Path()).count("docs/report.pdf"), 0u);
  for (const auto& f : FilesUnder(outside.Path())) EXPECT_TRUE(f.starts_with("docs/deeper/")) << f;
  // The mail keeps the attachment with no free name and a shortcut for each
  // of the others.
  const std::vector<std::string> left = AttachmentNames(mail);
  EXPECT_EQ(std::count(left.begin(), left.end(), "full.txt"), 1);
  EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string& n) { return n.starts_with("Shortcut to "); }),
            5);
  EXPECT_TRUE(TempLeftovers().empty());
}

TEST_F(AttachmentsSessionTest, WithoutAPathTheFilesBecomeLinkedDocumentItemsAndNoTemporaryFileStays) {
  ::qv::testing::PrivateTmpDir tmpDir;
  const Variant bea = Contact("Bea Link", "bea@example.com");
  const Variant mail = MailWith("For the store", {"../../report.pdf", "image001.png", "image001.png"});
  // The link is made and the mail saved before the strip, because the document items take over the
  // links the mail has at that moment.
  CallMember(clientObject, "AddLink", {mail, bea});
  CallMember(mail, "Save");
  // Counting from what is already there keeps the test independent of documents the folder set may
  // bring along.
  const std::size_t before = Documents().size();
  Args args{mail, Variant(std::string()), Folder("Documents")};
  const Variant rs = clientObject.AsObject()->Call("StripAttachments", args);
  EXPECT_EQ(Rows(rs).size(), 3u);
  const std::vector<Variant> documents = Documents();
  ASSERT_EQ(documents.size(), before + 3);
  std::vector<std::string> subjects;
  for (const Variant& d : documents) {
    const std::string subject = GetMember(d, "Subject").ToString();
    subjects.push_back(subject);
    // The link and the file are checked on this one document. The count of its subject after the
    // loop makes sure that the branch was reached.
    if (subject == "____report.pdf") {
      const Variant links = GetMember(d, "Links");
      ASSERT_EQ(GetMember(links, "Count").ToLong(), 1);
      EXPECT_EQ(GetMember(GetMember(CallMember(links, "Item", {Variant::Long(1)}), "Item"), "FullName").ToString(),
                "Bea Link");
      EXPECT_EQ(GetMember(GetMember(d, "Attachments"), "Count").ToLong(), 1);
    }
  }
  EXPECT_EQ(std::count(subjects.begin(), subjects.end(), "____report.pdf"), 1);
  // Items in a folder may share a subject, so nothing is numbered here, unlike files on disk.
  EXPECT_EQ(std::count(subjects.begin(), subjects.end(), "image001.png"), 2) << "two attachments of one name, two items";
  EXPECT_EQ(AttachmentNames(mail).size(), 3u);
  for (const std::string& n : AttachmentNames(mail)) EXPECT_TRUE(n.starts_with("Shortcut to ")) << n;
  EXPECT_TRUE(TempLeftovers().empty());
}

// A document item whose link fields the strip rewrote was stored by that
// rewrite: each is stored once, its file with it, and not saved again.
TEST_F(AttachmentsSessionTest, EachDocumentItemIsStoredOnceWithItsFile) {
  const Variant bea = Contact("Bea Link", "bea@example.com");
  const Variant items = GetMember(Folder("Documents"), "Items");
  // The events are reached through the concrete Items class, hence the cast. The raw pointer stays
  // valid because the variant above holds the collection for the whole test.
  auto* watched = dynamic_cast<outlook::Items*>(items.AsObject().get());
  ASSERT_NE(watched, nullptr);
  std::map<std::string, int> added;
  std::map<std::string, int> changed;
  // The handlers count by subject in maps captured by reference. The maps are declared before the
  // connections and so are destroyed after them.
  Connection onAdd = watched->Events().On("ItemAdd", [&](Args& a) { ++added[GetMember(a[0], "Subject").ToString()]; });
  Connection onChange =
      watched->Events().On("ItemChange", [&](Args& a) { ++changed[GetMember(a[0], "Subject").ToString()]; });
  // A linked document has its link fields written and an unlinked one does not. Both ways have to
  // end in one ItemAdd and no ItemChange.
  const struct {
    const char* name;
    bool linked;
  } cases[] = {{"linked to its sender", true}, {"linked to nobody", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    added.clear();
    changed.clear();
    // Each round has its own stem, so Find in the second round cannot return a document left by
    // the first.
    const std::string stem = c.linked ? "linked" : "alone";
    const Variant mail = MailWith("Once " + stem, {stem + "-1.pdf", stem + "-2.pdf"});
    if (c.linked) CallMember(clientObject, "AddLink", {mail, bea});
    CallMember(mail, "Save");
    Args args{mail, Variant(std::string()), Folder("Documents")};
    clientObject.AsObject()->Call("StripAttachments", args);
    for (const std::string& name : {stem + "-1.pdf", stem + "-2.pdf"}) {
      // Indexing a name that was never counted gives 0, so a document that was not added fails
      // here instead of being passed over.
      EXPECT_EQ(added[name], 1) << name;
      EXPECT_EQ(changed[name], 0) << name << " saved again";
      const Variant document = CallMember(items, "Find", {Variant("[Subject] = '" + name + "'")});
      ASSERT_TRUE(document.HoldsObject()) << name;
      // Saved must be true as well: a change still pending on the item would mean that another
      // save is needed.
      EXPECT_TRUE(GetMember(document, "Saved").ToBool());
      ASSERT_EQ(GetMember(GetMember(document, "Attachments"), "Count").ToLong(), 1) << name;
      EXPECT_EQ(GetMember(GetMember(document, "Links"), "Count").ToLong(), c.linked ? 1 : 0) << name;
    }
    EXPECT_EQ(AttachmentNames(mail).size(), 2u);
  }
}

// Without a path a file attached by value reaches its document item as
// bytes, with no file between, and the item holds what a file of the safe
// name would have given it; an embedded item still goes through a message
// file of its own.
TEST_F(AttachmentsSessionTest, WithoutAPathEachDocumentHoldsTheBytesUnderTheSafeName) {
  ::qv::testing::PrivateTmpDir tmpDir;
  mapi::FolderPtr inbox = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  // This mail is built by hand, because the display name has to differ from the file name and one
  // attachment has to be an embedded message.
  mapi::MessagePtr m = mapi::testing::AddMessage(*inbox, "Bytes", "IPM.Note");
  // The length is given because the text contains a zero byte: without it the string would end
  // after the 8 characters of "%PDF-1.4". The 14 bytes are those 8, three control or high bytes
  // and " q3".
  const std::string content("%PDF-1.4\0\xff\x01 q3", 14);
  mapi::AttachmentPtr plain = m->CreateAttachment();
  plain->Set(mapi::tags::PR_ATTACH_METHOD, mapi::PropValue::Long(mapi::ATTACH_BY_VALUE));
  plain->Set(mapi::tags::PR_ATTACH_LONG_FILENAME, mapi::PropValue::String("../q3 report.pdf"));
  // The display name differs from the file name on purpose. The document must be named after the
  // file name, "__q3 report.pdf", and not "Q3 report".
  plain->Set(mapi::tags::PR_DISPLAY_NAME, mapi::PropValue::String("Q3 report"));
  plain->Set(mapi::tags::PR_ATTACH_DATA_BIN, mapi::PropValue::Binary(mapi::Bytes(content.begin(), content.end())));
  mapi::AttachmentPtr embedded = m->CreateAttachment();
  embedded->EmbeddedMessage(true)->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("Inner note"));
  embedded->Set(mapi::tags::PR_ATTACH_LONG_FILENAME, mapi::PropValue::String("inner.msg"));
  m->SaveChanges(true);
  const Variant mail = CallMember(CallMember(client->App(), "GetNamespace", {Variant("MAPI")}), "GetItemFromID",
                                  {Variant(mapi::ToHex(m->EntryId())), Variant(mapi::ToHex(store.mailbox->EntryId()))});
  const std::size_t before = Documents().size();
  Args args{mail, Variant(std::string()), Folder("Documents")};
  const Variant rs = clientObject.AsObject()->Call("StripAttachments", args);
  // With document items as the target, the second column holds the cleaned name alone, since there
  // is no path to report.
  EXPECT_EQ(Rows(rs), (std::vector<std::pair<std::string, std::string>>{{"../q3 report.pdf", "__q3 report.pdf"},
                                                                        {"inner.msg", "inner.msg"}}));
  const std::vector<Variant> documents = Documents();
  ASSERT_EQ(documents.size(), before + 2);
  int seen = 0;
  for (const Variant& d : documents) {
    const std::string subject = GetMember(d, "Subject").ToString();
    // Documents that were in the folder before are passed over, and the counter below makes sure
    // that both new ones were met.
    if (subject != "__q3 report.pdf" && subject != "inner.msg") continue;
    ++seen;
    auto item = outlook::AsItem(d);
    ASSERT_TRUE(item);
    // The message is opened afresh from its store by entry ID, so the checks see what was written
    // there and not what the item still holds in memory.
    auto stored = item->Message()->GetStore()->OpenMessage(item->Message()->EntryId())->Attachments();
    ASSERT_EQ(stored.size(), 1u) << subject;
    EXPECT_EQ(stored[0]->Method(), mapi::ATTACH_BY_VALUE);
    // Long name, short name and display name all carry the cleaned name, and the extension keeps
    // its dot, such as ".pdf". These are the values that attaching a file of that name would have
    // set.
    EXPECT_EQ(stored[0]->Get(mapi::tags::PR_ATTACH_LONG_FILENAME)->Str(), subject);
    EXPECT_EQ(stored[0]->Get(mapi::tags::PR_ATTACH_FILENAME)->Str(), subject);
    EXPECT_EQ(stored[0]->Get(mapi::tags::PR_DISPLAY_NAME)->Str(), subject);
    EXPECT_EQ(stored[0]->Get(mapi::tags::PR_ATTACH_EXTENSION)->Str(), fs::path(subject).extension().string());
    const mapi::Bytes data = stored[0]->Get(mapi::tags::PR_ATTACH_DATA_BIN)->Bin();
    if (subject == "inner.msg") {
      // The message file the embedded item was saved as.
      win::PrivateTempFolder folder("quorvel-check-");
      const fs::path file = folder.Path() / "inner.msg";
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                  static_cast<std::streamsize>(data.size()));
      // The bytes of a message file are not known in advance, so the file is loaded again and
      // recognised by the subject of the inner message.
      EXPECT_EQ(mapi::Message::LoadFromFile(file.string())->GetString(mapi::tags::PR_SUBJECT), "Inner note");
    } else {
      // The string is built from the whole range, so the zero byte and what follows it are
      // compared too.
      EXPECT_EQ(std::string(data.begin(), data.end()), content);
    }
  }
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(AttachmentNames(mail).size(), 2u);
  EXPECT_TRUE(TempLeftovers().empty());
}

TEST_F(AttachmentsSessionTest, WithoutAnItemTheExplorersSelectionIsStrippedAndEachMailSaved) {
  win::PrivateTempFolder folder("quorvel-docs-");
  const Variant one = MailWith("First", {"one.txt"});
  const Variant two = MailWith("Second", {"two.txt"});
  // The explorer takes its selection as Outlook items, so the generic objects are cast first.
  explorer->Select({std::dynamic_pointer_cast<outlook::Item>(one.AsObject()),
                    std::dynamic_pointer_cast<outlook::Item>(two.AsObject())});
  // The arguments are kept in a named list because the call can write back to them: the last one
  // goes in as false and is read again afterwards.
  Args args{Variant::Nothing(), Variant(folder.Path().string()), Variant::Nothing(), Variant(true), Variant(true),
            Variant(false)};
  const Variant rs = clientObject.AsObject()->Call("StripAttachments", args);
  EXPECT_EQ(Rows(rs).size(), 2u);
  EXPECT_TRUE(args[5].ToBool()) << "SaveMessage is forced for a selection";
  EXPECT_EQ(FilesUnder(folder.Path()), (std::set<std::string>{"one.txt", "two.txt"}));
  // The shortcut that replaces an attachment is named after the full path of the file written.
  EXPECT_EQ(AttachmentNames(one), std::vector<std::string>{"Shortcut to " + (folder.Path() / "one.txt").string()});
}

TEST_F(AttachmentsSessionTest, OnlyAttachmentsByValueAndEmbeddedItemsAreTakenAndTheRemovalKeepsItsPlace) {
  win::PrivateTempFolder folder("quorvel-docs-");
  // 1 by value, 2 OLE, 3 by value, 4 by reference: the removal of 1 moves
  // the OLE attachment into its place, which is passed over.
  const Variant mail = MailWith("Mixed", {"a.txt", "ole.bin", "b.txt", "ref.txt"}, "bea@example.com",
                                {mapi::ATTACH_BY_VALUE, mapi::ATTACH_OLE, mapi::ATTACH_BY_VALUE,
                                 mapi::ATTACH_BY_REFERENCE});
  // The last argument is false here, and the moved attachments go without a shortcut in their
  // place. The checks below therefore find only the two that were not taken.
  const Variant rs = CallMember(clientObject, "StripAttachments", {mail, Variant(folder.Path().string()),
                                                                  Variant::Nothing(), Variant(true), Variant(false)});
  // Once "a.txt" is removed, "ole.bin" is first, "b.txt" second and "ref.txt" third. "b.txt" must
  // still be taken although its position has changed.
  EXPECT_EQ(Rows(rs), (std::vector<std::pair<std::string, std::string>>{
                          {"a.txt", (folder.Path() / "a.txt").string()}, {"b.txt", (folder.Path() / "b.txt").string()}}));
  EXPECT_EQ(AttachmentNames(mail), (std::vector<std::string>{"ole.bin", "ref.txt"}));
  EXPECT_EQ(FilesUnder(folder.Path()), (std::set<std::string>{"a.txt", "b.txt"}));
}

TEST_F(AttachmentsSessionTest, NoPathNoFolderAndNoItemDoNothing) {
  const Variant mail = MailWith("Untouched", {"a.txt"});
  // Even with nothing to do the answer is a recordset, with no rows, so a caller can read
  // RecordCount without testing for Nothing first.
  EXPECT_EQ(GetMember(CallMember(clientObject, "StripAttachments", {mail, Variant(std::string())}), "RecordCount").ToLong(), 0);
  EXPECT_EQ(AttachmentNames(mail), std::vector<std::string>{"a.txt"});
}

TEST_F(AttachmentsSessionTest, TheMoverFilesIntoTheCompanySubFolderMadeOnlyInsideTheDocumentsFolder) {
  win::PrivateTempFolder root("quorvel-docs-");
  // The test does not create this folder: the move has to make it together with the company's
  // sub-folder.
  const fs::path documents = root.Path() / "documents";
  const Variant company = NewItem("Companies", "FullName", "Link & Co");
  // The sub-folder name comes from a field on the linked company and goes through the same
  // replacement as a file name, ending as "____Link & Co".
  SaveUserText(company, "qvDocumentFolder", "../../Link & Co");
  const Variant mail = MailWith("Filed", {"../../report.pdf", "image001.png"});
  CallMember(clientObject, "AddLink", {mail, company});
  CallMember(mail, "Save");
  auto setParameter = [&](const std::string& name, const Variant& value) { SetParameter(name, value); };
  setParameter("Strip E-Mail Attachments", Variant("Yes"));
  setParameter("Documents stored in Quorvel", Variant("False"));
  setParameter("Documents File System Folder", Variant(documents.string()));
  // The mail was never displayed, so it has no window and is filed by the parameters alone,
  // without the dialog.
  connect.Session()->AttachmentMover().RemoveAttachments(mail);
  // The listing starts at the root and not at the documents folder, and the whole set is compared.
  // A file written beside the intended folder, or missing from it, fails the check.
  const std::set<std::string> files = FilesUnder(root.Path());
  EXPECT_EQ(files, (std::set<std::string>{"documents/____Link & Co/____report.pdf", "documents/____Link & Co/image001.png"}));
}

TEST_F(AttachmentsSessionTest, AnOpenMailAsksInTheDialogWherePicturesAreNotTickedAndCancelChangesNothing) {
  forms::HeadlessFormPresenter presenter{&env.Loop()};
  forms::ScopedFormPresenter install{presenter};
  const Variant bea = Contact("Bea Link", "bea@example.com");
  const Variant mail = MailWith("Open with files", {"a.txt", "photo.JPG", "photo.jpeg"});
  CallMember(clientObject, "AddLink", {mail, bea});
  CallMember(mail, "Save");
  // The open window is what makes the mover ask through the dialog.
  CallMember(mail, "Display");
  const std::size_t before = Documents().size();
  std::vector<std::string> listed;
  std::vector<bool> ticked;
  // The steps are laid down before the move starts, because the dialog is shown and answered
  // inside RemoveAttachments.
  presenter.OnForm("frmSaveAttachments")
      .Do([&](forms::WindowForm& form) {
        auto list = dynamic_cast<dialogs::frmSaveAttachments&>(form).lstFiles();
        for (long i = 0; i < list->ListCount(); ++i) {
          listed.push_back(list->List(i).ToString());
          ticked.push_back(list->Selected(i));
        }
      })
      .Click("cmdCancel");
  connect.Session()->AttachmentMover().RemoveAttachments(mail);
  // The last attachment first; a picture ending in "jpg" is not ticked.
  EXPECT_EQ(listed, (std::vector<std::string>{"photo.jpeg", "photo.JPG", "a.txt"}));
  // The comparison with "jpg" ignores case, so "photo.JPG" starts unticked. "photo.jpeg" ends
  // differently and is ticked like any other file.
  EXPECT_EQ(ticked, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Documents().size(), before);
  EXPECT_EQ(AttachmentNames(mail), (std::vector<std::string>{"a.txt", "photo.JPG", "photo.jpeg"}));

  presenter.OnForm("frmSaveAttachments").Click("cmdOK");
  connect.Session()->AttachmentMover().RemoveAttachments(mail);
  // Of the three files "photo.jpeg" and "a.txt" were ticked, so two documents are added and
  // "photo.JPG" stays on the mail as it was.
  EXPECT_EQ(Documents().size(), before + 2) << "the ticked files only";
  const std::vector<std::string> left = AttachmentNames(mail);
  EXPECT_EQ(std::count(left.begin(), left.end(), "photo.JPG"), 1);
  presenter.Verify();
}

// The dialog's buttons follow the ticks the mover made: a mail of pictures
// only starts with nothing ticked, so Save waits for a tick; the close box
// is a Cancel.
TEST_F(AttachmentsSessionTest, TheDialogsButtonsFollowTheMoversTicksAndTheCloseBoxCancels) {
  forms::HeadlessFormPresenter presenter{&env.Loop()};
  forms::ScopedFormPresenter install{presenter};
  const Variant bea = Contact("Bea Link", "bea@example.com");
  const Variant mail = MailWith("Pictures", {"photo.jpg", "plan.gif"});
  CallMember(clientObject, "AddLink", {mail, bea});
  CallMember(mail, "Save");
  CallMember(mail, "Display");
  const std::size_t before = Documents().size();
  // Each flag starts as the opposite of what is expected, so the checks fail if the dialog never
  // appears and the step below does not run.
  bool saveEnabled = true;
  bool selectAllEnabled = false;
  bool clearAllEnabled = true;
  presenter.OnForm("frmSaveAttachments")
      .Do([&](forms::WindowForm& form) {
        // The states are read before the tick that follows, so they show the dialog as the mover
        // prepared it.
        auto& dialog = dynamic_cast<dialogs::frmSaveAttachments&>(form);
        saveEnabled = dialog.cmdOK()->Enabled();
        selectAllEnabled = dialog.cmdSelectAll()->Enabled();
        clearAllEnabled = dialog.cmdClearAll()->Enabled();
      })
      .Check("lstFiles", "plan.gif")
      .Close();
  connect.Session()->AttachmentMover().RemoveAttachments(mail);
  EXPECT_FALSE(saveEnabled) << "nothing ticked: nothing to save";
  EXPECT_TRUE(selectAllEnabled);
  EXPECT_FALSE(clearAllEnabled);
  // "plan.gif" was ticked before the dialog was closed, so there was something to save. The
  // unchanged count shows that closing discards the ticks.
  EXPECT_EQ(Documents().size(), before) << "the close box saves nothing";
  EXPECT_EQ(AttachmentNames(mail), (std::vector<std::string>{"photo.jpg", "plan.gif"}));
  presenter.Verify();
}

TEST_F(AttachmentsSessionTest, ASubFolderThatCannotBeMadeIsToldAndNothingIsSaved) {
  forms::HeadlessFormPresenter presenter{&env.Loop()};
  forms::ScopedFormPresenter install{presenter};
  win::PrivateTempFolder root("quorvel-docs-");
  // A file where the contact's sub-folder would go.
  std::ofstream(root.Path() / "Bea") << "a file";
  const Variant bea = Contact("Bea Link", "bea@example.com");
  SaveUserText(bea, "qvDocumentFolder", "Bea");
  const Variant mail = MailWith("No folder", {"a.txt"});
  CallMember(clientObject, "AddLink", {mail, bea});
  CallMember(mail, "Save");
  SetParameter("Documents stored in Quorvel", Variant("False"));
  SetParameter("Documents File System Folder", Variant(root.Path().string()));
  CallMember(mail, "Display");
  // The box is announced before the move, which shows it while running. The asterisk stands for
  // the folder's path, which changes from run to run.
  env.User().ExpectBox("The document folder could not be created:*").Answer(1);
  connect.Session()->AttachmentMover().RemoveAttachments(mail);
  EXPECT_EQ(AttachmentNames(mail), std::vector<std::string>{"a.txt"});
  // The blocking file is still the only one: nothing was written to the parent folder in place of
  // the missing sub-folder.
  EXPECT_EQ(FilesUnder(root.Path()), std::set<std::string>{"Bea"});
}

// "Documents File System Folder" a WebDAV folder: the linked company's
// sub-folder is made on the server as one is for files, one already there
// is kept with what it holds, and one the server will not make (a file of
// that name) is told in the mail's window and nothing leaves the mail.
TEST_F(AttachmentsSessionTest, OnAWebLocationTheSubFolderIsMadeOrKeptAndARefusalIsToldWithNothingLost) {
  qv::testing::TempFolder served{"mover-dav"};
  qv::testing::WebDavServer server{served.Path()};
  // Where the server cannot run, the test is skipped with the server's reason instead of failing.
  if (!server.Running()) GTEST_SKIP() << server.WhyNot();
  // The served tree prepares two of the three cases: a folder that already holds a file, and a
  // plain file where a folder would have to go. "New Co" does not exist yet.
  fs::create_directories(served.Path() / "dav" / "Kept Co");
  std::ofstream(served.Path() / "dav" / "Kept Co" / "old.txt") << "kept";
  std::ofstream(served.Path() / "dav" / "File Co") << "a file";
  SetParameter("Strip E-Mail Attachments", Variant("Yes"));
  SetParameter("Documents stored in Quorvel", Variant("False"));
  SetParameter("Documents File System Folder", Variant(server.Url() + "/dav/"));
  // Each call makes a company whose document folder bears the company's own name, and a saved mail
  // linked to it. The mail gets no window unless the test displays it.
  auto mailLinkedTo = [&](const std::string& company, const std::string& subject) {
    const Variant item = NewItem("Companies", "FullName", company);
    SaveUserText(item, "qvDocumentFolder", company);
    const Variant mail = MailWith(subject, {"a.txt", "b.txt"});
    CallMember(clientObject, "AddLink", {mail, item});
    CallMember(mail, "Save");
    return mail;
  };

  const Variant made = mailLinkedTo("New Co", "To a new folder");
  connect.Session()->AttachmentMover().RemoveAttachments(made);
  const Variant kept = mailLinkedTo("Kept Co", "To a kept folder");
  connect.Session()->AttachmentMover().RemoveAttachments(kept);
  // The listing is taken on the server's disk, so it shows what really arrived. "Kept Co" has its
  // old file beside the two new ones.
  EXPECT_EQ(FilesUnder(served.Path()),
            (std::set<std::string>{"dav/New Co/a.txt", "dav/New Co/b.txt", "dav/Kept Co/old.txt", "dav/Kept Co/a.txt",
                                   "dav/Kept Co/b.txt", "dav/File Co"}));
  EXPECT_EQ(Read(served.Path() / "dav" / "Kept Co" / "old.txt"), "kept");
  EXPECT_EQ(Read(served.Path() / "dav" / "New Co" / "b.txt"), "b.txt");
  // The space is written as %20 in the address of a shortcut, while the folder on the server's
  // disk has a plain space.
  EXPECT_EQ(AttachmentNames(made), (std::vector<std::string>{"Shortcut to " + server.Url() + "/dav/New%20Co/a.txt",
                                                             "Shortcut to " + server.Url() + "/dav/New%20Co/b.txt"}));

  // The presenter is needed only from here on: the first two mails had no window and were filed
  // without asking.
  forms::HeadlessFormPresenter presenter{&env.Loop()};
  forms::ScopedFormPresenter install{presenter};
  const Variant refused = mailLinkedTo("File Co", "To a file");
  CallMember(refused, "Display");
  // The message shows the encoded address, so the pattern looks for "File%20Co" and not for the
  // company's name.
  env.User().ExpectBox("The document folder could not be created:*File%20Co*").Answer(1);
  connect.Session()->AttachmentMover().RemoveAttachments(refused);
  EXPECT_EQ(AttachmentNames(refused), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(Read(served.Path() / "dav" / "File Co"), "a file");
  // The total is still six: two files in "New Co", three in "Kept Co" and the file "File Co".
  EXPECT_EQ(FilesUnder(served.Path()).size(), 6u);
}

TEST_F(AttachmentsSessionTest, TheSelectionHelpersWithoutAWindowAndOverAFolderView) {
  // No window and no view control: an empty collection.
  const Variant none = CallMember(clientObject, "GetViewControlItems");
  EXPECT_EQ(GetMember(none, "Count").ToLong(), 0);
  EXPECT_FALSE(connect.Session()->Objects().General->GetItemFromViewControl);
  // Select All in the folder's view: every item it shows, and the explorer
  // back in its folder.
  NewItem("Contacts", "FullName", "Ann One");
  NewItem("Contacts", "FullName", "Ben Two");
  // The folder is noted beforehand because GetFolderItems uses the explorer to show the other
  // folder and has to bring it back.
  const Variant before = GetMember(Variant(ObjectPtr(explorer)), "CurrentFolder");
  const Variant shown = CallMember(clientObject, "GetFolderItems", {Folder("Contacts")});
  ASSERT_TRUE(shown.HoldsObject());
  // The count is compared with the folder's own and not with 2, as the folder may hold other
  // contacts as well.
  EXPECT_EQ(GetMember(shown, "Count").ToLong(), GetMember(GetMember(Folder("Contacts"), "Items"), "Count").ToLong());
  // Folders are compared by EntryID, which identifies the folder even if CurrentFolder returns a
  // different object each time.
  EXPECT_EQ(GetMember(GetMember(Variant(ObjectPtr(explorer)), "CurrentFolder"), "EntryID").ToString(),
            GetMember(before, "EntryID").ToString());
  // A view that filters: only what it shows.
  const Variant view = CallMember(GetMember(Folder("Contacts"), "Views"), "Add",
                                  {Variant("Only Ann"), Variant::Long(0), Variant::Long(0)});
  // The filter sits inside XML, where &apos; is read as an apostrophe, so the view filters by
  // [FullName] = 'Ann One'.
  LetMember(view, "XML",
            Variant(std::string("<?xml version=\"1.0\"?><view type=\"table\"><viewname>Only Ann</viewname>"
                                "<filter>[FullName] = &apos;Ann One&apos;</filter></view>")));
  CallMember(view, "Save");
  // The view has to be applied before the items are asked for again, since the answer follows the
  // view in force.
  CallMember(view, "Apply");
  const Variant filtered = CallMember(clientObject, "GetFolderItems", {Folder("Contacts")});
  ASSERT_TRUE(filtered.HoldsObject());
  // "Ben Two" is still in the folder but hidden by the filter, so exactly one item may come back.
  ASSERT_EQ(GetMember(filtered, "Count").ToLong(), 1);
  EXPECT_EQ(GetMember(CallMember(filtered, "Item", {Variant::Long(1)}), "FullName").ToString(), "Ann One");
}

}  // namespace
}  // namespace qv::session
