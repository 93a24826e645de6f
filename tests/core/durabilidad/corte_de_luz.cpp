// A power cut for the durability harness (tst_corte_de_luz), loaded with LD_PRELOAD into a
// program that runs one operation. It watches the files below the folders named in
// QUORVEX_CORTE_RAICES (separated by ':') and writes to the folder QUORVEX_CORTE_REGISTRO:
//
//   registro.txt   one line per event, in order:
//     C <n> <call> <path>      the n-th call that changes a watched file or folder (write,
//                              truncate, create, rename, link, unlink, mkdir, rmdir, fsync ...)
//     F <n> <inode> <blob>     after the fsync/fdatasync that is call n: the file's contents then
//     D <n> <folder> <blob>    after the fsync of a folder that is call n: its entries then
//     R <n> <label>            the program reported success after call n
//   blobs/<hash>             contents, and folder listings ("<type> <inode> <name>" lines)
//
// At start the watched folders as they are count as on the disk (events "F 0" and "D 0").
// An inode is "<dev>:<ino>:<generation>", the generation counting the files the system created
// with that number, so that a number reused after an unlink is another file.
//
// The harness builds from this what the disk holds after a power cut at call k: every folder as
// its last listing before k says, every file with the contents of its last sync before k (empty
// when it was never synced). Nothing written after the last sync is assumed to have reached the
// disk: the strictest POSIX reading, under which a rename or a new name is on the disk only once
// its folder was synced.
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

// Looks up the next definition of the name after this library, normally the one in libc; calling
// the plain name instead would land in the wrapper again. The pointer is copied with memcpy
// because C++ does not guarantee a cast from an object pointer to a function pointer.
template <typename F> F real(const char *name)
{
    void *symbol = dlsym(RTLD_NEXT, name);
    F f = nullptr;
    std::memcpy(&f, &symbol, sizeof f);
    return f;
}

using OpenFn = int (*)(const char *, int, ...);
using OpenatFn = int (*)(int, const char *, int, ...);
using CloseFn = int (*)(int);
using WriteFn = ssize_t (*)(int, const void *, size_t);
using PwriteFn = ssize_t (*)(int, const void *, size_t, off_t);
using WritevFn = ssize_t (*)(int, const struct iovec *, int);
using PwritevFn = ssize_t (*)(int, const struct iovec *, int, off_t);
using FsyncFn = int (*)(int);
using FtruncateFn = int (*)(int, off_t);
using TruncateFn = int (*)(const char *, off_t);
using RenameFn = int (*)(const char *, const char *);
using RenameatFn = int (*)(int, const char *, int, const char *);
using Renameat2Fn = int (*)(int, const char *, int, const char *, unsigned int);
using LinkFn = int (*)(const char *, const char *);
using LinkatFn = int (*)(int, const char *, int, const char *, int);
using UnlinkFn = int (*)(const char *);
using UnlinkatFn = int (*)(int, const char *, int);
using MkdirFn = int (*)(const char *, mode_t);
using MkdiratFn = int (*)(int, const char *, mode_t);
using RmdirFn = int (*)(const char *);
using FallocateFn = int (*)(int, int, off_t, off_t);
using CopyFileRangeFn = ssize_t (*)(int, off64_t *, int, off64_t *, size_t, unsigned int);
using SyncfsFn = int (*)(int);
using SyncFn = void (*)();

// One tracked descriptor. afterOpen adds entries only for paths below the watched folders, so a
// descriptor without an entry is one the shim ignores.
struct Fd {
    std::string path; // absolute, as opened (the folder for an unnamed file)
    // Decides at a sync whether the folder's entries (D) or the file's contents (F) are recorded.
    bool folder = false;
    bool sync = false; // opened O_SYNC / O_DSYNC: every write is synced
};

// The state shared by all threads. The wrappers reach it through Guard, which holds the mutex, so
// the helpers below take no lock themselves and must be called with it held.
struct State {
    std::mutex mutex;
    // Set on the first attempt at setup, whatever its result, so setup is not tried again.
    bool ready = false;
    // Empty means the shim is off: Guard stays inactive and the wrappers just pass calls on.
    std::vector<std::string> roots;
    std::string out;
    int log = -1;
    // Number of the last counted call. The first one is 1, because 0 marks the state at the start.
    long calls = 0;
    std::map<int, Fd> fds;
    std::map<std::pair<dev_t, ino_t>, unsigned> generations;
};

