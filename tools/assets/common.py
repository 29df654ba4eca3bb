"""Small shared pieces of the pack build: the context, tool calls and file digests."""

import dataclasses
import hashlib
import os
import subprocess
import threading


class RecipeError(Exception):
    pass


# The command that copies the emoji pictures the manifest uses into the repository.
REFRESH_COMMAND = "tools/assets/refresh_pictures.py"


class MissingPicture(RecipeError):
    """An emoji picture the art needs is not in the repository's copy."""

    def __init__(self, code, folder):
        super().__init__(f"emoji image {code} not found under {folder}")
        self.code = code


@dataclasses.dataclass
class Context:
    root: str
    out: str
    entries: list
    sources: str = ""
    # Where the emoji pictures are read from: the repository's copy unless a refresh points
    # it at the npm package; a refresh also passes a set that collects every file read.
    pictures: str = ""
    pictures_used: set = None

    @property
    def assets(self):
        return self.sources or os.path.join(self.root, "assets")

    @property
    def cache(self):
        return os.path.join(self.out, ".cache")

    @property
    def emoji_dir(self):
        return self.pictures or os.path.join(self.assets, "emoji")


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
    tmp = path + ".tmp%d-%d" % (os.getpid(), threading.get_ident())
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(tmp, mode) as f:
        f.write(data)
    os.replace(tmp, path)
