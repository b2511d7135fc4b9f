#!/usr/bin/env python3
"""The state sweep's full edge-value run, by hand, beside other work.

Every row of the state sweeps (test_druxdriv_statesweep.cpp: the start-up
and warm bases, one field and two at a time) runs with every field, every
pair, every edge value of each and every load driven, one process a row,
under the sanitizers. The rows follow the seeded order of the records in
the list (tests/drux/drivers/sweep_edge_run.txt), the four rows of a record
together; the list keeps the rows run in full, so that any machine goes on
from it. A row (or a part of one) whose record's files changed since it ran
is due again.

  tools/sweep-edge-run.py status                 what is done and what is next
  tools/sweep-edge-run.py run --binary B [...]   runs the next rows, appending to the list
  tools/sweep-edge-run.py order                  (re)writes the order lines from the binary

B is the sanitizer build's test_drux_drivers (make test-asan builds it in
build-asan/tests/drux/drivers). A row that could not end within its bound
(judged from its first minutes of loads) stops there and runs again in parts
(DRUX_STATE_SWEEP_PART), each part its own process; once a part of a plan
has passed, the others are not judged by their rate (a part's loads vary in
cost as it goes) but stop only at twice the bound; a failure is kept in the
list as an open finding until the row passes again. With --until, rows that
could not end by then stop and stay due. A run started while another runs
leaves it its rows and its share of the jobs, and with --after PID writes
its own rows again once the other has written its last.
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIST = os.path.join(ROOT, "tests", "drux", "drivers", "sweep_edge_run.txt")
PENDING = os.path.join(ROOT, "tests", "drux", "drivers", "sweep_pending.txt")

# gtest's names of the four rows of a record, in the order they run
SUITES = [
    ("StateSweep", "LoadsOrRefusesEveryMutatedState"),
    ("StateSweepPairs", "LoadsOrRefusesTwoFieldsMutatedAtOnce"),
    ("WarmStateSweep", "LoadsOrRefusesEveryMutatedState"),
    ("WarmStateSweepPairs", "LoadsOrRefusesTwoFieldsMutatedAtOnce"),
]
ORDER_SEED = 276

# the whole edge list, every field and pair, every load driven, every warm base
ENV = {
    "DRUX_STATE_SWEEP_EDGES": "1000",
    "DRUX_STATE_SWEEP_FIELDS": "100000",
    "DRUX_STATE_SWEEP_PAIRS": "100000",
    "DRUX_STATE_SWEEP_DRIVE": "1000000",
    "DRUX_STATE_SWEEP_WARM": "all",
    # a smaller quarantine and allocation stacks: the hand run's rows hold
    # and free whole states at every load
    "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=0:quarantine_size_mb=64:malloc_context_size=8",
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
    "LSAN_OPTIONS": "suppressions=" + os.path.join(ROOT, "tests", "lsan.supp"),
}


def git(*args):
    return subprocess.run(["git", "-C", ROOT] + list(args), capture_output=True, text=True)


def head_commit():
    return git("rev-parse", "--short=8", "HEAD").stdout.strip()


class RunList:
    """The list file: order lines, files lines, row and part lines."""

    def __init__(self, path=LIST):
        self.path = path
        self.header, self.order, self.files = [], [], {}
        self.rows, self.parts, self.plans = {}, {}, {}
        if not os.path.exists(path):
            return
        with open(path) as f:
            for line in f:
                line = line.rstrip("\n")
                words = line.split()
                if not words or line.startswith("#"):
                    if not self.order:
                        self.header.append(line)
                    continue
                if words[0] == "order":
                    self.order.append(words[2])
                elif words[0] == "files":
                    self.files[words[1]] = words[2:]
                elif words[0] == "row":
                    # row SUITE RECORD COMMIT LOADS RESULT...
                    self.rows[(words[1], words[2])] = (words[3], int(words[4]), " ".join(words[5:]))
                elif words[0] == "plan":
                    # plan SUITE RECORD N: the row runs in N parts
                    self.plans[(words[1], words[2])] = int(words[3])
                elif words[0] == "part":
                    # part SUITE RECORD COMMIT K/N LOADS RESULT
                    self.parts.setdefault((words[1], words[2]), {})[words[4]] = (words[3], int(words[5]),
                                                                                  " ".join(words[6:]))

    def write(self, touched=None):
        """Writes the list; with touched (the rows and records this run
        changed), the list on disk is read again first and only those are
        taken from this one, so that another run on the same list keeps
        what it wrote."""
        if touched is not None:
            disk = RunList(self.path)
            for key in touched:
                if isinstance(key, tuple):
                    for mine, theirs in ((self.rows, disk.rows), (self.parts, disk.parts),
                                         (self.plans, disk.plans)):
                        if key in mine:
                            theirs[key] = mine[key]
                        else:
                            theirs.pop(key, None)
                elif key in self.files:
                    disk.files[key] = self.files[key]
            disk.write()
            return
        out = list(self.header)
        out += ["order %d %s" % (i + 1, r) for i, r in enumerate(self.order)]
        out.append("# the files of each record run (its driver and devices), for the rows due again")
        out += ["files %s %s" % (r, " ".join(self.files[r])) for r in self.order if r in self.files]
        out.append("# rows too large for one process's bound: plan SUITE RECORD N (run in N parts)")
        for r in self.order:
            for suite, _ in SUITES:
                if (suite, r) in self.plans:
                    out.append("plan %s %s %d" % (suite, r, self.plans[(suite, r)]))
        out.append("# rows run in full: row SUITE RECORD COMMIT LOADS RESULT (passed, or the open finding)")
        for r in self.order:
            for suite, _ in SUITES:
                if (suite, r) in self.rows:
                    c, n, res = self.rows[(suite, r)]
                    out.append("row %s %s %s %d %s" % (suite, r, c, n, res))
        out.append("# parts of rows run in parts, the row not yet whole: part SUITE RECORD COMMIT K/N LOADS RESULT")
        for r in self.order:
            for suite, _ in SUITES:
                for k, (c, n, res) in sorted(self.parts.get((suite, r), {}).items(),
                                             key=lambda kv: int(kv[0].split("/")[0])):
                    out.append("part %s %s %s %s %d %s" % (suite, r, c, k, n, res))
        fd, tmp = tempfile.mkstemp(dir=os.path.dirname(self.path), prefix=".sweep_edge_run.")
        with os.fdopen(fd, "w") as f:
            f.write("\n".join(out) + "\n")
            f.flush()
            os.fsync(f.fileno())
        os.replace(tmp, self.path)

    def changed_since(self, record, commit):
        """Whether a file of the record (or its header) changed after commit."""
        files = self.files.get(record)
        if not files:
            return True
        diff = git("diff", "--name-only", commit, "HEAD")
        if diff.returncode != 0:
            return True
        changed = set(diff.stdout.split())
        stems = set()
        for f in files:
            stems.add(f[:-4] if f.endswith(".cpp") else f)
            # a driver's own machine, video and audio files beside it
            m = re.match(r"src/drux/drivers/(\w+)\.cpp$", f)
            if m:
                for d in ("machine", "video", "audio", "includes"):
                    stems.add("src/drux/%s/%s" % (d, m.group(1)))
        return any(os.path.splitext(c)[0] in stems for c in changed)

    def due(self):
        """The rows not run in full, or whose record's files changed, in order."""
        out = []
        for r in self.order:
            for suite, test in SUITES:
                row = self.rows.get((suite, r))
                if row is None or row[2] != "passed" or self.changed_since(r, row[0]):
                    out.append((suite, test, r))
        return out


