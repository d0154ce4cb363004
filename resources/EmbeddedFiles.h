// The files of resources/ that the build embeds in the library (the BMP files), found by file
// name, so that an installed library needs no file beside it.
#pragma once

#include <span>

#include "platform/Win32Types.h"

namespace orva {

// The bytes of the embedded file `name` ("VariableIcons.bmp"); empty when none has that name.
std::span<const BYTE> FindEmbeddedFile(const char* name);

}  // namespace orva
