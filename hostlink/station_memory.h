#pragma once
// What memory this station may take: the machine's physical memory, and
// the limit of the control group the process runs in (a container's, or a
// service's), whichever is less. The import's ceiling is a share of it
// (tournament_import.h).

#include <QString>
#include <QtGlobal>

// The machine's physical memory in bytes; 0 when the system does not tell.
qint64 PhysicalMemory();

// The memory limit of the station's control group in bytes, read from the
// files under root as the system lays them out ("/": this machine's; a
// test gives a folder laid out alike): /proc/self/cgroup names the group
// of each hierarchy, /proc/self/mountinfo where the hierarchy is mounted
// (else where systems mount it, /sys/fs/cgroup). A version 2 hierarchy
// gives memory.max, the memory controller of version 1 memory.limit_in_bytes,
// of the group and of each group above it up to the hierarchy's mount: the
// least of them. 0 when none sets a limit ("max", or version 1's
// "unlimited", a number near 2^63) or none can be read.
qint64 ControlGroupMemoryLimit(const QString &root = QStringLiteral("/"));

// The lesser of the two that are known (above 0); 0 when neither is.
qint64 StationMemory(qint64 physicalMemory, qint64 groupLimit);
