// The message scanner in memory. Targets: a message with one 10 MB base64 attachment scans at
// 2 GB/s or more without hashes, and with hashes in no more than 1.5 times the time of base64
// decoding plus SHA-256 of the same attachment alone; the time per part and per byte stays
// flat from small messages to large ones, hostile ones included. Bytes per second count the
// whole message.
#include <benchmark/benchmark.h>

#include <zuattach/zuattach.h>

#include <cstdint>
#include <string>

#include "mime/transfer_encoding.h"
#include "platform/sha256.h"
#include "support/mail_content.h"

namespace {

using zuattach::test::Base64Lines;
using zuattach::test::RandomBytes;

constexpr std::size_t kAttachmentBytes = 10 * 1000 * 1000;

// A message as a mail client sends it: a text body and one attachment of `size` random bytes
// in base64, CR LF line ends.
std::string MessageWithAttachment(std::size_t size) {
    return "From: Anna <anna@example.org>\r\nTo: Ben <ben@example.com>\r\nSubject: the file\r\n"
           "Message-ID: <bench.1@example.org>\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"=_bench_1\"\r\n\r\n"
           "--=_bench_1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nHere it is.\r\n"
           "--=_bench_1\r\nContent-Type: application/octet-stream; name=\"random.bin\"\r\n"
           "Content-Disposition: attachment; filename=\"random.bin\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           Base64Lines(RandomBytes(size)) + "--=_bench_1--\r\n";
}

const std::string& TenMegabyteMessage() {
    static const std::string message = MessageWithAttachment(kAttachmentBytes);
    return message;
}

void ScanMessage(benchmark::State& state, const std::string& message, ZuULong options) {
    const CZuMessageScanner scanner;
    for (auto _ : state) {
        CZuAttachmentInfoList list;
        benchmark::DoNotOptimize(scanner.Scan(message.data(), message.size(), options, &list));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message.size()));
}

// (a) Argument 0: no hashes; 1: hashes.
void BM_ScanTenMegabyteAttachment(benchmark::State& state) {
    ScanMessage(state, TenMegabyteMessage(),
                state.range(0) != 0 ? ZuULong{CZuMessageScanner::ZUMS_CONTENT_HASHES} : ZuULong{0});
}

class HashingSink : public zuattach::mime::ByteSink {
  public:
    bool Write(const char* data, std::size_t size) override { return hasher.Update(data, size); }
    zuattach::platform::Sha256 hasher;
};

// The floor of the hashing scan: the attachment's base64 body decoded into SHA-256, nothing
// else; counted in the bytes of the whole message, so that the rates compare.
void BM_Base64DecodingPlusSha256Alone(benchmark::State& state) {
    static const std::string body = Base64Lines(RandomBytes(kAttachmentBytes));
    for (auto _ : state) {
        HashingSink sink;
        zuattach::mime::TransferDecoder decoder(zuattach::mime::TransferEncoding::kBase64);
        decoder.Feed(body.data(), body.size(), sink);
        decoder.Finish(sink);
        zuattach::platform::Sha256::Digest digest;
        benchmark::DoNotOptimize(sink.hasher.Finish(digest));
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * TenMegabyteMessage().size()));
}

// Linear in bytes: one attachment of 1, 10 or 100 MB; bytes per second stay flat.
void BM_ScanByAttachmentSize(benchmark::State& state) {
    const std::string message =
        MessageWithAttachment(static_cast<std::size_t>(state.range(0)) * 1000 * 1000);
    ScanMessage(state, message, 0);
}

// Linear in parts: N attachments of 1 KB each, with names, inline images and Content-IDs as
// mail has them; parts per second stay flat.
void BM_ScanByPartCount(benchmark::State& state) {
    const std::string content = Base64Lines(RandomBytes(1000));
    std::string message =
        "Message-ID: <parts@example.org>\r\nContent-Type: multipart/mixed; boundary=p\r\n\r\n";
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        const std::string n = std::to_string(i);
        message += "--p\r\nContent-Type: image/jpeg; name=\"photo " + n +
                   ".jpg\"\r\nContent-ID: <photo" + n +
                   "@example.org>\r\nContent-Disposition: inline\r\n"
                   "Content-Transfer-Encoding: base64\r\n\r\n" +
                   content;
    }
    message += "--p--\r\n";
    ScanMessage(state, message, 0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Hostile messages, by the bytes per second they scan at.
std::string HostileMessage(int kind) {
    switch (kind) {
        case 0: {  // 100,000 parts without headers of their own but a type
            std::string message = "Content-Type: multipart/mixed; boundary=b\n\n";
            for (int i = 0; i < 100000; ++i) {
                message += "--b\nContent-Type: application/octet-stream\n\nx\n";
            }
            return message + "--b--\n";
        }
        case 1:  // a 100 MB header line
            return "Content-Type: multipart/mixed; boundary=b; x=" + std::string(100u << 20, 'x') +
                   "\n\n--b\nContent-Type: image/png\n\nPNG\n--b--\n";
        case 2: {  // 10,000 nested multiparts
            std::string message;
            for (int i = 0; i < 10000; ++i) {
                message += "Content-Type: multipart/mixed; boundary=n" + std::to_string(i) +
                           "\n\n--n" + std::to_string(i) + "\n";
            }
            return message + "Content-Type: image/png\n\nPNG\n";
        }
        default: {  // 64 open multiparts whose boundaries prefix each other, and 10 MB of
                    // lines that begin like each of their delimiters
            std::string message;
            std::string boundary = "x";
            for (int i = 0; i < 64; ++i) {
                boundary += 'x';
                message += "Content-Type: multipart/mixed; boundary=" + boundary + "\n\n--" +
                           boundary + "\n";
            }
            message += "Content-Type: application/octet-stream\n\n";
            const std::string line = "--" + boundary + "y\n";
            while (message.size() < (10u << 20)) {
                message += line;
            }
            return message;
        }
    }
}

void BM_ScanHostile(benchmark::State& state) {
    const std::string message = HostileMessage(static_cast<int>(state.range(0)));
    ScanMessage(state, message, CZuMessageScanner::ZUMS_ENCLOSED_MESSAGES);
}

BENCHMARK(BM_ScanTenMegabyteAttachment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64DecodingPlusSha256Alone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanByAttachmentSize)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanByPartCount)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanHostile)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
