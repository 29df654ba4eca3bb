#!/usr/bin/python3
"""Builds the asset pack: every picture, voice, tune, effect, tile map, the text table and
the fonts, from the sources under assets/, the emoji pictures among them, and from the
pack sources each game keeps in its own folder (src/games/<game>/assets/ and strings/).

The build is incremental: each output has a stamp holding the hash of its recipe and of
every input it read, and only outputs whose hash changed are made again. Outputs are
written under a temporary name and renamed, so an interrupted build resumes cleanly.
Jobs run in worker processes, one per core the build may use (its CPU affinity), the
longest first; on a terminal a counter shows how many are done. A failing recipe names
the file and the tool's message and the build exits non-zero."""

import argparse
import collections
import concurrent.futures
import hashlib
import json
import multiprocessing
import os
import shutil
import sys
import time

# The fonts are subset with Debian's fontTools, which lives with the system Python; a
# different interpreter first on PATH (a per-user install) may not have it.
try:
    import fontTools  # noqa: F401
except ImportError:
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)] + sys.argv[1:])

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import common  # noqa: E402
import manifest as manifest_mod  # noqa: E402
import recipes  # noqa: E402


def stamp_path(out, name):
    return os.path.join(out, ".stamps", name.replace("/", "__") + ".json")


def job_hash(entry, ctx):
    h = hashlib.sha256()
    h.update(json.dumps(entry, sort_keys=True).encode())
    h.update(recipes.RECIPE_VERSION.encode())
    for path in recipes.inputs_of(entry, ctx):
        h.update(path.encode())
        h.update(common.file_digest(path).encode())
    return h.hexdigest()


def up_to_date(out, entry, digest):
    target = os.path.join(out, entry["name"])
    try:
        with open(stamp_path(out, entry["name"])) as f:
            return json.load(f).get("hash") == digest and os.path.exists(target)
    except (OSError, ValueError):
        return False


def write_stamp(out, entry, digest, seconds=None, notes=None):
    path = stamp_path(out, entry["name"])
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        json.dump(dict({"hash": digest, "recipe": entry["recipe"], "seconds": seconds}, **(notes or {})), f)
    os.replace(tmp, path)


def default_jobs():
    """The cores this process may run on (taskset, a container's CPU set), not all the
    machine has: more workers than cores only make them wait for each other."""
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):
        return os.cpu_count() or 2


# Rough cost of a job when no earlier build timed it (a build from scratch): the fonts
# and the tunes are the long jobs and must start first, or one of them starts last and
# runs alone at the end. Only the order of the queue depends on these.
RECIPE_COST = {"font": 8.0, "music": 2.0, "contact_sheet": 2.0, "note": 0.4}
KIND_COST = {"audio": 0.06, "image": 0.06}
LONG_JOB = 1.0


def expected_seconds(out, entry):
    try:
        with open(stamp_path(out, entry["name"])) as f:
            seconds = json.load(f).get("seconds")
        if seconds:
            return float(seconds)
    except (OSError, ValueError):
        pass
    return RECIPE_COST.get(entry["recipe"], KIND_COST.get(entry["kind"], 0.02))


def run_one(entry, ctx, digest):
    started = time.monotonic()
    target = os.path.join(ctx.out, entry["name"])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    base, ext = os.path.splitext(target)
    tmp = base + ".part" + ext
    try:
        notes = recipes.build(entry, tmp, ctx)
        if not os.path.exists(tmp):
            raise common.RecipeError("the recipe wrote nothing")
        os.replace(tmp, target)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)
    write_stamp(ctx.out, entry, digest, round(time.monotonic() - started, 3), notes if isinstance(notes, dict) else None)
    return entry["name"]


def stamp_notes(out, entry):
    """What a recipe noted about its output (the stretched emoji), kept in its stamp."""
    try:
        with open(stamp_path(out, entry["name"])) as f:
            return {k: v for k, v in json.load(f).items() if k not in ("hash", "recipe", "seconds")}
    except (OSError, ValueError):
        return {}


def write_upscaled(entries, out):
    """Lists the 2x pictures with an emoji drawn larger than its source (there is no
    larger source, so it is stretched by the rasteriser's filter), with the emoji, into
    2x/upscaled.tsv; returns how many."""
    lines = []
    for e in entries:
        if e.get("scale", 1) > 1:
            codes = stamp_notes(out, e).get("upscaled") or []
            if codes:
                lines.append(f"{e['name']}\t{' '.join(codes)}\n")
    path = os.path.join(out, manifest_mod.DENSE_FOLDER, "upscaled.tsv")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    common.write_atomic(path, "".join(sorted(lines)))
    return len(lines)


