#!/usr/bin/env python3
"""Writes the crafted inputs of the corpus: Mach-O bundles, each a thin
x86_64 bundle of a header, two segments and dyld information, made to
steer a fixup, a segment copy or the unwind translation out of bounds; and
scenes nested deeper than a reader may recurse or holding a number beyond a
double.
Run from anywhere; writes into corpus/ beside this script, or with `--full-size DIR` into DIR with the unwind
table at the 125 KB a measurement of its cost wants (the corpus keeps a
smaller one of the same shape)."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CPU_X86_64 = 0x01000007
SEGMENT_64 = 0x19
DYLD_INFO_ONLY = 0x80000022


def uleb(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def segment(name, address, size, file_offset, file_size, protection, sections=b"", section_count=0):
    body = struct.pack("<16sQQQQIIII", name.encode(), address, size, file_offset, file_size, 7, protection,
                       section_count, 0)
    return struct.pack("<II", SEGMENT_64, 8 + len(body) + len(sections)) + body + sections


def section(segment_name, name, address, size, file_offset):
    return struct.pack("<16s16sQQIIIIIIII", name.encode(), segment_name.encode(), address, size, file_offset,
                       0, 0, 0, 0, 0, 0, 0)


def bundle(second, rebases=b"", binds=b"", text_sections=b"", text_section_count=0, payload=b"",
           text_size=0x1000):
    """`second` makes the second segment's command given the file's size;
    the streams and `payload` follow the load commands."""
    def commands(file_size, rebase_at, bind_at):
        text = segment("__TEXT", 0, text_size, 0, file_size, 5, text_sections, text_section_count)
        info = struct.pack("<II10I", DYLD_INFO_ONLY, 48, rebase_at, len(rebases), bind_at, len(binds),
                           0, 0, 0, 0, 0, 0)
        return text + second(file_size) + info
    size_of_commands = len(commands(0, 0, 0))
    rebase_at = 32 + size_of_commands
    bind_at = rebase_at + len(rebases)
    file_size = bind_at + len(binds) + len(payload)
    header = struct.pack("<8I", 0xFEEDFACF, CPU_X86_64, 3, 8, 3, size_of_commands, 0, 0)
    data = header + commands(file_size, rebase_at, bind_at) + rebases + binds + payload
    assert len(data) == file_size
    return data


OUT = os.path.join(HERE, "corpus")


def write(target, name, data):
    folder = os.path.join(OUT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


REBASE_ONE_IN_SEGMENT_1 = bytes([0x11, 0x21, 0x00, 0x51, 0x00])  # pointer type; segment 1, offset 0; once
BIND_ONE_IN_SEGMENT_1 = b"\x51\x40_strlen\x00\x71\x00\x90\x00"   # pointer type; symbol; segment 1; bind


X86_64_DWARF_MODE = 0x04000000


def dwarf_entries_share_one_long_common_entry(entries, augmentation):
    """__unwind_info whose entries all defer to one description of
    __eh_frame (in the same bytes), pointing back to a common entry whose
    augmentation string is `augmentation` characters long: read once, not
    once an entry."""
    common_at, index_at, page_at = 28, 32, 56
    cie_at = page_at + 12 + 4 * entries
    cie_body = struct.pack("<IB", 0, 1) + b"x" + b"A" * augmentation + b"\x00" + bytes([1, 0x78, 16])
    fde_at = cie_at + 4 + len(cie_body)
    unwind = struct.pack("<7I", 1, common_at, 1, 0, 0, index_at, 2)
    unwind += struct.pack("<I", X86_64_DWARF_MODE | fde_at)
    unwind += struct.pack("<6I", 0, page_at, 0, entries, 0, 0)
    unwind += struct.pack("<IHHHH", 3, 12, entries, 12, 0) + b"".join(struct.pack("<I", i) for i in range(entries))
    unwind += struct.pack("<I", len(cie_body)) + cie_body
    unwind += struct.pack("<III", 12, fde_at + 4 - cie_at, 0) + struct.pack("<II", 0, 0)
    write("compact_unwind", "crafted-dwarf-entries-share-one-long-common-entry", unwind)


def dwarf_descriptions_overlap(entries):
    """__unwind_info whose entries each defer to their own description of
    __eh_frame (in the same bytes), 20 bytes apart, each running to the
    section's end: copied whole, they would come to `entries` squared
    times 10 bytes."""
    index_at, page_at = 28, 52
    cie_at = page_at + 8 + 8 * entries
    cie_body = struct.pack("<IB", 0, 1) + b"zR\x00" + bytes([1, 0x78, 16, 1, 0x1B, 0, 0, 0])  # pc-relative, 4 bytes
    first_fde = cie_at + 4 + len(cie_body)
    size = first_fde + 20 * entries
    function = lambda i: 4 * i
    unwind = struct.pack("<7I", 1, index_at, 0, 0, 0, index_at, 2)
    unwind += struct.pack("<6I", function(0), page_at, 0, function(entries), 0, 0)
    unwind += struct.pack("<IHH", 2, 8, entries)
    unwind += b"".join(struct.pack("<II", function(i), X86_64_DWARF_MODE | (first_fde + 20 * i))
                       for i in range(entries))
    unwind += struct.pack("<I", len(cie_body)) + cie_body
    for i in range(entries):
        at = first_fde + 20 * i
        unwind += struct.pack("<IIiIB3x", size - at - 4, at + 4 - cie_at, function(i) - (at + 8), 4, 0)
    assert len(unwind) == size
    write("compact_unwind", "crafted-dwarf-descriptions-overlap", unwind)


def main(unwind_pages, unwind_entries):
    # A segment of protection 0 is not mapped: above the image, below it.
    above = lambda size: segment("__UNMAPPED", 0x100000, 0x1000, 0, 0, 0)
    below = lambda size: segment("__UNMAPPED", 0x0, 0x1000, 0, 0, 0)
    write("macho_bundle", "crafted-rebase-unmapped-above", bundle(above, rebases=REBASE_ONE_IN_SEGMENT_1))
    write("macho_bundle", "crafted-bind-unmapped-above", bundle(above, binds=BIND_ONE_IN_SEGMENT_1))
    # Below: the text at 1 MiB, the unmapped segment under it.
    def high_text(rebases=b"", binds=b""):
        data = bytearray(bundle(below, rebases=rebases, binds=binds))
        struct.pack_into("<Q", data, 32 + 24, 0x100000)  # __TEXT's address
        return bytes(data)
    write("macho_bundle", "crafted-rebase-unmapped-below", high_text(rebases=REBASE_ONE_IN_SEGMENT_1))
    write("macho_bundle", "crafted-bind-unmapped-below", high_text(binds=BIND_ONE_IN_SEGMENT_1))
    # A segment whose end passes 2^64: the image's size would wrap.
    wrapping = lambda size: segment("__DATA", 0xFFFFFFFFFFFFF000, 0x2000, 0, size, 3)
    write("macho_bundle", "crafted-segment-end-wraps", bundle(wrapping, rebases=REBASE_ONE_IN_SEGMENT_1))
    # A 64 MiB segment rebased whole, again and again.
    large = lambda size: segment("__DATA", 0x1000, 64 << 20, 0, 0, 3)
    whole = bytes([0x21, 0x00, 0x60]) + uleb((64 << 20) // 8)
    write("macho_bundle", "crafted-rebase-repeats", bundle(large, rebases=bytes([0x11]) + whole * 300 + b"\x00"))
    # A repeat count past its segment's end, in one opcode.
    write("macho_bundle", "crafted-rebase-count-past-segment",
          bundle(large, rebases=bytes([0x11, 0x21, 0x00, 0x60]) + uleb(1 << 40) + b"\x00"))

    # __unwind_info whose first-level index names one page thousands of
    # times, the page listing thousands of entries.
    pages, entries = unwind_pages, unwind_entries
    common_at, index_at = 28, 32
    page_at = index_at + 12 * (pages + 1)
    unwind = struct.pack("<7I", 1, common_at, 1, 0, 0, index_at, pages + 1)
    unwind += struct.pack("<I", 0x02000000)  # one common encoding: frameless, no stack
    for i in range(pages):
        unwind += struct.pack("<III", 0x1000, page_at, 0)
    unwind += struct.pack("<III", 0x2000, 0, 0)
    unwind += struct.pack("<IHHHH", 3, 12, entries, 12, 0) + b"\x00" * (4 * entries)
    write("compact_unwind", "crafted-one-page-indexed-often", unwind)
    text_size = (0x1000 + len(unwind) + 0xFFF) // 0x1000 * 0x1000
    none = lambda size: segment("__UNMAPPED", 0x1000000, 0x1000, 0, 0, 0)
    probe = bundle(none, text_sections=section("__TEXT", "__unwind_info", 0, 0, 0), text_section_count=1)
    unwind_at = len(probe)
    data = bundle(none, payload=unwind, text_size=text_size,
                  text_sections=section("__TEXT", "__unwind_info", unwind_at, len(unwind), unwind_at),
                  text_section_count=1)
    write("macho_bundle", "crafted-unwind-one-page-indexed-often", data)

    dwarf_entries_share_one_long_common_entry(8000, 32000)
    dwarf_descriptions_overlap(2000)

    # A refused value quoted in a message: 50,000 lists in one another.
    write("scene", "crafted-nested-50000-deep", b'{"composition": ' + b"[" * 50000 + b"]" * 50000 + b"}")
    scene = ('{"composition": {"width": 1920, "height": 1080, "frame_duration": {"value": 1, "scale": 30}}, '
             '"layer": {"duration": {"value": 30, "scale": 30}}, "camera": {"keys": [{"time": {"value": 0, '
             '"scale": 30}, "position": [0, 0, %s]}]}}')
    write("scene", "crafted-number-beyond-double", (scene % "7e444").encode())
    write("scene", "crafted-number-beyond-double-negative", (scene % "-1e309").encode())


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--full-size":
        OUT = sys.argv[2]
        main(5000, 16000)
    else:
        main(1500, 4000)
