// Hostile and extreme input: the fuzz targets' seeds and every input that once
// made a target fail, replayed through the same checks, plus the findings
// spelled out as cases of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/FormTextCheck.h"
#include "fuzz/StrToIntCheck.h"

namespace {

namespace fs = std::filesystem;

// The seeds and the kept findings of one fuzz target, by path.
std::vector<fs::path> FuzzInputs(const std::string& Target) {
  std::vector<fs::path> inputs;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(KELVMENU_SOURCE_DIR) / "fuzz" / kind / Target;
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  return inputs;
}

TEST(FuzzInputs, EveryTargetHasSeeds) {
  for (const char* target : {"form_reader", "strtointdef"}) EXPECT_FALSE(FuzzInputs(target).empty()) << target;
}

TEST(FuzzInputs, FormReaderLoadsOrNamesTheLine) {
  fuzzcheck::RegisterReadableClasses();
  for (const fs::path& input : FuzzInputs("form_reader"))
    EXPECT_EQ(fuzzcheck::CheckFormText(fuzzcheck::ReadFileText(input)), "") << input;
}

TEST(FuzzInputs, StrToIntDefAgreesWithThePlainConversion) {
  for (const fs::path& input : FuzzInputs("strtointdef"))
    EXPECT_EQ(fuzzcheck::CheckStrToIntDef(fuzzcheck::ReadFileText(input)), "") << input;
}

}  // namespace
