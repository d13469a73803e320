#pragma once
// Measuring and painting one menu item whose every setting comes from bytes,
// for the fuzz target and for the tests that replay its inputs. The bytes
// choose the component's settings across the whole 32-bit range, the item
// (caption, shortcut, image index, states, a bitmap of any size), image lists
// of any size, what OnMeasureImageBack and OnDrawCheckMark do, and the item
// rectangle; the item is then measured and painted onto a small canvas.
// Crashes, undefined behaviour and leaks are the sanitizers' to find; the
// check itself asks that measuring never makes an item smaller than the
// platform's preset.

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "component/KelvMenu3.h"
#include "vcl/Menus.h"

namespace fuzzcheck {

// Reads values from the front of a run of bytes; past the end every value is 0.
class TByteReader {
 public:
  explicit TByteReader(std::string_view Bytes) : bytes_(Bytes) {}

  uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const auto value = static_cast<uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return value;
  }
  bool Bool() { return Byte() & 1; }
  uint16_t Word() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  int32_t Int32() {
    const uint32_t low = Word();
    return static_cast<int32_t>(low | uint32_t{Word()} << 16);
  }
  // Lo .. Hi, both included; Hi - Lo below 65536.
  int Range(int Lo, int Hi) { return Lo + static_cast<int>(Word() % static_cast<unsigned>(Hi - Lo + 1)); }
  // A value of the whole 32-bit range, but mostly a small one, so that the
  // ordinary cases are explored as well as the extreme ones.
  int32_t Number() {
    switch (Byte() % 4) {
      case 0: return Int32();
      case 1: return std::array<int32_t, 6>{INT32_MIN, INT32_MIN + 1, -1, 0, INT32_MAX - 1, INT32_MAX}[Byte() % 6];
      default: return Range(-64, 64);
    }
  }
  std::string Text(size_t MaxLength) {
    const size_t length = std::min<size_t>(Byte() % (MaxLength + 1), bytes_.size());
    std::string text(bytes_.substr(0, length));
    bytes_.remove_prefix(length);
    return text;
  }

 private:
  std::string_view bytes_;
};

// Pictures are mostly small, sometimes long on one side and rarely large on
// both: a large picture must cost no more to paint than the pixels it can reach
// on the canvas.
struct TPictureSize {
  int Width, Height;
};
inline TPictureSize PictureSize(TByteReader& In) {
  constexpr int kSmall = 40, kLong = 3000, kLarge = 400;  // the canvas is at most 96 x 48
  switch (In.Byte() % 8) {
    case 0: return {In.Range(0, kLong), In.Range(0, kSmall)};
    case 1: return {In.Range(0, kSmall), In.Range(0, kLong)};
    case 2: return {In.Range(0, kLarge), In.Range(0, kLarge)};
    default: return {In.Range(0, kSmall), In.Range(0, kSmall)};
  }
}

// A background and a rectangle in another colour. Only small pictures take a
// palette: converting a large one would cost the harness more than the painting.
inline void PaintPicture(TBitmap& Picture, TByteReader& In) {
  static constexpr TPixelFormat kFormats[] = {pfDevice, pf24bit, pf32bit, pf8bit, pf1bit};
  constexpr int kPaletteSides = 64;
  const bool small = Picture.Width() <= kPaletteSides && Picture.Height() <= kPaletteSides;
  Picture.SetPixelFormat(kFormats[In.Byte() % (small ? std::size(kFormats) : 3)]);
  TCanvas* canvas = Picture.Canvas();
  canvas->Brush()->SetColor(In.Int32() & 0xFFFFFF);
  canvas->FillRect(canvas->ClipRect());
  canvas->Brush()->SetColor(In.Int32() & 0xFFFFFF);
  canvas->FillRect(Rect(In.Range(-2, 40), In.Range(-2, 40), In.Range(-2, 40), In.Range(-2, 40)));
}

// An image list of any size; it holds pictures only when they are few enough
// pixels to make.
inline TImageList* MakeImageList(TComponent* Owner, TByteReader& In) {
  auto* list = new TImageList(Owner);
  const bool large = In.Bool() && In.Bool();
  const int width = large ? In.Number() : In.Range(-2, 40);
  const int height = large ? In.Number() : In.Range(-2, 40);
  const int count = In.Range(0, 8);
  list->SetWidth(width);
  list->SetHeight(height);
  list->SetMasked(In.Bool());
  list->SetDrawingStyle(static_cast<TDrawingStyle>(In.Byte() % 4));
  list->SetImageType(static_cast<TImageType>(In.Byte() % 2));
  constexpr int64_t kMaxPixels = 1 << 16;
  if (width > 0 && height > 0 && count > 0 && int64_t{width} * height <= kMaxPixels / count) {
    TOwned<TBitmap> strip(new TBitmap());
    strip->SetSize(width * count, height);
    PaintPicture(*strip, In);
    list->AddMasked(strip.get(), clDefault);
  }
  return list;
}

