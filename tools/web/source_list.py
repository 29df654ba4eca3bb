#!/usr/bin/env python3
"""Writes a deb-src list for this machine's own Debian archives.

The web build compiles the libraries from their Debian source packages. Rather than name
an archive host anywhere in the project, the list is made from the apt sources the
machine already uses: every binary entry of the running release becomes a source entry.
Usage: source_list.py OUTFILE.sources
"""
import glob
import re
import sys


def codename():
    with open("/etc/os-release", encoding="utf-8") as f:
        for line in f:
            if line.startswith("VERSION_CODENAME="):
                return line.split("=", 1)[1].strip().strip('"')
    return ""


def stanzas(path):
    text = open(path, encoding="utf-8").read()
    for block in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for line in block.splitlines():
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line[0] in " \t" and key:
                fields[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip()
            fields[key] = value.strip()
        if fields:
            yield fields


def one_line_entries(path):
    for line in open(path, encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        m = re.match(r"deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.+)", line)
        if m:
            opts = m.group(1) or ""
            signed = re.search(r"signed-by=(\S+?)[\s\]]", opts)
            yield {"URIs": m.group(2), "Suites": m.group(3), "Components": m.group(4),
                   "Signed-By": signed.group(1) if signed else ""}


def main():
    release = codename()
    entries = []
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        for st in stanzas(path):
            if "deb" in st.get("Types", "").split() and st.get("Enabled", "yes") != "no":
                entries.append(st)
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            entries.extend(one_line_entries(path))
        except FileNotFoundError:
            pass
    out = []
    for st in entries:
        suites = [s for s in st.get("Suites", "").split() if s.split("-")[0] == release]
        if not suites or not st.get("URIs"):
            continue
        lines = ["Types: deb-src", "URIs: " + st["URIs"], "Suites: " + " ".join(suites),
                 "Components: " + st.get("Components", "main")]
        if st.get("Signed-By"):
            lines.append("Signed-By: " + st["Signed-By"])
        out.append("\n".join(lines))
    if not out:
        sys.exit("no Debian archive of release '%s' among the apt sources" % release)
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write("\n\n".join(out) + "\n")


if __name__ == "__main__":
    main()
