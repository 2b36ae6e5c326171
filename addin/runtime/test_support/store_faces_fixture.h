#pragma once
// The three faces of one store for the field access tests: a profile built
// by the store builder, a mail-client session on it, a logged-on CDO session
// and a MAPIUtils bound to it. Item field access gets fakes of its
// neighbours above the runtime: they open CDO messages through the CDO
// session, make safe items of the item's kind, read search keys through
// MAPIUtils and know the item wrappers the test opens. Each answer counts its
// calls, and a test may replace one.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addin/runtime/item_fields.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/redemption/redemption.h"

namespace qv::runtime::test {

// Every neighbour of item field access at once; each answer is a function
// the fixture sets (one left unset fails the test's call plainly).
class FakeFieldNeighbours : public StoreAccess, public ItemIdentity, public OpenItems, public FieldPrefix {
 public:
  std::function<Variant()> mapiUtils;
  std::function<Variant(const Variant& item, std::string& storeId)> outlookMessage2MapiMessage;
  std::function<Variant(const Variant& item, bool& entryIdOnly)> getItemClassFromItem;
  std::function<Variant(const Variant& item, bool& save)> safeItem;
  std::function<std::string(const Variant& item)> getSearchKey;
  std::function<std::string()> fieldPrefix;

  Variant MAPIUtils() override { return Need(mapiUtils, "MAPIUtils")(); }
  Variant CdoMessageOf(const Variant& item, std::string& storeId) override {
    return Need(outlookMessage2MapiMessage, "CdoMessageOf")(item, storeId);
  }
  Variant WrapperOf(const Variant& item, bool& entryIdOnly) override {
    return Need(getItemClassFromItem, "WrapperOf")(item, entryIdOnly);
  }
  Variant SafeItem(const Variant& item, bool& save) override { return Need(safeItem, "SafeItem")(item, save); }
  std::string SearchKey(const Variant& item) override { return Need(getSearchKey, "SearchKey")(item); }
  std::string Prefix() override { return Need(fieldPrefix, "Prefix")(); }

 private:
  template <class F>
  static F& Need(F& answer, const char* what) {
    if (!answer) throw std::logic_error(std::string("the test gave no answer for ") + what);
    return answer;
  }
};

class StoreFacesTest : public RuntimeTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void InstallServices();

  // ----- items -----
  outlook::ItemPtr NewItem(std::int32_t type) { return client->App()->CreateItem(type); }
  outlook::ItemPtr SavedContact(const std::string& fullName, const std::string& messageClass = "IPM.Contact");
  // A fresh object of each face for a saved message.
  Variant ClientItem(const std::string& entryId);
  Variant CdoMessage(const std::string& entryId);
  Variant SafeItem(const std::string& entryId, const char* cls = "Redemption.SafeContactItem");
  std::string StoreIdOf(const std::string& entryId);
  // The message as the store holds it now.
  mapi::MessagePtr Stored(const std::string& entryId);
  // The tag of a named property of PS_PUBLIC_STRINGS in the mailbox, 0 when
  // the store has never mapped the name.
  mapi::PropTag MailboxNameTag(const std::string& name);

  mapi::testing::StoreFixture store;
  outlook::SessionPtr client;
  Variant cdoSession;
  Variant utils;
  std::string prefix = "qv";
  // Items the test has "open in a wrapper", with the wrapper.
  std::vector<std::pair<ObjectPtr, Variant>> wrappers;
  std::map<std::string, int> calls;
  FakeFieldNeighbours fieldServices;
  ItemFields fields{fieldServices, fieldServices, fieldServices, fieldServices, boxes, tracer};
};

}  // namespace qv::runtime::test
