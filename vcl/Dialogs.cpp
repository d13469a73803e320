#include "vcl/Dialogs.h"

#include <QApplication>
#include <QFontDialog>

#include "vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TFontDialog,
                    TClassBuilder<TFontDialog, TComponent>("TFontDialog").Object("Font", &TFontDialog::Font).Build())

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>()) {}

namespace {

// The dialog lists sizes in points: the font's pixel height is given to it as
// the point size that turns back into that height, so that it opens on the
// font's own size and confirming it unchanged gives the same font back.
QFont DialogFont(const TFont& Font) {
  QFont font = Font.QtFont();
  font.setPointSizeF(font.pixelSize() * qreal{kPointsPerInch} / kScreenPixelsPerInch);
  return font;
}

}  // namespace

bool TFontDialog::Execute() {
  // Qt's own dialog rather than the desktop's, so that it looks and answers the same everywhere.
  QFontDialog dialog(DialogFont(*font_), QApplication::activeWindow());
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  AssignQFont(*font_, dialog.selectedFont());
  return true;
}
