#!/usr/bin/env python3
"""Writes a registry hive file for the tests: an empty hive (a root key and
its security cell), then the keys and values given, put in by hivexsh -w.

Usage: make-hive.py HIVE [KEY NAME TYPE DATA]...
       make-hive.py --order-hex NAMES   prints the Order value of NAMES
  KEY  a key's path below the root, parts split by backslashes
  NAME a value's name; TYPE its registry type (3 binary, 1 string) and
  DATA its bytes in hex; or TYPE "order" and DATA the names of a menu's
  items in their order, split by "|": an Order value as Windows writes it
  (a file entry item for each, its long name in an extension block of
  version 8, then of version 3 by turns; sort indexes counting down from
  the last, the items in reverse)
"""
import struct
import subprocess
import sys


def empty_hive():
    nk_name = b"ROOT"
    nk = struct.pack(
        "<2sHQIIIIIIIIIIHHIIIIHH", b"nk", 0x2C, 0, 0, 0, 0, 0,
        0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0x78, 0xFFFFFFFF,
        0, 0, 0, 0, 0, 0, len(nk_name), 0) + nk_name
    nk_cell = struct.pack("<i", -88) + nk
    nk_cell += b"\0" * (88 - len(nk_cell))
    # A self-relative security descriptor with nothing in it.
    descriptor = struct.pack("<BBHIIII", 1, 0, 0x8000, 0, 0, 0, 0)
    sk = struct.pack("<2sHIIII", b"sk", 0, 0x78, 0x78, 1, len(descriptor))
    sk_cell = struct.pack("<i", -48) + sk + descriptor
    sk_cell += b"\0" * (48 - len(sk_cell))
    cells = nk_cell + sk_cell
    free = 4096 - 32 - len(cells)
    hbin = struct.pack("<4sII", b"hbin", 0, 4096) + b"\0" * 20
    hbin += cells + struct.pack("<i", free) + b"\0" * (free - 4)
    header = bytearray(4096)
    struct.pack_into("<4sIIQIIIIIII", header, 0, b"regf", 1, 1, 0, 1, 3, 0,
                     1, 0x20, 4096, 1)
    checksum = 0
    for i in range(0, 508, 4):
        checksum ^= struct.unpack_from("<I", header, i)[0]
    struct.pack_into("<I", header, 508, checksum)
    return bytes(header) + hbin


def file_entry(name, version):
    short = name.upper().encode("ascii", "replace")[:12] + b"\0"
    body = struct.pack("<BBIIH", 0x32, 0, 0, 0, 32) + short
    if (2 + len(body)) % 2:
        body += b"\0"
    block_at = 2 + len(body)
    name_at = {3: 20, 7: 38, 8: 42, 9: 46}[version]
    block = b"\x01" * (name_at - 8) + (name + "\0").encode("utf-16-le")
    block += struct.pack("<H", block_at)
    body += struct.pack("<HHI", 8 + len(block), version, 0xBEEF0004) + block
    return struct.pack("<H", 2 + len(body)) + body


def order_blob(names):
    items = []
    for index, name in enumerate(names):
        item = file_entry(name, 8 if index % 2 == 0 else 3) + b"\0\0"
        item += b"\0" * 4  # what real values carry after the list
        items.append(struct.pack("<II", 8 + len(item), index) + item)
    items.reverse()  # the menu's order is the indexes', not the bytes'
    return (struct.pack("<IIIII", 8, 2, 0, 0, len(items)) +
            b"".join(items)).hex()


def main():
    if sys.argv[1] == "--order-hex":  # the Order value of NAMES, in hex
        print(order_blob(sys.argv[2].split("|") if sys.argv[2] else []))
        return
    hive, rest = sys.argv[1], sys.argv[2:]
    with open(hive, "wb") as f:
        f.write(empty_hive())
    values = {}
    for i in range(0, len(rest), 4):
        key, name, kind, data = rest[i:i + 4]
        if kind == "order":
            kind, data = "3", order_blob(data.split("|") if data else [])
        values.setdefault(key, []).append((name, kind, data))
    script = []
    made = set()
    for key, pairs in values.items():
        parts = key.split("\\")
        for depth in range(len(parts)):
            path = "\\".join(parts[:depth + 1])
            if path not in made:
                script += ["cd \\" + "\\".join(parts[:depth]),
                           "add " + parts[depth]]
                made.add(path)
        script += ["cd \\" + key, "setval %d" % len(pairs)]
        for name, kind, data in pairs:
            hexbytes = ",".join(data[j:j + 2] for j in range(0, len(data), 2))
            script += [name, "hex:%s:%s" % (kind, hexbytes)]
    script.append("commit")
    subprocess.run(["hivexsh", "-w", hive], input="\n".join(script) + "\n",
                   text=True, check=True, timeout=60)


if __name__ == "__main__":
    main()
