// The caller-buffer protocol of the library: an operation takes a capacity and a buffer, and
// when the text does not fit it says so and (for most operations) reports the capacity that
// suffices. The tool grows the buffer and calls again.
#ifndef ZUATTACH_TOOL_BUFFER_CALL_H
#define ZUATTACH_TOOL_BUFFER_CALL_H

#include <zuattach/zuattach.h>

#include <functional>
#include <string>

namespace zuattach::cli {

// `op(size, buffer)` is called with `*size` holding the capacity of a zero-filled `buffer`.
// While it returns `grow`, the capacity becomes the size it reported in `*size`, or twice the
// old capacity when that is no larger (operations that report nothing, or cut the text
// instead). The first other result is returned, with the buffer's text in `text`. A capacity
// that would pass the 32-bit range gives E_OUTOFMEMORY.
ZuLong CallWithBuffer(ZuULong initialCapacity, ZuLong grow,
                      const std::function<ZuLong(ZuULong* size, char* buffer)>& op,
                      std::string& text);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_BUFFER_CALL_H
