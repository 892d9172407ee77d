#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads back what Windows shows of a program file: its version resource, and with --program
its icon sizes and its manifest too. Exits 1, saying why, when one falls short.

usage: check-resources.py [--program] FILE VERSION
"""
import re
import struct
import subprocess
import sys
import tempfile

FIXED_SIGNATURE = 0xFEEF04BD
ICON_SIDES = {16, 32, 48, 256}
STRINGS = ("ProductName", "ProductVersion", "FileVersion", "FileDescription", "LegalCopyright",
           "CompanyName")


def resource(path, kind, raw=True):
    command = ["wrestool", "-x", "-t", str(kind), path]
    if raw:
        command.insert(2, "--raw")
    data = subprocess.run(command, check=True, capture_output=True).stdout
    if not data:
        sys.exit(f"{path}: no resource of type {kind}")
    return data


def aligned(at):
    return (at + 3) & ~3


def node(data, at):
    """One block of a version resource: its key, its value's bytes and its children."""
    length, value_length, text = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = aligned(key_end + 2)
    value_size = value_length * 2 if text else value_length
    value = data[value_at:value_at + value_size]
    children, child = [], aligned(value_at + value_size)
    while child < end:
        children.append(node(data, child))
        child = aligned(children[-1][3])
    return key, value, children, end


def version_strings(path, version):
    data = resource(path, 16)
    key, fixed, children, _ = node(data, 0)
    if key != "VS_VERSION_INFO" or len(fixed) < 52:
        sys.exit(f"{path}: no fixed version information")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    parts = [int(part) for part in version.split(".")]
    expected = ((parts[0] << 16) | parts[1], parts[2] << 16)
    if signature != FIXED_SIGNATURE or (file_ms, file_ls) != expected or \
            (product_ms, product_ls) != expected:
        sys.exit(f"{path}: the fixed version is not {version}.0")
    strings = {}
    for child_key, _, tables, _ in children:
        if child_key != "StringFileInfo":
            continue
        for _, _, entries, _ in tables:
            for name, value, _, _ in entries:
                strings[name] = value.decode("utf-16-le").rstrip("\0")
    for name in STRINGS:
        if not strings.get(name):
            sys.exit(f"{path}: the version resource has no {name}")
    for name in ("ProductVersion", "FileVersion"):
        if strings[name] != version:
            sys.exit(f"{path}: {name} is {strings[name]}, not {version}")
    return strings


def icon_sides(path):
    with tempfile.NamedTemporaryFile(suffix=".ico") as icon:
        icon.write(resource(path, 14, raw=False))
        icon.flush()
        listing = subprocess.run(["icotool", "-l", icon.name], check=True,
                                 capture_output=True, text=True).stdout
    return {int(side) for side in re.findall(r"--width=(\d+)", listing)}


def check_manifest(path):
    manifest = resource(path, 24).decode("utf-8")
    for needed in ("PerMonitorV2", 'level="asInvoker"', "supportedOS"):
        if needed not in manifest:
            sys.exit(f"{path}: the manifest lacks {needed}")


def main():
    arguments = sys.argv[1:]
    program = arguments[:1] == ["--program"]
    if program:
        arguments = arguments[1:]
    if len(arguments) != 2:
        sys.exit(__doc__)
    path, version = arguments
    strings = version_strings(path, version)
    said = f"{strings['FileDescription']}, {strings['ProductName']} {strings['ProductVersion']}"
    if program:
        sides = icon_sides(path)
        if not ICON_SIDES <= sides:
            sys.exit(f"{path}: the icon has the sides {sorted(sides)}, not all of "
                     f"{sorted(ICON_SIDES)}")
        check_manifest(path)
        said += f"; icon {min(sides)} to {max(sides)} px; manifest per-monitor aware"
    print(f"{path.rsplit('/', 1)[-1]}: {said}")


if __name__ == "__main__":
    main()
