#pragma once
// The standard controls on Qt widgets: labels, radio buttons, check boxes,
// buttons, edit boxes and combo boxes.
//
// Events follow the class library: a handler runs for a change made by the
// user (mouse or keyboard) and, where the class library does so, for a change
// made by the program (Checked, State, Text), but never while the control is
// being loaded. An exception from a handler run on a user's action goes to
// Application->HandleException; one run on the program's change reaches the caller.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Forms.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// ---------------------------------------------------------------------------
// TLabel

// A line of text. With AutoSize it takes the size of its caption in its font.
// A click is a press and release of the left button over it.
class TLabel : public TControl {
  VCL_DECLARE_CLASS(TLabel)
 public:
  explicit TLabel(TComponent* AOwner);

  // "&" marks an access key and is not shown; "&&" shows one "&".
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool Value);

  const TNotifyEvent& OnClick() const { return on_click_; }
  void SetOnClick(TNotifyEvent Value) { on_click_ = std::move(Value); }
  // Raises OnClick.
  void Click() { on_click_(this); }

 protected:
  void Loaded() override;
  void FontChanged() override;
  // Takes the size of the caption when AutoSize is on.
  virtual void AdjustBounds();

 private:
  QLabel& Label() const;

  std::string caption_;
  bool auto_size_ = true;
  TNotifyEvent on_click_;
};

// ---------------------------------------------------------------------------
// Buttons

// A radio button. Checking one clears the other radio buttons of its parent.
// OnClick runs when the button becomes checked, by the user or by the program;
// clicking the button that is already checked raises nothing. TabStop follows
// Checked, so that Tab reaches a group at its checked button.
class TRadioButton : public TWinControl {
  VCL_DECLARE_CLASS(TRadioButton)
 public:
  explicit TRadioButton(TComponent* AOwner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  bool Checked() const;
  void SetChecked(bool Value);

  const TNotifyEvent& OnClick() const { return on_click_; }
  void SetOnClick(TNotifyEvent Value) { on_click_ = std::move(Value); }

 private:
  QRadioButton& Button() const;
  void Toggled(bool Checked);

  std::string caption_;
  TNotifyEvent on_click_;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
extern const TEnumInfo CheckBoxStateInfo;

// A check box. OnClick runs on every change of State, by mouse, keyboard or program.
class TCheckBox : public TWinControl {
  VCL_DECLARE_CLASS(TCheckBox)
 public:
  explicit TCheckBox(TComponent* AOwner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  // True for cbChecked; writing it sets cbChecked or cbUnchecked.
  bool Checked() const { return State() == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const;
  void SetState(TCheckBoxState Value);
  // Whether a click may also reach cbGrayed.
  bool AllowGrayed() const;
  void SetAllowGrayed(bool Value);

  const TNotifyEvent& OnClick() const { return on_click_; }
  void SetOnClick(TNotifyEvent Value) { on_click_ = std::move(Value); }

 private:
  QCheckBox& Box() const;

  std::string caption_;
  TNotifyEvent on_click_;
};

// A push button.
class TButton : public TWinControl {
  VCL_DECLARE_CLASS(TButton)
 public:
  explicit TButton(TComponent* AOwner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);

  const TNotifyEvent& OnClick() const { return on_click_; }
  void SetOnClick(TNotifyEvent Value) { on_click_ = std::move(Value); }
  // Raises OnClick, as a click on an enabled button does.
  void Click();

 private:
  QPushButton& Button() const;

  std::string caption_;
  TNotifyEvent on_click_;
};

// ---------------------------------------------------------------------------
// Edit boxes

// A one-line edit box. OnChange runs on every change of Text, typed or written.
class TCustomEdit : public TWinControl {
  VCL_DECLARE_CLASS(TCustomEdit)
 public:
  std::string Text() const;
  void SetText(const std::string& Value);

  const TNotifyEvent& OnChange() const { return on_change_; }
  void SetOnChange(TNotifyEvent Value) { on_change_ = std::move(Value); }

 protected:
  explicit TCustomEdit(TComponent* AOwner);
  QLineEdit& Edit() const;

 private:
  TNotifyEvent on_change_;
};

class TEdit : public TCustomEdit {
  VCL_DECLARE_CLASS(TEdit)
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// ---------------------------------------------------------------------------
// TComboBox

// The item texts of a list control, saved as Items.Strings = ( ... ).
class TItemStrings : public TPersistent {
  VCL_DECLARE_CLASS(TItemStrings)
 public:
  TItemStrings() = default;

  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError for an index outside 0 .. Count - 1.
  const std::string& Strings(int Index) const;
  // Adds at the end and returns the index.
  int Add(const std::string& S);
  void Clear() { SetItems({}); }
  // The index of the first item equal to S (ignoring the letter case of ASCII), or -1.
  int IndexOf(std::string_view S) const;
  // Copies another TItemStrings; other sources raise EConvertError.
  void Assign(TPersistent* Source) override;

  // All items: the published Strings property.
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(const std::vector<std::string>& Value);

 private:
  friend class TComboBox;
  std::vector<std::string> items_;
  std::function<void()> on_change_;  // the owning control shows the new items
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
extern const TEnumInfo ComboBoxStyleInfo;

// A combo box. OnChange runs when the user picks another item or, in an
// editable style, changes the text; setting ItemIndex or Text by program
// raises nothing. ItemIndex and Text read from a description apply once
// loading ends, when the items are there.
class TComboBox : public TWinControl {
  VCL_DECLARE_CLASS(TComboBox)
 public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;

  // csDropDownList lets the user only pick an item; csDropDown and csSimple let them type too.
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle Value);
  TItemStrings* Items() const { return items_.get(); }
  void SetItems(TItemStrings* Value) { items_->Assign(Value); }
  // -1 for none; a value outside the items selects none.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  // Kept and saved: the items take the height of the font.
  int ItemHeight() const { return item_height_; }
  void SetItemHeight(int Value) { item_height_ = Value; }
  // The text shown; in csDropDownList writing it selects the item of that text, or none.
  std::string Text() const;
  void SetText(const std::string& Value);

  const TNotifyEvent& OnChange() const { return on_change_; }
  void SetOnChange(TNotifyEvent Value) { on_change_ = std::move(Value); }

 protected:
  void Loaded() override;

 private:
  QComboBox& Box() const;
  void ShowItems();
  void UserChanged();
  bool HasItems() const { return items_->Count() > 0; }

  TComboBoxStyle style_ = csDropDown;
  std::unique_ptr<TItemStrings> items_;
  int item_height_ = 13;
  int loaded_item_index_ = -1;
  std::string loaded_text_;
  TNotifyEvent on_change_;
};
