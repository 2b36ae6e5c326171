#pragma once
// A control that lists entries as rows of text (the view control lists a
// folder's items), told in terms a presenter can show without knowing what
// the entries are. A person's selection and opening go through the
// control's own entry points, which raise its events.
#include <string>
#include <vector>

namespace qv::forms {

class RowListing {
 public:
  virtual ~RowListing() = default;
  // The column captions, and each listed row's texts in those columns.
  virtual std::vector<std::string> ListingColumns() const = 0;
  virtual std::vector<std::vector<std::string>> ListingRows() const = 0;
  // The rows selected now, from 0.
  virtual std::vector<long> ListingSelection() const = 0;
  // A person selects rows (from 0) / opens what is selected (a double click).
  virtual void UserSelectRows(const std::vector<long>& rows) = 0;
  virtual void UserOpenSelection() = 0;
};

}  // namespace qv::forms
