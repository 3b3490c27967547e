#!/usr/bin/env python3
"""Writes a shell link (.lnk) for the tests, laid out as Windows writes one.

Usage: make-lnk.py FILE url ADDRESS     a link to a web address (URI item)
       make-lnk.py FILE share UNC PATH  a link to PATH on the share UNC
                                        (link information, no ID list)
"""
import struct
import sys

MAGIC = struct.pack("<I", 0x4C) + bytes.fromhex("0114020000000000C000000000000046")


def header(flags):
    return (MAGIC + struct.pack("<I", flags)).ljust(76, b"\0")


def uri_link(address):
    text = (address + "\0").encode("utf-16-le")
    item = struct.pack("<HBBH", 6 + len(text), 0x61, 0x80, 0) + text
    root = struct.pack("<HBB", 20, 0x1F, 0x00) + b"\x11" * 16
    items = root + item + b"\0\0"
    return header(0x81) + struct.pack("<H", len(items)) + items


def share_link(unc, suffix):
    net = struct.pack("<IIIII", 0, 2, 20, 0, 0x20000) + unc.encode() + b"\0"
    net = struct.pack("<I", len(net)) + net[4:]
    strings = net + suffix.encode() + b"\0"
    info = struct.pack("<IIIIIII", 28 + len(strings), 28, 2, 0, 0, 28,
                       28 + len(net)) + strings
    return header(0x82) + info


def main():
    path, kind = sys.argv[1], sys.argv[2]
    data = uri_link(sys.argv[3]) if kind == "url" else share_link(*sys.argv[3:5])
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