def records_of(binary):
    listing = subprocess.run([binary, "--gtest_list_tests", "--gtest_filter=Records/StateSweep.*"],
                             capture_output=True, text=True).stdout
    return sorted(m.group(1) for m in re.finditer(r"^\s+LoadsOrRefusesEveryMutatedState/(\S+)", listing, re.M))


HEADER = """# The state sweep's full edge-value run under the sanitizers, by hand
# (tools/sweep-edge-run.py): every row of the four state sweep suites, the
# start-up base and the warm base, fields and pairs, with every field and
# pair, the whole list of edge values of each and every load driven, one
# process a row (a large row in parts, each its own process), on the
# sanitizer build of the commit named. Written by the tool as rows end.
#   order N RECORD: the seeded order of the records; the four rows of a
#     record run together, in this order
#   files RECORD FILE...: the files a record's rows cover (its driver and
#     devices); a row whose record's files (or the driver's machine,
#     video and audio files of the same name) changed since its commit is
#     due again
#   row SUITE RECORD COMMIT LOADS RESULT: a row run in full, "passed" or
#     its open finding
#   plan SUITE RECORD N: a row too large for one process's bound runs in
#     N parts (DRUX_STATE_SWEEP_PART=k/N)
#   part SUITE RECORD COMMIT K/N LOADS RESULT: a part of a row run in N
#     parts, until the row is whole""".split("\n")


