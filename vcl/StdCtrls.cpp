/*
 * Wraps Qt widgets as form controls and keeps apart the two ways a control can change. A user's
 * action arrives as a Qt signal or mouse event and runs the handler through RunHandler. A setter
 * that writes checked state, text or selection blocks the widget's signals first and then, where
 * the control reports program changes, calls the handler directly, so it runs once and its
 * exception reaches the caller. That state lives in the widget and is read back from it, while
 * captions are also kept as written. During loading the handlers stay silent, and work that needs
 * the complete description waits for Loaded.
 */
#include "vcl/StdCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "vcl/qtcompat/MouseEventPosition.h"

namespace {

// A label that reports a left click: a press and a release over it.
class TClickableLabel : public QLabel {
 public:
  // Plain text is forced because QLabel otherwise guesses the format, and a caption that looks
  // like markup would be rendered as rich text.
  explicit TClickableLabel(std::function<void()> OnClick) : on_click_(std::move(OnClick)) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // Any other button's press clears the flag, so pressing left, then right, then releasing left
    // is no click.
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Qt sends the release to the widget that got the press even when the pointer has left it, so
    // the position must be tested: dragging off the label before letting go cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(qtcompat::MouseEventPosition(*event).toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    // The callback comes last, when the flag is reset and QLabel has handled the event, so a
    // handler that runs its own event loop finds no half-finished click.
    if (click) on_click_();
  }

 private:
  std::function<void()> on_click_;
  bool pressed_ = false;
};

// Reads the bytes as UTF-8; toStdString in the Text getters is the way back.
QString ToQString(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// ---------------------------------------------------------------------------
// TLabel

VCL_IMPLEMENT_CLASS(TLabel, (PublishFont(TClassBuilder<TLabel, TControl>("TLabel")
                                             .Bool("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true)
                                             .String("Caption", &TLabel::Caption, &TLabel::SetCaption))
                                 .Event<TNotifyEvent>("OnClick", &TLabel::OnClick, &TLabel::SetOnClick)
                                 .Build()))

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner, new TClickableLabel([this] { RunHandler([this] { Click(); }); })) {}

// The cast holds because the constructor hands the base a TClickableLabel; the other controls'
// accessors rely on their constructors in the same way.
QLabel& TLabel::Label() const { return static_cast<QLabel&>(*Widget()); }

void TLabel::SetCaption(const std::string& Value) {
  caption_ = Value;
  // The widget gets the text without its access key mark while caption_ keeps it: "&Name" is shown
  // and measured as "Name", but Caption still returns "&Name".
  Label().setText(ToQString(StripHotkey(Value)));
  AdjustBounds();
}

void TLabel::SetAutoSize(bool Value) {
  // Switching AutoSize off leaves the present bounds as they are.
  auto_size_ = Value;
  AdjustBounds();
}

void TLabel::Loaded() {
  TControl::Loaded();
  // Makes up for the calls that AdjustBounds ignored while the caption and font were being read.
  AdjustBounds();
}

void TLabel::FontChanged() {
  // The base goes first because AdjustBounds measures with the font the widget has at that moment.
  TControl::FontChanged();
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  if (!auto_size_ || Loading()) return;
  // With no flags the text breaks at newlines only and is never wrapped, so the width is that of
  // the longest line.
  const QSize size = QFontMetrics(Label().font()).size(0, Label().text());
  SetBounds(Left(), Top(), size.width(), size.height());
}

// ---------------------------------------------------------------------------
// TRadioButton

VCL_IMPLEMENT_CLASS(TRadioButton,
                    (PublishTabs(PublishFont(TClassBuilder<TRadioButton, TWinControl>("TRadioButton")
                                                 .String("Caption", &TRadioButton::Caption, &TRadioButton::SetCaption)
                                                 .Bool("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked,
                                                       false)),
                                 false)
                         .Event<TNotifyEvent>("OnClick", &TRadioButton::OnClick, &TRadioButton::SetOnClick)
                         .Build()))

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner, new QRadioButton, false) {
  // Qt emits toggled for the button that becomes checked and also for the sibling it unchecks, so
  // both update their TabStop.
  QObject::connect(&Button(), &QRadioButton::toggled, [this](bool checked) { Toggled(checked); });
}

