// `scan --extract` over a run: the folder named, the order in which the messages' folders and
// files get their names, and the files of one message while it is scanned.
//
// A message is scanned once. When its first attachment's content comes, in its turn (the order
// of the input, whatever the number of workers) its folder is named from its header and made
// (or the folder of that name opened); each attachment's content goes to a provisional file
// (mode 0600) there, as the scanner hands it over; once the message is scanned, its list gives
// the local names, and each file is renamed to its name by a rename that never replaces what is
// there. With --flat (or one message file) the files are in the folder named, and they take
// their names in the message's turn once it is scanned. So the names are the same with -j 1 and
// -j 8, a message without attachments leaves no folder, and a file has its name only once it is
// complete; a signal removes the provisional files (platform.h).
#ifndef ZUATTACH_TOOL_EXTRACT_RUN_H
#define ZUATTACH_TOOL_EXTRACT_RUN_H

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/failure.h"
#include "scan/file_writer.h"
#include "scan/save_folder.h"

namespace zuattach::cli {

struct ExtractChoices {
    std::string folder;  // DIR
    ExistingName existing = ExistingName::kNumber;
    bool flat = false;  // every file in DIR, names unique across the messages
    // Of files: --mode, or 0666 less the umask.
    Permissions files{false, 0666};
    // The run has one worker: a thread of its own writes the files (FileWriter).
    bool writerThread = false;
};

// What a message's folder is named by.
struct MessageNaming {
    // Where it comes from, for a message without Message-ID: a Maildir's unique name (its file
    // name up to the flags), another file's name, or an mbox's name and "#N".
    std::string origin;
    std::string messageId;
    std::string subject;
    bool hasDate = false;
    std::uint32_t date = 0;  // seconds since 1970 UTC
};

// The name of a message's folder before it is made unique: the date (UTC), the subject as a
// local name (cut to 80 bytes) and eight hex digits of a hash (FNV-1a) of the Message-ID, or of
// the origin without one: "2023-11-14 Protokoll der Sitzung 3fa2c1d0". Stable when a Maildir
// grows or a message's flags change, readable, and a local name.
std::string MessageFolderName(const MessageNaming& naming);

// `base` numbered for a second folder of its name: "BASE (2)", cut to the 200 bytes of a local
// name.
std::string NumberedFolderName(const std::string& base, std::uint64_t number);

// The unique name of a Maildir file: its name up to the flags (":2,S", "!2,S" where ':' cannot
// stand in a name).
std::string MaildirUniqueName(const std::string& fileName);

// A provisional file of a message, complete, waiting for its name.
struct ProvisionalFile {
    std::size_t record = 0;  // its record in the message's list
    std::string provisional;
    std::string localName;  // the record's X-ZU-Local-Name
};

// What became of a record's content.
struct SaveResult {
    std::size_t record = 0;
    Placed placed = Placed::kFailed;
    std::string savedAs;  // kSaved: its path below DIR, with '/'
    std::string failure;  // kFailed: why, for the user
};

class ExtractRun;
class MessageSaver;

// A message's turn in the run, taken in input order; given up when it goes, if Place did not.
class ExtractTicket {
  public:
    bool OwnFolder() const { return m_ownFolder; }
    ~ExtractTicket();
    ExtractTicket(const ExtractTicket&) = delete;
    ExtractTicket& operator=(const ExtractTicket&) = delete;

    ExtractRun& Run() const { return m_run; }

  private:
    friend class ExtractRun;
    ExtractTicket(ExtractRun& run, std::uint64_t turn, bool ownFolder)
        : m_run(run), m_turn(turn), m_ownFolder(ownFolder) {}

    ExtractRun& m_run;
    const std::uint64_t m_turn;
    const bool m_ownFolder;
    bool m_passed = false;
};

class ExtractRun {
  public:
    // Opens (or makes) the folder named; on the calling thread, before threads start (it reads
    // the umask).
    Status Open(const ExtractChoices& choices);

    // The next turn, in input order. `ownFolder`: the message gets a folder of its own, unless
    // the run is --flat.
    std::unique_ptr<ExtractTicket> Ticket(bool ownFolder);

