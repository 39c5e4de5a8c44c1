/*
 * Saves attachments of many messages under names decided by the order of the messages' tickets,
 * not by the timing of threads. A MessageSaver takes one message through Open, Write and Close for
 * each file, storing bytes under provisional names, and Place then gives the final ones. Data is
 * written on the caller's thread or handed to a shared FileWriter, in which case Settle must wait
 * for it before results are read. ExtractRun holds what the messages share: the top folder, the
 * registries of names, and the turn that lets one ticket at a time use them.
 */
#include "scan/extract_run.h"

#include <zuattach/text.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace zuattach::cli {
namespace {

constexpr std::size_t kWriteBuffer = FileWriter::kBufferSize;
constexpr std::size_t kSubjectBytes = 80;
constexpr std::size_t kLocalNameBytes = 200;

// A local name of `text`, or empty for an empty text.
std::string LocalName(const std::string& text) {
    if (text.empty()) {
        return std::string();
    }
    const TextResult local = MakeLocalName(text, 0);
    // A text that yields no usable name gives an empty one, so callers treat failure and absence
    // alike.
    return local.result == S_OK ? local.text : std::string();
}

// The first `most` bytes of `text` (not cutting a UTF-8 character), less blanks and dots at
// the end, which a local name may not end with.
std::string Cut(const std::string& text, std::size_t most) {
    std::size_t end = text.size() < most ? text.size() : most;
    // Steps back while the first byte left out is a UTF-8 continuation byte. For "a" and a
    // two-byte character with `most` 2, the cut moves from 2 to 1 and leaves "a". When the whole
    // text fits, nothing is split and the loop does not run.
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '.')) {
        --end;
    }
    return text.substr(0, end);
}

// 32-bit FNV-1a, with the unsigned product wrapping by intent. The cast keeps bytes from 0x80 up
// from being sign-extended, which would make the result depend on the platform's char. Folder
// names contain this value, so changing it changes the names of messages already extracted.
std::uint32_t Fnv1a(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// The UTC date of `seconds` since 1970, "YYYY-MM-DD" (the days-to-civil algorithm).
std::string UtcDate(std::uint32_t seconds) {
    const long long days = static_cast<long long>(seconds / 86400);
    // Years are counted from March, which puts the leap day last. For 951782400 seconds, days is
    // 11016 and z is 730484, so era is 4, dayOfEra 146096, yearOfEra 399, dayOfYear 365 and mp 11:
    // 2000-02-29. The input is unsigned, so z is never negative and plain division is enough.
    const long long z = days + 719468;
    const long long era = z / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", year, month, day);
    return text;
}

}  // namespace

// Joins date, subject and hash with blanks, leaving out a missing date or an empty subject. The
// hash tells apart messages with the same date and subject, and comes from the origin when there
// is no message id. Before the last LocalName the parts take at most 10 + 1 + 80 + 1 + 8 = 100
// bytes.
std::string MessageFolderName(const MessageNaming& naming) {
    char hash[9];
    std::snprintf(
        hash, sizeof hash, "%08x",
        static_cast<unsigned>(Fnv1a(naming.messageId.empty() ? naming.origin : naming.messageId)));
    std::string name;
    if (naming.hasDate) {
        name = UtcDate(naming.date) + " ";
    }
    const std::string subject = Cut(LocalName(naming.subject), kSubjectBytes);
    if (!subject.empty()) {
        name += subject + " ";
    }
    return LocalName(name + hash);
}

// The base is shortened, never the number, or two numbers could give one name. For 12 the suffix "
// (12)" takes 5 bytes, leaving 195 for the base. Numbers 0 and 1 give the base unchanged.
std::string NumberedFolderName(const std::string& base, std::uint64_t number) {
    if (number <= 1) {
        return base;
    }
    const std::string suffix = " (" + std::to_string(number) + ")";
    return LocalName(Cut(base, kLocalNameBytes - suffix.size()) + suffix);
}