QRadioButton& TRadioButton::Button() const { return static_cast<QRadioButton&>(*Widget()); }

void TRadioButton::SetCaption(const std::string& Value) {
  caption_ = Value;
  // The "&" stays in, unlike in TLabel, because Qt buttons interpret it themselves as the access
  // key.
  Button().setText(ToQString(Value));
}

bool TRadioButton::Checked() const { return Button().isChecked(); }

void TRadioButton::SetChecked(bool Value) {
  if (Checked() == Value) return;
  {
    // Silences this button only. If A is checked and B.SetChecked(true) runs, A still gets
    // Toggled(false) and loses its TabStop, while B's own TabStop and OnClick are handled below.
    QSignalBlocker quiet(&Button());
    // Qt keeps the checked button of a group checked; the program may clear it.
    Button().setAutoExclusive(Value);
    Button().setChecked(Value);
    // Restored in both cases, or a button once cleared by the program would no longer take part in
    // its group.
    Button().setAutoExclusive(true);
  }
  SetTabStop(Value);
  if (Value && !Loading()) on_click_(this);
}

// The user's click, or the program checking a sibling.
void TRadioButton::Toggled(bool Checked) {
  SetTabStop(Checked);
  // Becoming unchecked raises nothing. RunHandler is needed since an exception must not travel
  // through Qt's signal code.
  if (Checked && !Loading()) RunHandler([this] { on_click_(this); });
}

// ---------------------------------------------------------------------------
// TCheckBox

const TEnumInfo CheckBoxStateInfo{"TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"}};

// Checked and State are two views of one widget state. A grayed box reads Checked as false, so
// only State tells it from an unchecked one.
VCL_IMPLEMENT_CLASS(TCheckBox,
                    (PublishTabs(PublishFont(TClassBuilder<TCheckBox, TWinControl>("TCheckBox")
                                                 .Bool("AllowGrayed", &TCheckBox::AllowGrayed,
                                                       &TCheckBox::SetAllowGrayed, false)
                                                 .String("Caption", &TCheckBox::Caption, &TCheckBox::SetCaption)
                                                 .Bool("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false)
                                                 .Enum("State", &TCheckBox::State, &TCheckBox::SetState,
                                                       CheckBoxStateInfo, cbUnchecked)),
                                 true)
                         .Event<TNotifyEvent>("OnClick", &TCheckBox::OnClick, &TCheckBox::SetOnClick)
                         .Build()))

namespace {
// Indexed by TCheckBoxState, so the order must match that enum: cbGrayed is 2 and finds
// Qt::PartiallyChecked.
constexpr Qt::CheckState kQtCheckStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
}

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, new QCheckBox, true) {
  // stateChanged also reports moves into and out of the grayed state.
  QObject::connect(&Box(), &QCheckBox::stateChanged, [this] {
    if (!Loading()) RunHandler([this] { on_click_(this); });
  });
}

QCheckBox& TCheckBox::Box() const { return static_cast<QCheckBox&>(*Widget()); }

void TCheckBox::SetCaption(const std::string& Value) {
  caption_ = Value;
  Box().setText(ToQString(Value));
}

TCheckBoxState TCheckBox::State() const {
  switch (Box().checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
  }
}

void TCheckBox::SetState(TCheckBoxState Value) {
  if (State() == Value) return;
  {
    QSignalBlocker quiet(&Box());
    // Qt turns tristate on when it is given PartiallyChecked, so the setting is saved and put
    // back. With AllowGrayed false, SetState(cbGrayed) still grays the box, and AllowGrayed stays
    // false.
    const bool allowGrayed = AllowGrayed();
    Box().setCheckState(kQtCheckStates[Value]);
    Box().setTristate(allowGrayed);
  }
  if (!Loading()) on_click_(this);
}

bool TCheckBox::AllowGrayed() const { return Box().isTristate(); }

void TCheckBox::SetAllowGrayed(bool Value) { Box().setTristate(Value); }

// ---------------------------------------------------------------------------
// TButton

