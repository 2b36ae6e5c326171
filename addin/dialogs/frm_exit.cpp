/*
 * Shows a small wait window without blocking the caller, and takes it down again. ExitWindow owns
 * the form: Show makes a new one, and Unload or the destructor releases it. Failures in Show are
 * swallowed step by step so that the shutdown goes on.
 */
#include "addin/dialogs/frm_exit.h"

#include "platform/automation/try.h"
#include "platform/forms/picture_object.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_system.h"

namespace qv::dialogs {

namespace {

// The product's icon the program ships beside it.
constexpr const char* kExitPicture = "QVabout.bmp";

}  // namespace

void frmExit::Design() {
  SetCaption("frmExit");
  SetClientSize(4890, 585);
  SetControlBox(false);
  auto image = Add<forms::Image>("Image1");
  image->Move(60, 60, 435, 420);
  image->SetStretch(true);
  auto status = Add<forms::Label>("lblStatus");
  status->Move(960, 120, 3495, 255);
  status->SetAlignment(2);
  status->SetWordWrap(true);
  status->SetCaption(kExitWindowText);
}

void frmExit::OnLoad() {
  Try([&] { SetCaption("Quorvel"); });
  Try([&] { lblStatus()->SetCaption(translator_.Translate(kExitWindowText)); });
  Try([&] {
    const std::string picture = win::FileSystem::BuildPath(win::ProgramFolder().string(), kExitPicture);
    if (win::FileSystem::FileExists(picture)) {
      Ctl<forms::Image>("Image1")->SetPicture(Variant(ObjectPtr(forms::LoadPicture(picture))));
    }
  });
}

ExitWindow::~ExitWindow() {
  // The window never outlives the session that showed it.
  Try([&] { Unload(); });
}

void ExitWindow::Show() {
  form_ = std::make_shared<frmExit>(translator_);
  Try([&] { form_->Load(); });
  // Must follow Load, whose OnLoad sets the plain caption and would otherwise overwrite this
  // translated one.
  Try([&] { form_->SetCaption(translator_.Translate("Quorvel")); });
  Try([&] { form_->Show(false); });
  Try([&] { win::CurrentLoop().DoEvents(); });
}

void ExitWindow::Unload() {
  if (!form_) return;
  // form_ is emptied before the form unloads: a call to Unload or Current from within finds null,
  // while the local pointer keeps the form alive to the end.
  auto form = std::move(form_);
  if (form->Loaded()) form->Unload();
}

std::shared_ptr<frmExit> ExitWindow::Current() const { return form_ && form_->Loaded() ? form_ : nullptr; }

}  // namespace qv::dialogs
