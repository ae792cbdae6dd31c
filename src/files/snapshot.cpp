#include "files/snapshot.h"

#include "core/machine.h"

namespace korvane {

const SnapshotField kSnapshotFieldTable[kSnapshotFieldCount] = {};
SnapshotResult SaveSnapshot(Machine& m, const std::string& path) { (void)m; (void)path; return SnapshotResult::kCannotOpen; }
SnapshotResult RestoreSnapshot(Machine& m, const std::string& path) { (void)m; (void)path; return SnapshotResult::kCannotOpen; }
std::string QuickSnapshot(Machine& m) { (void)m; return ""; }
void QuickRestore(Machine& m) { (void)m; }

}  // namespace korvane
