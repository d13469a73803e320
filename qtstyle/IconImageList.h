#pragma once
// The image lists Qt's icons are shown to the painter in. Each holds one
// picture, that of the icon being painted, made when it is painted: its
// picture at the list's size in the list's mode, and on a dense screen its
// picture at the screen's resolution too, where the icon has one that fine, as
// Qt's own styles show it. Nothing of an icon is kept beyond its picture, and
// the icon is asked again at every paint, so that a picture that the icon's
// engine changes (a new icon theme, palette or screen) shows at once.

#include <QIcon>
#include <QImage>

#include "vcl/ImgList.h"

class TIconImageList : public TImageList {
 public:
  // The index of the list's one picture.
  static constexpr int kShownIndex = 0;

  // A list of IconSize x IconSize pictures of icons in Mode, holding a
  // transparent picture until an icon is shown.
  TIconImageList(TComponent* AOwner, int IconSize, QIcon::Mode Mode);

  // Makes picture kShownIndex Icon's picture for a canvas of device pixel
  // ratio Ratio: every pixel with the alpha the icon gives it.
  void ShowIcon(const QIcon& Icon, double Ratio);
  // Whether the icon shown last is drawn in one colour (MonochromeIcon.h), as
  // the finest of its pictures shows.
  bool ShownIconIsMonochrome() const { return monochrome_; }

 protected:
  QImage FinePicture(int Index, double Ratio) const override;

 private:
  QIcon::Mode mode_;
  double fine_ratio_ = 0;  // the ratio fine_ was made for, 0 for none
  QImage fine_;
  bool monochrome_ = false;
};
