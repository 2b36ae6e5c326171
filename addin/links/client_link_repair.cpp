/*
 * Runs a link repair for a script and carries its outcome back through the script's own variables.
 * Arguments become a RepairRequest, the repair changes that request as it works, and the
 * by-reference positions are then refilled from it. The handler reaches the repair through a
 * shared pointer cell that the destructor sets to null.
 */
#include "addin/links/client_link_repair.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

// An optional Boolean argument: the default when it is missing or is no
// Boolean.
bool RepairArgFlag(const Args& a, std::size_t i, bool fallback) {
  if (i >= a.size() || a[i].IsMissing() || a[i].IsEmpty()) return fallback;
  return ValueOr([&] { return a[i].ToBool(); }, fallback);
}

// An Empty argument is overwritten although it was read as not given; positions that are Missing
// or beyond the list are left alone.
void RepairArgBack(Args& a, std::size_t i, const Variant& value) {
  if (i < a.size() && !a[i].IsMissing()) a[i] = value;
}

}  // namespace

// Position 4 is skipped because it carries a result. Arguments (item, False) give repairLinks
// False, showStatus and saveItem True, silent False.
RepairRequest RepairRequestFrom(const Args& args) {
  RepairRequest request;
  request.itemClass = args.empty() ? Variant::Nothing() : args[0];
  request.repairLinks = RepairArgFlag(args, 1, true);
  request.showStatus = RepairArgFlag(args, 2, true);
  request.saveItem = RepairArgFlag(args, 3, true);
  request.silent = RepairArgFlag(args, 5, false);
  return request;
}

void WriteBackRepairRequest(Args& args, const RepairRequest& request) {
  RepairArgBack(args, 1, Variant(request.repairLinks));
  RepairArgBack(args, 3, Variant(request.saveItem));
  // Without a value here, the caller's variable keeps what it held.
  if (request.itemWasRepaired) RepairArgBack(args, 4, Variant(*request.itemWasRepaired));
  RepairArgBack(args, 5, Variant(request.silent));
}

ClientLinkRepair::ClientLinkRepair(ItemLinkRepair& repair) : link_(std::make_shared<ItemLinkRepair*>(&repair)) {}

void ClientLinkRepair::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<ItemLinkRepair*> link = link_;
  members.Add(kLinkRepairFamily, [link](MemberTable& t) {
    // The mask 0b111010 sets bits 1, 3, 4 and 5, the positions WriteBackRepairRequest fills;
    // change both together.
    t.Method<ClientObject>(
        "RepairLinks",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 6, "RepairLinks");
          if (!*link) return Variant(false);
          RepairRequest request = RepairRequestFrom(a);
          const bool repaired = (*link)->RepairLinks(request);
          // Reached after the repair returns, so an error raised by it leaves the caller's
          // arguments untouched.
          WriteBackRepairRequest(a, request);
          return Variant(repaired);
        },
        0b111010);
  });
}

ClientLinkRepair::~ClientLinkRepair() {
  *link_ = nullptr;
}

}  // namespace qv::links
