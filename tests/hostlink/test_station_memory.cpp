// The memory the station may take: its control group's limit read from a
// folder laid out as the system lays out /proc and /sys/fs/cgroup (the
// version 2 hierarchy, version 1's memory controller, both at once, a
// container's view), and the import's ceiling of the lesser of it and the
// physical memory.

#include "hostlink/station_memory.h"
#include "hostlink/tournament_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks two calculations: the memory limit found by following the group and mount tables to limit
// files, and the import ceiling worked out from that limit and the physical memory. The first test
// writes each case's files into a fresh temporary folder and passes that folder as the root, so
// the results don't depend on the machine. The second feeds in plain numbers, then checks the
// running machine only against bounds that hold anywhere. Sizes are in bytes, and the 64-bit type
// matters: 65536 * MiB is 2^36, too big for an int.
constexpr qint64 MiB = 1024 * 1024;

const char *const UnifiedMount = "42 32 0:39 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:9 - cgroup2 "
                                 "cgroup2 rw,nsdelegate,memory_recursiveprot\n";
// In version 1 the file system type is plain cgroup, and the controller is named only in the
// options at the end of the line.
const char *const MemoryMount = "36 32 0:33 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n";
// Mounts that must not be taken for the memory hierarchy: the tmpfs has the same mount point as
// UnifiedMount, and the cpu line differs from MemoryMount by its controller.
const char *const OtherMounts = "22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
                                "32 23 0:29 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
                                "33 32 0:30 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n";

struct TGroupCase {
    const char *Name;
    // File under the folder, and its text.
    std::map<QString, QByteArray> Files;
    // Expected result in bytes; 0 stands for no limit, whether it is absent, unlimited or
    // unreadable.
    qint64 Limit;
};

