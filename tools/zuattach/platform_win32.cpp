// Win32 side of the tool's seam.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform.h"

namespace zuattach::cli {

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace zuattach::cli
