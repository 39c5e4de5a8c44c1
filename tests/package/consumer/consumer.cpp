// A minimal program on the installed library: it builds a list, writes its MIME text, turns
// that into the tag string and looks up a MIME type in the Mimes.ini beside the library, each
// through the C++ layer over the caller buffers.
#include <zuattach/text.h>
#include <zuattach/zuattach.h>

#include <cstdio>

namespace {

int Failed(const char* what, ZuLong result) {
    std::fprintf(stderr, "%s: 0x%08X\n", what, static_cast<unsigned>(result));
    return 1;
}

}  // namespace

int main() {
    CZuAttachmentInfoList list;
    list.SetReferenceID_Native("m1");
    CZuAttachmentInfo record;
    record.SetAttachmentID("c1");
    record.SetDisplayName("a.txt");
    list.AddAttachment(record, nullptr);

    CZuEncoderMIME encoder;
    const zuattach::TextResult mime = zuattach::Encode(encoder, list);
    if (ZU_FAILED(mime.result)) {
        return Failed("Encode", mime.result);
    }
    const zuattach::TextResult tags = zuattach::MimeToTags(mime.text);
    if (ZU_FAILED(tags.result)) {
        return Failed("MimeToTags", tags.result);
    }
    std::printf("%s\n", tags.text.c_str());

    const zuattach::TextResult type = zuattach::QueryMIMEInfo(encoder, 2, "pdf");
    if (ZU_FAILED(type.result)) {
        return Failed("QueryMIMEInfo", type.result);
    }
    std::printf("%s\n", type.text.c_str());
    return 0;
}
