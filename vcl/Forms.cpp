/*
 * Ties a tree of visual controls to Qt widgets: each control keeps its own bounds, font, cursor
 * and visibility and pushes them to its widget when they change. Window controls hold their
 * children in two lists, one in insertion order and one in Tab order. A form wraps a top-level
 * window whose layout puts the menu bar above a client area, and the window reports moves, resizes
 * and closing back to the form. While a description is being read, several setters just store
 * their value, and Loaded applies the result at the end. The application object starts Qt, runs
 * the event loop around the main form and frees the forms before Qt goes.
 */
#include "vcl/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>

#include "vcl/MenuHost.h"

namespace {

// Qt keeps widget coordinates and sizes within this range; beyond it its
// rectangle arithmetic would overflow.
constexpr int kMaxWidgetExtent = QWIDGETSIZE_MAX;

// Coordinates may be negative, since a control can lie left of or above its parent's origin;
// extents stop at 0.
int ClampCoordinate(int value) { return std::clamp(value, -kMaxWidgetExtent, kMaxWidgetExtent); }
int ClampExtent(int value) { return std::clamp(value, 0, kMaxWidgetExtent); }

// The cursor names by -TCursor: crDefault is 0, crHandPoint 21.
const TEnumInfo CursorInfo{"TCursor",
                           {"crDefault", "crNone", "crArrow", "crCross", "crIBeam", "crSize", "crSizeNESW",
                            "crSizeNS", "crSizeNWSE", "crSizeWE", "crUpArrow", "crHourGlass", "crDrag", "crNoDrop",
                            "crHSplit", "crVSplit", "crMultiDrag", "crSQLWait", "crNo", "crAppStart", "crHelp",
                            "crHandPoint", "crSizeAll"}};

// Qt's pointer shape for each cursor, by -TCursor.
constexpr std::array<Qt::CursorShape, 23> kCursorShapes{
    Qt::ArrowCursor,     Qt::BlankCursor,   Qt::ArrowCursor,          Qt::CrossCursor,    Qt::IBeamCursor,
    Qt::SizeAllCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,      Qt::SizeFDiagCursor, Qt::SizeHorCursor,
    Qt::UpArrowCursor,   Qt::WaitCursor,    Qt::DragCopyCursor,       Qt::ForbiddenCursor, Qt::SplitHCursor,
    Qt::SplitVCursor,    Qt::DragCopyCursor, Qt::WaitCursor,          Qt::ForbiddenCursor, Qt::BusyCursor,
    Qt::WhatsThisCursor, Qt::PointingHandCursor, Qt::SizeAllCursor};

// Gives the named properties of a class a stored predicate.
template <class T>
TClassInfo StoredWhen(TClassInfo info, std::initializer_list<std::string_view> names, bool (T::*stored)() const) {
  // A name that matches no property is passed over silently, so a misspelt one leaves that
  // property without the predicate. The cast in the predicate requires objects of class T or a
  // descendant.
  for (TPropInfo& prop : info.Props)
    if (std::find(names.begin(), names.end(), prop.Name) != names.end())
      prop.Stored = [stored](const TObject& o) { return (static_cast<const T&>(o).*stored)(); };
  return info;
}

}  // namespace

// ---------------------------------------------------------------------------
// TControl

VCL_IMPLEMENT_CLASS(TControl,
                    StoredWhen(StoredWhen((TClassBuilder<TControl, TComponent>("TControl")
                                               .Integer("Left", &TControl::Left, &TControl::SetLeft)
                                               .Integer("Top", &TControl::Top, &TControl::SetTop)
                                               .Integer("Width", &TControl::Width, &TControl::SetWidth)
                                               .Integer("Height", &TControl::Height, &TControl::SetHeight)
                                               .Enum("Cursor", &TControl::CursorIndex, &TControl::SetCursorIndex,
                                                     CursorInfo, 0)
                                               .Build()),
                                          {"Left", "Top"}, &TControl::IsPositionStored),
                               {"Width", "Height"}, &TControl::IsSizeStored))

TControl::TControl(TComponent* AOwner, QWidget* AWidget)
    : TComponent(AOwner), widget_(AWidget), font_(std::make_unique<TFont>()) {}

