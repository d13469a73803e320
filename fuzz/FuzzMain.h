#pragma once
// What every fuzz target shares: a headless application object for fonts and
// widgets, and the report of a fault that no sanitizer catches.

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzmain {

inline void StartApplication() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);  // lives as long as the process
  (void)app;
}

// A wrong result is a finding like a crash: stop, so that libFuzzer keeps the input.
inline void Require(const std::string& Fault) {
  if (Fault.empty()) return;
  std::fprintf(stderr, "FAULT: %s\n", Fault.c_str());
  std::abort();
}

}  // namespace fuzzmain
