#include "ZombileTools/SaveFile.h"

#include "zge/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    // Per process, so two programs saving into one folder never write the same temporary file.
    const std::string temp = path + ".tmp-" + std::to_string(static_cast<long>(::getpid()));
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
    if (ops.rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ops.unlink(temp.c_str());
        return fail(path, "rename", err);
    }
    // Make the rename itself durable. The new file is already whole under its name, so a folder that
    // cannot be synced (some file systems refuse) does not make the save fail.
    int dir = ops.open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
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
    int fd = ops.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            result.unreadable = true;
            zge::logError("save: cannot open %s: %s", path.c_str(), std::strerror(errno));
        }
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