TControl::~TControl() {
  // Without this the parent's lists would keep a dangling pointer. When the parent itself frees
  // its controls it clears parent_ first, so this step is skipped.
  if (parent_) parent_->RemoveControl(this);
  delete widget_.data();
}

QWidget* TControl::Widget() const { return widget_.data(); }

// Leaves the old parent, joins the new one, then reapplies what depends on the parent. A null
// parent takes the control off its window and hides it.
void TControl::SetParent(TWinControl* AParent) {
  if (parent_ == AParent) return;
  // Walks from the new parent up to the top; meeting this control there would close a cycle.
  // Nothing has been changed yet when the exception is thrown.
  for (const TControl* p = AParent; p; p = p->parent_)
    if (p == this) throw EInvalidOperation("A control cannot be placed inside itself");
  if (parent_) parent_->RemoveControl(this);
  parent_ = AParent;
  // The widget must be in its new window before InsertControl runs, because Qt's setTabOrder needs
  // both widgets in the same window. Qt also hides a reparented widget and moves it to the origin,
  // hence the calls to BoundsChanged and VisibleChanged below.
  widget_->setParent(parent_ ? parent_->ClientWidget() : nullptr);
  if (parent_) parent_->InsertControl(this);
  TakeParentFont();
  BoundsChanged();
  VisibleChanged();
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* AParent) { SetParent(As<TWinControl>(AParent)); }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
  StoreBounds(ALeft, ATop, AWidth, AHeight);
  BoundsChanged();
}

// Records the bounds without touching the widget. A form uses this to note where its window
// already is; going through SetBounds would move the window again in answer to its own move.
void TControl::StoreBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  left_ = ALeft;
  top_ = ATop;
  width_ = AWidth;
  height_ = AHeight;
}

// The fields keep the values as they were set; the limits apply to what Qt is given.
void TControl::BoundsChanged() {
  widget_->setGeometry(ClampCoordinate(left_), ClampCoordinate(top_), ClampExtent(width_), ClampExtent(height_));
}

void TControl::SetCursor(TCursor Value) {
  cursor_ = Value;
  // Cursor values run downwards from 0, so crHandPoint, -21, becomes index 21 and the pointing
  // hand. A positive value gives a negative index and, like one past the table, falls back to the
  // inherited cursor.
  const int index = -static_cast<int>(Value);
  if (Value == crDefault || index < 0 || index >= static_cast<int>(kCursorShapes.size()))
    widget_->unsetCursor();
  else
    widget_->setCursor(kCursorShapes[static_cast<size_t>(index)]);
}

void TControl::SetVisible(bool Value) {
  if (visible_ == Value) return;
  visible_ = Value;
  VisibleChanged();
}

// A control without a parent stays hidden, because Qt would show its widget as a separate
// top-level window.
void TControl::VisibleChanged() { widget_->setVisible(visible_ && parent_); }

void TControl::SetEnabled(bool Value) {
  enabled_ = Value;
  widget_->setEnabled(Value);
}

// Copies the value into the control's own font. Clearing parent_font_ keeps later changes of the
// parent's font from overwriting it.
void TControl::SetFont(TFont* Value) {
  font_->Assign(Value);
  parent_font_ = false;
  FontChanged();
}

// Turning this on takes the parent's font at once; turning it off keeps the current font.
void TControl::SetParentFont(bool Value) {
  parent_font_ = Value;
  TakeParentFont();
}

void TControl::TakeParentFont() {
  if (!parent_font_ || !parent_) return;
  font_->Assign(parent_->Font());
  FontChanged();
}

// Qt fonts carry no colour, so the colour goes into the palette, under the three roles that text
// is drawn with: plain, in entry fields and on buttons.
void TControl::FontChanged() {
  widget_->setFont(font_->QtFont());
  QPalette palette = widget_->palette();
  const QColor text = ToQColor(font_->Color());
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, text);
  widget_->setPalette(palette);
}

// A line such as Font.Name changes the font object itself and does not pass through SetFont, so
// the finished font is given to the widget here.
void TControl::Loaded() {
  TComponent::Loaded();
  if (parent_font_ && parent_)
    TakeParentFont();
  else
    FontChanged();
}

