// POSIX side of the tool's seam.
#include "platform.h"

namespace zuattach::cli {

void UseBinaryStandardStreams() {}

}  // namespace zuattach::cli
