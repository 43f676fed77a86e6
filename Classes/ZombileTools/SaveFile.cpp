#include "ZombileTools/SaveFile.h"

#include "zge/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int sysOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t sysWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int sysFsync(int fd) { return ::fsync(fd); }
int sysClose(int fd) { return ::close(fd); }
int sysRename(const char* from, const char* to) { return ::rename(from, to); }
int sysUnlink(const char* path) { return ::unlink(path); }

const QD_SaveFileOps kSystemOps = {sysOpen, sysWrite, sysFsync, sysClose, sysRename, sysUnlink};
const QD_SaveFileOps* g_ops = &kSystemOps;

std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A save file that is a symbolic link is saved through it: the link stays and its target gets the
// new bytes (replacing the link by a plain file would leave the target holding the old save).
std::string followLinks(const std::string& path)
{
    std::string target = path;
    for (int hops = 0; hops < 16; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        std::vector<char> buf(4096);
        ssize_t n = ::readlink(target.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0)
            return target;
        std::string next(buf.data(), static_cast<size_t>(n));
        target = next[0] == '/' ? next : folderOf(target) + "/" + next;
    }
    return target;
}

bool fail(const std::string& path, const char* what, int err)
{
    zge::logError("save: cannot write %s (%s: %s); the previous file is kept", path.c_str(), what,
                  std::strerror(err));
    return false;
}

} // namespace

const QD_SaveFileOps& QD_systemSaveFileOps() { return kSystemOps; }

void QD_setSaveFileOps(const QD_SaveFileOps* ops) { g_ops = ops ? ops : &kSystemOps; }

bool QD_saveFileAtomically(const std::string& path, const void* data, size_t size)
{
    if (path.empty()) {
        zge::logError("save: no file name");
        return false;
    }
    const QD_SaveFileOps& ops = *g_ops;
    const std::string target = followLinks(path);
    // Per process, so two programs saving into one folder never write the same temporary file.
    const std::string temp = target + QD_kSaveTempMark + std::to_string(static_cast<long>(::getpid()));
    int fd = ops.open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(path, "create", errno);

    const char* p = static_cast<const char*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t n = ops.write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A zero-byte write is a full disk that did not say so.
            int err = n < 0 ? errno : ENOSPC;
            ops.close(fd);
            ops.unlink(temp.c_str());
            return fail(path, "write", err);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (ops.fsync(fd) != 0) {
        int err = errno;
        ops.close(fd);
        ops.unlink(temp.c_str());
        return fail(path, "flush", err);
    }
    if (ops.close(fd) != 0) {
        int err = errno;
        ops.unlink(temp.c_str());
        return fail(path, "close", err);
    }
    if (ops.rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ops.unlink(temp.c_str());
        return fail(path, "rename", err);
    }
    // Make the rename itself durable. The new file is already whole under its name, so a folder that
    // cannot be synced (some file systems refuse) does not make the save fail.
    int dir = ops.open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
        ops.fsync(dir);
        ops.close(dir);
    }
    return true;
}

QD_ReadResult QD_readFileInto(const std::string& path, void* record, size_t size)
{
    QD_ReadResult result;
    if (path.empty())
        return result;
    const QD_SaveFileOps& ops = *g_ops;
    // Without blocking: a FIFO put where a save file belongs would otherwise hold the start for ever.
    int fd = ops.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            result.unreadable = true;
            zge::logError("save: cannot open %s: %s", path.c_str(), std::strerror(errno));
        }
        return result;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Not a file (a FIFO, a device, a folder): it holds no saved game; the next save replaces it.
        ops.close(fd);
        zge::logError("save: %s is not a regular file; it is ignored", path.c_str());
        return result;
    }
    // Read into a scratch buffer so that a failed read leaves the record untouched; one byte more
    // tells a longer file.
    std::vector<char> buffer(size + 1);
    size_t got = 0;
    int err = 0;
    while (got < buffer.size()) {
        ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = errno;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ops.close(fd);
    if (err != 0) {
        result.unreadable = true;
        zge::logError("save: cannot read %s: %s", path.c_str(), std::strerror(err));
        return result;
    }
    result.longer = got > size;
    result.bytesRead = got > size ? size : got;
    std::memcpy(record, buffer.data(), result.bytesRead);
    result.existed = true;
    return result;
}
