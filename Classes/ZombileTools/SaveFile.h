#ifndef ZOMBIE_SAVEFILE_H
#define ZOMBIE_SAVEFILE_H

// Whole-record file access for the saved game: bounded reads and atomic replacement.
// A save goes to a temporary file in the same folder, is checked byte for byte, flushed to disk and
// renamed over the old file, so a crash or a full disk at any point leaves either the old or the new
// record on disk, never a mix.

#include <cstddef>
#include <string>
#include <sys/types.h>

/// The system calls a save (and the open of a read) goes through. Tests replace them to make the n-th
/// write, flush or rename fail; the game always uses the real ones. Each returns what the POSIX call of that name returns,
/// with errno set on failure.
struct QD_SaveFileOps {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};

/// The real system calls.
const QD_SaveFileOps& QD_systemSaveFileOps();
/// Replaces the operations used by QD_saveFileAtomically (nullptr restores the real ones). The
/// pointed-to table is borrowed and must outlive its use.
void QD_setSaveFileOps(const QD_SaveFileOps* ops);

/// Writes `size` bytes as the new content of `path`. True only when every byte is on disk under that
/// name; on false one log line says why and the previous file (if any) is untouched.
bool QD_saveFileAtomically(const std::string& path, const void* data, size_t size);

/// What follows a save file's name in its temporary file, before the writer's process id.
constexpr const char* QD_kSaveTempMark = ".tmp-";

/// Result of a bounded record read.
struct QD_ReadResult {
    bool existed = false;    ///< the file could be opened and read
    size_t bytesRead = 0;    ///< at most the record size
    bool longer = false;     ///< the file holds more bytes than the record
    bool unreadable = false; ///< the file is there but could not be opened or read (logged)
};

/// Reads at most `size` bytes of `path` into `record`. A shorter file fills only the head of the
/// record and leaves the rest as it was. Opens through the operations above, so tests can refuse it.
QD_ReadResult QD_readFileInto(const std::string& path, void* record, size_t size);

#endif
