// The version that records and lists report; both give the same number.
#ifndef ZUATTACH_ATTACH_MODEL_VERSION_H
#define ZUATTACH_ATTACH_MODEL_VERSION_H

#include "zuattach/zu_types.h"

namespace zuattach::detail {

constexpr ZuULong kModelVersion = 1;

}  // namespace zuattach::detail

#endif  // ZUATTACH_ATTACH_MODEL_VERSION_H
