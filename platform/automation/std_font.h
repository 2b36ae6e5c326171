#pragma once
// The OLE standard font (StdFont, "StdFont" by type name): Name, Size in
// points, Bold, Italic, Underline, Strikethrough, Weight and Charset. Bold
// and Weight follow each other: setting Bold makes the weight 700 or 400,
// and a weight above 550 reads as bold. A new font is "MS Sans Serif",
// 8.25 points, weight 400.
#include <cstdint>
#include <string>

#include "platform/automation/object.h"

namespace qv {

class StdFont : public Object {
 public:
  std::string TypeName() const override { return "StdFont"; }
  const MemberTable& Members() const override;

  std::string name = "MS Sans Serif";
  double size = 8.25;
  std::int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  std::int32_t charset = 0;

  bool Bold() const { return weight > 550; }
  void SetBold(bool on) { weight = on ? 700 : 400; }
  // Sizes below 0 or above 3276.7 points raise 380 ("Invalid property value").
  void SetSize(double points);
};

}  // namespace qv