VCL_IMPLEMENT_CLASS(TButton, (PublishTabs(PublishFont(TClassBuilder<TButton, TWinControl>("TButton").String(
                                                          "Caption", &TButton::Caption, &TButton::SetCaption)),
                                          true)
                                  .Event<TNotifyEvent>("OnClick", &TButton::OnClick, &TButton::SetOnClick)
                                  .Build()))

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, new QPushButton, true) {
  // RunHandler wraps Click here and not inside Click itself, so a program that calls Click gets
  // the handler's exception.
  QObject::connect(&Button(), &QPushButton::clicked, [this] { RunHandler([this] { Click(); }); });
}

QPushButton& TButton::Button() const { return static_cast<QPushButton&>(*Widget()); }

void TButton::SetCaption(const std::string& Value) {
  caption_ = Value;
  Button().setText(ToQString(Value));
}

void TButton::Click() { on_click_(this); }

// ---------------------------------------------------------------------------
// Edit boxes

VCL_IMPLEMENT_CLASS(TCustomEdit, TClassBuilder<TCustomEdit, TWinControl>("TCustomEdit").Build())

VCL_IMPLEMENT_CLASS(TEdit, (PublishTabs(PublishFont(TClassBuilder<TEdit, TCustomEdit>("TEdit").String(
                                                        "Text", &TEdit::Text, &TEdit::SetText)),
                                        true)
                                .Event<TNotifyEvent>("OnChange", &TEdit::OnChange, &TEdit::SetOnChange)
                                .Build()))

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner, new QLineEdit, true) {
  // textChanged fires for typing and for setText alike; SetText blocks it and raises OnChange
  // itself.
  QObject::connect(&Edit(), &QLineEdit::textChanged, [this] {
    if (!Loading()) RunHandler([this] { on_change_(this); });
  });
}

QLineEdit& TCustomEdit::Edit() const { return static_cast<QLineEdit&>(*Widget()); }

std::string TCustomEdit::Text() const { return Edit().text().toStdString(); }

void TCustomEdit::SetText(const std::string& Value) {
  const QString text = ToQString(Value);
  // Equal text raises no OnChange and leaves the cursor where it is, which setText would move to
  // the end.
  if (Edit().text() == text) return;
  {
    QSignalBlocker quiet(&Edit());
    Edit().setText(text);
  }
  if (!Loading()) on_change_(this);
}

// ---------------------------------------------------------------------------
// TItemStrings

VCL_IMPLEMENT_CLASS(TItemStrings, TClassBuilder<TItemStrings, TPersistent>("TItemStrings")
                                      .Strings("Strings", &TItemStrings::Items, &TItemStrings::SetItems)
                                      .Build())

const std::string& TItemStrings::Strings(int Index) const {
  // The check must precede the cast, which would turn -1 into a huge index.
  if (Index < 0 || Index >= Count()) throw EListError(Format(SListIndexError, {std::to_string(Index)}));
  return items_[static_cast<size_t>(Index)];
}

int TItemStrings::Add(const std::string& S) {
  // Works on a copy so that the change goes through SetItems and is announced. Each Add therefore
  // copies the list and, in a combo box, refills the widget; for many items one SetItems call is
  // cheaper.
  std::vector<std::string> items = items_;
  items.push_back(S);
  SetItems(items);
  return Count() - 1;
}

int TItemStrings::IndexOf(std::string_view S) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(items_[static_cast<size_t>(i)], S)) return i;
  return -1;
}

void TItemStrings::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TItemStrings*>(Source);
  // A null Source also fails the cast and is left to the base.
  if (!source) return TPersistent::Assign(Source);
  SetItems(source->items_);
}

void TItemStrings::SetItems(const std::vector<std::string>& Value) {
  items_ = Value;
  // A list that belongs to no control has no callback.
  if (on_change_) on_change_();
}

// ---------------------------------------------------------------------------
// TComboBox

const TEnumInfo ComboBoxStyleInfo{"TComboBoxStyle",
                                  {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                   "csOwnerDrawVariable"}};

