#include "qtstyle/MenuItemPainting.h"

#include "component/KelvMenu3.h"
#include "vcl/QtBridge.h"

TKelvMenuStylePainting::TKelvMenuStylePainting(int IconSize, TStyleSettings Settings)
    : settings_(std::move(Settings)), stand_in_(*settings_.Painter, IconSize) {}

void TKelvMenuStylePainting::FollowMenuFont(const QFont& Font) {
  if (settings_.FontSet || (font_followed_ && Font == followed_font_)) return;
  AssignQFont(*settings_.Painter->Font(), Font);
  followed_font_ = Font;
  font_followed_ = true;
}

TMenuItem& TKelvMenuStylePainting::Show(const TQtMenuItem& Item, const QFont& Font) {
  FollowMenuFont(Font);
  return stand_in_.Show(Item);
}