// Created on first use and never freed, because intercepted calls can arrive before this library's
// own globals are set up and after static objects are destroyed at exit.
State &state()
{
    static State *s = new State;
    return *s;
}

// Depth of the shim's own work on this thread. A wrapper entered while it is above 0 skips the
// lock, since std::mutex is not recursive and a second lock on the same thread would hang. Being a
// counter, it survives nesting.
thread_local int t_inside = 0;

struct Inside {
    Inside() { ++t_inside; }
    ~Inside() { --t_inside; }
};

// Resolves a path as the *at calls do: an absolute path ignores dirfd, and any other is joined to
// the current folder or to the folder behind dirfd. With descriptor 7 opened as /d/a, the path "b"
// gives /d/a/b. When the base cannot be found, the path comes back as given.
std::string absolute(int dirfd, const char *path)
{
    if (!path)
        return {};
    std::string p(path);
    if (!p.empty() && p[0] == '/')
        return p;
    std::string base;
    if (dirfd == AT_FDCWD) {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd))
            return p;
        base = cwd;
    } else {
        auto it = state().fds.find(dirfd);
        if (it != state().fds.end()) {
            base = it->second.path;
        } else {
            // The table holds watched descriptors only, so for any other the kernel's own link is
            // read.
            char link[64];
            char target[4096];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            const ssize_t n = readlink(link, target, sizeof target - 1);
            if (n <= 0)
                return p;
            // readlink does not terminate its result; the buffer was passed one byte short to
            // leave room for this.
            target[n] = 0;
            base = target;
        }
    }
    // An empty path names the descriptor itself, as with AT_EMPTY_PATH.
    return p.empty() ? base : base + "/" + p;
}

