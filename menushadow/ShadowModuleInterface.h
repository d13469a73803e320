#pragma once
// What the shadow module (menushadow/kf5/, a shared library of the Qt 5 build)
// offers the program that loads it: one window's request to the compositor for
// its shadow, as TMenuShadowRequest makes it, through KDE Frameworks' window
// shadows. The module and the program that loads it are built from the same
// tree with the same Qt, so the request crosses as a C++ object; the entry
// point's name changes with this interface, so that a module of another
// interface is not found and not used.

class QWindow;

class TModuleShadowRequest {
 public:
  // Withdraws the request.
  virtual ~TModuleShadowRequest() = default;
  // Asks for the shadow round Window (a native window of a platform whose compositor shows shadows).
  virtual void Put(QWindow& Window) = 0;
  // Takes the request back from the window it was put on, if that still exists.
  virtual void Withdraw() = 0;
};

// The module's entry point: a new request, owned by the caller.
using TMakeModuleShadowRequest = TModuleShadowRequest* (*)();
inline constexpr char kShadowModuleEntry[] = "kelvmenu_make_shadow_request_1";
