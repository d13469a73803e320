// A settings file is read whole, however long, up to the bound: a setting
// written after a long run of blank lines, in whatever piece of the file it
// falls, is the one the style paints with.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "component/KelvMenu3.h"
#include "qtstyle/StyleSettings.h"

namespace {

const std::string kHead = "object KelvMenu1: TKelvMenu\n";
const std::string kSetting = "  ColorScheme = csOrange\n";
const std::string kTail = "end\n";

// A settings file of exactly Length bytes whose one setting comes last, after blank lines.
std::string SettingsOfLength(size_t length) {
  const size_t padding = length - kHead.size() - kSetting.size() - kTail.size();
  return kHead + std::string(padding, '\n') + kSetting + kTail;
}

TEST(StyleSettingsLengthTest, TheLastSettingOfALongFileIsRead) {
  QTemporaryDir dir;
  const size_t lengths[] = {64, 4095, 4096, 4097, 3 * 4096 + 1, 100000, kMaxSettingsBytes};
  for (const size_t length : lengths) {
    SCOPED_TRACE(length);
    const std::string path = dir.filePath(QString("settings-%1.txt").arg(length)).toStdString();
    std::ofstream(path, std::ios::binary) << SettingsOfLength(length);
    std::ostringstream told;
    EXPECT_EQ(ReadStyleSettings(path, told).Painter->ColorScheme(), csOrange);
    EXPECT_EQ(told.str(), "");
  }
}

}  // namespace
