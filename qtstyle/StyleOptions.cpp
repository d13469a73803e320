/*
 * Derives the path of the style's own settings file and makes its text by writing out a temporary
 * component.
 */
#include "qtstyle/StyleOptions.h"

#include "vcl/FormText.h"

namespace {

const char kOptionsFileName[] = "style.txt";
const char kOptionsName[] = "KelvMenuStyle1";

}  // namespace

// The default given here equals the initial value of menu_shadow_, so a property left out means
// the same as a fresh object.
VCL_IMPLEMENT_CLASS(TKelvMenuStyleOptions,
                    (TClassBuilder<TKelvMenuStyleOptions, TComponent>("TKelvMenuStyleOptions")
                         .Bool("MenuShadow", &TKelvMenuStyleOptions::MenuShadow,
                               &TKelvMenuStyleOptions::SetMenuShadow, true)
                         .Build()))

TKelvMenuStyleOptions::TKelvMenuStyleOptions(TComponent* AOwner) : TComponent(AOwner) {}

// The folder keeps its slash: "/a/settings.txt" gives "/a/style.txt", and a bare "settings.txt"
// gives "style.txt".
std::string StyleOptionsPath(const std::string& SettingsPath) {
  if (SettingsPath.empty()) return "";
  const size_t slash = SettingsPath.rfind('/');
  return (slash == std::string::npos ? std::string() : SettingsPath.substr(0, slash + 1)) + kOptionsFileName;
}

std::string StyleOptionsText(bool MenuShadow) {
  TKelvMenuStyleOptions options(nullptr);
  options.SetName(kOptionsName);
  options.SetMenuShadow(MenuShadow);
  return WriteComponentText(&options);
}
