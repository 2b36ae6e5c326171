#pragma once
// What every control widget shares: the tie between a widget and its model
// (the widget reads the model again whenever the model tells its views), the
// boundary where a person's action enters the model, and the placement of a
// control on its container. Internal to this library.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/forms/container.h"
#include "platform/forms/qt/form_page_widget.h"

namespace qv::forms::qtui {

// The widgets of one window (a form page, a window form) read their models
// together: a change one control announces may come with changes of others
// that announce nothing (rows a handler added to a list, nodes added to a
// tree), so the whole window reads its models once, when Qt next processes
// its events.
class RefreshGroup {
 public:
  explicit RefreshGroup(QObject* context) : context_(context) {}
  void SetContext(QObject* context) { context_ = context; }
  void Add(QWidget* widget, std::function<void()> refresh);
  // Reads every model again now.
  void RefreshAll();
  // Reads them once Qt next processes its events; calls before then add nothing.
  void Schedule();

 private:
  QPointer<QObject> context_;
  std::vector<std::pair<QPointer<QWidget>, std::function<void()>>> entries_;
  bool pending_ = false;
};

// The group a window's widgets share, kept by the window's outer widget.
std::shared_ptr<RefreshGroup> GroupOf(QWidget* root);
std::shared_ptr<RefreshGroup> MakeGroup(QWidget* root);
// Hands a group made before its window to the window's outer widget.
void KeepGroup(QWidget* root, const std::shared_ptr<RefreshGroup>& group);

// How widgets are built for one window.
struct BuildContext {
  double unitsToPixels = 1;
  WidgetOptions options;
  // Weak: the window's outer widget owns it, and refresh functions that
  // keep a context (to build pages later) must not keep the group.
  std::weak_ptr<RefreshGroup> group;
};

// Runs `refresh` now and, with the rest of the window's widgets, whenever
// the control (or another of the window) tells its views; also keeps the
// widget's place, size, visibility, enabled state and tip in step with the
// control. The tie goes with the widget.
void BindView(QWidget* widget, const std::shared_ptr<Control>& control, const BuildContext& context,
              std::function<void()> refresh);

// Runs a person's action on a model. A run-time error a handler raised is
// reported ("the program failed: ...") instead of crossing Qt's event
// dispatch; afterwards the control's views read the model again, so a
// widget Qt changed on its own shows the model's answer.
void RunUserAction(const BuildContext& context, Control& control, const std::function<void()>& action);
void ReportError(const WidgetOptions& options, const std::string& message);

// A picture as a model holds it (a file path, or a loaded picture object)
// drawn; a null pixmap when it cannot be.
QPixmap PictureToPixmap(const Variant& picture);
// A control's FontBold, ForeColor and BackColor (RGB, red in the low byte;
// a system colour leaves the widget's palette as it is).
void ApplyLook(QWidget* widget, bool bold, long foreColor, long backColor);
// VB's MousePointer values (0-15) as Qt's pointer shapes.
Qt::CursorShape PointerShape(int pointer);
// The pointer a control's MousePointer (and, for 99, its MouseIcon) asks for.
void ApplyPointer(QWidget* widget, int pointer, const Variant& icon);

// Builds the widgets of the controls directly inside `host` as children of
// `area` (frames and tab controls build their own children).
void BuildHostChildren(ControlHost& host, QWidget* area, const BuildContext& context);
QWidget* BuildWidgetFor(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context);

// The builders of each family of controls; null when the control is of no
// kind the family knows.
QWidget* BuildSimpleControl(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context);
QWidget* BuildListControl(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context);
QWidget* BuildCommonControl(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context);
QWidget* BuildItemViewControl(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context);
QWidget* BuildGridControl(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context);
QWidget* BuildContainerControl(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context);

inline QString ToQ(const std::string& s) { return QString::fromStdString(s); }
inline std::string FromQ(const QString& s) { return s.toStdString(); }
// A caption's "&" access-key marker as Qt writes it (the same "&"); a
// literal "&&" stays.
inline QString CaptionToQ(const std::string& s) { return ToQ(s); }

}  // namespace qv::forms::qtui
