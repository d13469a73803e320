#pragma once
// The window layer on Qt Widgets: the application object that runs the event
// loop, forms that load their stored descriptions, and the base classes of the
// controls a form holds. Every control is a real Qt widget, placed at Left, Top
// with Width x Height in pixels of its parent's client area.

#include <QPointer>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/QtBridge.h"
#include "vcl/Windows.h"

class QApplication;
class QLayout;
class QWidget;
class TFormMenus;
class TFormWindow;
class TWinControl;
class TForm;

// ---------------------------------------------------------------------------
// Mouse pointer shapes, by the class library's numbers.

enum TCursor : int16_t {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSize = -5,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
  crSizeAll = -22
};

// ---------------------------------------------------------------------------
// TControl: a control with a place in its parent's client area.

class TControl : public TComponent {
  VCL_DECLARE_CLASS(TControl)
 public:
  // Leaves the parent and deletes the widget.
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  // Places the control in AParent's client area; nullptr takes it out. Raises
  // EInvalidOperation for the control itself or one of its own children.
  virtual void SetParent(TWinControl* AParent);

  // Positions and sizes are kept as given; the widget gets them clamped to what Qt can hold.
  int Left() const { return left_; }
  void SetLeft(int Value) { SetBounds(Value, top_, width_, height_); }
  int Top() const { return top_; }
  void SetTop(int Value) { SetBounds(left_, Value, width_, height_); }
  int Width() const { return width_; }
  void SetWidth(int Value) { SetBounds(left_, top_, Value, height_); }
  int Height() const { return height_; }
  void SetHeight(int Value) { SetBounds(left_, top_, width_, Value); }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);

  // The control's own font. Writing it copies Value and clears ParentFont; a
  // control with ParentFont follows its parent's font. TFont sends no change
  // notice: changes made through Font() show after SetFont, SetParentFont or
  // loading.
  TFont* Font() const { return font_.get(); }
  void SetFont(TFont* Value);
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool Value);
  // The stored predicate of Font: saved unless it follows the parent.
  bool IsFontStored() const { return !parent_font_; }

  // The Qt widget that shows the control.
  QWidget* Widget() const;

  // A form description nests a control in its parent.
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* AParent) override;

 protected:
  // Takes AWidget over; it is deleted with the control.
  TControl(TComponent* AOwner, QWidget* AWidget);

  void Loaded() override;
  bool Loading() const { return (ComponentState() & csLoading) != 0; }

  // After the font changed: the widget shows it. TWinControl passes it on to
  // the children that follow it.
  virtual void FontChanged();
  // After Left, Top, Width or Height changed: the widget moves.
  virtual void BoundsChanged();
  // Whether a description saves Left and Top, and Width and Height.
  virtual bool StoresPosition() const { return true; }
  virtual bool StoresSize() const { return true; }
  // After Visible changed, or the parent: the widget shows or hides.
  virtual void VisibleChanged();
  // Takes the parent's font when the control follows it.
  void TakeParentFont();
  // Records where the widget went by itself (a window the user moved) without moving it again.
  void StoreBounds(int ALeft, int ATop, int AWidth, int AHeight);

 private:
  friend class TWinControl;
  int CursorIndex() const { return -cursor_; }
  void SetCursorIndex(int Value) { SetCursor(static_cast<TCursor>(-Value)); }
  bool IsPositionStored() const { return StoresPosition(); }
  bool IsSizeStored() const { return StoresSize(); }

  QPointer<QWidget> widget_;
  TWinControl* parent_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  TCursor cursor_ = crDefault;
  bool visible_ = true;
  bool enabled_ = true;
  std::unique_ptr<TFont> font_;
  bool parent_font_ = true;
};

// Publishes Font and ParentFont of a control class (TClassBuilder chain).
template <class T, class Base>
TClassBuilder<T, Base>& PublishFont(TClassBuilder<T, Base>& Builder) {
  return Builder.Object("Font", &T::Font, &T::IsFontStored)
      .Bool("ParentFont", &T::ParentFont, &T::SetParentFont, true);
}

// ---------------------------------------------------------------------------
// TWinControl: a control that can hold others and take the keyboard focus.

class TWinControl : public TControl {
  VCL_DECLARE_CLASS(TWinControl)
 public:
  // Frees the child controls first.
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  // Raises EListError for an index outside 0 .. ControlCount - 1.
  TControl* Controls(int Index) const;

