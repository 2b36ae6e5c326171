// The address book's count of changes moves with every change of its
// entries, and with nothing that only reads them: what was resolved against
// the book is kept while the count stays.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mapi/addressbook.h"
#include "platform/mapi/profile.h"

namespace qv::mapi {
namespace {

TEST(AddressBookChanges, MoveWithEveryChangeOfTheEntriesAndNothingElse) {
  struct ChangeCase {
    const char* what;
    std::function<void(Profile&)> change;
    bool moves;
    // How "ann@quorvel.test" resolves afterwards: the entry's name, or
    // empty when it no longer resolves to an entry of the book.
    const char* resolvesTo;
  };
  const std::vector<ChangeCase> cases = {
      {"nothing", [](Profile&) {}, false, "Ann Lee"},
      {"resolving names and addresses",
       [](Profile& p) {
         (void)p.Book().TryResolve("ann@quorvel.test");
         (void)p.Book().TryResolve("nobody");
         (void)p.TryResolveRecipient("Ann Lee");
         (void)p.Book().FindById(p.Book().GlobalList().front().EntryId());
       },
       false, "Ann Lee"},
      {"an entry added", [](Profile& p) { p.Book().Add(AddressEntry::Smtp("Bea", "bea@example.com")); }, true,
       "Ann Lee"},
      {"an entry of the same address added",
       [](Profile& p) { p.Book().Add(AddressEntry::Exchange("Ann Other", "ann2", "ann@quorvel.test")); }, true,
       ""},
      {"a new current user, added to the book",
       [](Profile& p) { p.SetCurrentUser(AddressEntry::Exchange("Cy Dee", "cy", "cy@quorvel.test")); }, true,
       "Ann Lee"},
      {"the current user set again, already in the book",
       [](Profile& p) { p.SetCurrentUser(p.CurrentUser()); }, false, "Ann Lee"},
      {"the entry removed: the book replaced by one without it",
       [](Profile& p) {
         AddressBook without;
         without.Add(AddressEntry::Smtp("Bea", "bea@example.com"));
         p.Book() = without;
       },
       true, ""},
      {"the entry changed: the book replaced by one with its new address",
       [](Profile& p) {
         AddressBook changed;
         changed.Add(AddressEntry::Exchange("Ann Lee", "ann", "ann.lee@quorvel.test"));
         p.Book() = std::move(changed);
       },
       true, ""},
      {"the book replaced by a copy of itself",
       [](Profile& p) {
         const AddressBook copy = p.Book();
         p.Book() = copy;
       },
       true, "Ann Lee"},
      {"the book replaced by one that counted more changes",
       [](Profile& p) {
         AddressBook busy;
         for (char c = 'A'; c < 'F'; ++c) busy.Add(AddressEntry::Smtp(std::string(1, c) + "x", "x@example.com"));
         busy.Add(AddressEntry::Exchange("Ann Lee", "ann", "ann@quorvel.test"));
         p.Book() = busy;
       },
       true, "Ann Lee"},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<Profile> profile = Profile::InMemory();
    profile->Book().Add(AddressEntry::Exchange("Ann Lee", "ann", "ann@quorvel.test"));
    profile->SetCurrentUser(AddressEntry::Exchange("Dee Eff", "dee", "dee@quorvel.test"));
    const std::uint64_t before = profile->Book().Changes();
    c.change(*profile);
    EXPECT_EQ(profile->Book().Changes() != before, c.moves);
    const auto resolved = profile->Book().TryResolve("ann@quorvel.test");
    const std::string name = resolved && resolved->type == "EX" ? resolved->name : std::string();
    EXPECT_EQ(name, c.resolvesTo);
  }
}

TEST(AddressBookChanges, ABookReplacedByAnEarlierCopyOfItselfStillCountsAChange) {
  // A copy taken before two adds carries the count of then: put back, the
  // book must not read as it read before the adds.
  AddressBook book;
  book.Add(AddressEntry::Smtp("A", "a@example.com"));
  const AddressBook earlier = book;
  const std::uint64_t atCopy = book.Changes();
  book.Add(AddressEntry::Smtp("B", "b@example.com"));
  book.Add(AddressEntry::Smtp("C", "c@example.com"));
  const std::uint64_t afterAdds = book.Changes();
  book = earlier;
  EXPECT_NE(book.Changes(), atCopy);
  EXPECT_NE(book.Changes(), afterAdds);
  EXPECT_GT(book.Changes(), afterAdds);
  EXPECT_EQ(book.GlobalList().size(), 1u);
}

}  // namespace
}  // namespace qv::mapi
