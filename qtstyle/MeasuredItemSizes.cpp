#include "qtstyle/MeasuredItemSizes.h"

#include <QGuiApplication>

#include <iterator>

namespace {

// Sizes kept, in bytes: every item of a menu of tens of thousands, which laying it out again asks for all at once.
constexpr size_t kMaxKeptBytes = size_t{4} << 20;
// What keeping a size costs besides its texts' characters beyond a short string's own room: the
// map's node with the key, its bucket, the allocator's header.
constexpr size_t kEntryBytes = 128;
// Items with longer texts are measured every time, so that what is kept stays small whatever the text.
constexpr size_t kMaxKeptTextLength = 128;
// Fonts an item is kept for at once: a bar's and its menus', a few more.
constexpr size_t kMaxKeptFonts = 4;

uint16_t FlagsOf(const TQtMenuItem& Item) {
  const bool attributes[] = {!Item.Icon.isNull(), Item.MenuHasImages, Item.Enabled,      Item.Checkable,
                             Item.Checked,        Item.RadioItem,     Item.Default,      Item.Separator,
                             Item.SectionTitle,   Item.SubMenu,       Item.MenuBarItem,  Item.RightToLeft};
  uint16_t flags = 0;
  for (size_t bit = 0; bit < std::size(attributes); ++bit)
    if (attributes[bit]) flags = static_cast<uint16_t>(flags | 1u << bit);
  return flags;
}

// The characters of Text held apart from the string itself.
size_t HeapBytes(const std::string& Text) { return Text.capacity() > std::string().capacity() ? Text.capacity() + 1 : 0; }

size_t KeptBytes(const std::string& Caption, const std::string& ShortCutText) {
  return kEntryBytes + HeapBytes(Caption) + HeapBytes(ShortCutText);
}

}  // namespace

size_t TMeasuredItemSizes::TKeyHash::operator()(const TKey& Key) const {
  const size_t caption = std::hash<std::string>()(Key.Caption);
  const size_t shortCut = std::hash<std::string>()(Key.ShortCutText);
  return caption ^ (shortCut * 31 + (size_t{Key.Flags} << 8 | Key.Font)) * 0x9E3779B97F4A7C15ull;
}

void TMeasuredItemSizes::Expect(const TQtMenuItem& Item) {
  keeps_expected_ = Item.Caption.size() <= kMaxKeptTextLength && Item.ShortCutText.size() <= kMaxKeptTextLength;
  if (!keeps_expected_) return;
  expected_.Caption = Item.Caption;
  expected_.ShortCutText = Item.ShortCutText;
  expected_.Flags = FlagsOf(Item);
}

QSize TMeasuredItemSizes::Of(const QFont& Font, const std::function<QSize()>& Measure) {
  if (!keeps_expected_) return Measure();
  WatchFonts();
  expected_.Font = FontIndex(Font);
  if (const auto found = sizes_.find(expected_); found != sizes_.end()) return found->second;
  const QSize size = Measure();
  const size_t bytes = KeptBytes(expected_.Caption, expected_.ShortCutText);
  if (kept_bytes_ + bytes > kMaxKeptBytes) {
    sizes_.clear();
    kept_bytes_ = 0;
  }
  sizes_.emplace(expected_, size);
  kept_bytes_ += bytes;
  return size;
}

uint8_t TMeasuredItemSizes::FontIndex(const QFont& Font) {
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i] == Font) return static_cast<uint8_t>(i);
  if (fonts_.size() == kMaxKeptFonts) Forget();
  fonts_.push_back(Font);
  return static_cast<uint8_t>(fonts_.size() - 1);
}

void TMeasuredItemSizes::Forget() {
  sizes_.clear();
  kept_bytes_ = 0;
  fonts_.clear();
}

void TMeasuredItemSizes::WatchFonts() {
  QGuiApplication* app = qGuiApp;
  if (!app || app == watched_) return;
  Forget();
  watched_ = app;
  QObject::connect(app, &QGuiApplication::fontDatabaseChanged, &font_watch_, [this] { Forget(); });
  QObject::connect(app, &QObject::destroyed, &font_watch_, [this] {
    Forget();
    watched_ = nullptr;
  });
}
