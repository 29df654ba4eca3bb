"""Small shared pieces of the pack build: the context, tool calls and file digests."""

import dataclasses
import hashlib
import os
import subprocess
import threading


class RecipeError(Exception):
    pass


@dataclasses.dataclass
class Context:
    root: str
    out: str
    entries: list
    sources: str = ""

    @property
    def assets(self):
        return self.sources or os.path.join(self.root, "assets")

    @property
    def cache(self):
        return os.path.join(self.out, ".cache")

    @property
    def emoji_dir(self):
        return os.path.join(self.root, "tools", "assets", "node_modules", "@lobehub",
                            "fluent-emoji-3d", "assets")


_digests = {}
_digest_lock = threading.Lock()


def file_digest(path):
    try:
        st = os.stat(path)
    except OSError:
        return "missing"
    key = (path, st.st_mtime_ns, st.st_size)
    with _digest_lock:
        if key in _digests:
            return _digests[key]
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    with _digest_lock:
        _digests[key] = h.hexdigest()
    return _digests[key]


def run(cmd, stdin=None, cwd=None):
    """Runs a tool; a failure raises with the tool's own message."""
    try:
        p = subprocess.run(cmd, input=stdin, capture_output=True, cwd=cwd)
    except FileNotFoundError:
        raise RecipeError(f"{cmd[0]}: tool not found")
    if p.returncode != 0:
        msg = (p.stderr or p.stdout).decode(errors="replace").strip().splitlines()
        tail = " | ".join(msg[-3:]) if msg else f"exit status {p.returncode}"
        raise RecipeError(f"{os.path.basename(cmd[0])}: {tail}")
    return p.stdout


def write_atomic(path, data):
    tmp = path + ".tmp%d" % threading.get_ident()
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(tmp, mode) as f:
        f.write(data)
    os.replace(tmp, path)
