// An attachment's bytes moved from one item to another without a file:
// held from a file attached by value, and added as a file of a name.
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/item.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::outlook::testing {
namespace {

class AttachmentData : public ClientTest {};

// Added as bytes, an attachment is what Add of a file of that name holding
// them makes: the same properties, the same event, saved alike.
TEST_F(AttachmentData, BytesAddedAreTheAttachmentAFileMakes) {
  struct Case {
    const char* name;
    std::string content;
    const char* displayName;
  };
  const std::vector<Case> cases = {
      {"report.pdf", std::string("%PDF\0\xff", 6), "report.pdf"},
      {"notes.txt", "some notes", "Notes"},
      {"README", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fromFile = NewItem(olPostItem);
    auto fromData = NewItem(olPostItem);
    std::vector<std::string> added;
    auto a = fromFile->Events().On("AttachmentAdd", [&](Args& args) { added.push_back("file " + args[0].ToObject()->Get("DisplayName").Text()); });
    auto b = fromData->Events().On("AttachmentAdd", [&](Args& args) { added.push_back("data " + args[0].ToObject()->Get("DisplayName").Text()); });
    const auto file = env.Folder().Write(c.name, c.content);
    fromFile->AttachmentList()->Add(Variant(file.string()), olByValue, 0, c.displayName);
    auto source = NewItem(olMailItem);
    auto held = source->AttachmentList()->Add(Variant(file.string()), olByValue, 0, "")->HoldData();
    ASSERT_TRUE(held);
    auto att = fromData->AttachmentList()->AddData(*held, c.name, 0, c.displayName);
    const std::string shown = c.displayName[0] ? c.displayName : c.name;
    EXPECT_EQ(added, (std::vector<std::string>{"file " + shown, "data " + shown}));
    EXPECT_EQ(att->Type(), olByValue);
    EXPECT_EQ(att->Get("FileName").ToString(), c.name);
    ASSERT_EQ(fromData->Message()->Attachments().size(), 1u);
    EXPECT_EQ(fromData->Message()->Attachments()[0]->Props().Raw(), fromFile->Message()->Attachments()[0]->Props().Raw());
    fromFile->Save();
    fromData->Save();
    auto reopened = fromData->Message()->GetStore()->OpenMessage(fromData->Message()->EntryId());
    ASSERT_EQ(reopened->Attachments().size(), 1u);
    auto stored = reopened->Attachments()[0]->Get(mapi::tags::PR_ATTACH_DATA_BIN);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(std::string(stored->Bin().begin(), stored->Bin().end()), c.content);
  }
}

// Only a file by value is held; its bytes are those SaveAsFile writes.
// While the attachment is part of its item the item keeps them; once it
// has been deleted they move to the item that takes them.
TEST_F(AttachmentData, AFileByValueIsHeldAndMovesOnceDeleted) {
  auto mail = NewItem(olMailItem);
  const std::string content = "a;b\n1;2\n";
  const auto file = env.Folder().Write("figures.csv", content);
  auto byValue = mail->AttachmentList()->Add(Variant(file.string()), olByValue, 0, "");
  auto byReference = mail->AttachmentList()->Add(Variant(file.string()), olByReference, 0, "");
  auto embedded = mail->AttachmentList()->Add(Variant(SavedContact("Embedded Person")), olEmbeddeditem, 0, "");
  mail->Save();
  EXPECT_FALSE(byReference->HoldData());
  EXPECT_FALSE(embedded->HoldData());

  auto held = byValue->HoldData();
  ASSERT_TRUE(held);
  held->SaveToFile((env.Folder().Path() / "held.csv").string());
  EXPECT_EQ(env.Folder().Read("held.csv"), content);
  auto first = NewItem(olPostItem);
  first->AttachmentList()->AddData(*held, "figures.csv", 0, "");
  byValue->SaveAsFile((env.Folder().Path() / "still.csv").string());
  EXPECT_EQ(env.Folder().Read("still.csv"), content) << "a copy while the attachment is in its item";

  byValue->Delete();
  EXPECT_THROW(byValue->HoldData(), AutomationError) << "a deleted attachment";
  auto second = NewItem(olPostItem);
  second->AttachmentList()->AddData(*held, "figures.csv", 0, "");
  held->SaveToFile((env.Folder().Path() / "taken.csv").string());
  EXPECT_EQ(env.Folder().Read("taken.csv"), "") << "moved, not copied";
  for (const auto& item : {first, second}) {
    item->Save();
    auto stored = item->Message()->GetStore()->OpenMessage(item->Message()->EntryId())->Attachments();
    ASSERT_EQ(stored.size(), 1u);
    const auto data = stored[0]->Get(mapi::tags::PR_ATTACH_DATA_BIN)->Bin();
    EXPECT_EQ(std::string(data.begin(), data.end()), content);
  }
  mail->Save();
  auto left = mail->Message()->GetStore()->OpenMessage(mail->Message()->EntryId())->Attachments();
  EXPECT_EQ(left.size(), 2u) << "the deleted attachment is gone, the others stay";
}

}  // namespace
}  // namespace qv::outlook::testing
