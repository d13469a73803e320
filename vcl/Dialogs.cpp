#include "vcl/Dialogs.h"

#include <QApplication>
#include <QFontDialog>

#include "vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TFontDialog,
                    TClassBuilder<TFontDialog, TComponent>("TFontDialog").Object("Font", &TFontDialog::Font).Build())

TFontDialog::TFontDialog(TComponent* AOwner) : TComponent(AOwner), font_(std::make_unique<TFont>()) {}

bool TFontDialog::Execute() {
  // Qt's own dialog rather than the desktop's, so that it looks and answers the same everywhere.
  QFontDialog dialog(font_->QtFont(), QApplication::activeWindow());
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  AssignQFont(*font_, dialog.selectedFont());
  return true;
}