  // The position among the parent's focusable children in Tab order, -1
  // without a parent. A new value moves the control there (clamped to the
  // list); while loading it is kept and the list is sorted once loading ends.
  int TabOrder() const;
  void SetTabOrder(int Value);
  // Whether Tab stops at the control.
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool Value);

  // The window of the control: its widget.
  HWND Handle() const { return Widget(); }
  bool Focused() const;
  void SetFocus();

  // Children as a form description nests them: the child controls owned by Root.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  // The widget that holds the child controls' widgets.
  virtual QWidget* ClientWidget() const { return Widget(); }

 protected:
  TWinControl(TComponent* AOwner, QWidget* AWidget, bool ATabStop);

  void Loaded() override;
  void BeforeDestruction() override;
  void FontChanged() override;

 private:
  friend class TControl;
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  void MoveInTabList(TWinControl* Control, int Position);
  void SortTabList();
  void ApplyTabChain() const;
  void ApplyFocusPolicy();
  void FreeControls();

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tab_list_;  // the focusable children in Tab order
  int loaded_tab_order_ = -1;           // TabOrder as read, until the parent sorts its list
  bool tab_stop_;
};

// Publishes TabOrder and TabStop of a focusable control class.
template <class T, class Base>
TClassBuilder<T, Base>& PublishTabs(TClassBuilder<T, Base>& Builder, bool DefaultTabStop) {
  return Builder.Integer("TabOrder", &T::TabOrder, &T::SetTabOrder, -1, -1, INT16_MAX)
      .Bool("TabStop", &T::TabStop, &T::SetTabStop, DefaultTabStop);
}

// ---------------------------------------------------------------------------
// Forms

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
extern const TEnumInfo FormBorderStyleInfo;

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
extern const TEnumInfo BorderIconInfo;

// A set of border icons: TBorderIcons{biSystemMenu, biMinimize}.
class TBorderIcons {
 public:
  constexpr TBorderIcons() = default;
  constexpr TBorderIcons(std::initializer_list<TBorderIcon> Icons) {
    for (TBorderIcon icon : Icons) bits_ |= Bit(icon);
  }
  static constexpr TBorderIcons FromBits(unsigned Bits) {
    TBorderIcons icons;
    icons.bits_ = Bits & kAll;
    return icons;
  }
  constexpr bool Contains(TBorderIcon Icon) const { return (bits_ & Bit(Icon)) != 0; }
  constexpr unsigned Bits() const { return bits_; }
  friend constexpr bool operator==(TBorderIcons, TBorderIcons) = default;

 private:
  static constexpr unsigned kAll = 0xF;
  static constexpr unsigned Bit(TBorderIcon Icon) { return 1u << Icon; }
  unsigned bits_ = 0;
};

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
extern const TEnumInfo PositionInfo;