// Drops the flags a mail program may change, so the name stays the same when a message is marked:
// "123.host:2,S" gives "123.host". The form with '!' is tried when the one with ':' is absent; a
// name with neither is returned whole.
std::string MaildirUniqueName(const std::string& fileName) {
    for (const char* flags : {":2,", "!2,"}) {
        const std::size_t at = fileName.rfind(flags);
        if (at != std::string::npos) {
            return fileName.substr(0, at);
        }
    }
    return fileName;
}

// A ticket that named nothing still has to pass its turn, or all later tickets would wait forever.
ExtractTicket::~ExtractTicket() {
    if (!m_passed) {
        m_run.Pass(m_turn);
    }
}

Status ExtractRun::Open(const ExtractChoices& choices) {
    ReadUmask();
    m_choices = choices;
    if (choices.writerThread) {
        m_writer.reset(new FileWriter());
        // Without a running thread the writer is dropped, and each saver, seeing none, writes on
        // its own thread.
        if (!m_writer->Started()) {
            m_writer.reset();
        }
    }
    return m_top.Open(choices.folder, choices.files);
}

// The order of these calls is the order of naming, so tickets must be taken in the order of the
// messages. In a flat run no ticket has a folder of its own.
std::unique_ptr<ExtractTicket> ExtractRun::Ticket(bool ownFolder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::unique_ptr<ExtractTicket>(
        new ExtractTicket(*this, m_nextTicket++, ownFolder && !m_choices.flat));
}

// Returns when the turn has come; the caller then uses the shared names without a lock until it
// calls Pass. A turn that has been passed never returns, so a ticket may wait only before passing.
void ExtractRun::Wait(std::uint64_t turn) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_turn == turn) {
        return;
    }
    // Woken alone when its turn comes: waking every waiter for each turn costs more than the
    // naming.
    std::condition_variable turned;
    // The condition lives on this stack frame. Pass finds and signals it under the same mutex, so
    // it cannot vanish between the two.
    m_waiting[turn] = &turned;
    turned.wait(lock, [&] { return m_turn == turn; });
    m_waiting.erase(turn);
}

void ExtractRun::Pass(std::uint64_t turn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (turn != m_turn) {
        // A ticket may end before its turn, having nothing to name; it is noted here and skipped
        // later.
        m_passedEarly.insert(turn);
        return;
    }
    ++m_turn;
    // With m_turn at 5 and turns 6 and 7 passed early, Pass(5) moves on to 8 and wakes the waiter
    // for 8, if there is one.
    for (auto early = m_passedEarly.find(m_turn); early != m_passedEarly.end();
         early = m_passedEarly.find(m_turn)) {
        m_passedEarly.erase(early);
        ++m_turn;
    }
    const auto waiting = m_waiting.find(m_turn);
    if (waiting != m_waiting.end()) {
        waiting->second->notify_one();
    }
}

// Makes the message's folder, or opens one that exists, under the first number that works, and
// then passes the turn. The name is registered before the attempt, so a later message of this run
// does not get the same folder. A failure is returned, with the turn passed all the same.
Status ExtractRun::MakeMessageFolder(ExtractTicket& ticket, const MessageNaming& naming,
                                     SaveFolder& folder) {
    Wait(ticket.m_turn);
    const std::string base = MessageFolderName(naming);
    Status failure;
    for (std::uint64_t number = m_folderNames.FirstNumber(base);; ++number) {
        const std::string candidate = NumberedFolderName(base, number);
        if (m_folderNames.IsTaken(candidate)) {
            continue;
        }
        m_folderNames.Take(base, number, candidate);
        bool isFolder = false;
        failure = folder.MakeOrOpen(m_top, candidate, isFolder);
        if (failure || isFolder) {
            break;  // something else of the name is left as it is, and the next number taken
        }
    }
    // Set first, so that the ticket's destructor does not pass the turn again.
    ticket.m_passed = true;
    Pass(ticket.m_turn);
    return failure;
}

