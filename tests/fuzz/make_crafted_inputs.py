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