inline void ApplySettings(TKelvMenu& Menu, TByteReader& In) {
  Menu.SetColorScheme(static_cast<TKelvMenuColorScheme>(In.Byte() % (csCustom + 1)));
  if (In.Bool()) Menu.SetShadowColor(In.Int32());
  if (In.Bool()) Menu.SetBackColor(In.Int32());
  if (In.Bool()) Menu.SetTextColor(In.Int32());
  Menu.SetSelectionShape(static_cast<TKelvMenuSelectedShape>(In.Byte() % 2));
  Menu.SetCurvatureX(In.Number());
  Menu.SetCurvatureY(In.Number());
  Menu.SetShadowPosX(In.Number());
  Menu.SetShadowPosY(In.Number());
  Menu.SetImagePosX(In.Number());
  Menu.SetImagePosY(In.Number());
  Menu.SetShadowAlpha(In.Byte());
  Menu.SetCenterImageX(In.Bool());
  Menu.SetCenterImageY(In.Bool());
  Menu.SetShowImageShadow(In.Bool());
  Menu.SetRTLReading(In.Bool());
  Menu.SetCustomCheckMark(In.Bool());
  Menu.SetSelectedDrawingStyle(static_cast<TDrawingStyle>(In.Byte() % 4));
  static constexpr const char* kFonts[] = {"Tahoma", "DejaVu Sans", "MS Sans Serif", ""};
  Menu.Font()->SetName(kFonts[In.Byte() % std::size(kFonts)]);
  Menu.Font()->SetHeight(In.Bool() ? In.Number() : In.Range(-30, 30));
  Menu.Font()->SetStyle(TFontStyles::FromBits(In.Byte()));
}

// The handlers a form may give the component: a cell of any size, and a check
// mark that paints over its rectangle and may ask for the built-in one too.
inline void ApplyHandlers(TKelvMenu& Menu, TByteReader& In) {
  if (In.Bool()) {
    const int width = In.Number();
    const int height = In.Number();
    Menu.SetOnMeasureImageBack(TKelvMenuMeasureImageBack(
        nullptr, [width, height](TObject*, TCanvas*, int& AWidth, int& AHeight) {
          AWidth = width;
          AHeight = height;
        },
        "MeasureImageBack"));
  }
  if (In.Bool()) {
    const bool drawDefault = In.Bool();
    Menu.SetOnDrawCheckMark(TKelvMenuDrawCheckMark(
        nullptr, [drawDefault](TObject*, TCanvas* ACanvas, TRect ARect, bool& ADrawDefault) {
          ACanvas->FillRect(ARect);
          ADrawDefault = drawDefault;
        },
        "DrawCheckMark"));
  }
}

// Returns the fault found, or empty.
inline std::string CheckMeasureAndPaint(std::string_view Bytes) {
  TByteReader in(Bytes);
  TOwned<TDataModule> form(new TDataModule(nullptr));
  auto* menu = new TKelvMenu(form.get());
  auto* mainMenu = new TMainMenu(form.get());
  auto* popupMenu = new TPopupMenu(form.get());
  ApplySettings(*menu, in);
  ApplyHandlers(*menu, in);

  TImageList* images = MakeImageList(form.get(), in);
  TImageList* disabled = MakeImageList(form.get(), in);
  if (in.Bool()) {
    menu->DisabledImages()->Add();
    auto* pair = menu->DisabledImages()->GetLinker(0);
    pair->SetImageList(images);
    pair->SetDisabledImageList(disabled);
  }
  const auto rightToLeft = in.Bool() ? bdRightToLeft : bdLeftToRight;
  for (TMenu* each : {static_cast<TMenu*>(mainMenu), static_cast<TMenu*>(popupMenu)}) {
    each->SetOwnerDraw(true);
    each->SetBiDiMode(rightToLeft);
  }

  auto* barItem = new TMenuItem(form.get());
  barItem->SetCaption("&File");
  mainMenu->Items()->Add(barItem);
  auto* item = new TMenuItem(form.get());
  switch (in.Byte() % 3) {
    case 0: barItem->Add(item); break;
    case 1: mainMenu->Items()->Add(item); break;
    default: popupMenu->Items()->Add(item); break;
  }
  switch (in.Byte() % 3) {
    case 0: mainMenu->SetImages(images); popupMenu->SetImages(images); break;
    case 1: barItem->SetSubMenuImages(images); break;
    default: break;
  }
  item->SetCaption(in.Bool() ? std::string("-") : in.Text(40));
  item->SetShortCut(in.Word());
  item->SetImageIndex(in.Number());
  item->SetEnabled(in.Bool());
  item->SetChecked(in.Bool());
  item->SetDefault(in.Bool());
  if (in.Bool()) item->Add(new TMenuItem(form.get()));
  if (in.Bool()) {
    const TPictureSize size = PictureSize(in);
    item->Bitmap()->SetSize(size.Width, size.Height);
    if (size.Width > 0 && size.Height > 0) PaintPicture(*item->Bitmap(), in);
  }
  menu->AttachMenuItems();

  TOwned<TBitmap> surface(new TBitmap());
  surface->SetSize(in.Range(1, 96), in.Range(1, 48));
  TCanvas* canvas = surface->Canvas();

  const int presetWidth = in.Number();
  const int presetHeight = in.Number();
  int width = presetWidth;
  int height = presetHeight;
  menu->MeasureMenuItem(item, canvas, width, height);
  if (width < presetWidth)
    return "measuring made the item narrower: " + std::to_string(presetWidth) + " -> " + std::to_string(width);
  if (height < presetHeight)
    return "measuring made the item lower: " + std::to_string(presetHeight) + " -> " + std::to_string(height);
  item->MeasureItem(canvas, width, height);

  const bool anywhere = in.Bool();
  const auto edge = [&](int Lo, int Hi) { return anywhere ? in.Number() : in.Range(Lo, Hi); };
  const TRect rect{edge(-20, 100), edge(-20, 50), edge(-20, 100), edge(-20, 50)};
  item->DrawItem(canvas, rect, in.Bool());
  return {};
}

}  // namespace fuzzcheck