    // The folder named.
    const SaveFolder& Top() const { return m_top; }
    // Whether a thread of its own writes the files.
    bool HasWriter() const { return m_writer != nullptr; }

  private:
    friend class ExtractTicket;
    friend class MessageSaver;
    // In the ticket's turn (after every earlier ticket's): names the message's folder and makes
    // it, or opens the one of that name there, into `folder`; gives up the turn.
    Status MakeMessageFolder(ExtractTicket& ticket, const MessageNaming& naming,
                             SaveFolder& folder);
    // Gives each provisional file of `from` its name in `to` (the folder named in the ticket's
    // turn, which it gives up; a message's own folder at once).
    std::vector<SaveResult> Place(ExtractTicket& ticket, const SaveFolder& from,
                                  const SaveFolder& to, const std::vector<ProvisionalFile>& files);
    void Wait(std::uint64_t turn);
    void Pass(std::uint64_t turn);

    ExtractChoices m_choices;
    SaveFolder m_top;
    std::unique_ptr<FileWriter> m_writer;  // with writerThread, when a thread could be had
    // In turn only: the names of the messages' folders, and of the files in the folder named.
    NameRegistry m_folderNames;
    NameRegistry m_topNames;

    std::mutex m_mutex;
    std::map<std::uint64_t, std::condition_variable*> m_waiting;  // by the turn waited for
    std::uint64_t m_nextTicket = 0;
    std::uint64_t m_turn = 0;               // the turn that runs, or is next
    std::set<std::uint64_t> m_passedEarly;  // turns given up before theirs came
};

// The files of one message while it is scanned, made as the scanner asks for each record's
// content (ZuContentOpener): each is finished when the next record is asked for, or by Place.
// Writes are gathered so that a file gets at most two write calls per 64 KiB, whatever the
// pieces; with the run's writer they are written on its thread, and a failure is known once
// the files are settled (Files, Place). Provisional files not placed are removed when the saver
// goes, and a folder made for the message that holds nothing.
class MessageSaver {
  public:
    MessageSaver(ExtractRun& run, ExtractTicket& ticket) : m_run(run), m_ticket(ticket) {}
    ~MessageSaver();
    MessageSaver(const MessageSaver&) = delete;
    MessageSaver& operator=(const MessageSaver&) = delete;

    // What the message's folder is named by: filled in before the first Open, from the
    // message's header.
    MessageNaming& Naming() { return m_naming; }

    // The file before is finished; a provisional file is made for `record` when `save`.
    void Open(std::size_t record, bool save);
    // The next piece of the open record's content; a failure removes its file and is kept.
    void Write(const char* data, std::size_t size);

    // Whether a file was made for a record.
    bool HasFiles() const { return !m_files.empty() || m_open; }
    // The complete files, whose local names the caller fills in before Place; with the run's
    // writer, once it has written them.
    std::vector<ProvisionalFile>& Files();
    // Gives each file its name; one result per file, then one per record whose content could
    // not be saved.
    std::vector<SaveResult> Place();

  private:
    void Close();
    bool Flush();
    void Fail(const std::string& reason);
    // Every file closed and, with the run's writer, written: those that failed are removed and
    // become failures.
    void Settle();
    const SaveFolder& Holder() const;

    ExtractRun& m_run;
    ExtractTicket& m_ticket;
    MessageNaming m_naming;
    SaveFolder m_folder;  // the message's own, once made
    bool m_folderTried = false;
    bool m_saved = false;  // a file has its name in m_folder
    Status m_folderFailure;
    std::vector<ProvisionalFile> m_files;
    std::vector<std::shared_ptr<FileWriter::File>> m_written;  // of m_files, with a writer
    std::vector<SaveResult> m_failures;
    bool m_open = false;
    std::size_t m_record = 0;
    std::string m_provisional;
    int m_descriptor = -1;
    std::shared_ptr<FileWriter::File> m_writing;  // the open file, with a writer
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
};

}  // namespace zuattach::cli

#endif  // ZUATTACH_TOOL_EXTRACT_RUN_H
