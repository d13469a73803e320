// kelvmenu-preview: renders one menu of a text form description to a PNG
// picture, measured and painted the way the platform shows owner-drawn items,
// without opening a window.
//
//   kelvmenu-preview FORM --menu MENU [--item ITEM] [--select ITEM] [--scale R] --out FILE.png
//
// The form's root is a TDataModule (or any component class this program
// knows). The first TKelvMenu the root owns is attached to the root's menus.
// Without --item the top-level items of MENU are shown: a main menu's bar items
// side by side, each as wide as measured and all as high as the highest; a popup
// menu's items in a column. With --item the drop-down of that item of MENU is
// shown, in a column. In a column every item is as wide as the widest. Items
// are stacked from the picture's top-left corner. --select paints that item
// highlighted. For every item painted a line "Name Left Top Right Bottom" goes
// to standard output.
//
// --scale R (1 to 8, 1 by default) renders the menu as a screen of device pixel
// ratio R shows it: every pixel the painter sets is a solid block of device
// pixels, and text is drawn at the device's resolution. The item rectangles
// stay in logical pixels.
//
// What the platform would supply is fixed here, so that a picture depends only
// on the form: the menu font is the class library's default font (TFont's
// defaults) in the system menu text colour, set on the canvas afresh before
// every measure and every draw call; the picture starts filled with the system
// menu colour (clMenu, as ColorToRGB gives it).
//
// Exit codes: 0 done; 2 a missing or bad argument (--out naming the form
// description among them), a form that does not load,
// an unknown menu or item, or a menu that cannot be shown; 1 the picture (or
// the item lines) could not be written, or --out names a pipe or a device. Only
// on success is the output file written.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "component/KelvMenu3.h"
#include "vcl/Classes.h"
#include "vcl/FormText.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

namespace {

constexpr int kBadInput = 2;
constexpr int kCannotWrite = 1;

// A larger picture is refused: no menu needs one, and a handler that measures
// items absurdly large must not make this program allocate without bound.
constexpr int64_t kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = 16 * 1024 * 1024;
// Form descriptions are text; anything larger is not one this program renders.
constexpr qint64 kMaxFormBytes = 64 * 1024 * 1024;
// The pictures of a description, decoded, may take this much memory together:
// a few kilobytes of compressed data can stand for a picture of gigabytes.
constexpr int64_t kMaxPictureBytes = 256 * 1024 * 1024;

constexpr const char* kUsage =
    "usage: kelvmenu-preview FORM --menu MENU [--item ITEM] [--select ITEM] [--scale R] --out FILE.png";

// Input the program cannot render: reported with exit code 2.
class EBadInput : public std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The picture could not be written: exit code 1.
class EWriteFailed : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct TOptions {
  std::string Form;
  std::string Menu;
  std::string Item;
  std::string Select;
  std::string Scale;
  std::string Out;
};

TOptions ParseArguments(const std::vector<std::string>& Args) {
  TOptions options;
  std::map<std::string, std::string*> valued{
      {"--menu", &options.Menu}, {"--item", &options.Item}, {"--select", &options.Select},
      {"--scale", &options.Scale}, {"--out", &options.Out}};
  bool formSeen = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& arg = Args[i];
    const auto option = valued.find(arg);
    if (option != valued.end()) {
      if (i + 1 >= Args.size() || Args[i + 1].empty()) throw EBadInput(arg + " needs a value");
      if (!option->second->empty()) throw EBadInput(arg + " is given twice");
      *option->second = Args[++i];
    } else if (arg.starts_with("-")) {
      throw EBadInput("unknown option " + arg);
    } else {
      if (formSeen) throw EBadInput("more than one form given: " + options.Form + ", " + arg);
      options.Form = arg;
      formSeen = true;
    }
  }
  if (!formSeen) throw EBadInput("no form description given");
  if (options.Menu.empty()) throw EBadInput("--menu is missing");
  if (options.Out.empty()) throw EBadInput("--out is missing");
  // The same file under another name, or through a link, counts too.
  std::error_code unused;
  if (std::filesystem::equivalent(options.Form, options.Out, unused))
    throw EBadInput("--out " + options.Out + " is the form description itself");
  return options;
}

// The device pixel ratio of --scale: the whole text a number within the ratios a canvas paints for.
double ScaleOf(const std::string& Text) {
  if (Text.empty()) return kMinDevicePixelRatio;
  double scale = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), scale);
  if (error != std::errc() || end != Text.data() + Text.size() || !(scale >= kMinDevicePixelRatio) ||
      !(scale <= kMaxDevicePixelRatio))
    throw EBadInput("--scale must be a number from " + std::to_string(static_cast<int>(kMinDevicePixelRatio)) +
                    " to " + std::to_string(static_cast<int>(kMaxDevicePixelRatio)) + ", not " + Text);
  return scale;
}

