/*
 * Creates, reads and maps the small file a check's process shares with the validator. The
 * validator calls CreateProgressFile before starting the check, because SharedProgress opens the
 * file only if it already exists and then maps exactly one CheckProgress of it for reading and
 * writing. Once the process has ended, the validator reads the record back with ReadProgressFile,
 * which copies it out and bounds its strings.
 */
#include "CheckProgress.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace validator {

void CreateProgressFile(const std::string& path) {
    CheckProgress fresh;
    // Zeroing the whole record, padding included, makes every byte written to the file defined.
    // The op of -1 is the same value that ReadProgressFile gives a missing record.
    std::memset(&fresh, 0, sizeof(fresh));
    // errno is cleared so that the error below carries this write's errno, or EIO when the stream
    // failed without setting errno.
    errno = 0;
    fresh.calls.op = -1;
    fresh.stage = CheckProgress::kNotStarted;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(&fresh), sizeof(fresh));
    file.close();
    if (!file) throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), "the check's record " + path + " could not be made");
}

CheckProgress ReadProgressFile(const std::string& path) {
    CheckProgress record;
    std::memset(&record, 0, sizeof(record));
    std::ifstream file(path, std::ios::binary);
    // A missing or short file yields a zeroed record, which means stage 0 (kNotStarted) and op -1,
    // the same as a fresh record.
    if (!file.read(reinterpret_cast<char*>(&record), sizeof(record))) {
        std::memset(&record, 0, sizeof(record));
        record.calls.op = -1;
    }
    // The last byte of each string is forced to NUL, so a record that a crashing process left
    // half-written still reads as bounded C strings.
    record.calls.command[sizeof(record.calls.command) - 1] = '\0';
    record.detail[sizeof(record.detail) - 1] = '\0';
    return record;
}

#ifdef _WIN32

SharedProgress::SharedProgress(const std::string& path) {
    file_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) throw std::runtime_error("the check's record " + path + " could not be opened");
    // A mapping of sizeof(CheckProgress) bytes covers exactly the record. On failure both handles
    // are closed here, because a destructor does not run for a constructor that throws.
    mapping_ = CreateFileMappingA(file_, nullptr, PAGE_READWRITE, 0, sizeof(CheckProgress), nullptr);
    if (mapping_ != nullptr) record_ = static_cast<CheckProgress*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(CheckProgress)));
    if (record_ == nullptr) {
        if (mapping_ != nullptr) CloseHandle(mapping_);
        CloseHandle(file_);
        throw std::runtime_error("the check's record " + path + " could not be mapped");
    }
}

SharedProgress::~SharedProgress() {
    UnmapViewOfFile(record_);
    CloseHandle(mapping_);
    CloseHandle(file_);
}

#else

SharedProgress::SharedProgress(const std::string& path) {
    const int file = open(path.c_str(), O_RDWR);
    if (file < 0) throw std::system_error(errno, std::generic_category(), "the check's record " + path + " could not be opened");
    // errno is saved before close(), which could overwrite it. The descriptor can be closed at
    // once because the mapping stays valid without it.
    void* mapped = mmap(nullptr, sizeof(CheckProgress), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    const int error = errno;
    close(file);
    if (mapped == MAP_FAILED) {
        throw std::system_error(error, std::generic_category(), "the check's record " + path + " could not be mapped");
    }
    record_ = static_cast<CheckProgress*>(mapped);
}

SharedProgress::~SharedProgress() { munmap(record_, sizeof(CheckProgress)); }

#endif

}  // namespace validator