def twin_key(entry):
    """Entries that differ only in their name (the same voice line or button on several
    screens) make the same file; the key is what they share."""
    rest = {k: v for k, v in entry.items() if k != "name"}
    return json.dumps(rest, sort_keys=True) + os.path.splitext(entry["name"])[1]


def copy_twin(source, entry, ctx, digest):
    """Gives a twin the file its first entry was built into, instead of building it again."""
    started = time.monotonic()
    target = os.path.join(ctx.out, entry["name"])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    base, ext = os.path.splitext(target)
    tmp = base + ".part" + ext
    shutil.copyfile(os.path.join(ctx.out, source["name"]), tmp)
    os.replace(tmp, target)
    write_stamp(ctx.out, entry, digest, round(time.monotonic() - started, 3), stamp_notes(ctx.out, source))


# The context of the stage being built, inherited by the forked workers so that each job
# sends only its entry, not the whole manifest.
_stage_ctx = None


def run_in_worker(entry, digest):
    """run_one in a worker; a failure comes back as plain values, since recipe exceptions
    need not survive pickling."""
    try:
        run_one(entry, _stage_ctx, digest)
        return None
    except common.MissingPicture as exc:
        return ("missing", exc.code, str(exc))
    except Exception as exc:  # every failure is reported with its file
        return ("error", None, str(exc))


class Progress:
    """done / total on one terminal line, rewritten in place; silent in logs and pipes."""

    def __init__(self, label, total):
        self.label, self.total, self.done = label, total, 0
        self.shown = sys.stdout.isatty() and total > 1

    def step(self):
        self.done += 1
        if self.shown:
            print(f"\r{self.label}: {self.done} / {self.total}", end="", flush=True)

    def end(self):
        if self.shown:
            print("\r\033[K", end="", flush=True)


def run_stage(entries, ctx, jobs, label, then=None):
    """Builds the entries that are not up to date. then: an entry that reads every image
    of the stage (the contact sheet); it joins the queue as soon as the last image is
    done, so it overlaps the sounds and fonts still running instead of following them."""
    global _stage_ctx
    todo = []
    for e in entries:
        d = job_hash(e, ctx)
        if not up_to_date(ctx.out, e, d):
            todo.append((e, d))
    # Longest first, so that no long job starts last and runs alone at the end; among the
    # short ones the images first, so that the contact sheet, which waits for them all,
    # starts while the voices are still being made.
    def order(job):
        seconds = expected_seconds(ctx.out, job[0])
        return (-seconds if seconds >= LONG_JOB else 0, job[0]["kind"] != "image", -seconds)

    todo.sort(key=order)
    first, twins, leaders = {}, {}, []
    for e, d in todo:
        key = twin_key(e)
        if key in first:
            twins[first[key]].append((e, d))
        else:
            first[key] = e["name"]
            twins[e["name"]] = []
            leaders.append((e, d))
    images_left = {e["name"] for e, _ in todo if e["kind"] == "image"}
    failures = []
    built, considered = len(todo), len(entries)
    progress = Progress(label, len(todo))
    workers = max(1, min(jobs, len(leaders) + (then is not None)))
    if ctx.pictures_used is None and jobs > 1:
        # Processes, not threads: much of a recipe is Python (SVG text, hashing, pixel
        # work), which threads would run one at a time. Even a single job runs in a
        # worker, so that this process never sets up the drawing libraries and then
        # forks them for a later stage.
        pool = concurrent.futures.ProcessPoolExecutor(max_workers=workers,
                                                      mp_context=multiprocessing.get_context("fork"))
    else:
        # A picture refresh records every file the recipes read in ctx.pictures_used,
        # which only threads share.
        pool = concurrent.futures.ThreadPoolExecutor(max_workers=workers)
    # The pool is fed a few jobs ahead of its workers rather than all at once, so that a
    # job added later (the contact sheet) does not queue behind every job of the stage.
    queue = collections.deque(leaders)
    _stage_ctx = ctx
    with pool:
        pending = {}

        def feed():
            nonlocal then, built, considered
            if then is not None and not images_left and not failures:
                considered += 1
                d = job_hash(then, ctx)
                if not up_to_date(ctx.out, then, d):
                    queue.appendleft((then, d))
                    progress.total += 1
                    built += 1
                then = None
            while queue and len(pending) < 2 * workers:
                e, d = queue.popleft()
                pending[pool.submit(run_in_worker, e, d)] = e

        feed()
        while pending:
            done, _ = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for fut in done:
                e = pending.pop(fut)
                try:
                    outcome = fut.result()
                except Exception as exc:  # a worker that died
                    outcome = ("error", None, f"the worker failed: {exc}")
                if outcome and outcome[0] == "missing":
                    failures.append((e["name"], common.MissingPicture(outcome[1], ctx.emoji_dir)))
                elif outcome:
                    failures.append((e["name"], common.RecipeError(outcome[2])))
                images_left.discard(e["name"])
                progress.step()
                for twin, d in twins.get(e["name"], []):
                    if not outcome:
                        copy_twin(e, twin, ctx, d)
                    images_left.discard(twin["name"])
                    progress.step()
            feed()
    _stage_ctx = None
    progress.end()
    print(f"{label}: {built} built, {considered - built} up to date")
    return failures


