// Transfer decoding of a 10 MB attachment: the base64 length counted without storing, the
// decoders into a sink that only counts, and base64 decoding with SHA-256 of what comes out,
// beside SHA-256 alone. Bytes per second count the encoded body.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "mime/transfer_encoding.h"
#include "platform/sha256.h"
#include "support/mail_content.h"

namespace {

using zuattach::mime::ByteSink;
using zuattach::mime::DecodedLength;
using zuattach::mime::TransferDecoder;
using zuattach::mime::TransferEncoding;
using zuattach::test::Base64Lines;
using zuattach::test::RandomBytes;

constexpr std::size_t kContentBytes = 10 * 1000 * 1000;

// Base64 in lines of 76 characters and CRLF, as mailers write it.
const std::string& Base64Body() {
    static const std::string body = Base64Lines(RandomBytes(kContentBytes));
    return body;
}

// Quoted-printable text in lines of at most 76 characters, soft breaks between most of them:
// prose in English (an encoded byte every few lines) or in an accented language (encoded bytes
// in every other word, the heavy case).
std::string MakeQuotedPrintable(bool accented) {
    const std::string english[] = {"the ", "report ",     "for ",   "the ", "numbers ", "of ",
                                   "and ", "attachment ", "sales ", "=3D ", "team ",    "in "};
    const std::string accents[] = {
        "caf=C3=A9 ", "r=C3=A9sum=C3=A9 ", "=E2=82=AC ", "der ", "f=C3=BCr ",
        "und ",       "Stra=C3=9Fe ",      "die ",       "=3D "};
    std::string text;
    std::size_t line = 0;
    std::uint32_t state = 1;
    while (text.size() < kContentBytes) {
        state = state * 1103515245u + 12345u;
        const std::string& word =
            accented
                ? accents[(state >> 16) % 9]
                : english[(state >> 16) % 12 == 9 && (state >> 8) % 8 != 0 ? 0
                                                                           : (state >> 16) % 12];
        if (line + word.size() > 74) {
            text += (state >> 8) % 4 == 0 ? "\r\n" : "=\r\n";
            line = 0;
        }
        text += word;
        line += word.size();
    }
    return text;
}

const std::string& QuotedPrintableBody(bool accented) {
    static const std::string english = MakeQuotedPrintable(false);
    static const std::string accentedText = MakeQuotedPrintable(true);
    return accented ? accentedText : english;
}

class CountingSink : public ByteSink {
  public:
    bool Write(const char*, std::size_t size) override {
        count += size;
        return true;
    }
    std::uint64_t count = 0;
};

class HashingSink : public ByteSink {
  public:
    bool Write(const char* data, std::size_t size) override { return hasher.Update(data, size); }
    zuattach::platform::Sha256 hasher;
};

void BM_Base64Length(benchmark::State& state) {
    const std::string& body = Base64Body();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            DecodedLength(TransferEncoding::kBase64, body.data(), body.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

void Decode(benchmark::State& state, TransferEncoding encoding, const std::string& body) {
    for (auto _ : state) {
        CountingSink sink;
        TransferDecoder decoder(encoding);
        decoder.Feed(body.data(), body.size(), sink);
        decoder.Finish(sink);
        benchmark::DoNotOptimize(sink.count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

void BM_Base64Decode(benchmark::State& state) {
    Decode(state, TransferEncoding::kBase64, Base64Body());
}

// Argument 0: English prose, 1: accented text.
void BM_QuotedPrintableDecode(benchmark::State& state) {
    Decode(state, TransferEncoding::kQuotedPrintable, QuotedPrintableBody(state.range(0) != 0));
}

void BM_QuotedPrintableLength(benchmark::State& state) {
    const std::string& body = QuotedPrintableBody(state.range(0) != 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            DecodedLength(TransferEncoding::kQuotedPrintable, body.data(), body.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

void BM_Base64DecodeAndHash(benchmark::State& state) {
    const std::string& body = Base64Body();
    for (auto _ : state) {
        HashingSink sink;
        TransferDecoder decoder(TransferEncoding::kBase64);
        decoder.Feed(body.data(), body.size(), sink);
        decoder.Finish(sink);
        zuattach::platform::Sha256::Digest digest;
        benchmark::DoNotOptimize(sink.hasher.Finish(digest));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

// SHA-256 of the decoded content alone, counted in encoded bytes so the figures compare.
void BM_Sha256Alone(benchmark::State& state) {
    static const std::string content = RandomBytes(kContentBytes);
    for (auto _ : state) {
        zuattach::platform::Sha256 hasher;
        hasher.Update(content.data(), content.size());
        zuattach::platform::Sha256::Digest digest;
        benchmark::DoNotOptimize(hasher.Finish(digest));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Base64Body().size()));
}

BENCHMARK(BM_Base64Length)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuotedPrintableLength)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuotedPrintableDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64DecodeAndHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha256Alone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