// The name Qt opens for Path; a path that Qt would change on the way is refused.
QString FileName(const std::string& Path) {
  const QString name = QFile::decodeName(QByteArray::fromStdString(Path));
  if (QFile::encodeName(name).toStdString() != Path) throw EBadInput(Path + " is not a file name this program can open");
  return name;
}

// Read in pieces up to the limit: a pipe or a device has no size to check first.
std::string ReadForm(const std::string& Path) {
  QFile file(FileName(Path));
  if (!file.open(QIODevice::ReadOnly)) throw EBadInput("cannot read " + Path + ": " + file.errorString().toStdString());
  QByteArray text;
  while (text.size() <= kMaxFormBytes) {
    const QByteArray piece = file.read(kMaxFormBytes + 1 - text.size());
    if (piece.isEmpty()) break;
    text += piece;
  }
  if (file.error() != QFileDevice::NoError) throw EBadInput("cannot read " + Path + ": " + file.errorString().toStdString());
  if (text.size() > kMaxFormBytes) throw EBadInput(Path + " is too large for a form description");
  return text.toStdString();
}

TOwned<TComponent> LoadForm(const std::string& Path) {
  const std::string text = ReadForm(Path);
  try {
    return TOwned<TComponent>(CreateComponentFromText(text, nullptr));
  } catch (const Exception& error) {
    throw EBadInput(Path + ": " + error.Message());
  }
}

// Owned components of a class, in the owner's order.
template <class T>
T* FirstOwned(TComponent& Root) {
  for (int i = 0; i < Root.ComponentCount(); ++i)
    if (auto* component = dynamic_cast<T*>(Root.Components(i))) return component;
  return nullptr;
}

// The root itself, or a component it owns; a description may be one menu.
template <class T>
T* NamedInForm(TComponent& Root, const std::string& Name, const char* What) {
  TComponent* named = SameText(Root.Name(), Name) ? &Root : Root.FindComponent(Name);
  auto* component = dynamic_cast<T*>(named);
  if (!component) throw EBadInput("the form has no " + std::string(What) + " named " + Name);
  return component;
}

// The items one opening of the menu shows: its top-level items, or the subitems of one of its items.
std::vector<TMenuItem*> ShownItems(TComponent& Root, TMenu& Menu, const std::string& ItemName) {
  TMenuItem* parent = Menu.Items();
  if (!ItemName.empty()) {
    parent = NamedInForm<TMenuItem>(Root, ItemName, "menu item");
    if (parent->GetParentMenu() != &Menu) throw EBadInput("item " + ItemName + " is not in menu " + Menu.Name());
    if (parent->Count() == 0) throw EBadInput("item " + ItemName + " opens no drop-down");
  }
  std::vector<TMenuItem*> items;
  for (int i = 0; i < parent->Count(); ++i) items.push_back(parent->Items(i));
  if (items.empty()) throw EBadInput("menu " + Menu.Name() + " has no items");
  return items;
}

// The font and colour the platform gives a menu's canvas before each call.
void ResetToMenuFont(TCanvas& Canvas) {
  TFont menuFont;
  menuFont.SetColor(clMenuText);
  Canvas.Font()->Assign(&menuFont);
}

struct TPlacedItem {
  TMenuItem* Item = nullptr;
  TRect Rect;
};

// A size below zero takes no room.
int64_t Extent(int Value) { return std::max(Value, 0); }

// Each item's size as the platform measures it: its preset, then its measure event.
std::vector<TSize> Measure(const std::vector<TMenuItem*>& Items) {
  TBitmap measuring;
  measuring.SetSize(1, 1);
  std::vector<TSize> sizes;
  for (TMenuItem* item : Items) {
    ResetToMenuFont(*measuring.Canvas());
    int width = 0;
    int height = 0;
    item->MeasureItem(measuring.Canvas(), width, height);
    sizes.push_back({width, height});
  }
  return sizes;
}

void CheckPictureSize(int64_t Width, int64_t Height) {
  const std::string size = std::to_string(Width) + " x " + std::to_string(Height);
  if (Width == 0 || Height == 0) throw EBadInput("the menu's items are measured " + size + ": nothing to paint");
  if (Width > kMaxPictureSide || Height > kMaxPictureSide || Width * Height > kMaxPicturePixels)
    throw EBadInput("the menu would need a picture of " + size + " pixels; this program renders at most " +
                    std::to_string(kMaxPictureSide) + " pixels a side and " + std::to_string(kMaxPicturePixels) +
                    " pixels in all");
}

