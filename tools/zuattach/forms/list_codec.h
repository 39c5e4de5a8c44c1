// Reading and writing an attachment list in each of the tool's forms, through the library's
// own codecs (the JSON form through the tool's reader and writer).
#ifndef ZUATTACH_TOOL_LIST_CODEC_H
#define ZUATTACH_TOOL_LIST_CODEC_H

#include <zuattach/zuattach.h>

#include <string>

#include "base/failure.h"
#include "forms/input_form.h"
#include "forms/list_model.h"

namespace zuattach::cli {

// Reads `text` in `form` into `list`. For the tag form, `rest` (when given) receives the text
// with the tag block cut out.
Status ReadList(Form form, const std::string& text, CZuAttachmentInfoList& list,
                std::string* rest = nullptr);

// Writes `list` in `form`. Texts that are one line (tags, ia) get a final line feed.
Status WriteList(Form form, CZuAttachmentInfoList& list, std::string& text);

// Fails when the tag string `tagString` would not read back as `list`'s message id,
// attachment ids and display names.
Status CheckTagStringReadsBack(CZuAttachmentInfoList& list, const std::string& tagString);

void ListToModel(CZuAttachmentInfoList& list, ListModel& model);
void ModelToList(const ListModel& model, CZuAttachmentInfoList& list);

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_LIST_CODEC_H
