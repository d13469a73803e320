/*
 * Keeps a caption label standing beside an edit box. PlaceLabel is the one place that works out
 * where the label goes, from the box's bounds, the chosen side and the spacing. New settings, a
 * new parent, changed bounds and the end of loading all lead to it, and so does the label itself
 * after it has taken the size of its caption. The field edit_label_ turns null once the label is
 * gone, so it is tested before use.
 */
#include "vcl/ExtCtrls.h"

#include <algorithm>
#include <climits>
#include <utility>

// ---------------------------------------------------------------------------
// TBoundLabel

VCL_IMPLEMENT_CLASS(TBoundLabel, TClassBuilder<TBoundLabel, TLabel>("TBoundLabel").Build())

TBoundLabel::TBoundLabel(TComponent* AOwner) : TLabel(AOwner) {}

void TBoundLabel::AdjustBounds() {
  TLabel::AdjustBounds();
  // With an owner of another kind, or none, the cast gives null and the label stays where it is.
  if (auto* edit = dynamic_cast<TLabeledEdit*>(Owner())) edit->PlaceLabel();
}

// ---------------------------------------------------------------------------
// TLabeledEdit

const TEnumInfo LabelPositionInfo{"TLabelPosition", {"lpAbove", "lpBelow", "lpLeft", "lpRight"}};

VCL_IMPLEMENT_CLASS(
    TLabeledEdit,
    (PublishTabs(PublishFont(TClassBuilder<TLabeledEdit, TCustomEdit>("TLabeledEdit")
                                 .Object("EditLabel", &TLabeledEdit::EditLabel)
                                 .Enum("LabelPosition", &TLabeledEdit::LabelPosition, &TLabeledEdit::SetLabelPosition,
                                       LabelPositionInfo, lpAbove)
                                 .Integer("LabelSpacing", &TLabeledEdit::LabelSpacing, &TLabeledEdit::SetLabelSpacing,
                                          3)),
                 true)
         .String("Text", &TLabeledEdit::Text, &TLabeledEdit::SetText)
         .Event<TNotifyEvent>("OnChange", &TLabeledEdit::OnChange, &TLabeledEdit::SetOnChange)
         .Build()))

TLabeledEdit::TLabeledEdit(TComponent* AOwner) : TCustomEdit(AOwner), edit_label_(new TBoundLabel(this)) {
  edit_label_->SetName("SubLabel");
}

TLabeledEdit::~TLabeledEdit() {
  // The field is cleared before the label is freed, so that a PlaceLabel or Notification running
  // meanwhile finds null and not a label half destroyed.
  if (TBoundLabel* label = std::exchange(edit_label_, nullptr)) label->Free();
}

void TLabeledEdit::SetLabelPosition(TLabelPosition Value) {
  label_position_ = Value;
  PlaceLabel();
}

void TLabeledEdit::SetLabelSpacing(int Value) {
  label_spacing_ = Value;
  PlaceLabel();
}

void TLabeledEdit::SetParent(TWinControl* AParent) {
  TCustomEdit::SetParent(AParent);
  if (edit_label_) edit_label_->SetParent(AParent);
  PlaceLabel();
}

void TLabeledEdit::PlaceLabel() {
  if (!edit_label_) return;
  // Sums are made in 64 bits and brought back by Saturate32, so extreme coordinates cannot
  // overflow. A box at Top 40 with a label 13 high and spacing 3 puts an lpAbove label at 40 - 13
  // - 3 = 24.
  const int64_t labelWidth = edit_label_->Width();
  const int64_t labelHeight = edit_label_->Height();
  int64_t left = Left();
  int64_t top = Top();
  switch (label_position_) {
    case lpAbove: top = int64_t{Top()} - labelHeight - label_spacing_; break;
    case lpBelow: top = int64_t{Top()} + Height() + label_spacing_; break;
    case lpLeft:
      left = int64_t{Left()} - labelWidth - label_spacing_;
      // A box 21 high and a label 13 high give an offset of (21 - 13) / 2 = 4; a label taller than
      // the box gets a negative offset and starts above it.
      top = int64_t{Top()} + (int64_t{Height()} - labelHeight) / 2;
      break;
    case lpRight:
      left = int64_t{Left()} + Width() + label_spacing_;
      top = int64_t{Top()} + (int64_t{Height()} - labelHeight) / 2;
      break;
  }
  edit_label_->SetBounds(Saturate32(left), Saturate32(top), edit_label_->Width(), edit_label_->Height());
}

void TLabeledEdit::Loaded() {
  TCustomEdit::Loaded();
  PlaceLabel();
}

void TLabeledEdit::BoundsChanged() {
  TCustomEdit::BoundsChanged();
  PlaceLabel();
}

void TLabeledEdit::VisibleChanged() {
  TCustomEdit::VisibleChanged();
  if (edit_label_) edit_label_->SetVisible(Visible());
}

void TLabeledEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomEdit::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == edit_label_) edit_label_ = nullptr;
}
