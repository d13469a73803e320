#pragma once
// Where two rows of pixels differ, and where a run of one colour ends: the
// scans a device picture makes over every row it shows anew, four pixels at a
// time where the processor allows.

#include <QRgb>

// The first index in [From, To) where A and B differ, or To where none does.
int FirstDifference(const QRgb* A, const QRgb* B, int From, int To);
// One past the last index in [From, To) where A and B differ, or From where none does.
int EndOfDifferences(const QRgb* A, const QRgb* B, int From, int To);
// The first index in [From, To) whose pixel is not Color, or To.
int EndOfRun(const QRgb* Pixels, int From, int To, QRgb Color);