def cmd_order(args):
    rl = RunList()
    if not rl.header:
        rl.header = HEADER
    records = records_of(args.binary)
    rng = random.Random(ORDER_SEED)
    rng.shuffle(records)
    known = set(rl.order)
    rl.order = [r for r in rl.order if r in set(records)] + [r for r in records if r not in known]
    rl.write()
    print("%d records in the order" % len(rl.order))


def cmd_status(args):
    rl = RunList()
    done = sum(1 for v in rl.rows.values() if v[2] == "passed")
    open_ = [(k, v) for k, v in rl.rows.items() if v[2] != "passed"]
    due = rl.due()
    print("rows: %d in all, %d run in full and passed, %d open findings, %d due" %
          (4 * len(rl.order), done, len(open_), len(due)))
    print("loads in the rows passed: %d" % sum(v[1] for v in rl.rows.values() if v[2] == "passed"))
    for (suite, r), (c, n, res) in open_:
        print("open: %s %s at %s: %s" % (suite, r, c, res))
    for suite, _, r in due[:args.next]:
        print("next: %s %s" % (suite, r))


LOADS = re.compile(r"^(\S+): \d+ fields, \d+ bytes, (\d+) loads")
PART_LOADS = re.compile(r"^(\S+): part \d+ of \d+, (\d+) loads")
FILES = re.compile(r"^(\S+): files (.*)$")


# a whole row is judged after this many seconds of loads: one that could
# not end within the bound stops there and is planned in parts
PROBE = 240
POLL = 15


def run_one(binary, suite, test, record, bound, log, part=None, deadline=None, judged=True):
    """Runs a row (or a part of it); (result, loads, files, loads the bound
    holds): result is passed, bound (the row could not end within the
    bound), cut (it could not end by the deadline; nothing is recorded) or
    the failure's first line. Not judged: the rate does not stop it, only
    the bound does."""
    env = dict(os.environ)
    env.update(ENV)
    if part is not None:
        env["DRUX_STATE_SWEEP_PART"] = part
    cmd = ["nice", "-n", "19", binary, "--gtest_filter=Records/%s.%s/%s" % (suite, test, record)]
    loads, files, failure, done = 0, None, None, 0
    start = time.time()
    first = None          # (time, loads done) at the first look with loads done
    stopped = None
    with open(log, "w") as out, open(log, errors="replace") as f:
        p = subprocess.Popen(cmd, env=env, stdout=out, stderr=subprocess.STDOUT)
        code = None
        while code is None:
            try:
                code = p.wait(timeout=POLL)
            except subprocess.TimeoutExpired:
                pass
            while True:
                at = f.tell()
                line = f.readline()
                if not line:
                    break
                if not line.endswith("\n") and code is None:
                    f.seek(at)   # a line still being written
                    break
                if line.startswith(record + " ") and not line.startswith(record + ": "):
                    done += 1
                m = LOADS.match(line)
                if m and m.group(1) == record and part is None:
                    loads = int(m.group(2))
                m = PART_LOADS.match(line)
                if m and m.group(1) == record:
                    loads = int(m.group(2))
                m = FILES.match(line)
                if m and m.group(1) == record:
                    files = m.group(2).split()
                if failure is None and ("Failure" in line or "ERROR: AddressSanitizer" in line or
                                        "runtime error:" in line or "LeakSanitizer" in line):
                    failure = line.strip()
            if code is not None:
                break
            now = time.time()
            if done and first is None:
                first = (now, done)
            ends = None
            if first is not None and now - first[0] >= PROBE - POLL and done > first[1] and loads:
                rate = (done - first[1]) / (now - first[0])
                ends = now + (loads - done) / rate
            if now - start >= bound or (judged and ends is not None and ends - start > bound):
                stopped = "bound"
                if ends is not None and now - start < bound:
                    done = int(done + rate * (start + bound - now))
            elif deadline is not None and (now >= deadline or (ends is not None and ends > deadline)):
                stopped = "cut"
            if stopped:
                p.kill()
                p.wait()
                break
    if stopped:
        return stopped, loads, files, done
    if code == 0 and "[  PASSED  ] 1 test" in open(log, errors="replace").read():
        return "passed", loads, files, done
    return "failed: " + (failure or "exit code %d" % code).replace("\n", " ")[:200], loads, files, done