// ---------------------------------------------------------------------------
// TWinControl

VCL_IMPLEMENT_CLASS(TWinControl, TClassBuilder<TWinControl, TControl>("TWinControl").Build())

TWinControl::TWinControl(TComponent* AOwner, QWidget* AWidget, bool ATabStop)
    : TControl(AOwner, AWidget), tab_stop_(ATabStop) {
  ApplyFocusPolicy();
}

// Covers destruction that did not go through BeforeDestruction; after it the list is already empty
// and this does nothing.
TWinControl::~TWinControl() { FreeControls(); }

void TWinControl::BeforeDestruction() {
  TControl::BeforeDestruction();
  FreeControls();
}

// Takes the last control anew on each turn, so the loop holds even if freeing one control removes
// others from the list. The child is unlinked and its parent_ cleared before Free, so its
// destructor does not come back to this parent.
void TWinControl::FreeControls() {
  while (!controls_.empty()) {
    TControl* control = controls_.back();
    RemoveControl(control);
    control->parent_ = nullptr;
    control->Free();
  }
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount()) throw EListError(Format(SListIndexError, {std::to_string(Index)}));
  return controls_[static_cast<size_t>(Index)];
}

// A new window control goes to the end of the Tab order; other controls are kept out of tab_list_.
void TWinControl::InsertControl(TControl* Control) {
  controls_.push_back(Control);
  if (auto* win = dynamic_cast<TWinControl*>(Control)) {
    tab_list_.push_back(win);
    ApplyTabChain();
  }
}

// The address decides: a window control deleted without Free is no longer one
// when it leaves its parent.
void TWinControl::RemoveControl(TControl* Control) {
  std::erase(controls_, Control);
  std::erase_if(tab_list_, [Control](const TControl* win) { return win == Control; });
}

// The place among the parent's window controls, counted from 0, or -1 without a parent.
int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->tab_list_;
  const auto found = std::find(list.begin(), list.end(), this);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  // The siblings may not exist yet during reading, so a position could not be honoured now. The
  // number is kept for SortTabList.
  if (Loading()) {
    loaded_tab_order_ = Value;
    return;
  }
  if (Parent()) Parent()->MoveInTabList(this, Value);
}

// Position counts in the list without the control: moving A to 1 in A, B, C first leaves B, C and
// then gives B, A, C. A negative position or one past the end means last.
void TWinControl::MoveInTabList(TWinControl* Control, int Position) {
  std::erase(tab_list_, Control);
  const int last = static_cast<int>(tab_list_.size());
  const int at = Position < 0 || Position > last ? last : Position;
  tab_list_.insert(tab_list_.begin() + at, Control);
  ApplyTabChain();
}

// The Tab order read from a description: by the stored TabOrder, children
// without one keeping their place after those with one.
void TWinControl::SortTabList() {
  // Children with no stored order get the largest key. With stored orders A 2, B none and C 0, the
  // result is C, A, B.
  const auto key = [](const TWinControl* c) { return c->loaded_tab_order_ < 0 ? INT_MAX : c->loaded_tab_order_; };
  std::stable_sort(tab_list_.begin(), tab_list_.end(),
                   [&](const TWinControl* a, const TWinControl* b) { return key(a) < key(b); });
  // Back to -1, meaning none, so that a later sort does not use these numbers again.
  for (TWinControl* control : tab_list_) control->loaded_tab_order_ = -1;
  ApplyTabChain();
}

void TWinControl::ApplyTabChain() const {
  // Qt places the second widget right after the first, so linking neighbours from front to back
  // builds the whole chain. Lists of fewer than two controls need no link.
  for (size_t i = 1; i < tab_list_.size(); ++i) QWidget::setTabOrder(tab_list_[i - 1]->Widget(), tab_list_[i]->Widget());
}

void TWinControl::SetTabStop(bool Value) {
  tab_stop_ = Value;
  ApplyFocusPolicy();
}

// Without a tab stop the widget is skipped by the Tab key but still takes the focus on a click.
void TWinControl::ApplyFocusPolicy() { Widget()->setFocusPolicy(tab_stop_ ? Qt::StrongFocus : Qt::ClickFocus); }

bool TWinControl::Focused() const { return Widget()->hasFocus(); }

