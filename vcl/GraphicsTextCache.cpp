// The text caches. Menus draw and measure the same captions in the same few
// fonts over and over, and Qt finds a font's engine and shapes a line anew
// whenever it is asked. So fonts that look alike share one Qt font with its
// metrics, the lines used last keep their width and their shaped glyphs, and
// the widths of many more plain lines are kept apart. A line is kept once it
// is drawn a second time: a paint of far more distinct lines than are kept
// draws each from a layout of its own. All the caches are bounded, and all
// are emptied when the installed fonts change.

#include <QFontMetrics>
#include <QGuiApplication>

#include "vcl/AskedOnce.h"
#include "vcl/Graphics.h"
#include "vcl/GraphicsPrivate.h"
#include "vcl/LruCache.h"
#include "vcl/qtcompat/HashMulti.h"
#include "vcl/qtcompat/LineMetrics.h"

namespace {

// Fonts and lines kept: enough for the menus of a few windows in a few fonts.
constexpr size_t kMaxCachedFonts = 32;
constexpr size_t kMaxCachedLines = 256;
// Lines remembered as drawn once: enough that a line of a menu drawn again is
// found among them, though a much longer menu's lines pass by in between.
constexpr size_t kLinesAskedOnce = 4096;
// Widths kept, in bytes: those of every caption of a menu of tens of thousands
// of items, which measuring it again asks for all at once.
constexpr size_t kMaxCachedWidthBytes = size_t{16} << 20;
// What keeping a width costs besides its text, allocator's headers included:
// its key twice (in the list and the index), the list's and the index's
// links, the index's bucket, the shared text's header.
constexpr size_t kWidthEntryBytes = 224;
// Longer lines are laid out every time, so that the cache stays small whatever the text.
constexpr qsizetype kMaxCachedLineLength = 128;

// What decides how a font looks (not its colour or charset).
struct TFontLook {
  std::string Name;
  int Height;
  unsigned Style;
  TFontPitch Pitch;
  friend bool operator==(const TFontLook&, const TFontLook&) = default;
};

struct TFontLookHash {
  size_t operator()(const TFontLook& look) const {
    return qtcompat::HashMulti(QByteArray::fromRawData(look.Name.data(), static_cast<qsizetype>(look.Name.size())),
                               look.Height, look.Style, static_cast<int>(look.Pitch));
  }
};

// A line of text in one font, shown as TLineUse says.
struct TLineKey {
  uint64_t Font;  // TTextFont::Serial
  QString Text;
  unsigned Use;
  friend bool operator==(const TLineKey&, const TLineKey&) = default;
};

struct TLineKeyHash {
  size_t operator()(const TLineKey& key) const { return qtcompat::HashMulti(key.Font, key.Text, key.Use); }
};

// A kept width takes its text's characters and what keeping any width takes.
struct TWidthBytes {
  size_t operator()(const TLineKey& key, int) const {
    return kWidthEntryBytes + static_cast<size_t>(key.Text.size()) * sizeof(QChar);
  }
};

struct TTextCaches {
  TLruCache<TFontLook, std::shared_ptr<const TTextFont>, TFontLookHash> Fonts{kMaxCachedFonts};
  TLruCache<TLineKey, std::shared_ptr<TLaidOutLine>, TLineKeyHash> Lines{kMaxCachedLines};
  TAskedOnce<kLinesAskedOnce> LinesAskedOnce;
  // The widths of plain lines, apart from the lines laid out: measuring a menu
  // keeps only numbers, and does not push out the lines it will draw.
  TLruCache<TLineKey, int, TLineKeyHash, TWidthBytes> Widths{kMaxCachedWidthBytes};
  uint64_t Generation = 0;
  uint64_t LastSerial = 0;
  const QObject* Watched = nullptr;  // the application whose font changes empty the caches

  void Forget() {
    ++Generation;
    Fonts.Clear();
    Lines.Clear();
    LinesAskedOnce.Clear();
    Widths.Clear();
  }
};

// The caches, watching the running application: when its installed fonts
// change, what was found among the old ones is forgotten, and when it ends,
// the Qt fonts go with it.
TTextCaches& TextCaches() {
  static TTextCaches caches;
  QGuiApplication* app = qGuiApp;
  if (app && caches.Watched != app) {
    caches.Forget();
    caches.Watched = app;
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, [] { caches.Forget(); });
    QObject::connect(app, &QObject::destroyed, [] {
      caches.Forget();
      caches.Watched = nullptr;
    });
  }
  return caches;
}

// Set once a canvas paints for a screen of a device pixel ratio above 1.
bool canvas_shown_scaled = false;

std::shared_ptr<const TTextFont> MakeTextFont(const TFontLook& look, TTextCaches& caches) {
  const QFont font = BuildQtFont(look.Name, look.Height, TFontStyles::FromBits(look.Style), look.Pitch);
  const qtcompat::TLineMetrics line = qtcompat::LineMetricsOf(font);
  return std::make_shared<const TTextFont>(TTextFont{font, QFontMetrics(font), line.Height, line.Ascent, line.Descent,
                                                     ++caches.LastSerial, caches.Generation});
}

}  // namespace

bool TextShownScaled() { return canvas_shown_scaled || (qGuiApp && qGuiApp->devicePixelRatio() > 1); }

// Fonts found before text was first shown scaled may hold a face of fixed sizes: they are found again.
void NoteTextShownScaled() {
  if (canvas_shown_scaled) return;
  canvas_shown_scaled = true;
  TextCaches().Forget();
}

void UseScalableFacesOnly() { NoteTextShownScaled(); }

std::shared_ptr<TLaidOutLine> LineOf(const TTextFont& font, const QString& text, unsigned use) {
  const auto measured = [&] { return std::make_shared<TLaidOutLine>(LineToShow(text, use)); };
  if (text.size() > kMaxCachedLineLength) return measured();
  TTextCaches& caches = TextCaches();
  const TLineKey key{font.Serial, text, use};
  if (const std::shared_ptr<TLaidOutLine>* kept = caches.Lines.Found(key)) return *kept;
  if (!caches.LinesAskedOnce.AskedBefore(TLineKeyHash()(key))) return measured();
  return caches.Lines.Keep(key, measured());
}

int PlainLineWidth(const TTextFont& font, const QString& text) {
  const auto measured = [&] {
    TLaidOutLine line = LineToShow(text, luPlain);
    return WidthOf(line, font);
  };
  if (text.size() > kMaxCachedLineLength) return measured();
  return TextCaches().Widths.Find(TLineKey{font.Serial, text, luPlain}, measured);
}

const TTextFont& TFont::TextFont() const {
  TTextCaches& caches = TextCaches();
  if (!text_font_ || text_font_->Generation != caches.Generation) {
    const TFontLook look{name_, height_, style_.Bits(), pitch_};
    text_font_ = caches.Fonts.Find(look, [&] { return MakeTextFont(look, caches); });
  }
  return *text_font_;
}

QFont TFont::QtFont() const { return TextFont().Font; }
