/*
 * Draws the office model's command bars as Qt menus, toolbars and combo boxes, and passes clicks,
 * choices and typed text back to the model. Show writes the bars out as text and compares it with
 * the text of the last drawing; a difference makes Build remove the old widgets and make new ones.
 * The widgets' handlers hold weak references to the model's controls and go through PersonActions,
 * so a control that is gone by then is passed over. A newly drawn property has to go into that
 * text as well, or a change of it alone will not reach the window.
 */
#include "host/gui/command_bar_view.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "host/gui/button_faces.h"
#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/commandbar.h"
#include "platform/office/commandbars.h"
#include "platform/office/constants.h"
#include "platform/office/popup.h"
#include "platform/office/window.h"
#include "platform/windows/message_box.h"

namespace qv::host::gui {

namespace {

namespace mso = office::mso;

// Reads the bytes as UTF-8 and stops at the first NUL, because the text is passed as a C string.
QString BarText(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// Writes a line for each control, hidden ones too, indented by depth. At depth 1 a button of type
// 1 captioned Save, without tag or tooltip, visible and enabled, with face 3, style 0 and state 0,
// gives " 1|Save|||ve-|3|0|0".
void LookOfControls(const office::CommandBar& bar, std::string& out, int depth) {
  for (const auto& c : bar.Items()) {
    out.append(static_cast<std::size_t>(depth), ' ');
    out += std::to_string(c->Type()) + "|" + c->Caption() + "|" +
           c->Tag() + "|" + c->TooltipText() + "|" + (c->Visible() ? "v" : "-") + (c->Enabled() ? "e" : "-") +
           (c->BeginGroup() ? "g" : "-");
    if (auto button = std::dynamic_pointer_cast<office::CommandBarButton>(c)) {
      out += "|";
      out += std::to_string(button->FaceId()) + "|" + std::to_string(button->Style()) + "|" + std::to_string(button->State());
      if (button->FacePicture()) out.append("|p").append(std::to_string(button->FacePicture()->bytes.size()));
    } else if (auto combo = std::dynamic_pointer_cast<office::CommandBarComboBox>(c)) {
      out += "|";
      out += combo->Text() + "|" + std::to_string(combo->ListIndex()) + "|" + std::to_string(combo->Style());
      for (const auto& entry : combo->Entries()) out.append("\t").append(entry);
    }
    out += "\n";
    // The popup's own line is finished first, so its controls follow it one space deeper.
    if (auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(c)) LookOfControls(*popup->Bar(), out, depth + 1);
  }
}

// Without a face every branch ends in text only, since the icon styles would have no picture to
// show.
Qt::ToolButtonStyle StyleOfButton(const office::CommandBarButton& button, bool hasFace) {
  switch (button.Style()) {
    case mso::ButtonIcon: return hasFace ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly;
    case mso::ButtonCaption:
    case mso::ButtonWrapCaption: return Qt::ToolButtonTextOnly;
    case mso::ButtonIconAndCaption:
    case mso::ButtonIconAndWrapCaption: return hasFace ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly;
    case mso::ButtonIconAndCaptionBelow:
    case mso::ButtonIconAndWrapCaptionBelow: return hasFace ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextOnly;
    default:
      // Automatic: a built-in button shows its face, a custom one with a
      // face its face and caption, one without a face its caption.
      if (!hasFace) return Qt::ToolButtonTextOnly;
      return button.BuiltIn() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
  }
}

}  // namespace

// A visible, enabled bar of type 0 named Standard starts with "[Standard|0ve]". Hidden bars and
// popup bars give that heading alone: Build draws neither, so a change inside them needs no new
// widgets.
std::string CommandBarsLook(const office::CommandBarSet& bars) {
  std::string out;
  for (const auto& bar : bars.Bars()->TopLevel()) {
    out += "[";
    out += bar->Name() + "|" + std::to_string(bar->BarType()) + (bar->Visible() ? "v" : "-") +
           (bar->Enabled() ? "e" : "-") + "]\n";
    if (bar->Visible() && bar->BarType() != mso::BarTypePopup) LookOfControls(*bar, out, 1);
  }
  return out;
}

// The window is the Qt parent. Both arguments are kept as references, so they must outlive the
// view.
CommandBarView::CommandBarView(QMainWindow& window, PersonActions& actions)
    : QObject(&window), window_(window), actions_(actions) {}

void CommandBarView::Show(const office::CommandBarSet& bars) {
  std::string look = CommandBarsLook(bars);
  // Leaving the widgets alone keeps an open menu open and half-typed text in a combo box, both of
  // which a rebuild would lose.
  if (look == shown_) return;
  shown_ = std::move(look);
  Build(bars);
}

void CommandBarView::Build(const office::CommandBarSet& bars) {
  for (QToolBar* toolBar : toolBars_) {
    // The break belongs to the window's layout and is looked up by its toolbar, so it has to go
    // while the bar is still in place.
    if (window_.toolBarBreak(toolBar)) window_.removeToolBarBreak(toolBar);
    window_.removeToolBar(toolBar);
    // Deletion waits for the event loop, so a bar whose own button led to this rebuild is not
    // destroyed while its signal is still being handled.
    toolBar->deleteLater();
  }
  toolBars_.clear();
  QMenuBar* menuBar = window_.menuBar();
  menuBar->clear();
  // The bars are laid in rows as wide as the window, as the client docks
  // them: a bar that does not fit beside the others starts a row, so that
  // none is folded behind its overflow button.
  const int rowWidth = window_.width();
  int usedInRow = 0;
  for (const auto& bar : bars.Bars()->TopLevel()) {
    if (!bar->Visible() || bar->BarType() == mso::BarTypePopup) continue;
    if (bar->BarType() == mso::BarTypeMenuBar) {
      for (const auto& c : bar->Items()) {
        auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(c);
        // Popups become menus; other controls placed directly on the menu bar are not drawn.
        if (!popup || !c->Visible()) continue;
        QMenu* menu = menuBar->addMenu(BarText(c->Caption()));
        menu->setEnabled(c->Enabled());
        FillMenuFromBar(*menu, *popup->Bar(), actions_);
      }
      continue;
    }
    auto* toolBar = new QToolBar(BarText(bar->Name()), &window_);
    toolBar->setObjectName(BarText(bar->Name()));
    toolBar->setEnabled(bar->Enabled());
    toolBar->setMovable(false);
    FillToolBar(*toolBar, *bar);
    window_.addToolBar(Qt::TopToolBarArea, toolBar);
    // The size hint depends on the contents, so the bar must be filled before it is measured.
    const int width = toolBar->sizeHint().width();
    // In a window 800 wide, bars of 500, 200 and 200 put the third on a new row, as 700 + 200
    // exceeds 800. The first bar of a row gets no break, even when it is wider than the window.
    if (usedInRow > 0 && usedInRow + width > rowWidth) {
      window_.insertToolBarBreak(toolBar);
      usedInRow = 0;
    }
    usedInRow += width;
    toolBars_.push_back(toolBar);
  }
}

void CommandBarView::FillToolBar(QToolBar& toolBar, const office::CommandBar& bar) {
  for (const auto& c : bar.Items()) {
    if (!c->Visible()) continue;
    // Hidden controls were skipped above, so a separator never opens the bar, and a hidden control
    // that begins a group draws none.
    if (c->BeginGroup() && !toolBar.actions().isEmpty()) toolBar.addSeparator();
    // The handlers outlive this loop; a weak pointer keeps them from holding a control that the
    // model has removed.
    std::weak_ptr<office::CommandBarControl> weak = c;
    if (auto button = std::dynamic_pointer_cast<office::CommandBarButton>(c)) {
      const QIcon face = ButtonFace(*button);
      auto* action = new QAction(face, BarText(c->Caption()), &toolBar);
      action->setObjectName(BarText(c->Tag().empty() ? c->Caption() : c->Tag()));
      action->setEnabled(c->Enabled());
      action->setToolTip(BarText(c->TooltipText().empty() ? win::StripAccessKey(c->Caption()) : c->TooltipText()));
      // Qt flips a checkable action by itself on a click, so a button that is up is left
      // uncheckable and its look waits for the model. A state neither up nor down is checkable but
      // unchecked.
      action->setCheckable(button->State() != mso::ButtonUp);
      action->setChecked(button->State() == mso::ButtonDown);
      connect(action, &QAction::triggered, this, [this, weak] {
        actions_.Run([weak] {
          if (auto control = weak.lock()) control->UserClick();
        });
      });
      // A button of its own, not a plain toolbar action, lets each control have its own style.
      // Text, icon, tooltip and enabled state come from the default action.
      auto* tool = new QToolButton(&toolBar);
      tool->setDefaultAction(action);
      tool->setToolButtonStyle(StyleOfButton(*button, !face.isNull()));
      toolBar.addWidget(tool);
    } else if (auto combo = std::dynamic_pointer_cast<office::CommandBarComboBox>(c)) {
      auto* holder = new QWidget(&toolBar);
      auto* row = new QHBoxLayout(holder);
      row->setContentsMargins(2, 0, 2, 0);
      if (combo->Style() == mso::ComboLabel) row->addWidget(new QLabel(BarText(win::StripAccessKey(c->Caption())), holder));
      auto* box = new QComboBox(holder);
      box->setObjectName(BarText(c->Tag().empty() ? c->Caption() : c->Tag()));
      box->setEditable(c->Type() != mso::ControlDropdown);
      for (const auto& entry : combo->Entries()) box->addItem(BarText(entry));
      // The model counts entries from 1 and Qt from 0: 3 becomes 2, and 0 becomes -1, Qt's value
      // for no selection.
      box->setCurrentIndex(combo->ListIndex() - 1);
      // Has to follow the index, because selecting an entry overwrites the edit text.
      if (box->isEditable()) box->setEditText(BarText(combo->Text()));
      box->setEnabled(c->Enabled());
      box->setToolTip(BarText(c->TooltipText()));
      box->setMinimumContentsLength(12);
      // This signal comes from a person's choice and not from setCurrentIndex, so filling the box
      // sends nothing back to the model.
      connect(box, qOverload<int>(&QComboBox::activated), this, [this, weak](int index) {
        actions_.Run([weak, index] {
          auto control = std::dynamic_pointer_cast<office::CommandBarComboBox>(weak.lock());
          if (control) control->UserSelect(index + 1);
        });
      });
      if (box->isEditable() && box->lineEdit()) {
        QLineEdit* edit = box->lineEdit();
        connect(edit, &QLineEdit::returnPressed, this, [this, weak, edit] {
          // Copied before the action is run, so the action does not depend on the line edit still
          // being there.
          const std::string typed = edit->text().toStdString();
          actions_.Run([weak, typed] {
            auto control = std::dynamic_pointer_cast<office::CommandBarComboBox>(weak.lock());
            // Return on text the control already holds reports nothing.
            if (control && control->Text() != typed) control->UserType(typed);
          });
        });
      }
      row->addWidget(box);
      toolBar.addWidget(holder);
    } else if (auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(c)) {
      auto* tool = new QToolButton(&toolBar);
      tool->setText(BarText(c->Caption()));
      tool->setObjectName(BarText(c->Tag().empty() ? c->Caption() : c->Tag()));
      tool->setPopupMode(QToolButton::InstantPopup);
      tool->setEnabled(c->Enabled());
      // setMenu does not take ownership, so the button is made the menu's parent and the two are
      // deleted together.
      auto* menu = new QMenu(tool);
      FillMenuFromBar(*menu, *popup->Bar(), actions_);
      tool->setMenu(menu);
      toolBar.addWidget(tool);
    }
  }
}

// Fills a whole menu tree at once, for the menu bar and for toolbar popups alike; nothing is
// filled later when a menu opens.
void FillMenuFromBar(QMenu& menu, const office::CommandBar& bar, PersonActions& actions) {
  for (const auto& c : bar.Items()) {
    if (!c->Visible()) continue;
    if (c->BeginGroup() && !menu.actions().isEmpty()) menu.addSeparator();
    std::weak_ptr<office::CommandBarControl> weak = c;
    if (auto popup = std::dynamic_pointer_cast<office::CommandBarPopup>(c)) {
      QMenu* sub = menu.addMenu(BarText(c->Caption()));
      sub->setObjectName(BarText(c->Tag().empty() ? c->Caption() : c->Tag()));
      sub->setEnabled(c->Enabled());
      FillMenuFromBar(*sub, *popup->Bar(), actions);
      continue;
    }
    auto button = std::dynamic_pointer_cast<office::CommandBarButton>(c);
    if (!button) continue;  // a combo box in a menu: reached from a toolbar only
    QAction* action = menu.addAction(ButtonFace(*button), BarText(c->Caption()));
    action->setObjectName(BarText(c->Tag().empty() ? c->Caption() : c->Tag()));
    action->setEnabled(c->Enabled());
    if (button->State() != mso::ButtonUp) {
      action->setCheckable(true);
      action->setChecked(button->State() == mso::ButtonDown);
    }
    // Capturing the reference parameter refers to the caller's object, which must outlive the
    // menu. With the menu as context, the connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, &menu, [&actions, weak] {
      actions.Run([weak] {
        if (auto control = weak.lock()) control->UserClick();
      });
    });
  }
}

}  // namespace qv::host::gui
