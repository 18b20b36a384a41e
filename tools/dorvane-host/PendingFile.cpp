#include "PendingFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "InterruptCleanup.h"

namespace dorvane_host {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) { return std::generic_category().message(error); }

// ".name.XXXXXX" in the file's own folder, so that renaming it onto the
// file replaces the file in one step.
std::string HiddenName(const std::string& path) {
    const fs::path target(path);
    return FreshName(target.parent_path().string(), "." + target.filename().string() + ".",
                     [](const std::string& hidden) {
                         std::error_code error;
                         const bool taken = fs::exists(fs::symlink_status(hidden, error));
                         if (error && error != std::errc::no_such_file_or_directory) throw FileError(error.message());
                         return !taken;
                     });
}

// The file a name stands for, spelt one way: absolute, links and ".."
// resolved as far as the path exists.
fs::path Resolved(const std::string& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path) : resolved;
}

// Whether `path` names the very file open as the process's descriptor `fd`
// (/dev/stdout, or the file standard output was sent to). Windows gives its
// files no inode numbers to compare by.
bool IsOwnStream(const std::string& path, int fd) {
#ifdef _WIN32
    (void)path;
    (void)fd;
    return false;
#else
    struct stat named{}, opened{};
    return stat(path.c_str(), &named) == 0 && fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
#endif
}

}  // namespace

bool IsStandardOutput(const std::string& path) { return path == "-" || IsOwnStream(path, 1); }

PendingFile::PendingFile(std::string path) : path_(std::move(path)), target_(path_) {
    // The program's own streams are written as they are: replacing the
    // file they go to would lose what else the program wrote there.
    if (IsStandardOutput(path_) || IsOwnStream(path_, 2)) {
        standard_stream_ = true;
        stream_.rdbuf(IsStandardOutput(path_) ? std::cout.rdbuf() : std::cerr.rdbuf());
        return;
    }
    std::error_code error;
    if (fs::is_directory(path_, error)) throw FileError(Reason(EISDIR));
    const bool exists = fs::exists(path_, error);
    if (exists && IsSpecialFile(path_)) {
        errno = 0;
        file_.open(path_, std::ios::binary);
        if (!file_) throw FileError(Reason(errno != 0 ? errno : EACCES));
        stream_.rdbuf(file_.rdbuf());
        return;
    }
    if (exists) {
        // Opened to append, which changes nothing, to learn whether the
        // file may be replaced.
        errno = 0;
        std::ofstream probe(path_, std::ios::binary | std::ios::app);
        if (!probe) throw FileError(Reason(errno != 0 ? errno : EACCES));
        // A link keeps pointing where it did: the file it leads to is the
        // one replaced.
        target_ = fs::canonical(path_, error).string();
        if (error) target_ = path_;
    }
    hidden_ = HiddenName(target_);
    stop_slot_ = RemoveIfStopped(hidden_);
    errno = 0;
    file_.open(hidden_, std::ios::binary | std::ios::trunc);
    if (!file_) {
        const int reason = errno != 0 ? errno : EACCES;
        std::remove(hidden_.c_str());
        Forget(stop_slot_);
        throw FileError(Reason(reason));
    }
    stream_.rdbuf(file_.rdbuf());
}

PendingFile::~PendingFile() {
    if (!committed_ && !hidden_.empty()) {
        file_.close();
        std::remove(hidden_.c_str());
    }
    Forget(stop_slot_);
}

void PendingFile::Commit() {
    if (standard_stream_) {
        stream_.flush();
        if (stream_.fail()) throw FileError("writing it failed");
        committed_ = true;
        return;
    }
    file_.close();
    if (stream_.fail() || file_.fail()) throw FileError("writing it failed");
    if (hidden_.empty()) {
        committed_ = true;
        return;
    }
    // std::filesystem's rename replaces an existing file on every platform,
    // where the C library's does not on Windows.
    std::error_code error;
    fs::rename(hidden_, target_, error);
    if (error) throw FileError(error.message());
    committed_ = true;
    Forget(stop_slot_);
    stop_slot_ = -1;
}

std::string FreshName(const std::string& folder, const std::string& prefix,
                      const std::function<bool(const std::string&)>& claim) {
    std::random_device entropy;
    std::mt19937_64 draw(entropy());
    const char* const letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 6; ++i) suffix += letters[draw() % 36];
        const std::string name = (fs::path(folder) / (prefix + suffix)).string();
        if (claim(name)) return name;
    }
    throw FileError("no free name for a file beside it");
}

bool SameFile(const std::string& a, const std::string& b) {
    if (IsStandardOutput(a) || IsStandardOutput(b)) return IsStandardOutput(a) && IsStandardOutput(b);
    std::error_code error_a, error_b;
    const bool a_exists = fs::exists(a, error_a), b_exists = fs::exists(b, error_b);
    if (a_exists && b_exists) {
        std::error_code error;
        return fs::equivalent(a, b, error) && !error;
    }
    return a_exists == b_exists && Resolved(a) == Resolved(b);
}

bool IsInside(const std::string& path, const std::string& folder) {
    if (IsStandardOutput(path)) return false;
    const fs::path inner = Resolved(path), outer = Resolved(folder);
    const bool within = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
    return within && inner != outer;
}

bool IsSpecialFile(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    return !error && fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

bool IsDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string UnreadableReason(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) return error.message();
    if (fs::is_directory(status)) return Reason(EISDIR);
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) return Reason(errno != 0 ? errno : EACCES);
    return "";
}

}  // namespace dorvane_host
