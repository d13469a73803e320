#pragma once
// Whether a message Qt logs comes from its image readers. Qt 6's readers log
// in the category qt.gui.imageio; Qt 5's PNG reader logs what libpng reports
// in no category, behind libpng's own prefix.

#include <QLoggingCategory>
#include <QString>

#include <string_view>

namespace qtcompat {

inline bool FromImageReader(const QMessageLogContext& Context, const QString& Message) {
  constexpr std::string_view kImageReading = "qt.gui.imageio";
  if (Context.category && Context.category == kImageReading) return true;
#if QT_VERSION_MAJOR >= 6
  (void)Message;
  return false;
#else
  constexpr std::string_view kUncategorised = "default";
  return Context.category && Context.category == kUncategorised && Message.startsWith(QLatin1String("libpng "));
#endif
}

}  // namespace qtcompat