// Gives provisional files their final names. One file's failure is kept in its result and does not
// stop the rest. When the message has no folder of its own this uses up the ticket's turn, so it
// may be called once.
std::vector<SaveResult> ExtractRun::Place(ExtractTicket& ticket, const SaveFolder& from,
                                          const SaveFolder& to,
                                          const std::vector<ProvisionalFile>& files) {
    // In the folder named, the names are the run's across the messages: in turn.
    const bool inTurn = !ticket.m_ownFolder;
    if (inTurn) {
        Wait(ticket.m_turn);
    }
    NameRegistry ownNames;
    // A message's own folder needs no turn: its names are kept apart from the run's and cannot
    // clash with another message's.
    NameRegistry& names = inTurn ? m_topNames : ownNames;
    std::vector<SaveResult> results;
    for (const ProvisionalFile& file : files) {
        SaveResult result;
        result.record = file.record;
        result.placed = PlaceFile(from, file.provisional, to, file.localName, m_choices.existing,
                                  names, result.savedAs, result.failure);
        results.push_back(std::move(result));
    }
    if (inTurn) {
        ticket.m_passed = true;
        Pass(ticket.m_turn);
    }
    return results;
}

MessageSaver::~MessageSaver() {
    // The writer's tasks use this object's members, so they must be done before anything is
    // removed. Files never placed are then deleted.
    Settle();
    for (const ProvisionalFile& file : m_files) {
        RemoveProvisional(Holder().Ref(), file.provisional);
    }
    // A folder that got a file keeps it: no call to learn that it is not empty.
    if (!m_saved) {
        m_folder.RemoveIfMadeAndEmpty(m_run.Top());
    }
}

const SaveFolder& MessageSaver::Holder() const {
    return m_ticket.OwnFolder() ? m_folder : m_run.Top();
}

// Ends the file before it, then starts one for `record`; with `save` false the following data is
// dropped. Failures are kept for Place to report.
void MessageSaver::Open(std::size_t record, bool save) {
    Close();
    if (!save) {
        return;
    }
    m_record = record;
    if (m_run.m_writer) {
        // The folder too is made on the writer's thread, before the file: the saver reads it,
        // and its failure, once its files are settled.
        if (m_ticket.OwnFolder() && !m_folderTried) {
            m_folderTried = true;
            m_run.m_writer->Task([this] {
                m_folderFailure = m_run.MakeMessageFolder(m_ticket, m_naming, m_folder);
            });
        }
        m_writing = std::make_shared<FileWriter::File>();
        m_run.m_writer->Create(m_writing, Holder().Ref(),
                               m_ticket.OwnFolder() ? &m_folderFailure : nullptr);
        m_open = true;
        m_used = 0;
        return;
    }
    // The message's folder, with its first file.
    if (m_ticket.OwnFolder() && !m_folderTried) {
        m_folderTried = true;
        m_folderFailure = m_run.MakeMessageFolder(m_ticket, m_naming, m_folder);
    }
    if (m_ticket.OwnFolder() && m_folderFailure) {
        m_failures.push_back(
            SaveResult{record, Placed::kFailed, std::string(), m_folderFailure->message});
        return;
    }
    std::string reason;
    if (!CreateProvisional(Holder().Ref(), m_provisional, m_descriptor, reason)) {
        m_failures.push_back(SaveResult{record, Placed::kFailed, std::string(),
                                        "cannot save in '" + Holder().Shown() + "': " + reason});
        return;
    }
    m_open = true;
    m_used = 0;
}

void MessageSaver::Write(const char* data, std::size_t size) {
    if (!m_open) {
        return;
    }
    // Large data skips the buffer, but only while the buffer is empty; otherwise these bytes would
    // overtake those still waiting in it.
    if (!m_run.m_writer && m_used == 0 && size >= kWriteBuffer) {
        std::string reason;
        if (!WriteAll(m_descriptor, data, size, reason)) {
            Fail(reason);
        }
        return;
    }
    while (size > 0) {
        if (!m_buffer) {
            // With a writer, each flush gives the buffer away and a new one is fetched here;
            // without, one buffer serves all files of the message.
            m_buffer = m_run.m_writer ? m_run.m_writer->Buffer()
                                      : std::unique_ptr<char[]>(new char[kWriteBuffer]);
        }
        const std::size_t room = kWriteBuffer - m_used;
        const std::size_t n = size < room ? size : room;
        std::memcpy(m_buffer.get() + m_used, data, n);
        m_used += n;
        data += n;
        size -= n;
        if (m_used == kWriteBuffer && !Flush()) {
            return;
        }
    }
}

