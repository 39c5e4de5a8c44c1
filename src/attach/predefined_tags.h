// The names that records and lists bind to the predefined ids which the list rules name in
// their faults.
#ifndef ZUATTACH_ATTACH_PREDEFINED_TAGS_H
#define ZUATTACH_ATTACH_PREDEFINED_TAGS_H

namespace zuattach::detail {

inline constexpr char kAttachmentIdTag[] = "Content-ID";
inline constexpr char kDisplayNameTag[] = "Content-Description";
inline constexpr char kMessageIdTag[] = "Message-ID";

}  // namespace zuattach::detail

#endif  // ZUATTACH_ATTACH_PREDEFINED_TAGS_H
