// A program whose shadow module is missing (this suite runs from a folder
// without one) shows its menus as it would with the shadow switched off, and
// loads nothing for it, while a compositor runs. On a virtual X server with a
// stand-in compositor.

#include <gtest/gtest.h>

#include "tests/StandInCompositor.h"
#include "tests/StyleMenuOnX11.h"

namespace {

class MenuShadowWithoutModule : public StyleMenuOnX11 {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ProgramSeesACompositorSoon(true));
    StyleMenuOnX11::SetUp();
  }

  TStandInCompositor compositor_;
};

TEST_F(MenuShadowWithoutModule, MenusShowAsWithTheShadowOff) {
  const TShown on = Show();
  EXPECT_FALSE(on.shadow);
  EXPECT_FALSE(Loaded(kWindowSystemLibrary));
  style_->UseSettings(Settings(false));
  const TShown off = Show();
  EXPECT_EQ(on.geometry, off.geometry);
  EXPECT_EQ(on.picture, off.picture);
}

}  // namespace
