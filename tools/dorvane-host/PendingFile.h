// An output file written whole or not at all: its text goes to a hidden
// file beside it, made when the run starts (so that a folder that is
// missing or not writable is found before anything is pressed), and takes
// the file's name only when everything has been written. A run that stops
// early, by an error or by Ctrl-C or SIGTERM, leaves neither a half-written
// file nor the hidden one.
//
// Names that are not files to replace are written to as they are: "-" and
// whatever file standard output or standard error already goes to (named as
// /dev/stdout, say), and a special file (a device such as /dev/null, a pipe,
// a terminal).
#pragma once

#include <fstream>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace dorvane_host {

// Why a file cannot be used, in the operating system's words
// ("No such file or directory", "Is a directory", "Permission denied").
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether writing to `path` writes to standard output: "-", or the file
// standard output goes to. The program's summary then goes to standard error.
bool IsStandardOutput(const std::string& path);

class PendingFile {
public:
    // Throws FileError when the file could not be written: its folder is
    // missing or not writable, or the name is a folder or a read-only file.
    explicit PendingFile(std::string path);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    std::ostream& Stream() { return stream_; }
    const std::string& Path() const { return path_; }
    // Gives the written text the file's name; throws FileError if writing
    // failed (a full disk, say).
    void Commit();

private:
    std::string path_;
    std::string target_;  // the file renamed onto: path_, or where a link at path_ leads
    std::string hidden_;  // empty: written in place (a standard stream, a special file)
    int stop_slot_ = -1;
    std::ofstream file_;
    bool standard_stream_ = false;  // written through std::cout or std::cerr
    std::ostream stream_{nullptr};
    bool committed_ = false;
};

// A name no file has yet, in `folder`: `prefix` and six random letters and
// digits, the first of them that `claim` takes. `claim` returns false for a
// name in use and throws when the folder refuses it; FileError when a
// hundred names in a row are in use.
std::string FreshName(const std::string& folder, const std::string& prefix,
                      const std::function<bool(const std::string&)>& claim);

// Whether two names reach the same file on disk: through links, "..", or
// other spellings of the folder; a name no file has yet is compared by its
// folder and its own name. "-" is standard output.
bool SameFile(const std::string& a, const std::string& b);
// Whether `path` names a file inside `folder` (at any depth), by what both
// are on disk.
bool IsInside(const std::string& path, const std::string& folder);
// Whether writing to `path` replaces nothing: a device, a pipe, a terminal.
bool IsSpecialFile(const std::string& path);

// Why a file cannot be read, or nothing when it can: "No such file or
// directory", "Is a directory", "Permission denied".
std::string UnreadableReason(const std::string& path);
bool IsDirectory(const std::string& path);

}  // namespace dorvane_host
