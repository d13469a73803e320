// The request in the Qt 5 build: made by the shadow module (menushadow/ShadowModule.h), which KDE
// Frameworks' window shadows come with. It is loaded when a compositor first has a menu's
// shadow to show: a program that shows no menu, or runs where no compositor shows shadows, never
// loads it, nor do its menus ask anything. Without the module the menus go without a shadow.
#include "menushadow/MenuShadowRequest.h"

#include <QWindow>

#include "menushadow/CompositorPresence.h"
#include "menushadow/ShadowModule.h"

struct TMenuShadowRequest::TPrivate {
  std::unique_ptr<TModuleShadowRequest> request;
};

TMenuShadowRequest::TMenuShadowRequest() : d_(std::make_unique<TPrivate>()) {}

TMenuShadowRequest::~TMenuShadowRequest() = default;

// A compositor that has gone since the last showing shows no shadow: the request is taken back.
void TMenuShadowRequest::Put(QWindow& Window) {
  if (!Window.handle() || !CompositorShowsShadowsFor(Window)) {
    Withdraw();
    return;
  }
  if (!d_->request)
    if (const TMakeModuleShadowRequest make = ProgramShadowModule()) d_->request.reset(make());
  if (d_->request) d_->request->Put(Window);
}

void TMenuShadowRequest::Withdraw() {
  if (d_->request) d_->request->Withdraw();
}