TEST(StationMemory, TheControlGroupsLimitIsReadAsTheSystemLaysItOut)
{
    // Where the mount's root is the group itself, the group's path is dropped and memory.max is
    // read at the mount point. In the mount table a blank is written as \040, while the folder on
    // disk has a real blank. The climbing group would lead from /sys/fs/cgroup to /sys/etc, where
    // a 1 MiB limit is planted, so a reader that followed it would return 1048576 instead of 0.
    const TGroupCase cases[] = {
        {"version 2, the limit on the group above",
         {{"proc/self/cgroup", "0::/user.slice/session-1.scope\n"},
          {"proc/self/mountinfo", QByteArray(OtherMounts) + UnifiedMount},
          {"sys/fs/cgroup/user.slice/session-1.scope/memory.max", "max\n"},
          {"sys/fs/cgroup/user.slice/memory.max", "4294967296\n"}},
         4096 * MiB},
        {"version 2, the least of the group and those above it",
         {{"proc/self/cgroup", "0::/a/b\n"},
          {"proc/self/mountinfo", UnifiedMount},
          {"sys/fs/cgroup/a/b/memory.max", "1073741824\n"},
          {"sys/fs/cgroup/a/memory.max", "2147483648\n"}},
         1024 * MiB},
        {"version 2, a container that sees its group as the root",
         {{"proc/self/cgroup", "0::/\n"},
          {"proc/self/mountinfo", UnifiedMount},
          {"sys/fs/cgroup/memory.max", "805306368\n"}},
         768 * MiB},
        {"version 2, a container whose mount is its own group",
         {{"proc/self/cgroup", "0::/system.slice/docker-1f.scope\n"},
          {"proc/self/mountinfo", "50 40 0:39 /system.slice/docker-1f.scope /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"},
          {"sys/fs/cgroup/memory.max", "2147483648\n"}},
         2048 * MiB},
        {"version 2, no limit anywhere",
         {{"proc/self/cgroup", "0::/user.slice\n"},
          {"proc/self/mountinfo", UnifiedMount},
          {"sys/fs/cgroup/user.slice/memory.max", "max\n"}},
         0},
        {"version 2, mounted where systems mount it, no mount table",
         {{"proc/self/cgroup", "0::/svc\n"}, {"sys/fs/cgroup/svc/memory.max", "536870912\n"}},
         512 * MiB},
        // This workplace's own layout: version 1 for memory, version 2
        // without its memory controller beside it.
        {"version 1 beside version 2",
         {{"proc/self/cgroup", "9:name=systemd:/\n4:memory:/process_api/f6ae7\n1:cpu:/\n0::/\n"},
          {"proc/self/mountinfo", QByteArray(OtherMounts) + MemoryMount +
                                      "42 32 0:39 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n"},
          {"sys/fs/cgroup/memory/process_api/f6ae7/memory.limit_in_bytes", "1610612736\n"},
          {"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"}},
         1536 * MiB},
        {"version 1, unlimited",
         {{"proc/self/cgroup", "4:memory:/process_api/f6ae7\n"},
          {"proc/self/mountinfo", MemoryMount},
          {"sys/fs/cgroup/memory/process_api/f6ae7/memory.limit_in_bytes", "9223372036854771712\n"},
          {"sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"}},
         0},
        {"version 1, its controller among others",
         {{"proc/self/cgroup", "3:cpu,memory:/job\n"},
          {"proc/self/mountinfo", "36 32 0:33 / /sys/fs/cgroup/cpu,memory rw - cgroup cgroup rw,cpu,memory\n"},
          {"sys/fs/cgroup/cpu,memory/job/memory.limit_in_bytes", "3221225472"}},
         3072 * MiB},
        {"a mount point with a blank",
         {{"proc/self/cgroup", "0::/g\n"},
          {"proc/self/mountinfo", "42 32 0:39 / /sys/fs/cg\\040two rw - cgroup2 cgroup2 rw\n"},
          {"sys/fs/cg two/g/memory.max", "268435456\n"}},
         256 * MiB},
        {"no control group file", {}, 0},
        {"what is no limit",
         {{"proc/self/cgroup", "0::/g\n"},
          {"proc/self/mountinfo", UnifiedMount},
          {"sys/fs/cgroup/g/memory.max", "lots\n"}},
         0},
        {"a group that climbs out of its mount",
         {{"proc/self/cgroup", "0::/../../etc\n"},
          {"proc/self/mountinfo", UnifiedMount},
          {"sys/etc/memory.max", "1048576\n"}},
         0},
    };
    for (const TGroupCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Made anew for each case and removed at the end of the pass, so one case's files can't
        // supply a limit to the next.
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        for (const auto &[name, text] : c.Files) {
            const QString path = root.filePath(name);
            // Opening a file for writing doesn't create its folders, so they are made first.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            // Leaves scope before the limit is read; its destructor closes the file and flushes
            // the buffered text.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        EXPECT_EQ(ControlGroupMemoryLimit(root.path()), c.Limit);
    }
}

TEST(StationMemory, TheCeilingIsAQuarterOfTheLesserOfTheMachineAndItsGroup)
{
    const struct {
        // In bytes; a 0 in Physical or Group means unknown and must not win as the lesser value.
        // With 0 and 6144 MiB the ceiling is 6144 / 4 = 1536 MiB.
        qint64 Physical, Group, Ceiling;
    } cases[] = {
        {24576 * MiB, 0, ImportMemoryCap},            // no group limit: the machine's
        {24576 * MiB, 3072 * MiB, 768 * MiB},         // a container of 3 GiB
        {24576 * MiB, 1024 * MiB, ImportMemoryFloor}, // of 1 GiB: the floor
        {4096 * MiB, 65536 * MiB, 1024 * MiB},        // a group above the machine
        {0, 6144 * MiB, 1536 * MiB},                  // the machine does not tell
        {0, 0, ImportMemoryFloor},                    // neither does
    };
    for (const auto &c : cases)
        EXPECT_EQ(ImportMemoryCeiling(StationMemory(c.Physical, c.Group)), c.Ceiling)
            << c.Physical / MiB << " MiB, group " << c.Group / MiB << " MiB";
    // This station's: within the floor and the cap, and no more than a
    // quarter of what its group allows.
    const qint64 group = ControlGroupMemoryLimit();
    EXPECT_GE(ImportMemoryCeiling(), ImportMemoryFloor);
    EXPECT_LE(ImportMemoryCeiling(), ImportMemoryCap);
    // Skips a group of 0, which is no limit, and small groups whose quarter is below the floor:
    // there the floor wins and the ceiling may rightly exceed a quarter.
    if (group > 4 * ImportMemoryFloor) {
        EXPECT_LE(ImportMemoryCeiling(), group / 4);
    }
}

} // namespace
