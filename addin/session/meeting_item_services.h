#pragma once
// The session's answers to what the meeting request's road asks
// (items::MeetingItemNeighbours): Redemption's current user, the store
// session's information stores and owner names, the request's safe item,
// and the synchronisation's public copies.
#include <string>

#include "addin/items/meeting_item_behaviour.h"
#include "addin/runtime/item_identity.h"
#include "addin/session/folder_item_neighbours.h"
#include "addin/stores/store_classification.h"

namespace qv::session {

class SessionMeetingItems : public items::MeetingItemNeighbours {
 public:
  SessionMeetingItems(stores::StoreClassification& stores, runtime::ItemIdentity& identity, PublicCopies& copies)
      : stores_(stores), identity_(identity), copies_(copies) {}
  std::string CurrentUserName() override;
  Variant InfoStoreOf(const Variant& item) override { return stores_.GetInfoStoreFromObject(item); }
  std::string StoreUserName(const Variant& store) override;
  std::string SentRepresentingName(const Variant& meeting) override;
  std::string StoreOwnerName(const std::string& storeId) override;
  void SyncPublicCopy(const Variant& appointment) override { copies_.SyncPublicCopy(appointment, true, false); }

 private:
  stores::StoreClassification& stores_;
  runtime::ItemIdentity& identity_;
  PublicCopies& copies_;
};

}  // namespace qv::session