// Side by side, items keep their measured widths and share the largest
// height; in a column they keep their heights and share the largest width,
// which the window widens by the room for a check mark, as it shows a menu.
std::vector<TPlacedItem> LayOut(const std::vector<TMenuItem*>& Items, const std::vector<TSize>& Sizes,
                                bool SideBySide) {
  int64_t total = 0;
  int64_t largest = 0;
  for (const TSize& size : Sizes) {
    total += Extent(SideBySide ? size.cx : size.cy);
    largest = std::max(largest, Extent(SideBySide ? size.cy : size.cx));
  }
  if (!SideBySide) largest += kCheckMarkRoom;
  if (SideBySide)
    CheckPictureSize(total, largest);
  else
    CheckPictureSize(largest, total);

  // Every edge now lies within the picture's limits, so it fits an int.
  std::vector<TPlacedItem> placed;
  int along = 0;
  for (size_t i = 0; i < Items.size(); ++i) {
    const int end = along + static_cast<int>(Extent(SideBySide ? Sizes[i].cx : Sizes[i].cy));
    const int across = static_cast<int>(largest);
    placed.push_back({Items[i], SideBySide ? Rect(along, 0, end, across) : Rect(0, along, across, end)});
    along = end;
  }
  return placed;
}

TSize PictureSize(const std::vector<TPlacedItem>& Placed) {
  const TRect& last = Placed.back().Rect;
  return {last.Right, last.Bottom};
}

void Paint(TBitmap& Picture, const std::vector<TPlacedItem>& Placed, const TMenuItem* Selected) {
  TCanvas& canvas = *Picture.Canvas();
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(clMenu);
  canvas.FillRect(canvas.ClipRect());
  for (const TPlacedItem& placed : Placed) {
    ResetToMenuFont(canvas);
    placed.Item->DrawItem(&canvas, placed.Rect, placed.Item == Selected);
  }
}

// The picture goes to a new file that takes the name only once it is whole, so
// the name must not be a pipe or a device: the new file would replace it.
void SavePng(const QImage& Picture, const std::string& Path) {
  const QString name = FileName(Path);
  const QFileInfo existing(name);
  if (existing.exists() && !existing.isFile()) throw EWriteFailed("cannot write " + Path + ": not a regular file");
  QSaveFile file(name);
  // The last piece reaches the disk only at the flush: a full disk shows there.
  if (!file.open(QIODevice::WriteOnly) || !Picture.save(&file, "PNG") || !file.flush() || !file.commit())
    throw EWriteFailed("cannot write " + Path + ": " + file.errorString().toStdString());
}

void Render(const TOptions& Options) {
  const double scale = ScaleOf(Options.Scale);
  TOwned<TComponent> root = LoadForm(Options.Form);
  TKelvMenu* painter = FirstOwned<TKelvMenu>(*root);
  if (!painter) throw EBadInput(Options.Form + " holds no TKelvMenu to paint the menu with");
  TMenu* menu = NamedInForm<TMenu>(*root, Options.Menu, "menu");
  if (!menu->OwnerDraw())
    throw EBadInput("menu " + Options.Menu + " is not owner-drawn, so the menu painter does not paint it");
  const std::vector<TMenuItem*> items = ShownItems(*root, *menu, Options.Item);
  TMenuItem* selected = nullptr;
  if (!Options.Select.empty()) {
    selected = NamedInForm<TMenuItem>(*root, Options.Select, "menu item");
    if (std::find(items.begin(), items.end(), selected) == items.end())
      throw EBadInput("item " + Options.Select + " is not among the items shown");
  }

  painter->AttachMenuItems();
  const bool sideBySide = Options.Item.empty() && dynamic_cast<TMainMenu*>(menu);
  const std::vector<TPlacedItem> placed = LayOut(items, Measure(items), sideBySide);
  const TSize size = PictureSize(placed);
  CheckPictureSize(std::llround(size.cx * scale), std::llround(size.cy * scale));
  TBitmap picture;
  picture.SetSize(size.cx, size.cy);
  picture.Canvas()->SetDevicePixelRatio(scale);
  Paint(picture, placed, selected);
  SavePng(picture.Canvas()->DevicePicture(), Options.Out);
  for (const TPlacedItem& item : placed)
    std::cout << item.Item->Name() << ' ' << item.Rect.Left << ' ' << item.Rect.Top << ' ' << item.Rect.Right << ' '
              << item.Rect.Bottom << '\n';
  if (!std::cout.flush()) throw EWriteFailed("cannot write the item rectangles to standard output");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees no argument but the program's name: it would take its own options
  // (-platform, -reverse, ...) out of the command line.
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  LimitDecodedPictures(kMaxPictureBytes);
  try {
    Render(ParseArguments(std::vector<std::string>(argv + 1, argv + argc)));
    return 0;
  } catch (const EBadInput& error) {
    std::cerr << "kelvmenu-preview: " << error.what() << '\n' << kUsage << '\n';
    return kBadInput;
  } catch (const EWriteFailed& error) {
    std::cerr << "kelvmenu-preview: " << error.what() << '\n';
    return kCannotWrite;
  } catch (const Exception& error) {
    std::cerr << "kelvmenu-preview: " << error.Message() << '\n';
    return kBadInput;
  }
}
