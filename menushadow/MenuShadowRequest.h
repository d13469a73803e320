#pragma once
// The request to the compositor for the shadow round one window, through the
// compositor's shadow protocol: the window property _KDE_NET_WM_SHADOW on X11
// (eight pixmaps and the padding), its Wayland counterpart where the build has
// one. The pixmaps are made once for all windows of the program and freed
// with the last request. Where the program does not run on such a platform
// nothing is asked, and a compositor that does not speak the protocol ignores
// the request: the window itself is never changed.

#include <memory>

class QWindow;

class TMenuShadowRequest {
 public:
  TMenuShadowRequest();
  // Withdraws the request.
  ~TMenuShadowRequest();
  TMenuShadowRequest(const TMenuShadowRequest&) = delete;
  TMenuShadowRequest& operator=(const TMenuShadowRequest&) = delete;

  // Asks for the shadow round Window; again after its native window was made
  // anew (a popup's window may be re-created each time it is shown).
  void Put(QWindow& Window);
  // Takes the request back from the window it was put on, if that still exists.
  void Withdraw();

 private:
  struct TPrivate;
  std::unique_ptr<TPrivate> d_;
};