// A window. A form class loads its stored description in its constructor
// (ReadComponentText(Text, this)); OnCreate runs after the whole constructor,
// so forms are made with Application->CreateForm or NewForm, which call
// AfterConstruction.
//
// Left, Top, Width and Height are the window's frame; ClientWidth and
// ClientHeight its client area below the menu bar, which a description saves
// instead of Width and Height. The form owns the Qt side of its menus: Menu
// becomes its menu bar, PopupMenu opens on a right-click on its background,
// and the shortcuts of both menus click their items.
class TForm : public TWinControl {
  VCL_DECLARE_CLASS(TForm)
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // Raises OnCreate, once.
  void AfterConstruction();

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  // bsSingle, bsDialog, bsToolWindow and bsNone fix the window's size; bsNone has no frame.
  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle Value);
  // The window gets a maximise box only with biMaximize, and a close box and system menu only with biSystemMenu.
  TBorderIcons BorderIcons() const { return border_icons_; }
  void SetBorderIcons(TBorderIcons Value);
  int ClientWidth() const { return client_width_; }
  void SetClientWidth(int Value);
  int ClientHeight() const { return client_height_; }
  void SetClientHeight(int Value);
  // poScreenCenter and poDesktopCenter centre the window on its screen each
  // time it is shown, whatever Left and Top say; poDesigned places it at
  // Left, Top; the others leave the place to the window system.
  TPosition Position() const { return position_; }
  void SetPosition(TPosition Value) { position_ = Value; }
  // The colour of the client area.
  TColor Color() const { return color_; }
  void SetColor(TColor Value);

  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* Value);
  TPopupMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(TPopupMenu* Value);
  // The reading order, handed on to the menus: to Menu at once, to PopupMenu each time it opens.
  TBiDiMode BiDiMode() const { return bidi_mode_; }
  void SetBiDiMode(TBiDiMode Value);

  // The density the layout was designed at, and the height of its font's
  // text: kept and saved. Qt already scales logical pixels on dense screens,
  // so nothing is scaled here.
  int PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int Value) { pixels_per_inch_ = Value; }
  int TextHeight() const { return text_height_; }
  void SetTextHeight(int Value) { text_height_ = Value; }
  // Kept and saved; OnCreate always runs after loading.
  bool OldCreateOrder() const { return old_create_order_; }
  void SetOldCreateOrder(bool Value) { old_create_order_ = Value; }

  const TNotifyEvent& OnCreate() const { return on_create_; }
  void SetOnCreate(TNotifyEvent Value) { on_create_ = std::move(Value); }

  void Show();
  void Hide();
  // Closes the window; closing the application's main form ends Application->Run.
  void Close();
  // Opens PopupMenu at a point of the screen, as a right-click on the background does.
  void PopupAt(TPoint ScreenPos);

  // The controls owned by Root, then (for the root) the other owned components that have no parent.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  QWidget* ClientWidget() const override;
  // The Qt side of the menus, for tests and for DrawMenuBar.
  TFormMenus& Menus() const { return *menus_; }

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The menus go first, then the controls, then every other owned component,
  // all while the form is whole.
  void BeforeDestruction() override;
  void BoundsChanged() override;
  void VisibleChanged() override;
  bool StoresSize() const override { return false; }

 private:
  friend class TFormWindow;
  TFormWindow& Window() const;
  void ApplyWindowFlags();
  void ApplyClientSize();
  void PlaceOnScreen();
  void WindowClosed();
  // Left, Top, Width and Height take the window's frame as it is.
  void RecordFrame();
  void ClientResized(int AWidth, int AHeight);
  unsigned BorderIconBits() const { return border_icons_.Bits(); }
  void SetBorderIconBits(unsigned Bits) { SetBorderIcons(TBorderIcons::FromBits(Bits)); }
  bool IsFixedSize() const;

  std::string caption_;
  TFormBorderStyle border_style_ = bsSizeable;
  TBorderIcons border_icons_{biSystemMenu, biMinimize, biMaximize};
  int client_width_ = 0;
  int client_height_ = 0;
  TPosition position_ = poDefaultPosOnly;
  TColor color_ = clBtnFace;
  TMainMenu* menu_ = nullptr;
  TPopupMenu* popup_menu_ = nullptr;
  TBiDiMode bidi_mode_ = bdLeftToRight;
  int pixels_per_inch_ = kScreenPixelsPerInch;
  int text_height_ = 13;
  bool old_create_order_ = false;
  bool created_ = false;
  TNotifyEvent on_create_;
  std::unique_ptr<TFormMenus> menus_;
};

// Makes a form of class T owned by AOwner and runs its OnCreate.
template <class T>
T* NewForm(TComponent* AOwner) {
  TOwned<T> form(new T(AOwner));
  form->AfterConstruction();
  return form.release();
}

// ---------------------------------------------------------------------------
// TApplication: the program's forms and its event loop.

using TExceptionEvent = TEvent<TObject* /*Sender*/, const std::exception& /*E*/>;

class TApplication : public TComponent {
  VCL_DECLARE_CLASS(TApplication)
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Makes the Qt application when the program has none yet.
  void Initialize();

  // Makes a form of class T owned by the application, stores it in Reference
  // before its OnCreate runs, and makes the first form the main form. A form
  // whose OnCreate fails is freed and Reference cleared.
  template <class T>
  void CreateForm(T*& Reference) {
    T* form = new T(this);
    Reference = form;
    try {
      form->AfterConstruction();
    } catch (...) {
      Reference = nullptr;
      form->Free();
      throw;
    }
    if (!main_form_) main_form_ = form;
  }

  TForm* MainForm() const { return main_form_; }
  // Shows the main form and runs the event loop until the main form is closed
  // or Terminate is called; then frees the forms.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Handles the events that are waiting.
  void ProcessMessages();

  // Reports an exception that escaped a handler: OnException when assigned,
  // else a warning on the error output.
  void HandleException(const std::exception& E);
  const TExceptionEvent& OnException() const { return on_exception_; }
  void SetOnException(TExceptionEvent Value) { on_exception_ = std::move(Value); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  std::unique_ptr<QApplication> own_app_;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
  TExceptionEvent on_exception_;
};

// The one application object.
extern TApplication* const Application;
