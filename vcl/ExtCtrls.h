#pragma once
// An edit box with a label bound to it.

#include "vcl/StdCtrls.h"

// The label of a TLabeledEdit. The edit box owns it; it stands in the box's
// parent and moves with the box. A description saves it inside the box's
// entry (EditLabel.Caption = ...), without a position of its own.
class TBoundLabel : public TLabel {
  VCL_DECLARE_CLASS(TBoundLabel)
 public:
  explicit TBoundLabel(TComponent* AOwner);

 protected:
  // After taking the size of its caption, the label goes back to its place beside the box.
  void AdjustBounds() override;
  bool StoresPosition() const override { return false; }
};

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };
extern const TEnumInfo LabelPositionInfo;

class TLabeledEdit : public TCustomEdit {
  VCL_DECLARE_CLASS(TLabeledEdit)
 public:
  explicit TLabeledEdit(TComponent* AOwner);
  // Frees the label while the box is whole.
  ~TLabeledEdit() override;

  // The label; nullptr only once it was freed with the box's parent.
  TBoundLabel* EditLabel() const { return edit_label_; }
  // Where the label stands: above the box (its left edges aligned), below,
  // left or right of it (centred on the box's height), LabelSpacing pixels away.
  TLabelPosition LabelPosition() const { return label_position_; }
  void SetLabelPosition(TLabelPosition Value);
  int LabelSpacing() const { return label_spacing_; }
  void SetLabelSpacing(int Value);

  // The label joins the box's parent.
  void SetParent(TWinControl* AParent) override;
  // Puts the label in its place beside the box.
  void PlaceLabel();

 protected:
  void Loaded() override;
  void BoundsChanged() override;
  void VisibleChanged() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  static constexpr int kDefaultLabelSpacing = 3;

  TBoundLabel* edit_label_;
  TLabelPosition label_position_ = lpAbove;
  int label_spacing_ = kDefaultLabelSpacing;
};
