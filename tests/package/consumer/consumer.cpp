// A minimal program on the installed library: it builds a list, writes its MIME text through
// the caller-buffer protocol, turns that into the tag string and looks up a MIME type in the
// Mimes.ini beside the library.
#include <zuattach/zuattach.h>

#include <cstdio>
#include <vector>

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

    // Too small on purpose: the encoder reports the capacity that suffices.
    CZuEncoderMIME encoder;
    std::vector<char> mime(16);
    ZuULong size = static_cast<ZuULong>(mime.size());
    ZuLong result = encoder.Encode(&list, &size, mime.data());
    if (result == TYPE_E_BUFFERTOOSMALL) {
        mime.assign(size, '\0');
        result = encoder.Encode(&list, &size, mime.data());
    }
    if (ZU_FAILED(result)) {
        return Failed("Encode", result);
    }

    // MimeToTags reports the size it needs, length + 2, just as well.
    std::vector<char> tags(1);
    size = static_cast<ZuULong>(tags.size());
    result = MimeToTags(mime.data(), &size, tags.data());
    if (result == TYPE_E_BUFFERTOOSMALL) {
        tags.assign(size, '\0');
        result = MimeToTags(mime.data(), &size, tags.data());
    }
    if (ZU_FAILED(result)) {
        return Failed("MimeToTags", result);
    }
    std::printf("%s\n", tags.data());

    unsigned char type[260];
    ZuULong needed = 0;
    result = encoder.QueryMIMEInfo(2, reinterpret_cast<const unsigned char*>("pdf"), type,
                                   sizeof type, &needed);
    if (ZU_FAILED(result)) {
        return Failed("QueryMIMEInfo", result);
    }
    std::printf("%s\n", reinterpret_cast<const char*>(type));
    return 0;
}
