// Saves interrupted at every system call leave the old or the new file whole.
#include "saves/save_test_fixture.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

enum class Op { Write, Fsync, Close, Rename };

// Fails the n-th call of one kind. In "crash" mode every call after the failing one is refused too,
// as when the process dies there: nothing is cleaned up.
struct Injector {
    Op op = Op::Write;
    int failAt = 0;
    bool crash = false;
    size_t chunk = 100;  // short writes, so a record takes many write calls
    int seen = 0;
    bool dead = false;

    bool hit(Op o)
    {
        if (dead)
            return true;
        if (o != op)
            return false;
        if (++seen != failAt)
            return false;
        dead = crash;
        return true;
    }
};
Injector g_inj;

int fOpen(const char* p, int f, mode_t m)
{
    if (g_inj.dead) {
        errno = EIO;
        return -1;
    }
    return ::open(p, f, m);
}
ssize_t fWrite(int fd, const void* d, size_t n)
{
    if (g_inj.hit(Op::Write)) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, d, n < g_inj.chunk ? n : g_inj.chunk);
}
int fFsync(int fd)
{
    if (g_inj.hit(Op::Fsync)) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}
int fClose(int fd)
{
    // The descriptor is released even when the call reports an error, as close() does.
    bool fail = g_inj.hit(Op::Close);
    ::close(fd);
    if (fail) {
        errno = EIO;
        return -1;
    }
    return 0;
}
int fRename(const char* a, const char* b)
{
    if (g_inj.hit(Op::Rename)) {
        errno = EIO;
        return -1;
    }
    return ::rename(a, b);
}
int fUnlink(const char* p)
{
    if (g_inj.dead)
        return -1;
    return ::unlink(p);
}
const QD_SaveFileOps kInjecting = {fOpen, fWrite, fFsync, fClose, fRename, fUnlink};

} // namespace

TEST_F(SaveTest, SaveInterruptedAtEveryCallLeavesOldOrNewFileWhole)
{
    gameHistoryData.goldMoney = 111;
    std::memset(gameHistoryData.heroData, 0x11, sizeof gameHistoryData.heroData);
    ASSERT_TRUE(saveGameData());
    const std::string oldBytes = fileBytes("zombieData.dat");

    gameHistoryData.goldMoney = 222;
    std::memset(gameHistoryData.heroData, 0x22, sizeof gameHistoryData.heroData);
    const std::string newBytes = recordBytes(&gameHistoryData, GAME_DATA_SIZE);

    QD_setSaveFileOps(&kInjecting);
    int runs = 0;
    for (bool crash : {false, true}) {
        for (Op op : {Op::Write, Op::Fsync, Op::Close, Op::Rename}) {
            for (int n = 1;; ++n) {
                writeFile("zombieData.dat", oldBytes);
                g_inj = Injector{op, n, crash};
                bool ok = saveGameData();
                bool injected = g_inj.seen >= n;
                const std::string now = fileBytes("zombieData.dat");
                ASSERT_TRUE(now == oldBytes || now == newBytes) << "op " << int(op) << " n " << n;
                if (ok) {
                    EXPECT_EQ(now, newBytes);
                }
                if (injected && !ok && !crash) {
                    EXPECT_FALSE(leftoverTemp()) << "temporary file left after a clean failure";
                }
                ++runs;
                if (!injected)
                    break;  // the save ran past its last call of this kind
                ASSERT_LT(n, 100);
            }
        }
    }
    EXPECT_GT(runs, 2 * (16 + 2 + 2 + 1));  // 16 short writes per record, plus the other calls

    // Even after a crash left the temporary file behind, the next read and save are normal.
    QD_setSaveFileOps(nullptr);
    resetAllGameData();
    ASSERT_TRUE(readGameData());
    EXPECT_TRUE(gameHistoryData.goldMoney == 111 || gameHistoryData.goldMoney == 222);
    EXPECT_TRUE(saveGameData());
}

TEST_F(SaveTest, ShortAndZeroWritesAreNotReportedAsSuccess)
{
    QD_SaveFileOps zeroWrites = QD_systemSaveFileOps();
    zeroWrites.write = [](int, const void*, size_t) -> ssize_t { return 0; };
    QD_setSaveFileOps(&zeroWrites);
    EXPECT_FALSE(saveGameData());
    EXPECT_FALSE(exists("zombieData.dat"));
    EXPECT_FALSE(leftoverTemp());
    EXPECT_EQ(errors.size(), 1u);

    // Writes that take a few bytes at a time still complete the record.
    QD_SaveFileOps trickle = QD_systemSaveFileOps();
    trickle.write = [](int fd, const void* d, size_t n) -> ssize_t { return ::write(fd, d, n < 7 ? n : 7); };
    QD_setSaveFileOps(&trickle);
    gameHistoryData.killCount = 31337;
    EXPECT_TRUE(saveGameData());
    EXPECT_EQ(fileBytes("zombieData.dat"), recordBytes(&gameHistoryData, GAME_DATA_SIZE));
}

TEST_F(SaveTest, EveryFileSavesAtomically)
{
    // A failed rename must leave each of the six files as it was.
    setPhysicalDataLoaded(true);
    ASSERT_TRUE(saveGameData() && savePhysicalData() && saveBeginnerGuideData() && saveShopData() &&
                saveArchievementData() && saveDayLoginGiftData());
    const char* names[] = {"zombieData.dat", "zombieDataPhySi.dat", "zombieDataGuide.dat",
                           "zombieShopData_xxx.dat", "zombieArchieveData.dat", "zombieDayLoginGiftData.dat"};
    std::vector<std::string> before;
    for (const char* n : names)
        before.push_back(fileBytes(n));

    gameHistoryData.goldMoney = 1;
    physicalForce = 2;
    beginnerGuideData.isHavePlayedSplash = 1;
    m_datas[0].weaponLevel = 3;
    ArchievePullDownMark[0] = 1;
    dayLoginGiftKeep.claimed[0] = 1;
    QD_SaveFileOps noRename = QD_systemSaveFileOps();
    noRename.rename = [](const char*, const char*) -> int {
        errno = EXDEV;
        return -1;
    };
    QD_setSaveFileOps(&noRename);
    EXPECT_FALSE(saveGameData());
    EXPECT_FALSE(savePhysicalData());
    EXPECT_FALSE(saveBeginnerGuideData());
    EXPECT_FALSE(saveShopData());
    EXPECT_FALSE(saveArchievementData());
    EXPECT_FALSE(saveDayLoginGiftData());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(fileBytes(names[i]), before[i]) << names[i];
    EXPECT_EQ(errors.size(), 6u);
}
