#pragma once
// Paints an opened menu's first frame, as its first expose does. (A window that
// has just been shown is not exposed yet: asking it to repaint paints nothing.)

#include <QImage>
#include <QMenu>
#include <QPainter>

#include <benchmark/benchmark.h>

inline void PaintFirstFrame(QMenu& Menu) {
  QImage frame(Menu.size(), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&frame);
  Menu.render(&painter);
  painter.end();
  benchmark::DoNotOptimize(frame.constBits());
}
