// Painting a 16-item drop-down through the menu host, owner-drawn, against the
// same items drawn by Qt's Fusion style in the same run (BM_FusionDropDown).
// Each run paints the whole open menu into an image, as an expose does. The
// argument is the device pixel ratio of that image in hundredths: 100, and 150
// and 200 as on high-density screens, where each owner-drawn item is painted
// for the ratio.
//
// The owner-drawn painters are plugged in as a form would: a handler of the
// form's own (BM_OwnerDrawnDropDown_SimpleHandler: fill, caption, shortcut), or
// the component attached to the form's menus with its image shadows on
// (BM_OwnerDrawnDropDown_KelvMenu), each also against writing the menu's
// pixels once (BM_MemsetDropDown). BM_KelvMenuOpen against BM_FusionOpen
// times opening the drop-down until its first frame is painted, and
// BM_KelvMenuFirstOpen against BM_FusionFirstOpen the same for items whose
// captions were never shown before.

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>

#include <cstring>
#include <functional>
#include <string>

#include "FirstFrame.h"
#include "RatioReporter.h"
#include "component/KelvMenu3.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/MenuHost.h"

namespace {

constexpr int kDropDownItems = 16;
constexpr int kImageSize = 16;
constexpr int kImageCount = 4;
constexpr TShortCut kShortCut = scCtrl | 'O';
constexpr int kRatioPercents[] = {100, 150, 200};

// The label that names the baselines at the same ratio: Fusion's menu, and writing the menu's pixels once.
std::string Baseline(const benchmark::State& state) {
  const std::string ratio = std::to_string(state.range(0));
  return "vs BM_FusionDropDown/" + ratio + ", BM_MemsetDropDown/" + ratio;
}

// A round picture with soft edges, so that a shadow has a real silhouette.
QImage Strip() {
  QImage image(kImageSize * kImageCount, kImageSize, QImage::Format_ARGB32);
  const double centre = (kImageSize - 1) / 2.0;
  for (int y = 0; y < kImageSize; ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double dx = x % kImageSize - centre, dy = y - centre;
      image.setPixel(x, y, qRgba(40 + x % kImageSize * 5, 120, 210 - y * 4, dx * dx + dy * dy < centre * centre ? 255 : 0));
    }
  return image;
}

// The simplest owner-draw handlers: the background alone, which shows what the
// host itself costs, and the background with caption and shortcut.
class TSimplePainter : public TComponent {
 public:
  explicit TSimplePainter(TComponent* AOwner) : TComponent(AOwner) {}
  void FillItem(TObject*, TCanvas* ACanvas, TRect ARect, bool Selected) {
    ACanvas->Brush()->SetColor(Selected ? clHighlight : clMenu);
    ACanvas->FillRect(ARect);
  }
  void DrawItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected) {
    const auto* item = As<TMenuItem>(Sender);
    ACanvas->Brush()->SetColor(Selected ? clHighlight : clMenu);
    ACanvas->FillRect(ARect);
    if (item->IsLine()) return;
    ACanvas->Brush()->SetStyle(bsClear);
    const TRect text = Rect(ARect.Left + ARect.Height(), ARect.Top + 3, ARect.Right - 8, ARect.Bottom);
    DrawText(ACanvas->Handle(), item->Caption(), text, DT_LEFT);
    DrawText(ACanvas->Handle(), ShortCutToText(item->ShortCut()), text, DT_RIGHT);
  }
};