void TWinControl::SetFocus() { Widget()->setFocus(Qt::OtherFocusReason); }

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Iterates over a copy, so Proc may add or remove controls. Controls with an owner other than
  // Root are not passed on.
  const std::vector<TControl*> controls = controls_;
  for (TControl* control : controls)
    if (control->Owner() == Root) Proc(control);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  SortTabList();
}

// Hands the change down the tree: children that follow the parent's font take it and pass it on in
// turn, while one with its own font ends the chain there.
void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* control : controls_) control->TakeParentFont();
}

// ---------------------------------------------------------------------------
// The form's window: a top-level widget with the menu bar above the client area.

class TFormWindow : public QWidget {
 public:
  explicit TFormWindow(TForm& Form);
  QWidget* Client() const { return client_; }
  QVBoxLayout* Layout() const { return layout_; }
  TForm& Form() const { return form_; }
  void ClientResized(const QSize& Size) { form_.ClientResized(Size.width(), Size.height()); }

 protected:
  void closeEvent(QCloseEvent* event) override {
    QWidget::closeEvent(event);
    // Reached both by Close and by the user closing the window. An ignored event leaves the window
    // open, so the form is told nothing.
    if (event->isAccepted()) form_.WindowClosed();
  }
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    // Keeps Left and Top in step when the user drags the window.
    form_.RecordFrame();
  }

 private:
  TForm& form_;
  QVBoxLayout* layout_;
  QWidget* client_;
};

namespace {

// The client area: it opens the form's popup menu on a right-click that no
// control took.
class TClientArea : public QWidget {
 public:
  explicit TClientArea(TFormWindow& Window) : QWidget(&Window), window_(Window) {}

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    // An ignored event travels on to the parent widget, as Qt does with context menu events.
    if (!window_.Form().PopupMenu()) return event->ignore();
    const QPoint at = event->globalPos();
    window_.Form().PopupAt(Point(at.x(), at.y()));
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    window_.ClientResized(size());
  }

 private:
  TFormWindow& window_;
};

}  // namespace