def report(failures, ctx):
    """Prints each failure with its file; missing pictures share one line, since they all
    have the same cure."""
    missing = sorted({exc.code for _, exc in failures if isinstance(exc, common.MissingPicture)})
    for name, exc in sorted(failures, key=lambda f: f[0]):
        if not isinstance(exc, common.MissingPicture):
            print(f"error: {name}: {exc}", file=sys.stderr)
    if missing:
        folder = os.path.relpath(ctx.emoji_dir, ROOT)
        print(f"error: {len(missing)} emoji picture(s) missing from {folder} ({', '.join(missing)}): "
              f"run {common.REFRESH_COMMAND} to copy them in", file=sys.stderr)


def load_sources(sources):
    """The expanded manifest of a sources folder, with the recipe modules of the games'
    folders beside it imported, so that their pictures can be drawn."""
    recipes.load_game_recipes(sources)
    return manifest_mod.load(sources)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "assets"))
    ap.add_argument("--jobs", type=int, default=default_jobs(),
                    help="parallel jobs (default: the cores this process may use)")
    ap.add_argument("--only", help="build only entries whose name contains this text")
    ap.add_argument("--no-dense", action="store_true",
                    help="leave out the 2x pictures (a pack for 1x screens only)")
    ap.add_argument("--sources", default=os.path.join(ROOT, "assets"),
                    help="folder of the manifest, tables, maps, tunes and text fragments")
    args = ap.parse_args()

    start = time.time()
    out = os.path.abspath(args.out)
    os.makedirs(os.path.join(out, ".stamps"), exist_ok=True)
    os.makedirs(os.path.join(out, ".cache"), exist_ok=True)
    try:
        entries = load_sources(os.path.abspath(args.sources))
    except common.RecipeError as exc:
        print(f"error: {exc}", file=sys.stderr)
        return 1
    if not args.no_dense:
        entries += manifest_mod.dense_pictures(entries)
    if args.only:
        entries = [e for e in entries if args.only in e["name"]]
    ctx = common.Context(root=ROOT, out=out, entries=entries, sources=os.path.abspath(args.sources))

    failures = []
    for stage in recipes.STAGES:
        group = [e for e in entries if recipes.stage_of(e) == stage]
        # The contact sheet shows every image, so a partial build (or one without images)
        # leaves it alone.
        sheet = stage == recipes.STAGES[-1] and not args.only and any(e["kind"] == "image" for e in entries)
        then = recipes.contact_sheet_entry(entries) if sheet else None
        if group or then:
            failures += run_stage(group, ctx, args.jobs, stage, then)
        if failures:
            break
    if failures:
        report(failures, ctx)
        return 1

    if not args.only:
        manifest_mod.write_expanded(entries, out)
    files = [e["name"] for e in entries]
    size = sum(os.path.getsize(os.path.join(out, n)) for n in files)
    print(f"pack: {len(files)} files, {size / 1e6:.1f} MB, {time.time() - start:.1f} s")
    if not args.only and not args.no_dense:
        stretched = write_upscaled(entries, out)
        print(f"2x: {stretched} picture(s) with an emoji stretched beyond its source's pixels "
              f"(listed in {manifest_mod.DENSE_FOLDER}upscaled.tsv)")
    for line in manifest_mod.UNTRANSLATED:
        print(f"warning: no English picture for {line} (add the words to english_art in the piece of its "
              f"game, or in assets/tables/english.json for words that several screens show)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