# no row starts this close to the deadline (seconds)
LAST_START = 120


def running_rows():
    """The rows (suite, record, part or None) that processes of another run
    are running now."""
    rows = set()
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                argv = f.read().decode(errors="replace").split("\0")
            with open("/proc/%s/environ" % pid, "rb") as f:
                environ = f.read().decode(errors="replace").split("\0")
        except OSError:
            continue
        for a in argv:
            m = re.match(r"--gtest_filter=Records/(\w+)\.\w+/(\S+)$", a)
            if m and any(e.startswith("DRUX_STATE_SWEEP_EDGES=") for e in environ):
                part = next((e.split("=", 1)[1] for e in environ if e.startswith("DRUX_STATE_SWEEP_PART=")), None)
                rows.add((m.group(1), m.group(2), part))
    return rows


def plan_size(part):
    """N of a part K/N."""
    return int(part.split("/")[1])


def parts_for(loads, in_bound, at_least):
    """Parts for a row of loads, each three quarters of what the bound holds."""
    return max(at_least, -(-loads * 4 // max(1, 3 * in_bound)))


def cmd_run(args):
    rl = RunList()
    commit = head_commit()
    lock = threading.Lock()
    # a part whose record's files changed since it ran runs again, as a row does
    for (suite, record), ps in list(rl.parts.items()):
        kept = {k: v for k, v in ps.items() if not rl.changed_since(record, v[0])}
        if len(kept) < len(ps):
            print("%s %s: %d parts run again (the record's files changed)" % (suite, record, len(ps) - len(kept)),
                  flush=True)
            rl.parts[(suite, record)] = kept
    due = rl.due()
    os.makedirs(args.logs, exist_ok=True)
    deadline = None
    if args.until:
        h, m = map(int, args.until.split(":"))
        now = time.localtime()
        deadline = time.mktime(now[:3] + (h, m, 0) + now[6:])
        if deadline < time.time():
            deadline += 24 * 3600   # the time on the next day
    bound = args.bound * 60
    # rows another run of the tool is running now are left to it
    elsewhere = running_rows()
    touched = set()

    def plan_of(suite, record):
        """The parts a row runs in (None: whole)."""
        return args.parts.get((suite, record)) or args.parts.get(record) or rl.plans.get((suite, record))

    def next_job():
        with lock:
            while due:
                suite, test, record = due.pop(0)
                # a row run in parts goes on with its parts
                parts = rl.parts.get((suite, record), {})
                plan = plan_of(suite, record)
                if parts or plan:
                    n = plan or plan_size(next(iter(parts)))
                    left = ["%d/%d" % (k, n) for k in range(n)
                            if ("%d/%d" % (k, n) not in parts or parts["%d/%d" % (k, n)][2] != "passed")
                            and (suite, record, "%d/%d" % (k, n)) not in elsewhere]
                    if left:
                        due[0:0] = [(suite, test, record + "@" + k) for k in left[1:]]
                        return suite, test, record, left[0]
                    continue
                if "@" in record:
                    record, part = record.split("@")
                    plan = plan_of(suite, record)
                    if plan and plan_size(part) != plan:
                        continue   # a part of a plan since made finer
                    return suite, test, record, part
                if (suite, record, None) in elsewhere:
                    continue
                return suite, test, record, None
            return None

    mine = set()

    def worker(index):
        while True:
            if deadline is not None and time.time() + LAST_START > deadline:
                return
            # the processes of another run take their share of the jobs
            with lock:
                others = len(running_rows() - mine) if elsewhere else 0
            if index >= args.jobs - others:
                time.sleep(POLL)
                continue
            job = next_job()
            if job is None:
                return
            suite, test, record, part = job
            with lock:
                mine.add((suite, record, part))
            log = os.path.join(args.logs, "%s.%s%s.log" % (suite, record, "" if part is None else "." +
                                                              part.replace("/", "of")))
            # a part of a plan another part of which passed in its bound
            # fits it: not judged by its rate, stopped only at twice the bound
            with lock:
                sized = part is not None and any(
                    k != part and plan_size(k) == plan_size(part) and v[2] == "passed"
                    for k, v in rl.parts.get((suite, record), {}).items())
            start = time.time()
            result, loads, files, begun = run_one(args.binary, suite, test, record, 2 * bound if sized else bound,
                                                  log, part, deadline, judged=not sized)
            took = (time.time() - start) / 60
            if sized and result == "bound":
                begun //= 2   # the loads of one bound, to size the parts
            with lock:
                mine.discard((suite, record, part))
            if result == "cut":
                print("%s %s%s: stopped at the deadline (%d of %d loads), left due" %
                      (suite, record, "" if part is None else " " + part, begun, loads), flush=True)
                continue
            with lock:
                touched.update([(suite, record), record])
                if files:
                    rl.files[record] = files
                if part is None:
                    if result == "bound":
                        # parts sized from the loads done in the bound
                        print("%s %s: could not end within the bound (%d of %d loads in it; %s)" %
                              (suite, record, begun, loads, log), flush=True)
                        rl.parts[(suite, record)] = {}
                        n = parts_for(loads, begun, 2)
                        args.parts[(suite, record)] = n
                        rl.plans[(suite, record)] = n
                        due.append((suite, test, record))
                    else:
                        rl.rows[(suite, record)] = (commit, loads, result)
                        rl.parts.pop((suite, record), None)
                elif result == "bound":
                    # the parts are too large: more of them, sized as above
                    n = plan_size(part)
                    more = parts_for(n * loads, begun, n + 1)
                    if rl.plans.get((suite, record), n) == n:
                        print("%s %s %s: could not end within the bound (%d of %d loads in it), now %d parts" %
                              (suite, record, part, begun, loads, more), flush=True)
                        args.parts[(suite, record)] = more
                        rl.plans[(suite, record)] = more
                        rl.parts[(suite, record)] = {k: v for k, v in rl.parts.get((suite, record), {}).items()
                                                     if plan_size(k) == more}
                        due.append((suite, test, record))
                else:
                    ps = rl.parts.setdefault((suite, record), {})
                    ps[part] = (commit, loads, result)
                    n = plan_size(part)
                    if all(ps.get("%d/%d" % (k, n), ("", 0, ""))[2] == "passed" for k in range(n)):
                        rl.rows[(suite, record)] = (commit, sum(ps["%d/%d" % (k, n)][1] for k in range(n)),
                                                    "passed")
                        rl.parts.pop((suite, record))
                    elif result != "passed" and result != "bound":
                        rl.rows[(suite, record)] = (commit, loads, result)
                rl.write(touched)
                print("%s %s%s: %s, %d loads, %.1f min" % (suite, record, "" if part is None else " " + part,
                                                           result, loads, took), flush=True)

    threads = [threading.Thread(target=worker, args=(i,)) for i in range(args.jobs)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if args.after:
        # the other run writes its whole list when its rows end: this run's
        # rows are written again once it has ended
        while os.path.exists("/proc/%d" % args.after):
            time.sleep(POLL)
        with lock:
            rl.write(touched)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="command", required=True)
    o = sub.add_parser("order")
    o.add_argument("--binary", required=True)
    s = sub.add_parser("status")
    s.add_argument("--next", type=int, default=10)
    r = sub.add_parser("run")
    r.add_argument("--binary", required=True)
    r.add_argument("--jobs", type=int, default=4)
    r.add_argument("--bound", type=float, default=30, help="minutes a row or part runs at most")
    r.add_argument("--until", help="HH:MM: rows that could not end by then are stopped and left due")
    r.add_argument("--after", type=int, metavar="PID",
                   help="another run of the tool on this list: write this run's rows again once it has ended")
    r.add_argument("--logs", default=os.path.join(tempfile.gettempdir(), "sweep-edge-logs"))
    r.add_argument("--part", action="append", default=[], metavar="RECORD=N",
                   help="run the record's rows in N parts from the start")
    args = ap.parse_args()
    if args.command == "run":
        args.parts = {}
        for p in args.part:
            rec, n = p.split("=")
            args.parts[rec] = int(n)
    {"order": cmd_order, "status": cmd_status, "run": cmd_run}[args.command](args)


if __name__ == "__main__":
    main()
