#pragma once
// The vector instructions that pixel loops may use on this machine. The
// program is built for any x86-64; loops that have a faster form for a newer
// instruction set choose it once the machine is known, and every form gives
// the same bytes.

#include <vector>

enum class TVectorPath {
  Portable,  // plain C++, any processor
  Sse2,      // 128-bit vectors, every x86-64 has them
  Avx2,      // 256-bit vectors, VEX-encoded
};

// The fastest path this machine runs, found on the first call.
TVectorPath FastestVectorPath();
// Every path this machine runs, Portable first.
std::vector<TVectorPath> RunnableVectorPaths();
const char* VectorPathName(TVectorPath Path);