bool MessageSaver::Flush() {
    if (m_run.m_writer) {
        // The buffer goes with the piece; the next comes from the writer.
        if (m_used > 0) {
            m_run.m_writer->Write(m_writing, std::move(m_buffer), m_used);
        }
        m_used = 0;
        return true;
    }
    std::string reason;
    if (m_used > 0 && !WriteAll(m_descriptor, m_buffer.get(), m_used, reason)) {
        Fail(reason);
        return false;
    }
    m_used = 0;
    return true;
}

void MessageSaver::Fail(const std::string& reason) {
    std::string ignored;
    // Closed before removal, because Windows does not delete a file held open like this. With
    // m_open false, the rest of the record's data is ignored.
    CloseFile(m_descriptor, ignored);
    RemoveProvisional(Holder().Ref(), m_provisional);
    m_open = false;
    m_failures.push_back(SaveResult{m_record, Placed::kFailed, std::string(),
                                    "cannot save in '" + Holder().Shown() + "': " + reason});
}

void MessageSaver::Close() {
    if (!m_open || !Flush()) {
        return;
    }
    m_open = false;
    if (m_run.m_writer) {
        m_run.m_writer->Finish(m_writing, ResolvePermissions(m_run.Top().Files()));
        // The writer chooses the provisional name, so it is empty until Settle fills it in.
        m_files.push_back(ProvisionalFile{m_record, std::string(), std::string()});
        m_written.push_back(std::move(m_writing));
        return;
    }
    std::string reason;
    if (!FinishProvisional(m_descriptor, ResolvePermissions(m_run.Top().Files()), reason)) {
        RemoveProvisional(Holder().Ref(), m_provisional);
        m_failures.push_back(SaveResult{m_record, Placed::kFailed, std::string(),
                                        "cannot save in '" + Holder().Shown() + "': " + reason});
        return;
    }
    m_files.push_back(ProvisionalFile{m_record, m_provisional, std::string()});
}

// Waits for the writer, then sorts its files into those written, which stay in m_files with their
// names, and those that failed, which become failures. Without a writer m_written is empty and
// closing the open file is enough.
void MessageSaver::Settle() {
    Close();
    if (m_written.empty()) {
        return;
    }
    m_run.m_writer->WaitFor(m_written);
    std::vector<ProvisionalFile> written;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const FileWriter::File& file = *m_written[i];
        if (!file.failed) {
            m_files[i].provisional = file.provisional;
            written.push_back(std::move(m_files[i]));
            continue;
        }
        // The file was created before the failure, so its partial content has to be removed.
        if (file.made) {
            RemoveProvisional(Holder().Ref(), file.provisional);
        }
        m_failures.push_back(SaveResult{
            m_files[i].record, Placed::kFailed, std::string(),
            file.noFolder ? file.reason
                          : "cannot save in '" + Holder().Shown() + "': " + file.reason});
    }
    m_files = std::move(written);
    m_written.clear();
}

// Close leaves localName empty; through this reference the caller can set it before Place.
std::vector<ProvisionalFile>& MessageSaver::Files() {
    Settle();
    return m_files;
}

// Results list the placed files first and then the failures, so match them by `record`, not by
// position. Both lists are emptied, so a second call does not report them again. The message's
// folder goes if nothing was saved in it.
std::vector<SaveResult> MessageSaver::Place() {
    Settle();
    std::vector<SaveResult> results;
    if (!m_files.empty()) {
        results = m_run.Place(m_ticket, Holder(), Holder(), m_files);
        m_files.clear();
    }
    for (const SaveResult& result : results) {
        m_saved = m_saved || result.placed == Placed::kSaved;
    }
    if (!m_saved) {
        m_folder.RemoveIfMadeAndEmpty(m_run.Top());
    }
    results.insert(results.end(), m_failures.begin(), m_failures.end());
    m_failures.clear();
    return results;
}

}  // namespace zuattach::cli
