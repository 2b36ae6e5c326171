/*
 * Walks the modified form pages of an item's inspector to find controls by name, type or tag;
 * GetControlsClassByType searches the Controls of a wrapper instead. The client lookups that walk
 * pages read them through PageLookupSteps, which reports a failure and stops until Quiet is
 * called, then skips failing steps silently, so the moment a lookup calls Quiet decides which
 * failures the user sees. GetControlFromItem and GetControlsClassByType guard their whole walk
 * with a single CaughtError, so a failure there ends the walk with one report. Indexes differ by
 * container: pages and wrapper Controls count from 1, a page's Controls from 0.
 */
#include "addin/controls/form_page_lookup.h"

#include <functional>
#include <vector>

#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

namespace {

Variant PageLookupPages(const Variant& item) { return GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages"); }

Variant PageLookupPage(const Variant& pages, std::int32_t index) {
  return CallMember(pages, "Item", {Variant::Long(index)});
}

// The whole page is gathered before its first control is examined, so an enumeration that fails
// counts as a failure of the page, not of one control.
std::vector<Variant> PageLookupControls(const Variant& page) { return Target(GetMember(page, "Controls")).Enumerate(); }

// The steps of a lookup that reports its failures only while it opens: a
// failing step is reported (and ends the lookup) until Quiet() is called;
// from then on a failing step is passed over.
class PageLookupSteps {
 public:
  PageLookupSteps(runtime::MessageBoxes& boxes, const char* procedure) : boxes_(boxes), procedure_(procedure) {}
  // False when the step failed.
  bool Run(const std::function<void()>& step) {
    // A quiet failure returns false but leaves ended_ unset; callers tell "skip this one" from
    // "stop" by asking Ended().
    if (quiet_) return Try(step);
    if (const auto error = CaughtError(step)) {
      runtime::ShowStandardError(boxes_, procedure_, *error);
      ended_ = true;
      return false;
    }
    return true;
  }
  void Quiet() { quiet_ = true; }
  bool Ended() const { return ended_; }

 private:
  runtime::MessageBoxes& boxes_;
  const char* procedure_;
  bool quiet_ = false;
  bool ended_ = false;
};

// A maxItems of zero or less means no limit.
bool PageLookupFull(const Collection& found, std::int32_t maxItems) {
  return maxItems > 0 && found.Count() >= maxItems;
}

}  // namespace

Variant GetControlFromItem(runtime::MessageBoxes& boxes, const Variant& item, const std::string& name) {
  Variant found = Variant::Nothing();
  if (!item.HoldsObject()) return found;
  // Without a dot, find gives npos and substr keeps the whole name.
  const std::string wanted = name.substr(0, name.find('.'));
  const auto error = CaughtError([&] {
    const Variant pages = PageLookupPages(item);
    const std::int32_t pageCount = GetMember(pages, "Count").ToLong();
    for (std::int32_t i = 1; i <= pageCount; ++i) {
      const Variant controls = GetMember(PageLookupPage(pages, i), "Controls");
      const std::int32_t count = GetMember(controls, "Count").ToLong();
      for (std::int32_t j = 0; j < count; ++j) {
        const Variant control = CallMember(controls, "Item", {Variant::Long(j)});
        if (GetMember(control, "Name").ToString() == wanted) {
          found = control;
          // Leaves the lambda, and so both loops at once; found is set only here, so a failure
          // earlier in the walk still returns Nothing.
          return;
        }
      }
    }
  });
  if (error) runtime::ShowStandardError(boxes, "GetControlFromItem", *error);
  return found;
}

namespace client {

Variant GetControlByName(runtime::MessageBoxes& boxes, const Variant& item, const std::string& name) {
  Variant found = Variant::Nothing();
  if (!item.HoldsObject()) return found;
  PageLookupSteps steps(boxes, "GetControlByName");
  Variant pages;
  std::int32_t count = 0;
  Variant first;
  // The first page is fetched inside the reported step, so a form whose pages cannot be opened is
  // not mistaken for one that lacks the control. With a Count of 0 nothing is fetched and the loop
  // below does not run.
  if (!steps.Run([&] {
        pages = PageLookupPages(item);
        count = GetMember(pages, "Count").ToLong();
        if (count > 0) first = PageLookupPage(pages, 1);
      })) {
    return found;
  }
  steps.Quiet();
  for (std::int32_t i = 1; i <= count && !found.HoldsObject(); ++i) {
    steps.Run([&] {
      // Page 1 was already fetched by the opening step and is reused; only later pages are fetched
      // here, where a failure just moves on to the next page.
      const Variant page = i == 1 ? first : PageLookupPage(pages, i);
      found = CallMember(GetMember(page, "Controls"), "Item", {Variant(name)});
    });
  }
  // A call that gave something other than an object did not stop the loop, and it must not reach
  // the caller either.
  return found.HoldsObject() ? found : Variant::Nothing();
}

Variant GetControlsByType(runtime::MessageBoxes& boxes, const Variant& item, const std::string& type,
                          std::int32_t maxItems) {
  if (!item.HoldsObject()) return Variant::Nothing();
  auto found = Collection::Create();
  const std::string wanted = vb::LCase(type);
  PageLookupSteps steps(boxes, "GetControlsByType");
  Variant pages;
  std::int32_t count = 0;
  if (!steps.Run([&] {
        pages = PageLookupPages(item);
        count = GetMember(pages, "Count").ToLong();
      })) {
    return Variant(ObjectPtr(found));
  }
  for (std::int32_t i = 1; i <= count && !PageLookupFull(*found, maxItems); ++i) {
    std::vector<Variant> controls;
    if (!steps.Run([&] { controls = PageLookupControls(PageLookupPage(pages, i)); })) {
      // Reporting lasts until the first control is reached, so an ended lookup has collected
      // nothing yet and returns an empty Collection. Pages without controls do not end that phase:
      // if page 1 is empty and page 2 fails, the failure is still reported.
      if (steps.Ended()) break;
      continue;
    }
    for (const Variant& control : controls) {
      if (PageLookupFull(*found, maxItems)) break;
      steps.Quiet();
      // The control's own type name is tried first, so a control that has no Object can still
      // match by it; if reading Object fails, only this control is dropped.
      Try([&] {
        bool matches = vb::LCase(TypeNameOf(control)) == wanted;
        if (!matches) matches = vb::LCase(TypeNameOf(GetMember(control, "Object"))) == wanted;
        if (matches) found->Add(control);
      });
    }
  }
  return Variant(ObjectPtr(found));
}

Variant GetControlsClassByType(runtime::MessageBoxes& boxes, runtime::OpenItems& open, const Variant& item,
                               const std::string& controlClass, std::int32_t maxItems) {
  auto found = Collection::Create();
  if (!item.HoldsObject()) return Variant(ObjectPtr(found));
  const std::string wanted = vb::LCase(controlClass);
  const auto error = CaughtError([&] {
    Variant holder = item;
    // An item that is itself a wrapper is searched directly; anything else must first be resolved
    // to its open wrapper.
    if (!vb::Like(TypeNameOf(item), "cls*")) {
      bool entryIdOnly = false;
      holder = open.WrapperOf(item, entryIdOnly);
    }
    if (!holder.HoldsObject() || !HasMember(holder, "Controls")) return;
    const Variant controls = GetMember(holder, "Controls");
    const std::int32_t count = GetMember(controls, "Count").ToLong();
    for (std::int32_t i = 1; i <= count && !PageLookupFull(*found, maxItems); ++i) {
      const Variant member = CallMember(controls, "Item", {Variant::Long(i)});
      // Adds the wrapper itself, not the control it wraps. Members added before a failure stay in
      // the result.
      if (vb::LCase(TypeNameOf(member)) == wanted) found->Add(member);
    }
  });
  if (error) runtime::ShowStandardError(boxes, "GetControlsClassByType", *error);
  return Variant(ObjectPtr(found));
}

Variant GetControlByTag(runtime::MessageBoxes& boxes, const Variant& item, const std::string& tag, bool useLike) {
  Variant found = Variant::Nothing();
  if (!item.HoldsObject()) return found;
  const std::string wanted = vb::LCase(tag);
  // An empty tag gives the pattern "**", which matches any Tag, so the first control whose Tag can
  // be read is returned; without useLike an empty tag finds the first control with an empty Tag.
  const std::string pattern = "*" + tag + "*";
  PageLookupSteps steps(boxes, "GetControlByTag");
  Variant pages;
  std::int32_t count = 0;
  if (!steps.Run([&] {
        pages = PageLookupPages(item);
        count = GetMember(pages, "Count").ToLong();
      })) {
    return found;
  }
  for (std::int32_t i = 1; i <= count; ++i) {
    std::vector<Variant> controls;
    if (!steps.Run([&] { controls = PageLookupControls(PageLookupPage(pages, i)); })) {
      if (steps.Ended()) return found;
      continue;
    }
    for (const Variant& control : controls) {
      std::string controlTag;
      if (!steps.Run([&] { controlTag = vb::LCase(GetMember(control, "Tag").ToString()); })) {
        if (steps.Ended()) return found;
        continue;
      }
      // Called only after a Tag has been read, so a failure on the very first control is reported
      // and ends the search, while the same failure on a later control is skipped.
      steps.Quiet();
      const bool matches =
          useLike ? Test([&] { return vb::Like(controlTag, pattern); }) == Tri::True : controlTag == wanted;
      if (matches) return control;
    }
  }
  return found;
}

}  // namespace client

}  // namespace qv::controls
