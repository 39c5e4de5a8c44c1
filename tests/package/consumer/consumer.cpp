// A minimal program on the installed library: it builds a list, writes its MIME text, turns
// that into the tag string, writes a record in the length-prefixed form through a class of its
// own derived from CZuEncoderIA, and looks up a MIME type in Mimes.ini, each through the C++
// layer over the caller buffers. Given a MIME type, it only writes the extension Mimes.ini
// gives for it. Built with -Wnon-virtual-dtor -Werror, as the class is final.
#include <zuattach/text.h>
#include <zuattach/zuattach.h>

#include <cstdio>

namespace {

int Failed(const char* what, ZuLong result) {
    std::fprintf(stderr, "%s: 0x%08X\n", what, static_cast<unsigned>(result));
    return 1;
}

class LengthPrefixed final : public CZuEncoderIA {
  public:
    ZuLong QueryMIMEInfo(ZuULong, const unsigned char*, unsigned char*, ZuULong,
                         ZuULong*) override {
        return E_NOTIMPL;
    }
};

}  // namespace

int main(int argc, char** argv) {
    CZuEncoderMIME encoder;
    if (argc == 2) {
        const zuattach::TextResult extension = zuattach::QueryMIMEInfo(encoder, 1, argv[1]);
        if (ZU_FAILED(extension.result)) {
            return Failed("QueryMIMEInfo", extension.result);
        }
        std::printf("%s\n", extension.text.c_str());
        return 0;
    }

    CZuAttachmentInfoList list;
    list.SetReferenceID_Native("m1");
    CZuAttachmentInfo record;
    record.SetAttachmentID("c1");
    record.SetDisplayName("a.txt");
    list.AddAttachment(record, nullptr);

    const zuattach::TextResult mime = zuattach::Encode(encoder, list);
    if (ZU_FAILED(mime.result)) {
        return Failed("Encode", mime.result);
    }
    const zuattach::TextResult tags = zuattach::MimeToTags(mime.text);
    if (ZU_FAILED(tags.result)) {
        return Failed("MimeToTags", tags.result);
    }
    std::printf("%s\n", tags.text.c_str());

    LengthPrefixed ia;
    const zuattach::TextResult block = zuattach::Encode(ia, record);
    if (ZU_FAILED(block.result)) {
        return Failed("Encode", block.result);
    }
    std::printf("%s\n", block.text.c_str());

    const zuattach::TextResult type = zuattach::QueryMIMEInfo(encoder, 2, "pdf");
    if (ZU_FAILED(type.result)) {
        return Failed("QueryMIMEInfo", type.result);
    }
    std::printf("%s\n", type.text.c_str());
    return 0;
}
