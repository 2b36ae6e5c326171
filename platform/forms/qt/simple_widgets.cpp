// Labels, text boxes, buttons, check and option buttons and images.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/forms/button_controls.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/keys.h"
#include "platform/forms/qt/view_binding.h"
#include "platform/forms/text_controls.h"

namespace qv::forms::qtui {

namespace {

QWidget* SimpleLabel(const std::shared_ptr<Label>& label, QWidget* parent, const BuildContext& context) {
  auto* w = new QLabel(parent);
  std::weak_ptr<Label> weak = label;
  // The refresh function captures the model weakly, so the capture itself does not keep the label
  // alive. The text is compared first, so a refresh that changes nothing leaves it alone.
  BindView(w, label, context, [w, weak] {
    auto l = weak.lock();
    QString text = ToQ(l->Caption());
    if (w->text() != text) w->setText(text);
    w->setWordWrap(l->WordWrap());
    // 1 is right, 2 is centred and any other value falls back to left; the vertical placing is
    // centred whatever the model says.
    Qt::Alignment a = l->Alignment() == 1 ? Qt::AlignRight : l->Alignment() == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    w->setAlignment(a | Qt::AlignVCenter);
  });
  return w;
}

// What a person's edit did to the text: typing at the end is typed, anything
// else replaces the whole text (the model keeps no caret).
void SimpleTextEdited(TextBox& box, const std::string& edited) {
  const std::string& old = box.Text();
  // From "Glo" to "Glob" the old text is a prefix of the new one, so only "b" goes to UserType.
  // The view points into `edited`, which the caller keeps alive for the call.
  if (edited.size() > old.size() && edited.compare(0, old.size(), old) == 0) {
    box.UserType(std::string_view(edited).substr(old.size()));
  } else if (edited.size() + 1 == old.size() && old.compare(0, edited.size(), edited) == 0) {
    // One unit less at the end is a Backspace: "Glob" to "Glo". The test adds 1 to the new size
    // instead of subtracting from the old one, which would wrap when the old text is empty. Sizes
    // count std::string units, so removing a character stored in several of them goes to the
    // replace branch.
    box.UserKey(key::Back, 0, key::Back);
  } else {
    // Edits inside the text land here: "Acme" to "Ame" is one shorter, but "Ame" is no prefix of
    // "Acme".
    box.UserReplaceText(edited);
  }
}

QWidget* SimpleTextBox(const std::shared_ptr<TextBox>& box, QWidget* parent, const BuildContext& context) {
  std::weak_ptr<TextBox> weak = box;
  // The kind of widget is picked once, when it is built; the refresh functions below never swap
  // one for the other.
  if (box->MultiLine()) {
    auto* w = new QPlainTextEdit(parent);
    QObject::connect(w, &QPlainTextEdit::textChanged, w, [w, weak, context] {
      auto b = weak.lock();
      if (!b) return;
      std::string edited = FromQ(w->toPlainText());
      // textChanged also fires for changes made by code or to the formatting, so a text the model
      // already has must not count as a person's edit.
      if (edited == b->Text()) return;
      RunUserAction(context, *b, [&] { SimpleTextEdited(*b, edited); });
    });
    BindView(w, box, context, [w, weak] {
      auto b = weak.lock();
      QString text = ToQ(b->Text());
      // setPlainText resets the caret and the undo history, so it runs only on a real difference;
      // otherwise each refresh would disturb the person's typing.
      if (w->toPlainText() != text) {
        QSignalBlocker block(w);
        w->setPlainText(text);
        // setPlainText leaves the caret at the start. At the end, the next key typed is an
        // addition that SimpleTextEdited can pass on as typing.
        w->moveCursor(QTextCursor::End);
      }
      w->setReadOnly(b->Locked());
    });
    return w;
  }
  auto* w = new QLineEdit(parent);
  // textEdited fires for a person's edits and not for setText, so this handler needs no comparison
  // with the model, unlike the multi-line one.
  QObject::connect(w, &QLineEdit::textEdited, w, [weak, context](const QString& text) {
    auto b = weak.lock();
    if (!b) return;
    RunUserAction(context, *b, [&] { SimpleTextEdited(*b, FromQ(text)); });
  });
  BindView(w, box, context, [w, weak] {
    auto b = weak.lock();
    QString text = ToQ(b->Text());
    if (w->text() != text) {
      QSignalBlocker block(w);
      w->setText(text);
    }
    w->setReadOnly(b->Locked());
    // Only whether PasswordChar is empty counts; the masking character itself is Qt's.
    w->setEchoMode(b->PasswordChar().empty() ? QLineEdit::Normal : QLineEdit::Password);
    if (b->MaxLength() > 0) w->setMaxLength(static_cast<int>(b->MaxLength()));
  });
  return w;
}

QWidget* SimpleButton(const std::shared_ptr<CommandButton>& button, QWidget* parent, const BuildContext& context) {
  auto* w = new QPushButton(parent);
  std::weak_ptr<CommandButton> weak = button;
  // Inside a QDialog, Qt would otherwise let a focused button take over as the default; here only
  // the model's IsDefault decides.
  w->setAutoDefault(false);
  QObject::connect(w, &QPushButton::clicked, w, [weak, context] {
    auto b = weak.lock();
    if (b && b->Interactive()) RunUserAction(context, *b, [&] { b->UserClick(); });
  });
  BindView(w, button, context, [w, weak] {
    auto b = weak.lock();
    QString text = CaptionToQ(b->Caption());
    if (w->text() != text) w->setText(text);
    w->setDefault(b->IsDefault());
  });
  return w;
}

QWidget* SimpleCheckBox(const std::shared_ptr<CheckBox>& box, QWidget* parent, const BuildContext& context) {
  auto* w = new QCheckBox(parent);
  std::weak_ptr<CheckBox> weak = box;
  // Needed so that the box can show the model's Grey state as partially checked.
  w->setTristate(true);
  // Qt would cycle the state itself; the model decides, the box shows it.
  QObject::connect(w, &QCheckBox::clicked, w, [weak, context] {
    auto b = weak.lock();
    if (b && b->UserCanChange()) RunUserAction(context, *b, [&] { b->UserClick(); });
    // Qt has already changed the box when clicked arrives, so the view is refreshed even if the
    // model refused the click; without this the box could show a state the model does not have.
    if (b) b->ViewChanged();
  });
  BindView(w, box, context, [w, weak] {
    auto b = weak.lock();
    QString text = CaptionToQ(b->Caption());
    if (w->text() != text) w->setText(text);
    Qt::CheckState s = b->GetState() == CheckBox::State::Checked ? Qt::Checked
                       : b->GetState() == CheckBox::State::Grey  ? Qt::PartiallyChecked
                                                                 : Qt::Unchecked;
    if (w->checkState() != s) {
      QSignalBlocker block(w);
      w->setCheckState(s);
    }
  });
  return w;
}

QWidget* SimpleOption(const std::shared_ptr<OptionButton>& option, QWidget* parent, const BuildContext& context) {
  auto* w = new QRadioButton(parent);
  std::weak_ptr<OptionButton> weak = option;
  // The model clears the other buttons of its group; Qt's own grouping would
  // know nothing of GroupName.
  w->setAutoExclusive(false);
  QObject::connect(w, &QRadioButton::clicked, w, [weak, context] {
    auto o = weak.lock();
    if (o && o->Interactive()) RunUserAction(context, *o, [&] { o->UserClick(); });
    // With auto-exclusion off, a click on a checked button unchecks it in Qt. The refresh brings
    // back what the model says.
    if (o) o->ViewChanged();
  });
  BindView(w, option, context, [w, weak] {
    auto o = weak.lock();
    QString text = CaptionToQ(o->Caption());
    if (w->text() != text) w->setText(text);
    if (w->isChecked() != o->Checked()) {
      QSignalBlocker block(w);
      w->setChecked(o->Checked());
    }
  });
  return w;
}

QWidget* SimpleImage(const std::shared_ptr<Image>& image, QWidget* parent, const BuildContext& context) {
  auto* w = new QLabel(parent);
  std::weak_ptr<Image> weak = image;
  BindView(w, image, context, [w, weak] {
    auto i = weak.lock();
    w->setFrameShape(i->BorderStyle() ? QFrame::Box : QFrame::NoFrame);
    w->setScaledContents(i->Stretch());
    // Drawn again only when the model holds another picture.
    const Variant& picture = i->Picture();
    // The key is the text itself for a string, or the object's address for a picture object; a
    // value that is neither gives "0".
    QString key = picture.IsString() ? ToQ(picture.Text())
                                     : QString::number(reinterpret_cast<quintptr>(
                                           picture.IsObject() ? picture.AsObject().get() : nullptr));
    if (w->property("qvPicture").toString() == key) return;
    // Stored before the pixmap is made, so a picture that yields no image is not tried again at
    // every refresh.
    w->setProperty("qvPicture", key);
    w->setPixmap(PictureToPixmap(picture));
  });
  return w;
}

}  // namespace

// The first cast that fits wins, so a class derived from one of these gets its base's widget. Null
// tells the caller that the control is of none of these kinds.
QWidget* BuildSimpleControl(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context) {
  if (auto c = std::dynamic_pointer_cast<Label>(control)) return SimpleLabel(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<TextBox>(control)) return SimpleTextBox(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<CommandButton>(control)) return SimpleButton(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<CheckBox>(control)) return SimpleCheckBox(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<OptionButton>(control)) return SimpleOption(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<Image>(control)) return SimpleImage(c, parent, context);
  return nullptr;
}

}  // namespace qv::forms::qtui
