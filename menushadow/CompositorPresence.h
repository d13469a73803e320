#pragma once
// Whether a compositor shows the shadow asked for round a window: on X11 while
// a compositing manager runs on the window's screen (Qt follows the screen's
// compositing manager selection as it comes and goes), on Wayland always (the
// compositor draws every window); on any other platform never.

class QWindow;

bool CompositorShowsShadowsFor(const QWindow& Window);
