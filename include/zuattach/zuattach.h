/// @file
/// The whole public interface of the ZuAttach library.
#ifndef ZUATTACH_ZUATTACH_H
#define ZUATTACH_ZUATTACH_H

#include "attachment_encoder.h"
#include "attachment_info.h"
#include "attachment_info_list.h"
#include "conversion.h"
#include "encoder_ia.h"
#include "encoder_mime.h"
#include "list_faults.h"
#include "message_scanner.h"
#include "tag_list.h"
#include "tag_string.h"
#include "zu_result.h"
#include "zu_types.h"

#endif  // ZUATTACH_ZUATTACH_H
