#pragma once
// The standard dialogs: choosing a font.

#include <memory>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

// Shows Qt's font dialog.
class TFontDialog : public TComponent {
  VCL_DECLARE_CLASS(TFontDialog)
 public:
  explicit TFontDialog(TComponent* AOwner);

  // The font the dialog opens with and, after a confirmed Execute, the choice.
  TFont* Font() const { return font_.get(); }
  // Copies Value into the dialog's own font.
  void SetFont(TFont* Value) { font_->Assign(Value); }

  // Shows the dialog, modal over the active window, with Font chosen. Returns
  // True when the user confirms: Font then holds the chosen name, height and
  // style (its colour, character set and pitch stay). Returns False when the
  // user cancels; Font is unchanged.
  bool Execute();

 private:
  std::unique_ptr<TFont> font_;
};