// A form with one drop-down of 16 items, as menus have them: images,
// shortcuts, a checked item, separators. Install decides who paints it.
struct TDropDownForm {
  TDropDownForm(int ratioPercent, bool ownerDraw, const std::function<void(TForm&, TMenuItem&)>& install = {}) {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    auto* images = new TImageList(form.get());
    TBitmap strip;
    strip.SetImage(Strip());
    images->Add(&strip, nullptr);
    auto* menu = new TMainMenu(form.get());
    menu->SetImages(images);
    menu->SetOwnerDraw(ownerDraw);
    file = new TMenuItem(form.get());
    file->SetCaption("&File");
    menu->Items()->Add(file);
    AddItems(0);
    if (install) install(*form, *file);
    form->SetMenu(menu);
    form->Show();
    dropDown = form->Menus().SubMenuOf(file);
    dropDown->popup(QPoint(0, 0));
    QApplication::processEvents();
    const double ratio = ratioPercent / 100.0;
    picture = QImage(dropDown->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
  }

  // The drop-down's items; Serial makes their captions differ from those of other serials.
  void AddItems(int Serial) {
    const std::string of = Serial ? " of menu " + std::to_string(Serial) : std::string();
    for (int i = 0; i < kDropDownItems; ++i) {
      auto* item = new TMenuItem(form.get());
      const bool line = i % 5 == 4;
      item->SetCaption(line ? "-" : "Item &" + std::to_string(i) + of);
      if (!line) {
        item->SetImageIndex(i % 2 ? i % kImageCount : -1);
        item->SetShortCut(i % 3 ? kShortCut : scNone);
        item->SetChecked(i == 2);
      }
      file->Add(item);
    }
  }

  // New items in place of the drop-down's, with captions never shown before.
  // The old ones go after the new ones are in, so that the drop-down never empties.
  void RenewItems(int Serial) {
    const int old = file->Count();
    AddItems(Serial);
    for (int i = 0; i < old; ++i) delete file->Items(0);
    dropDown = form->Menus().SubMenuOf(file);
  }

  void Paint() {
    QPainter painter(&picture);
    dropDown->render(&painter);
    painter.end();
    benchmark::DoNotOptimize(picture.constBits());
  }

  TOwned<TForm> form{new TForm(nullptr)};
  TMenuItem* file = nullptr;
  QMenu* dropDown = nullptr;
  QImage picture;
};

void BM_FusionDropDown(benchmark::State& state) {
  TDropDownForm f(static_cast<int>(state.range(0)), false);
  for (auto _ : state) f.Paint();
}

// The least any painter of the drop-down does: every pixel of its picture written once.
void BM_MemsetDropDown(benchmark::State& state) {
  TDropDownForm f(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    std::memset(f.picture.bits(), 0x7F, static_cast<size_t>(f.picture.sizeInBytes()));
    benchmark::DoNotOptimize(f.picture.constBits());
    benchmark::ClobberMemory();
  }
}

// Hands every item of the drop-down to one of the simple painter's handlers.
std::function<void(TForm&, TMenuItem&)> Painter(void (TSimplePainter::*handler)(TObject*, TCanvas*, TRect, bool)) {
  return [handler](TForm& form, TMenuItem& file) {
    auto* painter = new TSimplePainter(&form);
    for (int i = 0; i < file.Count(); ++i)
      file.Items(i)->SetOnDrawItem(TMenuDrawItemEvent::Bind(painter, handler, "DrawItem"));
  };
}

void BM_OwnerDrawnDropDown_FillOnly(benchmark::State& state) {
  TDropDownForm f(static_cast<int>(state.range(0)), true, Painter(&TSimplePainter::FillItem));
  for (auto _ : state) f.Paint();
  state.SetLabel(Baseline(state));
}

void BM_OwnerDrawnDropDown_SimpleHandler(benchmark::State& state) {
  TDropDownForm f(static_cast<int>(state.range(0)), true, Painter(&TSimplePainter::DrawItem));
  for (auto _ : state) f.Paint();
  state.SetLabel(Baseline(state));
}

// The component attached to the form's menus, its image shadows on.
TKelvMenu* AttachedKelvMenu(TForm& form, TMenuItem&) {
  auto* kelv = new TKelvMenu(&form);
  kelv->SetColorScheme(csOrange);
  kelv->SetShowImageShadow(true);
  kelv->AttachMenuItems();
  return kelv;
}

void BM_OwnerDrawnDropDown_KelvMenu(benchmark::State& state) {
  TDropDownForm f(static_cast<int>(state.range(0)), true, AttachedKelvMenu);
  for (auto _ : state) f.Paint();
  state.SetLabel(Baseline(state));
}

// The time a person waits for the menu: from asking the drop-down to open
// until its first complete frame is painted, every item measured (the host
// builds the items anew at each opening) and painted. Closing it again is not
// timed.
void OpenOnceUntilPainted(benchmark::State& state, TDropDownForm& f) {
  f.dropDown->popup(QPoint(0, 0));
  PaintFirstFrame(*f.dropDown);
  state.PauseTiming();
  f.dropDown->hide();
  QApplication::processEvents();
  // What a running event loop does between two openings: the host's
  // discarded items are deleted, rather than piling up for the next opening.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  state.ResumeTiming();
}

void OpenUntilPainted(benchmark::State& state, TDropDownForm& f) {
  for (auto _ : state) OpenOnceUntilPainted(state, f);
}

void BM_FusionOpen(benchmark::State& state) {
  TDropDownForm f(100, false);
  OpenUntilPainted(state, f);
}

void BM_KelvMenuOpen(benchmark::State& state) {
  TDropDownForm f(100, true, AttachedKelvMenu);
  OpenUntilPainted(state, f);
  state.SetLabel("vs BM_FusionOpen");
}

// The first opening, the one a person notices most: each run gives the
// drop-down new items, whose captions were never laid out before in the
// program (not timed), opens it and paints its first frame.
// Attach hands the new items to their painter.
void GiveNewItems(TDropDownForm& f, const std::function<void()>& attach) {
  static int serial = 0;  // shared by both painters, so that neither sees the other's captions
  f.RenewItems(++serial);
  attach();
}

void OpenRenewedUntilPainted(benchmark::State& state, TDropDownForm& f, const std::function<void()>& attach) {
  for (auto _ : state) {
    state.PauseTiming();
    GiveNewItems(f, attach);
    state.ResumeTiming();
    OpenOnceUntilPainted(state, f);
  }
}

// Before a first-opening benchmark, outside what it measures: a drop-down of
// its own given new items, opened and painted by the same painter, so that
// what the program does at its first use of fonts is not counted as part of
// opening menus. It is painted by grabbing it, so that its calls stay apart
// from those of the runs that scripts/bench-instructions.sh counts.
void OpenRenewedOnce(TDropDownForm& f, const std::function<void()>& attach) {
  GiveNewItems(f, attach);
  f.dropDown->popup(QPoint(0, 0));
  benchmark::DoNotOptimize(f.dropDown->grab());
  f.dropDown->hide();
  QApplication::processEvents();
}

void WarmUpFusion(const benchmark::State&) {
  TDropDownForm f(100, false);
  OpenRenewedOnce(f, [] {});
}

void WarmUpKelvMenu(const benchmark::State&) {
  TKelvMenu* kelv = nullptr;
  TDropDownForm f(100, true, [&](TForm& form, TMenuItem& file) { kelv = AttachedKelvMenu(form, file); });
  OpenRenewedOnce(f, [&] { kelv->AttachMenuItems(); });
}

void BM_FusionFirstOpen(benchmark::State& state) {
  TDropDownForm f(100, false);
  OpenRenewedUntilPainted(state, f, [] {});
}

void BM_KelvMenuFirstOpen(benchmark::State& state) {
  TKelvMenu* kelv = nullptr;
  TDropDownForm f(100, true, [&](TForm& form, TMenuItem& file) { kelv = AttachedKelvMenu(form, file); });
  OpenRenewedUntilPainted(state, f, [&] { kelv->AttachMenuItems(); });
  state.SetLabel("vs BM_FusionFirstOpen");
}

void AtEveryRatio(benchmark::internal::Benchmark* b) {
  for (int percent : kRatioPercents) b->Arg(percent);
}

BENCHMARK(BM_FusionDropDown)->Apply(AtEveryRatio);
BENCHMARK(BM_MemsetDropDown)->Apply(AtEveryRatio);
BENCHMARK(BM_OwnerDrawnDropDown_FillOnly)->Apply(AtEveryRatio);
BENCHMARK(BM_OwnerDrawnDropDown_SimpleHandler)->Apply(AtEveryRatio);
BENCHMARK(BM_OwnerDrawnDropDown_KelvMenu)->Apply(AtEveryRatio);
BENCHMARK(BM_FusionOpen);
BENCHMARK(BM_KelvMenuOpen);
BENCHMARK(BM_FusionFirstOpen)->Setup(WarmUpFusion);
BENCHMARK(BM_KelvMenuFirstOpen)->Setup(WarmUpKelvMenu);

}  // namespace

RATIO_BENCHMARK_MAIN();
