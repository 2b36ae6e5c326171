#pragma once
// Linking one item into another, as every part above the links asks it: the
// item windows, the item wrappers, the form controls, the mail linking and
// the links' own helpers (user links, link repair). The links do the work
// (modQuorvel.AddLink, ClientObject.AddPrimaryLinks and LinkExistsByID); the
// add-in's session hands in one implementation for all of them, a test
// hands in a fake.
#include "addin/runtime/run_scope.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

class ItemLinking {
 public:
  virtual ~ItemLinking() = default;
  // modQuorvel.AddLink(target, source): `source` (a contact) becomes a link
  // of `target` (an item, or the wrapper it is open in). Nothing is saved.
  virtual void AddLink(const Variant& target, const Variant& source) = 0;
  // AddLink for a source the caller has just looked for among the ids the
  // target's links store and not found, so that it is not looked for again.
  virtual void AddLinkNotLinked(const Variant& target, const Variant& source) { AddLink(target, source); }
  // ClientObject.AddPrimaryLinks(target, source): `target` links every
  // primary item of `source`.
  virtual void AddPrimaryLinks(const Variant& target, const Variant& source) = 0;
  // ClientObject.LinkExistsByID(item, linked, False, ""): the item links the
  // other already.
  virtual bool LinkExistsByID(const Variant& item, const Variant& linked) = 0;
  // Around many links into one item that stays in its folder meanwhile:
  // what the linking learns of that folder may be kept until the end.
  virtual void BeginLinkRun() {}
  virtual void EndLinkRun() {}
};

// Holds a run of links for as long as it lives.
using LinkRun = runtime::RunScope<ItemLinking, &ItemLinking::BeginLinkRun, &ItemLinking::EndLinkRun>;

}  // namespace qv::inspectors
