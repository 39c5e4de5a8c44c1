/*
 * Opens a folder by going down the line from the walk's argument to it, comparing identities on
 * the way to notice a folder that was replaced. Every opening call goes through Reach, which
 * reuses the handles in m_held that lie on the new line and closes the others. m_held keeps
 * pointers to the WalkFolder objects, so these must stay in place while held.
 */
#include "mailbox/folder_opener.h"

namespace zuattach::cli {

FolderOutcome FolderOpener::Open(const WalkFolder& folder, const FolderHandle*& handle,
                                 std::string& reason) {
    return Reach(folder, nullptr, handle, reason);
}

FolderOutcome FolderOpener::OpenFirst(WalkFolder& folder, const FolderHandle*& handle,
                                      std::string& reason) {
    // With the address of the identity, Reach records what it finds for this folder; those above
    // it are still compared.
    return Reach(folder, &folder.identity, handle, reason);
}

ReadOutcome FolderOpener::OpenFile(const WalkFolder& folder, const std::string& name,
                                   std::FILE*& stream, std::string& reason) {
    const FolderHandle* handle = nullptr;
    switch (Reach(folder, nullptr, handle, reason)) {
        case FolderOutcome::kOpened:
            return OpenFileIn(*handle, name, stream, reason);
        case FolderOutcome::kNotFolder:
            return ReadOutcome::kNotRegular;
        case FolderOutcome::kFailed:
            break;
    }
    return ReadOutcome::kFailed;
}

void FolderOpener::Close() {
    while (!m_held.empty()) {
        DropLast();
    }
}

FolderOutcome FolderOpener::Reach(const WalkFolder& folder, FileIdentity* first,
                                  const FolderHandle*& handle, std::string& reason) {
    if (!m_held.empty() && m_held.back().folder == &folder) {
        handle = &m_held.back().handle;
        return FolderOutcome::kOpened;
    }
    // The line from the argument down to `folder`, by depth.
    std::vector<const WalkFolder*> line(folder.depth + 1);
    // Relies on each depth being the parent's plus one: depth 2 fills line[2], line[1] and
    // line[0].
    for (const WalkFolder* at = &folder; at != nullptr; at = at->parent) {
        line[at->depth] = at;
    }
    // What is open on that line stays open; the rest is closed.
    while (!m_held.empty()) {
        const WalkFolder* held = m_held.back().folder;
        // If the deepest held folder is on the line, so are those before it. Going from a/b/c to
        // a/b/d closes only c.
        if (held->depth < line.size() && line[held->depth] == held) {
            break;
        }
        DropLast();
    }
    for (std::size_t depth = m_held.empty() ? 0 : m_held.back().folder->depth + 1;
         depth < line.size(); ++depth) {
        const WalkFolder& next = *line[depth];
        FolderHandle opened;
        FileIdentity identity;
        const FolderOutcome outcome =
            depth == 0 ? OpenNamedFolder(next.path, opened, identity, reason)
                       : OpenFolderIn(m_held.back().handle, next.name, opened, identity, reason);
        if (outcome != FolderOutcome::kOpened) {
            return outcome;
        }
        if (first != nullptr && &next == &folder) {
            *first = identity;
        } else if (!(identity == next.identity)) {
            // Not in m_held yet, so it has to be closed here.
            CloseFolderHandle(opened);
            return FolderOutcome::kNotFolder;
        }
        Hold(next, opened);
    }
    handle = &m_held.back().handle;
    return FolderOutcome::kOpened;
}

void FolderOpener::Hold(const WalkFolder& folder, const FolderHandle& handle) {
    // The folder nearest the argument goes first, because going deeper needs only the last handle.
    // With depths 0 to 7 held, adding depth 8 leaves 1 to 8.
    if (m_held.size() == kFoldersKept) {
        CloseFolderHandle(m_held.front().handle);
        m_held.erase(m_held.begin());
    }
    m_held.push_back(Held{&folder, handle});
}

void FolderOpener::DropLast() {
    CloseFolderHandle(m_held.back().handle);
    m_held.pop_back();
}

}  // namespace zuattach::cli
