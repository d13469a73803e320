#pragma once
// The errors of the graphics unit, which the device picture below it raises too.

#include "vcl/SysUtils.h"

// Raised for picture data that cannot be read.
class EInvalidGraphic : public Exception { using Exception::Exception; };
// Raised for an operation a graphic cannot do (a scan line outside the bitmap, a bitmap too large to create).
class EInvalidGraphicOperation : public Exception { using Exception::Exception; };
