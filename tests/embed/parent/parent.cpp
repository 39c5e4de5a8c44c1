// The parent project's program: it reads the tag block of a message text into a list, prints
// what the list holds and what is left of the text, and looks up a MIME type in the Mimes.ini
// that the build put beside the shared library, or that the test put beside the program linked
// with the static one.
#include <zuattach/zuattach.h>

#include <cstdio>

namespace {

int Failed(const char* what, ZuLong result) {
    std::fprintf(stderr, "%s: 0x%08X\n", what, static_cast<unsigned>(result));
    return 1;
}

}  // namespace

int main() {
    char text[] = "See the report. <<ZUBEGIN>> <<UID:m1>><<c1::report.pdf>> <<ZUEND>> ";
    CZuAttachmentInfoList list;
    ZuLong result = CreateListFromTagString(text, &list);
    if (ZU_FAILED(result)) {
        return Failed("CreateListFromTagString", result);
    }
    const char* messageId = nullptr;
    result = list.GetReferenceID_Native(&messageId);
    if (ZU_FAILED(result)) {
        return Failed("GetReferenceID_Native", result);
    }
    std::printf("text left: [%s]\nMessage-ID: %s\n", text, messageId);

    CZuAttachmentInfo* record = nullptr;
    list.ResetAttachmentIterator();
    while (list.GetNextAttachment(&record) == S_OK) {
        const char* id = nullptr;
        const char* name = nullptr;
        record->GetAttachmentID(&id);
        record->GetDisplayName(&name);
        std::printf("record: %s %s\n", id, name);
    }

    CZuEncoderMIME encoder;
    unsigned char type[260];
    ZuULong needed = 0;
    result = encoder.QueryMIMEInfo(2, reinterpret_cast<const unsigned char*>("pdf"), type,
                                   sizeof type, &needed);
    if (ZU_FAILED(result)) {
        return Failed("QueryMIMEInfo", result);
    }
    std::printf("pdf: %s\n", reinterpret_cast<const char*>(type));
    return 0;
}