// Lexical clean-up ("." and ".." and doubled slashes); the harness's folders hold no links.
std::string clean(const std::string &p)
{
    std::vector<std::string> parts;
    size_t i = 0;
    // Running up to and including p.size() handles the last part, which has no slash after it.
    // "/a//b/../c/." gives the parts a and c, hence "/a/c"; the empty parts come from the leading
    // and the doubled slash.
    while (i <= p.size()) {
        size_t j = p.find('/', i);
        if (j == std::string::npos)
            j = p.size();
        const std::string part = p.substr(i, j - i);
        if (part == "..") {
            // ".." at the top stays at the top, as it does in the file system.
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string r;
    for (const auto &part : parts)
        r += "/" + part;
    return r.empty() ? "/" : r;
}

// The character after the root must be a slash: with the root /d/a, the path /d/a/x is watched and
// /d/ab is not.
bool watched(const std::string &path)
{
    for (const auto &root : state().roots)
        if (path == root ||
            (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/'))
            return true;
    return false;
}

// Writes straight to the descriptor, without a buffer in the process, so lines already logged
// remain if the program ends abruptly. The loop carries on after a short write and gives up on an
// error.
void logLine(const std::string &line)
{
    State &s = state();
    static auto w = real<WriteFn>("write");
    const std::string l = line + "\n";
    size_t done = 0;
    while (done < l.size()) {
        const ssize_t n = w(s.log, l.data() + done, l.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
}

std::string inodeKey(const struct stat &st)
{
    // The map yields 0 for an inode it has not seen, so files present at the start have generation
    // 0 and the first one created under a number has 1.
    const unsigned gen = state().generations[{st.st_dev, st.st_ino}];
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(gen);
}

// Mixes in each byte with an XOR and then a multiplication, the order FNV-1a uses. Overflow wraps,
// which is defined for unsigned numbers, and reading bytes as unsigned char keeps values above 127
// from being sign-extended.
uint64_t fnv(const std::string &data)
{
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Stores contents under a name made from their hash and size, and returns that name for the event
// line. It uses the real open, write and close, so the shim's own files take no call number.
std::string storeBlob(const std::string &data)
{
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%zu", static_cast<unsigned long long>(fnv(data)), data.size());
    const std::string path = state().out + "/blobs/" + name;
    static auto o = real<OpenFn>("open");
    static auto w = real<WriteFn>("write");
    static auto c = real<CloseFn>("close");
    // O_EXCL makes the open fail when the blob already exists; the same contents are then stored
    // once and the name is still returned.
    const int fd = o(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = w(fd, data.data() + done, data.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        c(fd);
    }
    return name;
}

std::string readWhole(int fd)
{
    std::string data;
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        // pread leaves the file offset alone. A plain read would move the position at which the
        // program under test goes on reading or writing.
        const ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n <= 0)
            break;
        data.append(buffer, size_t(n));
        at += n;
    }
    return data;
}

std::string readPath(const std::string &path)
{
    static auto o = real<OpenFn>("open");
    static auto c = real<CloseFn>("close");
    const int fd = o(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string data = readWhole(fd);
    c(fd);
    return data;
}

// "<type> <inode> <name>" per entry, sorted by name.
std::string listing(const std::string &folder)
{
    // Sorting by name makes the text independent of readdir's order, so an unchanged folder gives
    // the same blob again.
    std::map<std::string, std::string> entries;
    DIR *d = opendir(folder.c_str());
    if (!d)
        return {};
    while (dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st = {};
        // lstat describes a link itself, which then gets type 'o'. An entry that disappears after
        // readdir returned it is left out.
        if (lstat((folder + "/" + name).c_str(), &st) != 0)
            continue;
        const char type = S_ISDIR(st.st_mode) ? 'd' : S_ISREG(st.st_mode) ? 'f' : 'o';
        entries[name] = std::string(1, type) + " " + inodeKey(st) + " " + name;
    }
    closedir(d);
    std::string text;
    for (const auto &[name, line] : entries)
        text += line + "\n";
    return text;
}

void recordFile(long n, const std::string &path, int fd)
{
    struct stat st = {};
    // With a descriptor the open file itself is examined, which also works when it has no name;
    // with -1 the path is used. Anything but a regular file is skipped.
    if ((fd >= 0 ? fstat(fd, &st) : stat(path.c_str(), &st)) != 0 || !S_ISREG(st.st_mode))
        return;
    const std::string data = fd >= 0 ? readWhole(fd) : readPath(path);
    // The blob is written while this line is being put together, so it comes before the log line
    // that names it.
    logLine("F " + std::to_string(n) + " " + inodeKey(st) + " " + storeBlob(data));
}

void recordFolder(long n, const std::string &folder)
{
    logLine("D " + std::to_string(n) + " " + folder + " " + storeBlob(listing(folder)));
}

// Everything below `folder` as it is now (the start, and a whole-system sync).
void recordTree(long n, const std::string &folder)
{
    recordFolder(n, folder);
    DIR *d = opendir(folder.c_str());
    if (!d)
        return;
    std::vector<std::string> names;
    // Names are collected and the folder closed before going deeper, so the recursion does not
    // hold one open folder per level.
    while (dirent *e = readdir(d))
        names.emplace_back(e->d_name);
    closedir(d);
    for (const auto &name : names) {
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat st = {};
        // lstat keeps the walk from following links, so it cannot leave the tree or run in a
        // circle.
        if (lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            recordTree(n, path);
        else if (S_ISREG(st.st_mode))
            recordFile(n, path, -1);
    }
}

// Sets the shim up on the first guarded call, with the mutex already held by Guard. If either
// variable is missing, the roots stay empty and nothing is recorded.
void init()
{
    State &s = state();
    if (s.ready)
        return;
    s.ready = true;
    const char *roots = getenv("QUORVEX_CORTE_RAICES");
    const char *out = getenv("QUORVEX_CORTE_REGISTRO");
    if (!roots || !out)
        return;
    std::string list(roots);
    size_t i = 0;
    while (i <= list.size()) {
        size_t j = list.find(':', i);
        if (j == std::string::npos)
            j = list.size();
        // Skips empty parts, so "/a::/b" gives the two folders /a and /b.
        if (j > i)
            s.roots.push_back(clean(list.substr(i, j - i)));
        i = j + 1;
    }
    s.out = out;
    static auto o = real<OpenFn>("open");
    s.log = o((s.out + "/registro.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (s.log < 0) {
        // Without a log there is nothing to record to, so clearing the roots switches the shim
        // off.
        s.roots.clear();
        return;
    }
    // Takes the starting picture before the first call is counted, since every later event builds
    // on it.
    for (const auto &root : s.roots)
        recordTree(0, root);
}

// Takes the shim's lock for one intercepted call; `active` is false while the shim itself runs,
// before it is set up, or when nothing is watched.
struct Guard {
    // Held until the wrapper returns. For calls counted before they run, this keeps another
    // thread's event from slipping in between the log line and the real call.
    std::unique_lock<std::mutex> lock;
    bool active = false;
    Guard()
    {
        // Leaves both the lock and the setup alone; the outer wrapper on this thread already holds
        // the mutex.
        if (t_inside > 0)
            return;
        lock = std::unique_lock<std::mutex>(state().mutex);
        init();
        active = !state().roots.empty();
    }
};

// Gives the call its number and logs it. Callers pass the number on to recordFile or recordFolder,
// which ties the F and D lines to this C line.
long count(const char *call, const std::string &path)
{
    const long n = ++state().calls;
    logLine("C " + std::to_string(n) + " " + call + " " + path);
    return n;
}

// The pointer refers into the map and is good until that descriptor's entry is erased; adding
// other descriptors does not move it.
const Fd *watchedFd(int fd)
{
    auto it = state().fds.find(fd);
    return it == state().fds.end() ? nullptr : &it->second;
}

// Must run once for each new file, before its key is written to the log. If inode 77 is unlinked
// and the system hands the number out again, the key goes from 77:1 to 77:2 and the harness sees
// two files.
void noteCreated(int fd)
{
    struct stat st = {};
    if (fstat(fd, &st) == 0)
        ++state().generations[{st.st_dev, st.st_ino}];
}

// Sorts a finished open into created, truncated or merely opened, and tracks the descriptor in all
// three cases. Merely opening changes nothing on the disk and so gets no number.
int afterOpen(int fd, const std::string &path, int flags, bool existed)
{
    if (fd < 0)
        return fd;
    State &s = state();
    // The system reuses descriptor numbers, so an entry left from an earlier file must go even
    // when the new path is not watched.
    s.fds.erase(fd);
    if (!watched(path))
        return fd;
    Fd info;
    info.path = path;
    struct stat st = {};
    info.folder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
#ifdef O_TMPFILE
    // O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared; testing for any
    // common bit would take an ordinary folder open for an unnamed file.
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
#else
    const bool unnamed = false;
#endif
    if (unnamed) {
        info.folder = false;
        noteCreated(fd);
        count("create-unnamed", path);
    } else if ((flags & O_CREAT) && !existed) {
        noteCreated(fd);
        count("create", path);
    } else if ((flags & O_TRUNC) && (flags & O_ACCMODE) != O_RDONLY) {
        count("truncate", path);
    }
    // O_SYNC includes the bit of O_DSYNC on Linux, which is why these flags are compared as whole
    // masks too.
    info.sync = (flags & O_SYNC) == O_SYNC || (flags & O_DSYNC) == O_DSYNC;
    s.fds[fd] = info;
    return fd;
}

// lstat makes a link count as existing even when its target is missing.
bool exists(const std::string &path)
{
    struct stat st = {};
    return lstat(path.c_str(), &st) == 0;
}

// Numbers a change made through a descriptor. The wrappers call it before the real function, so
// the event gets a number even if that function then fails.
void wrote(int fd, const char *call)
{
    const Fd *f = watchedFd(fd);
    if (!f)
        return;
    const long n = count(call, f->path);
    if (f->sync) {
        Inside in;
        recordFile(n, f->path, fd);
    }
}

// The common path of the open family: resolve the name, look whether it exists, run the real open,
// then let afterOpen log and track the result. The lock is held throughout, so no other
// intercepted call can change the answer in between.
int openCommon(int dirfd, const char *path, int flags, mode_t mode, bool at, const char *name)
{
    Guard g;
    std::string full;
    bool existed = true;
    if (g.active) {
        Inside in;
        full = clean(absolute(dirfd, path));
        // Has to be asked before the real open, since after O_CREAT the file exists either way.
        existed = exists(full);
    }
    int fd;
    if (at) {
        static auto f = real<OpenatFn>(name);
        fd = f(dirfd, path, flags, mode);
    } else {
        static auto f1 = real<OpenFn>("open");
        static auto f2 = real<OpenFn>("open64");
        fd = (std::strcmp(name, "open64") == 0 ? f2 : f1)(path, flags, mode);
    }
    if (g.active) {
        Inside in;
        afterOpen(fd, full, flags, existed);
    }
    return fd;
}

// Callers pass a mode only along with O_CREAT or O_TMPFILE. Reading the argument without those
// flags would be undefined, so 0 is returned instead.
mode_t modeArg(int flags, va_list ap)
{
#ifdef O_TMPFILE
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
#else
    if (flags & O_CREAT)
#endif
        return mode_t(va_arg(ap, int));
    return 0;
}

// The path a link or rename names, for the unnamed files linked in through /proc/self/fd/N.
std::string linkSource(int dirfd, const char *path, int flags)
{
    // With this flag and an empty path, dirfd is itself the file being linked.
    if ((flags & AT_EMPTY_PATH) && path && !*path) {
        const Fd *f = watchedFd(dirfd);
        return f ? f->path : std::string();
    }
    // The prefix is 14 characters long, so "/proc/self/fd/9" leaves "9" for atoi. An untracked
    // descriptor gives an empty path, and whether the link is logged then depends on the target
    // alone.
    if (path && std::strncmp(path, "/proc/self/fd/", 14) == 0) {
        const Fd *f = watchedFd(std::atoi(path + 14));
        return f ? f->path : std::string();
    }
    return clean(absolute(dirfd, path));
}

// Logs one line even when both ends are watched, and prefers the target: renaming /d/a.tmp to /d/a
// is logged with /d/a. The source is named only when the target lies outside the watched folders.
void pathCall(const char *call, const std::string &a, const std::string &b = {})
{
    const bool wa = watched(a);
    const bool wb = !b.empty() && watched(b);
    if (wa || wb)
        count(call, wb ? b : a);
}

// Writes the C line first and then what the sync covered, under the same number: the entries for a
// folder, the contents for a file.
void syncCall(int fd, const char *call)
{
    const Fd *f = watchedFd(fd);
    if (!f)
        return;
    const std::string path = f->path;
    const bool folder = f->folder;
    const long n = count(call, path);
    Inside in;
    if (folder)
        recordFolder(n, path);
    else
        recordFile(n, path, fd);
}

} // namespace

extern "C" {

// Called by the program under test when it has reported an operation's success.
__attribute__((visibility("default"))) void quorvex_corte_exito(const char *label)
{
    // Uses the current number without raising it, because reporting success changes nothing on the
    // disk. After 12 counted calls the line starts with "R 12", placing the report between calls
    // 12 and 13.
    Guard g;
    if (g.active)
        logLine("R " + std::to_string(state().calls) + " " + (label ? label : ""));
}

int open(const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    return openCommon(AT_FDCWD, path, flags, mode, false, "open");
}

// A separate symbol from open, used by programs built with large-file support; wrapping open alone
// would miss their calls.
int open64(const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    return openCommon(AT_FDCWD, path, flags, mode, false, "open64");
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    return openCommon(dirfd, path, flags, mode, true, "openat");
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeArg(flags, ap);
    va_end(ap);
    return openCommon(dirfd, path, flags, mode, true, "openat64");
}

// glibc's fortified headers can turn a two-argument open into this call. It carries no mode, so 0
// is passed.
int __open_2(const char *path, int flags)
{
    return openCommon(AT_FDCWD, path, flags, 0, false, "open");
}

int __open64_2(const char *path, int flags)
{
    return openCommon(AT_FDCWD, path, flags, 0, false, "open64");
}

int creat(const char *path, mode_t mode)
{
    // creat is defined as an open with these flags, so a new file is logged as "create" and an
    // existing one as "truncate".
    return openCommon(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, false, "open");
}

int close(int fd)
{
    {
        // The entry goes before the real close. Once the number is free, another thread's open may
        // receive it and store a new entry, which a later erase would remove.
        Guard g;
        if (g.active)
            state().fds.erase(fd);
    }
    static auto f = real<CloseFn>("close");
    return f(fd);
}

ssize_t write(int fd, const void *buf, size_t n)
{
    Guard g;
    if (g.active)
        wrote(fd, "write");
    static auto f = real<WriteFn>("write");
    return f(fd, buf, n);
}

ssize_t pwrite(int fd, const void *buf, size_t n, off_t at)
{
    Guard g;
    if (g.active)
        wrote(fd, "pwrite");
    static auto f = real<PwriteFn>("pwrite");
    return f(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void *buf, size_t n, off_t at)
{
    // Logged as "pwrite" like its twin, so the log does not depend on which variant the program
    // was built with.
    Guard g;
    if (g.active)
        wrote(fd, "pwrite");
    static auto f = real<PwriteFn>("pwrite64");
    return f(fd, buf, n, at);
}

// The parameter named count hides the shim's count() in this body; the event is numbered through
// wrote().
ssize_t writev(int fd, const struct iovec *iov, int count)
{
    Guard g;
    if (g.active)
        wrote(fd, "writev");
    static auto f = real<WritevFn>("writev");
    return f(fd, iov, count);
}

ssize_t pwritev(int fd, const struct iovec *iov, int count, off_t at)
{
    Guard g;
    if (g.active)
        wrote(fd, "pwritev");
    static auto f = real<PwritevFn>("pwritev");
    return f(fd, iov, count, at);
}

int ftruncate(int fd, off_t length)
{
    Guard g;
    if (g.active)
        wrote(fd, "ftruncate");
    static auto f = real<FtruncateFn>("ftruncate");
    return f(fd, length);
}

int ftruncate64(int fd, off_t length)
{
    Guard g;
    if (g.active)
        wrote(fd, "ftruncate");
    static auto f = real<FtruncateFn>("ftruncate64");
    return f(fd, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    Guard g;
    if (g.active)
        wrote(fd, "fallocate");
    static auto f = real<FallocateFn>("fallocate");
    return f(fd, mode, offset, length);
}

int posix_fallocate(int fd, off_t offset, off_t length)
{
    Guard g;
    // Shares the event name of fallocate, since either call can change the file's size.
    if (g.active)
        wrote(fd, "fallocate");
    static auto f = real<int (*)(int, off_t, off_t)>("posix_fallocate");
    return f(fd, offset, length);
}

ssize_t copy_file_range(int in, off64_t *inAt, int out, off64_t *outAt, size_t n, unsigned int flags)
{
    Guard g;
    // Only the target changes, so the source descriptor is not looked at.
    if (g.active)
        wrote(out, "copy_file_range");
    static auto f = real<CopyFileRangeFn>("copy_file_range");
    return f(in, inAt, out, outAt, n, flags);
}

int truncate(const char *path, off_t length)
{
    Guard g;
    if (g.active) {
        Inside in;
        // Works on a path, so there is no descriptor to look up and the name is resolved here
        // instead.
        pathCall("truncate", clean(absolute(AT_FDCWD, path)));
    }
    static auto f = real<TruncateFn>("truncate");
    return f(path, length);
}

int fsync(int fd)
{
    static auto f = real<FsyncFn>("fsync");
    // The real sync runs first, unlike the writes, which are logged beforehand: a failed sync
    // promises nothing about the disk and must leave neither a number nor recorded contents.
    const int rc = f(fd);
    Guard g;
    if (g.active && rc == 0)
        syncCall(fd, "fsync");
    return rc;
}

int fdatasync(int fd)
{
    static auto f = real<FsyncFn>("fdatasync");
    const int rc = f(fd);
    Guard g;
    // Handled like fsync, with the contents recorded after success.
    if (g.active && rc == 0)
        syncCall(fd, "fdatasync");
    return rc;
}

int syncfs(int fd)
{
    static auto f = real<SyncfsFn>("syncfs");
    const int rc = f(fd);
    Guard g;
    if (g.active && rc == 0) {
        // One number covers the whole call, and all watched trees are recorded under it.
        const long n = count("syncfs", "/");
        Inside in;
        for (const auto &root : state().roots)
            recordTree(n, root);
    }
    return rc;
}

void sync()
{
    static auto f = real<SyncFn>("sync");
    // sync returns nothing, so unlike syncfs there is no result to check before recording.
    f();
    Guard g;
    if (g.active) {
        const long n = count("sync", "/");
        Inside in;
        for (const auto &root : state().roots)
            recordTree(n, root);
    }
}

int rename(const char *from, const char *to)
{
    Guard g;
    if (g.active) {
        Inside in;
        // Both names are resolved and the event logged before the real rename, so the call is
        // numbered even when it fails.
        pathCall("rename", clean(absolute(AT_FDCWD, from)), clean(absolute(AT_FDCWD, to)));
    }
    static auto f = real<RenameFn>("rename");
    return f(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    Guard g;
    if (g.active) {
        Inside in;
        pathCall("rename", clean(absolute(fromDir, from)), clean(absolute(toDir, to)));
    }
    static auto f = real<RenameatFn>("renameat");
    return f(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    Guard g;
    if (g.active) {
        Inside in;
        // The flags go to the real call but not into the log, where this looks like any other
        // rename.
        pathCall("rename", clean(absolute(fromDir, from)), clean(absolute(toDir, to)));
    }
    static auto f = real<Renameat2Fn>("renameat2");
    return f(fromDir, from, toDir, to, flags);
}

int link(const char *from, const char *to)
{
    Guard g;
    if (g.active) {
        Inside in;
        // The source goes through linkSource, because an unnamed file can be given its name by
        // linking /proc/self/fd/N. The target is always an ordinary path.
        pathCall("link", linkSource(AT_FDCWD, from, 0), clean(absolute(AT_FDCWD, to)));
    }
    static auto f = real<LinkFn>("link");
    return f(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    Guard g;
    if (g.active) {
        Inside in;
        // Passes the flags along so that linkSource can recognise AT_EMPTY_PATH, where fromDir is
        // the file itself.
        pathCall("link", linkSource(fromDir, from, flags), clean(absolute(toDir, to)));
    }
    static auto f = real<LinkatFn>("linkat");
    return f(fromDir, from, toDir, to, flags);
}

int unlink(const char *path)
{
    Guard g;
    if (g.active) {
        Inside in;
        // Descriptors still open on the file keep their entries, so later writes and syncs through
        // them are still logged.
        pathCall("unlink", clean(absolute(AT_FDCWD, path)));
    }
    static auto f = real<UnlinkFn>("unlink");
    return f(path);
}

int unlinkat(int dirfd, const char *path, int flags)
{
    Guard g;
    if (g.active) {
        Inside in;
        // The same function removes files and folders; the flag decides which event name is
        // logged, so folder removals match those of rmdir.
        pathCall((flags & AT_REMOVEDIR) ? "rmdir" : "unlink", clean(absolute(dirfd, path)));
    }
    static auto f = real<UnlinkatFn>("unlinkat");
    return f(dirfd, path, flags);
}

int mkdir(const char *path, mode_t mode)
{
    Guard g;
    if (g.active) {
        Inside in;
        pathCall("mkdir", clean(absolute(AT_FDCWD, path)));
    }
    static auto f = real<MkdirFn>("mkdir");
    return f(path, mode);
}

int mkdirat(int dirfd, const char *path, mode_t mode)
{
    Guard g;
    if (g.active) {
        Inside in;
        // Resolved against dirfd and logged under the same name as mkdir, so the log does not show
        // which of the two was called.
        pathCall("mkdir", clean(absolute(dirfd, path)));
    }
    static auto f = real<MkdiratFn>("mkdirat");
    return f(dirfd, path, mode);
}

int rmdir(const char *path)
{
    Guard g;
    if (g.active) {
        Inside in;
        pathCall("rmdir", clean(absolute(AT_FDCWD, path)));
    }
    static auto f = real<RmdirFn>("rmdir");
    return f(path);
}

} // extern "C"