TFormWindow::TFormWindow(TForm& Form)
    : form_(Form), layout_(new QVBoxLayout(this)), client_(new TClientArea(*this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  layout_->addWidget(client_);
  // Needed for the palette colour that SetColor sets to be painted at all.
  client_->setAutoFillBackground(true);
}

// ---------------------------------------------------------------------------
// TForm

const TEnumInfo FormBorderStyleInfo{"TFormBorderStyle",
                                    {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
const TEnumInfo BorderIconInfo{"TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}};
const TEnumInfo PositionInfo{"TPosition",
                             {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                              "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}};

namespace {
constexpr int kDefaultClientWidth = 312;
constexpr int kDefaultClientHeight = 213;
constexpr TBorderIcons kDefaultBorderIcons{biSystemMenu, biMinimize, biMaximize};
constexpr int kDefaultTextHeight = 13;
}  // namespace

VCL_IMPLEMENT_CLASS(
    TForm,
    (TClassBuilder<TForm, TWinControl>("TForm")
         .Enum("BiDiMode", &TForm::BiDiMode, &TForm::SetBiDiMode, BiDiModeInfo, bdLeftToRight)
         .Set("BorderIcons", &TForm::BorderIconBits, &TForm::SetBorderIconBits, BorderIconInfo,
              kDefaultBorderIcons.Bits())
         .Enum("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle, FormBorderStyleInfo, bsSizeable)
         .String("Caption", &TForm::Caption, &TForm::SetCaption)
         .Integer("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
         .Integer("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
         .Color("Color", &TForm::Color, &TForm::SetColor, nullptr, clBtnFace)
         .Object("Font", &TForm::Font)
         .Component<TMainMenu>("Menu", &TForm::Menu, &TForm::SetMenu)
         .Bool("OldCreateOrder", &TForm::OldCreateOrder, &TForm::SetOldCreateOrder)
         .Component<TPopupMenu>("PopupMenu", &TForm::PopupMenu, &TForm::SetPopupMenu)
         .Enum("Position", &TForm::Position, &TForm::SetPosition, PositionInfo, poDefaultPosOnly)
         .Event("OnCreate", &TForm::OnCreate, &TForm::SetOnCreate)
         .Integer("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch)
         .Integer("TextHeight", &TForm::TextHeight, &TForm::SetTextHeight)
         .Build()))

TForm::TForm(TComponent* AOwner)
    : TWinControl(AOwner, new TFormWindow(*this), false),
      client_width_(kDefaultClientWidth),
      client_height_(kDefaultClientHeight),
      text_height_(kDefaultTextHeight) {
  // Needs the window and its layout, which the base class initialiser above has created.
  menus_ = std::make_unique<TFormMenus>(&Window(), Window().Layout());
  // Must come before the font is used, so that a form keeps its own font.
  SetParentFont(false);
  FontChanged();
  SetColor(color_);
  SetVisible(false);
  ApplyWindowFlags();
  ApplyClientSize();
}

// The menu host works on the window and its layout, which the base destructor deletes, so it goes
// first.
TForm::~TForm() { menus_.reset(); }

// Detaches the menus first, because they may be among the components that DestroyComponents frees.
// With both pointers cleared, the notifications of their removal match nothing in Notification.
void TForm::BeforeDestruction() {
  menus_->SetMainMenu(nullptr);
  menus_->SetPopupMenu(nullptr);
  menu_ = nullptr;
  popup_menu_ = nullptr;
  TWinControl::BeforeDestruction();
  DestroyComponents();
}

TFormWindow& TForm::Window() const { return static_cast<TFormWindow&>(*Widget()); }

void TForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TWinControl::GetChildren(Proc, Root);
  TComponent::GetChildren(Proc, Root);
}

// Children are placed in the client area, so their coordinates start below the menu bar.
QWidget* TForm::ClientWidget() const { return Window().Client(); }

// The flag is set before the handler runs, so OnCreate fires once even if the handler leads back
// here.
void TForm::AfterConstruction() {
  if (created_) return;
  created_ = true;
  on_create_(this);
}

void TForm::SetCaption(const std::string& Value) {
  caption_ = Value;
  Window().setWindowTitle(QString::fromStdString(Value));
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  if (border_style_ == Value) return;
  border_style_ = Value;
  if (Loading()) return;
  ApplyWindowFlags();
  ApplyClientSize();
}

void TForm::SetBorderIcons(TBorderIcons Value) {
  if (border_icons_ == Value) return;
  border_icons_ = Value;
  if (!Loading()) ApplyWindowFlags();
}

bool TForm::IsFixedSize() const { return border_style_ != bsSizeable && border_style_ != bsSizeToolWin; }

// CustomizeWindowHint turns off the default title bar hints, so just the buttons named here are
// asked for. A bsDialog form with the default icons gets a title, system menu and close button,
// but no minimise or maximise button.
void TForm::ApplyWindowFlags() {
  const bool tool = border_style_ == bsToolWindow || border_style_ == bsSizeToolWin;
  const bool dialog = border_style_ == bsDialog;
  Qt::WindowFlags flags = Qt::CustomizeWindowHint;
  flags |= tool ? Qt::Tool : dialog ? Qt::Dialog : Qt::Window;
  if (border_style_ == bsNone) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::WindowTitleHint;
    if (border_icons_.Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!tool && !dialog && border_icons_.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
    if (!tool && !dialog && border_icons_.Contains(biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
    if (border_icons_.Contains(biHelp)) flags |= Qt::WindowContextHelpButtonHint;
  }
  QWidget& window = Window();
  // Setting window flags hides a visible Qt window, so equal flags are left alone and a window
  // that was visible is shown again. Its visibility has to be read before the change.
  if (window.windowFlags() == flags) return;
  const bool shown = window.isVisible();
  window.setWindowFlags(flags);
  if (shown) window.show();
}

void TForm::SetClientWidth(int Value) {
  client_width_ = Value;
  if (!Loading()) ApplyClientSize();
}

void TForm::SetClientHeight(int Value) {
  client_height_ = Value;
  if (!Loading()) ApplyClientSize();
}

// A fixed-size window is as large as its client area and menu bar need; a
// sizeable one starts at that size and follows the user.
void TForm::ApplyClientSize() {
  TFormWindow& window = Window();
  const QSize client(ClampExtent(client_width_), ClampExtent(client_height_));
  if (IsFixedSize()) {
    window.Client()->setFixedSize(client);
    // The layout now holds the window at its size hint, which includes the menu bar.
    window.Layout()->setSizeConstraint(QLayout::SetFixedSize);
  } else {
    // Undoes a former fixed size: the constraint goes first, then the limits on the client area
    // and the window, which would otherwise still block resizing.
    window.Layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    window.Client()->setMinimumSize(0, 0);
    window.Client()->setMaximumSize(kMaxWidgetExtent, kMaxWidgetExtent);
    window.setMinimumSize(0, 0);
    window.setMaximumSize(kMaxWidgetExtent, kMaxWidgetExtent);
    const QWidget* bar = window.Layout()->menuBar();
    // The menu bar may wrap into several rows on a narrow form, so its height is asked for this
    // width. With a client area of 312 by 213 and a bar 22 high, the window becomes 312 by 235.
    const int barHeight = bar ? std::max(bar->heightForWidth(client.width()), bar->sizeHint().height()) : 0;
    window.resize(client.width(), ClampExtent(client.height() + barHeight));
  }
  // Lays out at once instead of at the next event, so that sizes read right afterwards are
  // current.
  window.Layout()->activate();
}

void TForm::SetColor(TColor Value) {
  color_ = Value;
  QWidget* client = Window().Client();
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, ToQColor(Value));
  client->setPalette(palette);
}

void TForm::SetMenu(TMainMenu* Value) {
  if (menu_ == Value) return;
  // The menu may have another owner and be freed before the form; the notification lets the form
  // drop its pointer in time.
  if (Value) Value->FreeNotification(this);
  menu_ = Value;
  menus_->SetMainMenu(Value);
}

void TForm::SetPopupMenu(TPopupMenu* Value) {
  if (popup_menu_ == Value) return;
  if (Value) Value->FreeNotification(this);
  popup_menu_ = Value;
  menus_->SetPopupMenu(Value);
}

void TForm::SetBiDiMode(TBiDiMode Value) {
  if (bidi_mode_ == Value) return;
  bidi_mode_ = Value;
  // The popup menu is not touched here, since PopupAt gives it the mode each time it opens.
  if (menu_ && !Loading()) menu_->SetBiDiMode(Value);
}

// Compares addresses alone, as the component is on its way out. The setters then clear the pointer
// and the menu host together.
void TForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == menu_) SetMenu(nullptr);
  if (AComponent == popup_menu_) SetPopupMenu(nullptr);
}

void TForm::Loaded() {
  TWinControl::Loaded();
  // Applies once what the border and size setters put off during reading.
  ApplyWindowFlags();
  ApplyClientSize();
  // A form read as right-to-left hands that on to its menu as setting it would have.
  if (menu_ && bidi_mode_ != bdLeftToRight) menu_->SetBiDiMode(bidi_mode_);
}

void TForm::Show() {
  if (Visible()) {
    Window().raise();
    return;
  }
  SetVisible(true);
}

void TForm::Hide() { SetVisible(false); }

void TForm::Close() { Window().close(); }

// Unlike other controls, a form needs no parent to be shown. The layout is activated before
// placing, because centring needs the final size.
void TForm::VisibleChanged() {
  TFormWindow& window = Window();
  if (!Visible()) return window.hide();
  window.Layout()->activate();
  PlaceOnScreen();
  window.show();
  // The window system may give the window its frame only now.
  PlaceOnScreen();
  RecordFrame();
}

void TForm::PlaceOnScreen() {
  TFormWindow& window = Window();
  const QWidget* over = nullptr;
  switch (position_) {
    case poDesigned: return window.move(ClampCoordinate(Left()), ClampCoordinate(Top()));
    case poScreenCenter:
    case poDesktopCenter: break;
    case poMainFormCenter:
    case poOwnerFormCenter:
      // With no main form, a hidden one, or this form being the main form, over stays null and the
      // form is centred on the screen.
      if (TForm* main = Application->MainForm(); main && main != this && main->Visible()) over = main->Widget();
      break;
    // The remaining positions leave the placing to the window system.
    default: return;
  }
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen && !over) return;
  QRect frame = window.frameGeometry();
  // Centres the frame, title bar included. On a free area of 1920 by 1040 at the origin, a frame
  // of 320 by 240 lands at 800, 400.
  frame.moveCenter(over ? over->frameGeometry().center() : screen->availableGeometry().center());
  window.move(frame.topLeft());
}

void TForm::PopupAt(TPoint ScreenPos) {
  if (!popup_menu_) return;
  popup_menu_->SetBiDiMode(bidi_mode_);
  menus_->Popup(QPoint(ScreenPos.X, ScreenPos.Y));
}

void TForm::WindowClosed() {
  // Brings the form's own flag in line with the closed window; otherwise the next Show would take
  // it for visible and just raise it.
  SetVisible(false);
  if (Application->MainForm() == this) Application->Terminate();
}

void TForm::RecordFrame() {
  const QRect frame = Window().frameGeometry();
  StoreBounds(frame.x(), frame.y(), frame.width(), frame.height());
}

void TForm::ClientResized(int AWidth, int AHeight) {
  RecordFrame();
  // The frame is recorded in either case, but the client size is taken over just from a visible,
  // sizeable window. Otherwise the size that was asked for stays.
  if (IsFixedSize() || !Window().isVisible()) return;
  client_width_ = AWidth;
  client_height_ = AHeight;
}

// Width and Height are the frame: a new frame size changes the client area by as much.
void TForm::BoundsChanged() {
  if (Loading()) return;
  TFormWindow& window = Window();
  window.move(ClampCoordinate(Left()), ClampCoordinate(Top()));
  const QSize frame = window.frameGeometry().size();
  if (Width() == frame.width() && Height() == frame.height()) return;
  // With a client width of 312 in a frame 320 wide, a Width of 400 gives 312 + 400 - 320 = 392.
  // The sum is done in 64 bits so that extreme values do not overflow before Saturate32.
  client_width_ = Saturate32(int64_t{client_width_} + Width() - frame.width());
  client_height_ = Saturate32(int64_t{client_height_} + Height() - frame.height());
  ApplyClientSize();
}

// ---------------------------------------------------------------------------
// TApplication

VCL_IMPLEMENT_CLASS(TApplication, TClassBuilder<TApplication, TComponent>("TApplication").Build())

// Never freed: forms go at the end of Run, while Qt is still there.
TApplication* const Application = new TApplication(nullptr);

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  // The callback holds this pointer, so the application object must live as long as handlers can
  // report errors.
  SetHandlerErrorSink([this](const std::exception& E) { HandleException(E); });
}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  // An application object made elsewhere is used as it is. own_app_ then stays empty, and Run does
  // not delete it.
  if (QCoreApplication::instance()) return;
  // QApplication keeps references to argc and argv, so both must outlive it and cannot be plain
  // locals.
  static int argc = 1;
  static char* argv[] = {program_invocation_name, nullptr};
  own_app_ = std::make_unique<QApplication>(argc, argv);
}

void TApplication::Run() {
  if (main_form_ && !terminated_) {
    // The program ends when the main form closes or Terminate is called, not when the last visible
    // window happens to close.
    QApplication::setQuitOnLastWindowClosed(false);
    main_form_->Show();
    // Showing the form can run code that calls Terminate. A quit before the event loop starts has
    // no effect in Qt, so the flag is checked here.
    if (!terminated_) QApplication::exec();
  }
  main_form_ = nullptr;
  // The widgets of the owned forms must be gone before the QApplication is, so this order matters.
  // It also runs when there was no main form to show.
  DestroyComponents();
  own_app_.reset();
}

void TApplication::Terminate() {
  terminated_ = true;
  QCoreApplication::quit();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::HandleException(const std::exception& E) {
  try {
    if (on_exception_.Assigned())
      on_exception_(this, E);
    else
      qWarning("%s", E.what());
  } catch (const std::exception& reporting) {
    // A handler that fails while reporting must not hide the first error, so both messages are
    // written.
    qWarning("%s (while reporting: %s)", reporting.what(), E.what());
  }
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Forgets a main form that is freed early, so that later uses find null instead of a dangling
  // pointer.
  if (Operation == opRemove && AComponent == main_form_) main_form_ = nullptr;
}
