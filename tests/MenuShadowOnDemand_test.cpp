// The Qt 5 build's menus ask for the compositor's shadow through a module that
// brings KDE Frameworks with it. A program loads that module when a menu with
// a shadow is first shown while a compositor runs, and not before: not for a
// menu shown where no compositor runs, nor for one whose shadow is switched
// off. Runs on a virtual X server with a stand-in compositor that comes and
// goes; one process, because a library once loaded stays loaded.

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "tests/StandInCompositor.h"
#include "tests/StyleMenuOnX11.h"

namespace {

class MenuShadowOnDemand : public StyleMenuOnX11 {};

TEST_F(MenuShadowOnDemand, KdeFrameworksLoadOnlyForAShadowACompositorShows) {
  ASSERT_FALSE(Loaded(kWindowSystemLibrary)) << "loaded with the style";

  EXPECT_FALSE(Show().shadow) << "no compositor runs";
  EXPECT_FALSE(Loaded(kWindowSystemLibrary)) << "no compositor runs";

  auto compositor = std::make_unique<TStandInCompositor>();
  ASSERT_TRUE(ProgramSeesACompositorSoon(true));
  style_->UseSettings(Settings(false));
  EXPECT_FALSE(Show().shadow) << "the shadow is off";
  EXPECT_FALSE(Loaded(kWindowSystemLibrary)) << "the shadow is off";

  style_->UseSettings(Settings(true));
  EXPECT_TRUE(Show().shadow) << "a compositor runs";
  EXPECT_TRUE(Loaded(kWindowSystemLibrary));

  compositor.reset();
  ASSERT_TRUE(ProgramSeesACompositorSoon(false));
  EXPECT_FALSE(Show().shadow) << "the compositor has gone";
}

}  // namespace