VCL_IMPLEMENT_CLASS(
    TComboBox,
    (PublishTabs(PublishFont(TClassBuilder<TComboBox, TWinControl>("TComboBox")
                                 .Enum("Style", &TComboBox::Style, &TComboBox::SetStyle, ComboBoxStyleInfo, csDropDown)
                                 .Integer("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight)
                                 .Integer("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex, -1)),
                 true)
         .String("Text", &TComboBox::Text, &TComboBox::SetText)
         .Event<TNotifyEvent>("OnChange", &TComboBox::OnChange, &TComboBox::SetOnChange)
         .Object("Items", &TComboBox::Items, &TComboBox::HasItems)
         .Build()))

TComboBox::TComboBox(TComponent* AOwner)
    : TWinControl(AOwner, new QComboBox, true), items_(std::make_unique<TItemStrings>()) {
  items_->on_change_ = [this] { ShowItems(); };
  // A new QComboBox is not editable, so the default csDropDown has to be applied explicitly.
  SetStyle(style_);
  // A list-only box changes by its selection, an editable one by its text.
  QObject::connect(&Box(), qOverload<int>(&QComboBox::currentIndexChanged), [this] {
    // Picking an item in an editable box can change both index and text; testing the style in both
    // connections keeps that to one OnChange.
    if (!Box().isEditable()) UserChanged();
  });
  QObject::connect(&Box(), &QComboBox::editTextChanged, [this] {
    if (Box().isEditable()) UserChanged();
  });
}

// The callback captures this, so it is cut before the combo box is taken apart.
TComboBox::~TComboBox() { items_->on_change_ = nullptr; }

QComboBox& TComboBox::Box() const { return static_cast<QComboBox&>(*Widget()); }

void TComboBox::UserChanged() {
  if (!Loading()) RunHandler([this] { on_change_(this); });
}

void TComboBox::SetStyle(TComboBoxStyle Value) {
  style_ = Value;
  QSignalBlocker quiet(&Box());
  // The two owner-drawn styles count as list-only here, like csDropDownList.
  Box().setEditable(Value == csDropDown || Value == csSimple);
}

// New items keep the selection where it still fits; Qt would select the first
// item of a list that was empty.
void TComboBox::ShowItems() {
  QSignalBlocker quiet(&Box());
  // Must be read before clear, which resets it. The selection is kept by position, not by text.
  const int selected = Box().currentIndex();
  Box().clear();
  for (const std::string& item : items_->Items()) Box().addItem(ToQString(item));
  // With index 2 selected, a new list of two items gives -1, as 2 < 2 fails. A previous -1 passes
  // the test and stays -1, which undoes Qt's choice of the first item.
  Box().setCurrentIndex(selected < Box().count() ? selected : -1);
}

int TComboBox::ItemIndex() const { return Box().currentIndex(); }

void TComboBox::SetItemIndex(int Value) {
  // The items may not have been read yet, and the range check below would then turn a valid index
  // into -1.
  if (Loading()) {
    loaded_item_index_ = Value;
    return;
  }
  QSignalBlocker quiet(&Box());
  Box().setCurrentIndex(Value >= 0 && Value < Box().count() ? Value : -1);
}

std::string TComboBox::Text() const { return Box().currentText().toStdString(); }

void TComboBox::SetText(const std::string& Value) {
  if (Loading()) {
    loaded_text_ = Value;
    return;
  }
  QSignalBlocker quiet(&Box());
  // An editable box takes any text without looking for an item. A list-only box selects the first
  // match, ignoring ASCII case, and -1 from IndexOf clears the selection.
  if (Box().isEditable())
    Box().setEditText(ToQString(Value));
  else
    Box().setCurrentIndex(items_->IndexOf(Value));
}

void TComboBox::Loaded() {
  // The base must come first: while Loading() holds, the setters below would only store their
  // values again, and the resets at the end would discard them.
  TWinControl::Loaded();
  // A stored index wins over a stored text: with ItemIndex 1 and a Text, item 1 is selected and
  // the text is ignored. The text counts only when the index is negative.
  if (loaded_item_index_ >= 0)
    SetItemIndex(loaded_item_index_);
  else if (!loaded_text_.empty())
    SetText(loaded_text_);
  // Back to "nothing stored", so that a later Loaded does not apply old values over the user's
  // choice.
  loaded_item_index_ = -1;
  loaded_text_.clear();
}
