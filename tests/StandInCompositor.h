#pragma once
// A stand-in for a compositing manager on a virtual X server: it owns the
// screen's compositing manager selection (_NET_WM_CM_S<screen>), as a
// compositor does, and draws nothing. The program learns of it, and of its
// going, through the X server's notice of the selection's new owner.

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

class TStandInCompositor {
 public:
  TStandInCompositor() {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screen);
    const xcb_window_t owner = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, owner, screen.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::string selection = "_NET_WM_CM_S" + std::to_string(screenNumber);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, false, selection.size(), selection.c_str()), nullptr);
    if (atom) xcb_set_selection_owner(connection_, owner, atom->atom, XCB_CURRENT_TIME);
    free(atom);
    xcb_flush(connection_);
  }
  // The selection goes with the connection.
  ~TStandInCompositor() { xcb_disconnect(connection_); }
  TStandInCompositor(const TStandInCompositor&) = delete;
  TStandInCompositor& operator=(const TStandInCompositor&) = delete;

 private:
  xcb_connection_t* connection_;
};

// Whether the program's X11 platform sees a compositing manager on its screen now.
inline bool ProgramSeesACompositor() {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  return native && native->nativeResourceForScreen("compositingEnabled", QGuiApplication::primaryScreen());
}

// Waits until the program has seen the compositor come (Seen true) or go.
inline bool ProgramSeesACompositorSoon(bool Seen) {
  return QTest::qWaitFor([Seen] { return ProgramSeesACompositor() == Seen; }, 5000);
}
