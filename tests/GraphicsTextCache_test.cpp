// The laid-out lines a canvas draws are kept once a line is drawn again, and a
// paint of far more distinct lines than are kept, each drawn once (a menu of
// thousands of items), does not push out the lines drawn over and over.

#include <gtest/gtest.h>

#include <memory>

#include "vcl/Graphics.h"
#include "vcl/GraphicsPrivate.h"

namespace {

// More than the cache keeps many times over.
constexpr int kLinesDrawnOnce = 3000;

std::shared_ptr<TLaidOutLine> Line(const TTextFont& Font, const QString& Text) {
  return LineOf(Font, Text, luAccessKeys);
}

TEST(LineCache, ALineDrawnAgainIsKeptThroughAPaintOfManyLinesDrawnOnce) {
  TFont font;
  const TTextFont& shown = font.TextFont();
  Line(shown, QStringLiteral("&Open"));
  const std::shared_ptr<TLaidOutLine> kept = Line(shown, QStringLiteral("&Open"));
  for (int i = 0; i < kLinesDrawnOnce; ++i) Line(shown, QStringLiteral("Item &%1").arg(i));
  EXPECT_EQ(Line(shown, QStringLiteral("&Open")), kept);
}

TEST(LineCache, ALineDrawnOnceIsKeptWhenItIsDrawnAgain) {
  TFont font;
  const TTextFont& shown = font.TextFont();
  const std::shared_ptr<TLaidOutLine> once = Line(shown, QStringLiteral("&Save As..."));
  const std::shared_ptr<TLaidOutLine> again = Line(shown, QStringLiteral("&Save As..."));
  EXPECT_EQ(once->Width, again->Width);
  EXPECT_EQ(Line(shown, QStringLiteral("&Save As...")), again);
}

}  // namespace
