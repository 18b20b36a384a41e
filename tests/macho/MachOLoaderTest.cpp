// The simulated host's own loader of a macOS bundle's code for this
// process's processor: what it refuses and why, the frame rules it derives
// from compact unwind entries, and the bundle's code running in this
// process, exceptions included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Host.h"
#include "loading/PluginLibrary.h"
#include "loading/PropertyListResourceFile.h"
#include "loading/macho/Architecture.h"
#include "loading/macho/CompactUnwind.h"
#include "loading/macho/DyldInfo.h"
#include "loading/macho/MachOBundle.h"
#include "loading/macho/MachOError.h"
#include "support/NothingHeld.h"
#include "support/PluginUnderTest.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Whether `text` says `part`, for messages whose wording around it may vary.
::testing::AssertionResult Says(const std::string& text, const std::string& part) {
    if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" does not say \"" << part << "\"";
}

// A bundle folder in the test's own temporary place, holding `code` as
// its executable; removed with the object.
class ScratchBundle {
public:
    explicit ScratchBundle(const Bytes& code) {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = fs::temp_directory_path() / ("dorvane-macho-" + test + "-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "Scratch.plugin" / "Contents" / "MacOS");
        std::ofstream out(CodePath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(code.data()), static_cast<std::streamsize>(code.size()));
    }
    ~ScratchBundle() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    ScratchBundle(const ScratchBundle&) = delete;
    ScratchBundle& operator=(const ScratchBundle&) = delete;

    std::string CodePath() const { return (folder_ / "Scratch.plugin" / "Contents" / "MacOS" / "Scratch").string(); }

private:
    fs::path folder_;
};

// Why loading `code` as a bundle fails, or "" when it loads.
std::string LoadRefusal(const Bytes& code) {
    const ScratchBundle bundle(code);
    try {
        simhost::PluginLibrary library(bundle.CodePath());
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_TRUE(Says(message, bundle.CodePath()));
        return message;
    }
    return "";
}

void Little32(Bytes& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void Big32(Bytes& bytes, std::uint32_t value) {
    for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 64-bit Mach-O header (cf fa ed fe) of a bundle (type 8) for `cpu`,
// followed by one load command of `command` with an empty body.
Bytes ThinHeader(std::uint32_t cpu, std::uint32_t command, std::uint32_t command_size) {
    Bytes bytes;
    for (std::uint32_t word : {0xfeedfacfu, cpu, 3u, 8u, 1u, command_size, 0u, 0u}) Little32(bytes, word);
    Little32(bytes, command);
    Little32(bytes, command_size);
    bytes.resize(bytes.size() + command_size - 8, 0);
    return bytes;
}

// The processor this process runs the code of, and the other one.
const simhost::macho::Architecture& Native() { return simhost::macho::NativeArchitecture(); }
const simhost::macho::Architecture& Other() {
    return &Native() == &simhost::macho::X86_64() ? simhost::macho::Arm64() : simhost::macho::X86_64();
}

TEST(MachOLoader, RefusesWhatItCannotRun) {
    Bytes elf = {0x7f, 'E', 'L', 'F', 2, 1, 1, 0};
    elf.resize(64, 0);

    // A universal file (ca fe ba be, big-endian) with one slice, for the
    // other processor.
    Bytes other_only;
    for (std::uint32_t word : {0xcafebabeu, 1u, Other().cpu_type, 0u, 4096u, 32u, 12u}) Big32(other_only, word);

    const std::string native = Native().name;
    const struct {
        std::string what;
        Bytes code;
        std::string reason;
    } cases[] = {
        {"an ELF library", elf, "not a Mach-O file"},
        {"a universal file for the other processor alone", other_only, "without an " + native + " slice"},
        {"a thin file for the other processor", ThinHeader(Other().cpu_type, 0x19, 72), "without " + native + " code"},
        // LC_DYLD_CHAINED_FIXUPS: offset and size of its data.
        {"chained fixups", ThinHeader(Native().cpu_type, 0x80000034, 16), "chained fixups"},
        // LC_DYLD_INFO_ONLY whose rebase information lies past the end.
        {"dyld information past the end", [] {
             Bytes bytes = ThinHeader(Native().cpu_type, 0x80000022, 48);
             bytes[40] = 0xff;
             return bytes;
         }(), "rebase information runs past the end"},
        {"an empty file", Bytes{}, "not a Mach-O file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Says(LoadRefusal(c.code), c.reason));
    }
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bundles of the fuzz corpus made to steer a segment copy or a fixup out
// of the loader's mapping, or to cost far more than their size: each is
// refused, naming the offending place, before a byte is written outside
// the mapping or more pointers are set than the image holds.
TEST(MachOLoader, RefusesCraftedBundlesNamingThePlace) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"crafted-rebase-unmapped-above", "a rebase at offset 0 lies in segment __UNMAPPED, which is not mapped"},
        {"crafted-rebase-unmapped-below", "a rebase at offset 0 lies in segment __UNMAPPED, which is not mapped"},
        {"crafted-bind-unmapped-above", "a bind at offset 0 lies in segment __UNMAPPED, which is not mapped"},
        {"crafted-bind-unmapped-below", "a bind at offset 0 lies in segment __UNMAPPED, which is not mapped"},
        {"crafted-segment-end-wraps", "segment __DATA ends past the top of the address space"},
        {"crafted-rebase-count-past-segment",
         "a rebase repeated 1099511627776 times every 8 bytes from offset 0 does not fit in segment __DATA"},
        {"crafted-rebase-repeats", "a rebase at offset 0 of segment __DATA names more places than the image's"},
        {"crafted-unwind-one-page-indexed-often",
         "__unwind_info page 2 lists more entries than the section's size leaves room for"},
    };
    if (&Native() != &simhost::macho::X86_64()) GTEST_SKIP() << "the crafted bundles hold x86_64 code";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(Says(LoadRefusal(ReadFile(std::string(DORVANE_FUZZ_CORPUS "/macho_bundle/") + c.file)), c.reason));
    }
}

// A universal file holding `thin` after a slice for the other processor
// (its header big-endian: magic, count, then cpu, subtype, offset, size
// and alignment of each slice), as a universal build lays it out.
Bytes UniversalAfterOtherSlice(const Bytes& thin) {
    constexpr std::uint32_t kOtherAt = 0x4000, kOtherSize = 0x4000, kThinAt = 0x8000;
    Bytes universal;
    for (std::uint32_t word : {0xcafebabeu, 2u, Other().cpu_type, 0u, kOtherAt, kOtherSize, 14u, Native().cpu_type, 0u,
                               kThinAt, static_cast<std::uint32_t>(thin.size()), 14u}) {
        Big32(universal, word);
    }
    universal.resize(kThinAt, 0);
    universal.insert(universal.end(), thin.begin(), thin.end());
    return universal;
}

// The universal build's own code is such a file already.
TEST(MachOLoader, RunsItsSliceOfAUniversalFile) {
    Bytes code = ReadFile(simhost::BundleCodePath(PluginUnderTest()));
    const Bytes universal_magic = {0xca, 0xfe, 0xba, 0xbe};
    if (!std::equal(universal_magic.begin(), universal_magic.end(), code.begin())) {
        code = UniversalAfterOtherSlice(code);
    }

    const ScratchBundle bundle(code);
    const simhost::PluginLibrary library(bundle.CodePath());
    EXPECT_NE(library.Find("EntryPointFunc"), nullptr);
}

// The bundle under test with every spelling of an import's name changed
// to one that no system has; the names in the file are NUL-terminated.
Bytes WithImportRenamed(const std::string& from, const std::string& to) {
    Bytes code = ReadFile(simhost::BundleCodePath(PluginUnderTest()));
    const Bytes needle(from.c_str(), from.c_str() + from.size() + 1);
    int renamed = 0;
    for (auto at = std::search(code.begin(), code.end(), needle.begin(), needle.end()); at != code.end();
         at = std::search(at + 1, code.end(), needle.begin(), needle.end())) {
        std::copy(to.begin(), to.end(), at);
        ++renamed;
    }
    EXPECT_GT(renamed, 0) << from << " is not in the bundle";
    return code;
}

TEST(MachOLoader, RefusesAnImportWithoutLinuxEquivalentByName) {
    EXPECT_TRUE(Says(LoadRefusal(WithImportRenamed("_strlen", "_strlex")), "import _strlex has no Linux equivalent"));
}

// An export trie is a node's terminal information (its size, then flags
// and address) and its children (a count, then each edge's characters and
// the child's offset). A trie whose edges lead back is walked a step per
// character of the name looked up, matched where it leads; one with an
// empty edge is refused.
TEST(ExportTrie, FindsOrRefusesInStepsOfTheName) {
    const struct {
        const char* what;
        Bytes trie;
        std::optional<std::uint64_t> found;
        const char* reason;
    } cases[] = {
        // Root: "_f" to a node exported at 0x10.
        {"an export", {0, 1, '_', 'f', 0, 6, 2, 0, 0x10, 0}, 0x10, nullptr},
        {"none by that name", {0, 1, '_', 'g', 0, 6, 2, 0, 0x10, 0}, std::nullopt, nullptr},
        // Root: "_" back to the root itself, and "f" to a node exported
        // at 0x10: the name is found through the edge back.
        {"an edge back to the root", {0, 2, '_', 0, 0, 'f', 0, 8, 2, 0, 0x10, 0}, 0x10, nullptr},
        {"an empty edge", {0, 1, 0, 0}, std::nullopt, "an edge without characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        simhost::macho::MachOFile file;
        file.bytes = c.trie;
        file.exports = {0, static_cast<std::uint32_t>(c.trie.size())};
        try {
            EXPECT_EQ(simhost::macho::FindExport(file, "_f"), c.found);
            EXPECT_EQ(c.reason, nullptr);
        } catch (const simhost::macho::MachOError& e) {
            ASSERT_NE(c.reason, nullptr) << e.what();
            EXPECT_TRUE(Says(e.what(), c.reason));
        }
    }
}

// DWARF call-frame instructions as the unwinder reads them: rbp is DWARF
// register 6, rbx 3, r12 to r15 12 to 15; offsets count 8-byte slots
// below the frame address.
TEST(CompactUnwind, FrameRulesFromEncodings) {
    const struct {
        const char* what;
        std::uint32_t encoding;
        Bytes instructions;
    } cases[] = {
        // push rbp; mov rsp, rbp: the frame is rbp + 16, rbp saved at -16.
        {"rbp frame", 0x01000000, {0x0c, 6, 16, 0x86, 2}},
        // ... then push rbx: saved one slot below rbp, at -24.
        {"rbp frame saving rbx", 0x01010001, {0x0c, 6, 16, 0x86, 2, 0x83, 3}},
        // ... then push r12; push r15 (the run begins two slots down).
        {"rbp frame saving r12, r15", 0x01020000 | 2 | (5 << 3), {0x0c, 6, 16, 0x86, 2, 0x8c, 4, 0x8f, 3}},
        // push rbx, then nothing: 16 bytes with the return address.
        {"frameless saving rbx", 0x02020400, {0x0e, 16, 0x83, 2}},
        // push r14; push rbx; sub $8: 32 bytes. The entry lists the saved
        // registers from the lowest address up, rbx then r14, each by its
        // rank among rbx, r12, r13, r14, r15, rbp not yet listed: rbx 0,
        // then r14 2 (of r12, r13, r14, ...), numbered 0 * 5 + 2.
        {"frameless saving r14, rbx", 0x02040800 | 2, {0x0e, 32, 0x83, 3, 0x8e, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(simhost::macho::X86_64().frame_instructions(c.encoding, nullptr, 0), c.instructions);
    }
}

// On arm64, x29 is DWARF register 29 and x30 (the return address) 30,
// x19 to x28 are 19 to 28, d8 to d15 are 72 to 79 (past 63, so written
// with DW_CFA_offset_extended, 0x05).
TEST(CompactUnwind, Arm64FrameRulesFromEncodings) {
    const struct {
        const char* what;
        std::uint32_t encoding;
        Bytes instructions;
    } cases[] = {
        // stp x29, x30, [sp, #-16]!; mov x29, sp: the frame is x29 + 16,
        // x29 saved at -16, x30 at -8.
        {"frame record", 0x04000000, {0x0c, 29, 16, 0x9d, 2, 0x9e, 1}},
        // stp x20, x19, [sp, #-32]!; stp x29, x30, [sp, #16]; add x29,
        // sp, #16: x19 at -24, x20 at -32.
        {"frame record saving x19, x20", 0x04000001, {0x0c, 29, 16, 0x9d, 2, 0x9e, 1, 0x93, 3, 0x94, 4}},
        // Pairs in order from the frame record down, the vector ones last.
        {"frame record saving x21, x22, d8, d9", 0x04000102,
         {0x0c, 29, 16, 0x9d, 2, 0x9e, 1, 0x95, 3, 0x96, 4, 0x05, 72, 5, 0x05, 73, 6}},
        // sub sp, sp, #32, the return address left in x30.
        {"frameless", 0x02002000, {0x0e, 32}},
        {"frameless saving x19, x20", 0x02001001, {0x0e, 16, 0x93, 1, 0x94, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(simhost::macho::Arm64().frame_instructions(c.encoding, nullptr, 0), c.instructions);
    }
}

TEST(CompactUnwind, RefusesEntriesItCannotTranslate) {
    const struct {
        const simhost::macho::Architecture& architecture;
        std::uint32_t encoding;
        const char* reason;
    } cases[] = {
        {simhost::macho::X86_64(), 0x05000000, "unknown kind"},
        {simhost::macho::X86_64(), 0x00000000, "unknown kind"},
        {simhost::macho::X86_64(), 0x02021c00, "saves 7 registers"},
        {simhost::macho::X86_64(), 0x01000007, "names register 7"},
        {simhost::macho::X86_64(), 0x02010400, "smaller than its saved registers"},
        {simhost::macho::X86_64(), 0x03050000, "frame size lies outside its function"},
        // x86_64's frame-based mode means nothing on arm64.
        {simhost::macho::Arm64(), 0x01000000, "unknown kind"},
        {simhost::macho::Arm64(), 0x04000020, "bits 0x00000020 of no known meaning"},
        {simhost::macho::Arm64(), 0x04001000, "bits 0x00001000 of no known meaning"},
        {simhost::macho::Arm64(), 0x02000001, "smaller than its saved registers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.architecture.name) + " " + std::to_string(c.encoding));
        try {
            c.architecture.frame_instructions(c.encoding, nullptr, 0);
            ADD_FAILURE() << "accepted";
        } catch (const simhost::macho::MachOError& e) {
            EXPECT_TRUE(Says(e.what(), c.reason));
        }
    }
}

// Unwind tables of the fuzz corpus, each its own __eh_frame too, whose
// entries defer to descriptions there at a cost of entries times the
// section's size: many descriptions of one common entry with a long
// augmentation string (read once for all, so in bounded work; the corpus
// replay shows the time), and descriptions that overlap, each running to
// the section's end (refused once they would copy more than it holds).
TEST(CompactUnwind, BundleDescriptionsCostNoMoreThanTheirSection) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"crafted-dwarf-entries-share-one-long-common-entry", nullptr},
        {"crafted-dwarf-descriptions-overlap", "their instructions come to more than its 56080 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes unwind = ReadFile(std::string(DORVANE_FUZZ_CORPUS "/compact_unwind/") + c.file);
        try {
            const simhost::macho::MappedSection section{unwind.data(), unwind.size()};
            simhost::macho::TranslateUnwindInfo(simhost::macho::X86_64(), unwind.data(), unwind.size(), section,
                                                section);
            EXPECT_EQ(c.reason, nullptr);
        } catch (const simhost::macho::MachOError& e) {
            ASSERT_NE(c.reason, nullptr) << e.what();
            EXPECT_TRUE(Says(e.what(), c.reason));
        }
    }
}

// Every exception the plug-in throws is caught in its entry point, so
// the entry point's frame at least must be described for the unwinder; a
// build whose compiler leaves out frame records (arm64) has none.
TEST(MachOBundle, DescribesTheEntryPointsFrame) {
    const simhost::macho::MachOBundle bundle(simhost::BundleCodePath(PluginUnderTest()));
    const void* entry = bundle.Find("EntryPointFunc");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(bundle.Describes(entry)) << "EntryPointFunc has no frame description";
    // No function begins a byte into it.
    EXPECT_FALSE(bundle.Describes(static_cast<const char*>(entry) + 1));
}

TEST(MachOBundle, RunsTheEntryPoint) {
    simhost::Host host(PluginUnderTest());
    ASSERT_EQ(host.About(), PF_Err_NONE);
    EXPECT_TRUE(Says(std::string(host.OutData().return_msg), "Dorvane, v1.0.0"));
    EXPECT_EQ(simhost::PluginLibrary(simhost::BundleCodePath(PluginUnderTest())).Find("NoSuchSymbol"),
              nullptr);
}

// A refused suite is thrown inside the bundle's code as a bare error code
// and caught by its entry point: the throw unwinds the bundle's frames by
// the rules made from its compact unwind entries.
TEST(MachOBundle, AnExceptionThrownInItsCodeIsCaught) {
    simhost::Host host(PluginUnderTest());
    ASSERT_EQ(host.GlobalSetup(), PF_Err_NONE);
    ASSERT_EQ(host.ParamsSetup(), PF_Err_NONE);
    host.state().faults().RefuseAcquisition(2);
    EXPECT_EQ(host.UserChangedParam(1), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_TRUE(NothingHeld(host));
    // And the bundle goes on working afterwards.
    host.state().faults().Clear();
    EXPECT_EQ(host.UserChangedParam(1), PF_Err_NONE);
}

}  // namespace
