#pragma once
// The image lists Qt's icons are shown to the painter in: each icon's picture
// at the list's size, and on a dense screen its picture at the screen's
// resolution too, where the icon has one that fine, as Qt's own styles show it.

#include <QIcon>
#include <QImage>

#include <vector>

#include "vcl/ImgList.h"

class TIconImageList : public TImageList {
 public:
  // Pictures IconSize pixels square of icons in Mode.
  TIconImageList(TComponent* AOwner, int IconSize, QIcon::Mode Mode);

  // Adds Icon's picture and returns its index.
  int AddIcon(const QIcon& Icon);

 protected:
  QImage FinePicture(int Index, double Ratio) const override;

 private:
  struct TKeptIcon {
    QIcon Icon;
    double FineRatio = 0;  // the ratio Fine was made for, 0 for none yet
    QImage Fine;
  };

  QIcon::Mode mode_;
  mutable std::vector<TKeptIcon> icons_;  // by index; the last fine picture of each is kept
};
