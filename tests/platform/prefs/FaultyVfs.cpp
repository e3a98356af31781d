/*
 * Wraps the SQLite file layer the store uses and passes calls on to it, except that reads of a
 * main database past its first page fail while a counter lasts. Register copies the base layer
 * once under a new name, Open puts a File in front of each real one, and kMethods routes SQLite
 * through the functions here. The counters are shared by all files of the layer, and a new
 * FaultyVfs sets them afresh.
 */
#include "FaultyVfs.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/prefs/Disk.h"

namespace vk::prefs::test {
namespace {

int failingReads = 0;
int failed = 0;
sqlite3_vfs* base = nullptr;

// SQLite sees the first member, so a pointer to it is also a pointer to the File. The base layer's
// own file object lies directly behind this struct, which is where Real points.
struct File {
  sqlite3_file file;
  bool mainDb;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* f) {
  return reinterpret_cast<File*>(f);
}

int Close(sqlite3_file* f) {
  return Of(f)->Real()->pMethods->xClose(Of(f)->Real());
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  // Logs and other files are left alone. With a count of 1, the first matching read fails and a
  // retry gets through.
  if (Of(f)->mainDb && offset >= 1024 && failingReads > 0) {
    --failingReads;
    ++failed;
    return SQLITE_IOERR_READ;
  }
  return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), out, amount, offset);
}
int Write(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
  return Of(f)->Real()->pMethods->xWrite(Of(f)->Real(), in, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), size);
}
int Sync(sqlite3_file* f, int flags) {
  return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size);
}
int Lock(sqlite3_file* f, int level) {
  return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real());
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real());
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), deleteFlag);
}
// No memory mapping: every page is read through Read.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

// Version 3 tells SQLite that the shared memory functions, which WAL needs, and Fetch and Unfetch
// are present.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = Of(f);
  // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until the
  // real file is open.
  file->file.pMethods = nullptr;
  const int rc = base->xOpen(base, name, file->Real(), flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  file->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  file->file.pMethods = &kMethods;
  return SQLITE_OK;
}

sqlite3_vfs vfs;

void Register() {
  if (base) return;
  base = sqlite3_vfs_find(StoreVfs());
  vfs = *base;
  vfs.zName = FaultyVfs::kName;
  // SQLite allocates this many bytes per file, so it must cover both the wrapper and the base
  // object behind it.
  vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
  vfs.xOpen = Open;
  vfs.pNext = nullptr;
  // The 0 keeps this from becoming the default layer, so connections have to ask for it by name.
  sqlite3_vfs_register(&vfs, 0);
}

}  // namespace

FaultyVfs::FaultyVfs(int reads) {
  Register();
  failingReads = reads;
  failed = 0;
}

FaultyVfs::~FaultyVfs() {
  // The layer stays registered, and with the count at zero it only passes reads through.
  failingReads = 0;
}

int FaultyVfs::Failed() const {
  return failed;
}

}  // namespace vk::prefs::test
