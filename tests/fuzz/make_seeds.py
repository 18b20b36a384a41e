#!/usr/bin/env python3
"""Writes the corpus seeds taken from real built files: usage
make_seeds.py MACOS_CROSS_BUILD_DIR (a `macos-cross` build). The bundle's
code is cut to what the loader reads before any of it runs (the load
commands, the data segments, the dyld information; the code and the
symbol tables left out, the offsets moved to match), so that the corpus
stays small; its __unwind_info goes to the unwind target as it is. The
Windows library is the build's resource script compiled by LLVM's rc and
linked by lld-link into a DLL of resources alone."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
PAGE = 0x1000


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def load_commands(code):
    count, size = struct.unpack_from("<II", code, 16)
    at = 32
    for _ in range(count):
        kind, length = struct.unpack_from("<II", code, at)
        yield at, kind, length
        at += length


def bundle_skeleton(code):
    """The bundle with __TEXT cut to its first page (the header and the load
    commands) and __LINKEDIT to the dyld information."""
    out = bytearray(code[:PAGE])
    moves = []  # (old file offset, old end, new file offset)
    info = None
    for at, kind, length in load_commands(code):
        if kind == 0x19:
            name = code[at + 8:at + 24].rstrip(b"\0").decode()
            file_offset, file_size = struct.unpack_from("<QQ", code, at + 40)
            if name == "__TEXT":
                struct.pack_into("<Q", out, at + 48, PAGE)
                continue
            if name == "__LINKEDIT":
                continue
            moves.append((file_offset, file_offset + file_size, len(out)))
            struct.pack_into("<Q", out, at + 40, len(out))
            out += code[file_offset:file_offset + file_size]
        elif kind in (0x22, 0x80000022):
            info = at
    # __LINKEDIT: the rebases, binds, lazy binds and exports, one run.
    fields = [struct.unpack_from("<II", code, info + 8 + 8 * i) for i in range(5)]
    first = min(offset for offset, size in fields if size)
    last = max(offset + size for offset, size in fields if size)
    linkedit_at = len(out)
    out += code[first:last]
    out += b"\0" * (-len(out) % 8)
    for i, (offset, size) in enumerate(fields):
        struct.pack_into("<II", out, info + 8 + 8 * i, offset - first + linkedit_at if size else 0, size)
    for at, kind, length in load_commands(code):
        if kind == 0x19 and code[at + 8:at + 24].rstrip(b"\0") == b"__LINKEDIT":
            struct.pack_into("<QQ", out, at + 40, linkedit_at, len(out) - linkedit_at)
    return bytes(out)


def universal(x86_64):
    """A universal file of an empty arm64 slice and this x86_64 code."""
    arm64_at, x86_64_at = PAGE, 2 * PAGE
    header = struct.pack(">7I5I", 0xCAFEBABE, 2, 0x0100000C, 0, arm64_at, 32, 12,
                         0x01000007, 3, x86_64_at, len(x86_64), 12)
    return header + b"\0" * (x86_64_at - len(header)) + x86_64


def section(code, segment, name):
    for at, kind, length in load_commands(code):
        if kind != 0x19:
            continue
        count = struct.unpack_from("<I", code, at + 64)[0]
        for i in range(count):
            s = at + 72 + 80 * i
            if code[s:s + 16].rstrip(b"\0") == name and code[s + 16:s + 32].rstrip(b"\0") == segment:
                address, size, offset = struct.unpack_from("<QQI", code, s + 32)
                return code[offset:offset + size]
    raise SystemExit(f"no section {segment},{name}")


def resource_data(rsrc):
    """The first resource's data: the data area's offset is the header's
    first big-endian word, and each datum starts with its length."""
    data_at = struct.unpack_from(">I", rsrc, 0)[0]
    length = struct.unpack_from(">I", rsrc, data_at)[0]
    return rsrc[data_at + 4:data_at + 4 + length]


def windows_library(resource_script):
    with tempfile.TemporaryDirectory() as scratch:
        res = os.path.join(scratch, "Dorvane.res")
        dll = os.path.join(scratch, "Dorvane.dll")
        subprocess.run(["llvm-rc", "/FO", res, resource_script], check=True)
        subprocess.run(["lld-link", "/dll", "/noentry", "/machine:x64", "/out:" + dll, res], check=True,
                       stdout=subprocess.DEVNULL)
        with open(dll, "rb") as f:
            return f.read()


def main(build):
    plugin = os.path.join(build, "plugin")
    with open(os.path.join(plugin, "Dorvane.plugin", "Contents", "MacOS", "Dorvane"), "rb") as f:
        code = f.read()
    skeleton = bundle_skeleton(code)
    write("macho_bundle", "seed-bundle-x86_64", skeleton)
    write("macho_bundle", "seed-bundle-universal", universal(skeleton))
    write("compact_unwind", "seed-unwind-info", section(code, b"__TEXT", b"__unwind_info"))

    with open(os.path.join(plugin, "registration", "Dorvane.rsrc"), "rb") as f:
        rsrc = f.read()
    write("resource_file", "seed-Dorvane.rsrc", rsrc)
    write("property_list", "seed-macos-layout", resource_data(rsrc))
    with open(os.path.join(plugin, "registration", "Dorvane.pipl"), "rb") as f:
        write("property_list", "seed-windows-layout", f.read())
    write("windows_resources", "seed-resources.dll", windows_library(os.path.join(plugin, "registration", "Dorvane.rc")))

    examples = os.path.join(HERE, "..", "..", "examples")
    for name in sorted(os.listdir(examples)):
        shutil.copyfile(os.path.join(examples, name), os.path.join(CORPUS, "scene", "seed-" + name))
    for name, arguments in [
        ("seed-scene-and-outputs", ["--scene", "orbit.json", "--fps", "24", "--frames", "10", "--json", "out.json",
                                    "--csv", "out.csv", "--plot", "out.svg", "--trace", "trace.txt"]),
        ("seed-validate", ["--validate", "--level", "3", "--seed", "20261211", "--json", "report.json"]),
        ("seed-timing", ["--fps", "29.97", "--in-point", "-5", "--presses", "2", "--undo", "--table"]),
        ("seed-list", ["--list"]),
    ]:
        write("command_line", name, b"\0".join(a.encode() for a in arguments))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    os.makedirs(os.path.join(CORPUS, "scene"), exist_ok=True)
    main(sys.argv[1])
