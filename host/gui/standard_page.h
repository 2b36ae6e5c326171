#pragma once
// The page an item window shows for an item of a standard form (a form with
// no custom pages): the kind's main fields in edit boxes and the body. A
// person's edit sets the field on the item when the box is left (the item
// raises PropertyChange); the boxes read the item again at each sync unless
// the person is editing one.
#include <QWidget>
#include <string>
#include <vector>

#include "host/gui/person_action.h"
#include "platform/outlook/session.h"

class QLineEdit;
class QPlainTextEdit;

namespace qv::host::gui {

class StandardPage : public QWidget {
 public:
  StandardPage(outlook::ItemPtr item, PersonActions& actions, QWidget* parent);
  void Sync();

 private:
  struct Field {
    std::string name;
    QLineEdit* edit;
  };
  std::weak_ptr<outlook::Item> item_;
  PersonActions& actions_;
  std::vector<Field> fields_;
  QPlainTextEdit* body_ = nullptr;
};

// The fields the standard page of a kind of item shows, in order.
std::vector<std::pair<std::string, std::string>> StandardPageFields(const outlook::Item& item);

}  // namespace qv::host::gui
