/*
 * Asks the processor which vector instructions it supports and turns the answer into a
 * TVectorPath. Both the choice of the fastest path and the list of runnable ones rest on Runs, so
 * they can't disagree.
 */
#include "vcl/VectorPath.h"

namespace {

bool Runs(TVectorPath path) {
#if defined(__x86_64__) || defined(__i386__)
  // Also asked while static objects are made, before the library would have
  // looked at the processor itself.
  __builtin_cpu_init();
  switch (path) {
    case TVectorPath::Portable: return true;
    case TVectorPath::Sse2: return __builtin_cpu_supports("sse2");
    case TVectorPath::Avx2: return __builtin_cpu_supports("avx2");
  }
  return false;
#else
  // On other processors the x86 forms are out, which leaves Portable alone.
  return path == TVectorPath::Portable;
#endif
}

TVectorPath FindFastest() {
  // Tried from fastest to slowest, as the first that runs wins.
  for (TVectorPath path : {TVectorPath::Avx2, TVectorPath::Sse2})
    if (Runs(path)) return path;
  return TVectorPath::Portable;
}

}  // namespace

TVectorPath FastestVectorPath() {
  // A static local is initialised once, even when several threads make the first call.
  static const TVectorPath fastest = FindFastest();
  return fastest;
}

std::vector<TVectorPath> RunnableVectorPaths() {
  std::vector<TVectorPath> paths;
  for (TVectorPath path : {TVectorPath::Portable, TVectorPath::Sse2, TVectorPath::Avx2})
    if (Runs(path)) paths.push_back(path);
  return paths;
}

const char* VectorPathName(TVectorPath Path) {
  switch (Path) {
    case TVectorPath::Portable: return "Portable";
    case TVectorPath::Sse2: return "Sse2";
    case TVectorPath::Avx2: return "Avx2";
  }
  return "?";
}
