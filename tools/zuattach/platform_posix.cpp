// POSIX side of the tool's seam.
#include "platform.h"

namespace zuattach_cli {

void UseBinaryStandardStreams() {}

}  // namespace zuattach_cli
