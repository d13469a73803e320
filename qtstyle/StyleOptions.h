#pragma once
// The style's own settings, beyond the painter's published properties: a saved
// TKelvMenuStyleOptions in the text form syntax, in the file style.txt beside
// the painter's settings file, read in the same safe way (StyleSettings.h).
// The painter's file stays one TKelvMenu, as every reader of it expects.
//
//   object KelvMenuStyle1: TKelvMenuStyleOptions
//     MenuShadow = False
//   end
//
// A missing file, or a property it leaves out, means the default.

#include <string>

#include "vcl/Classes.h"

class TKelvMenuStyleOptions : public TComponent {
  VCL_DECLARE_CLASS(TKelvMenuStyleOptions)
 public:
  explicit TKelvMenuStyleOptions(TComponent* AOwner);

  // Menus cast the compositor's shadow (on by default).
  bool MenuShadow() const { return menu_shadow_; }
  void SetMenuShadow(bool Value) { menu_shadow_ = Value; }

 private:
  bool menu_shadow_ = true;
};

// The style's own settings file beside the painter's settings file SettingsPath; empty when that is.
std::string StyleOptionsPath(const std::string& SettingsPath);

// The text of a style settings file with the shadow MenuShadow; what it leaves out is the default.
std::string StyleOptionsText(bool MenuShadow);
