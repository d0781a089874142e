#!/usr/bin/env python3
"""Work out which sources of each target may share one unity translation unit.

From the source root, over a configured build folder (unity or not):
    python3 cmake/unity_groups.py --names-only build > cmake/UnityGroups.txt
or, over a finished build made with -DVK_UNITY=OFF, also reading the object files'
local symbols and checking every unit with -fsyntax-only:
    python3 cmake/unity_groups.py build > cmake/UnityGroups.txt

Files join one unit only when
  - none of them defines for its own use (in an anonymous namespace, or static) a name
    that another file of the unit defines too, or that a header only another file of
    the unit includes declares: in one unit that declaration would reach the first
    file, and an overload could be picked up silently;
  - none defines or undefines macros (they would leak into the files after it), and all
    open the same namespaces with a file-level `using namespace`;
  - none includes the X11 or terminal headers, whose macros clash with ordinary names.
A source compiled into several targets, and every source the list does not name (a new
one, say), compiles on its own. The list is data: when a change makes a unit fail to
compile, run this again, or take the file out of its line.
"""
import concurrent.futures as cf
import os
import re
import shlex
import subprocess
import sys

GROUP_FILES = 24        # at most this many sources in one unit
GROUP_LINES = 8000      # and at most about this many lines of them

ROOT = os.getcwd()
LOCAL_TYPES = set("tdbrv")
SKIP_SYMBOL = re.compile(r"^(_GLOBAL__|__static_initialization|__asan|__ubsan|__sanitizer|"
                         r"\.L|_ZZ|guard variable|typeinfo|vtable|VTT|construction vtable|"
                         r"__cxx_global_var_init|_sub_I_|__tcf_)")
USING = re.compile(r"^using\s+namespace\s+([\w:]+)\s*;", re.M)
LEAKING = re.compile(r"^\s*#\s*(define|undef)\b|"
                     r"#\s*include\s*[<\"](X11/|asm/|termios\.h|sys/ioctl\.h)", re.M)
WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def header_words():
    words = set()
    for base, dirs, files in os.walk(ROOT):
        dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
        for f in files:
            if f.endswith(".h"):
                with open(os.path.join(base, f), errors="replace") as fh:
                    words.update(WORD.findall(fh.read()))
    return words


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
_closure = {}
_words = {}


def closure(path):
    # The project headers a file sees, directly or through other headers.
    if path in _closure:
        return _closure[path]
    _closure[path] = set()
    seen = set()
    try:
        with open(path, errors="replace") as fh:
            text = fh.read()
    except OSError:
        return seen
    for inc in INCLUDE.findall(text):
        for cand in (os.path.join(ROOT, inc), os.path.join(os.path.dirname(path), inc)):
            if os.path.exists(cand):
                cand = os.path.normpath(cand)
                seen.add(cand)
                seen |= closure(cand)
                break
    _closure[path] = seen
    return seen


# What a header declares for others to use: functions, types, namespaces, constants
# (kName), globals (g_name), macros and enumerators written in capitals.
HEADER_DECL = re.compile(r"\b([A-Za-z_]\w*)\s*\(|"
                         r"\b(?:class|struct|enum|union|namespace|typedef|using)\s+"
                         r"(?:class\s+|struct\s+)?([A-Za-z_]\w*)|"
                         r"\b(k[A-Z]\w*|g_\w+|[A-Z][A-Z0-9_]{2,})\b|#\s*define\s+(\w+)")


def words_of(headers):
    out = set()
    for h in headers:
        if h not in _words:
            with open(h, errors="replace") as fh:
                text = fh.read()
            _words[h] = {next(g for g in m.groups() if g) for m in HEADER_DECL.finditer(text)}
        out |= _words[h]
    return out


def clashes(a, b):
    # a and b are (source, own names, lines, headers seen). Two files clash when one defines
    # for itself a name the other defines too, or a name that a header only the other
    # one sees declares: in one unit that declaration would reach the first file.
    if a[4] != b[4]:  # different `using namespace` directives leak differently
        return True
    if a[1] & b[1]:
        return True
    if a[1] & words_of(b[3] - a[3]):
        return True
    if b[1] & words_of(a[3] - b[3]):
        return True
    return False


def local_names(obj, src_words, in_headers):
    out = run(["nm", "-C", "--defined-only", obj]).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) != 3 or parts[1] not in LOCAL_TYPES:
            continue
        sym = parts[2]
        if SKIP_SYMBOL.match(sym):
            continue
        sym = sym.replace("(anonymous namespace)::", "")
        m = WORD.match(sym)
        if not m:
            continue
        name = m.group(0)
        if name in src_words and name not in in_headers:
            names.add(name)
    return names


ANON = re.compile(r"namespace\s*\{")
TYPE_DECL = re.compile(r"^(?:template\s*<[^>]*>\s*)?(?:struct|class|union|enum(?:\s+class)?)\s+"
                       r"(?:\[\[\w+\]\]\s*)?([A-Za-z_]\w*)|^using\s+([A-Za-z_]\w*)\s*=")
DECL = re.compile(r"^(?:static\s+|constexpr\s+|const\s+|inline\s+)*"
                  r"(?:struct|class|enum(?:\s+class)?|using|typedef)?\s*"
                  r"[A-Za-z_][\w:<>,\s\*&]*?\b([A-Za-z_]\w*)\s*(?:[\[\(=\{;:]|$)")


def declared_names(text, in_headers):
    # Names declared at the top level of the file's anonymous namespaces, and statics.
    names = set()
    depth = 0
    anon_depths = []
    for raw in text.splitlines():
        line = raw.split("//")[0]
        stripped = line.strip()
        at_file_level = depth == 0 or (anon_depths and depth == anon_depths[-1] + 1)
        alias = re.match(r"namespace\s+(\w+)\s*=", stripped)
        if at_file_level and alias:
            names.add(alias.group(1))
        elif at_file_level and stripped and not stripped.startswith(("#", "namespace ")):
            if depth > 0 or stripped.startswith("static "):
                t = TYPE_DECL.match(stripped)
                m = t or DECL.match(stripped)
                if m:
                    names.add(next(g for g in m.groups() if g))
                    # further declarators of the same line: "int a = 1, b = 2;"
                    if not t and not stripped[m.end(1):].lstrip().startswith("("):
                        names.update(re.findall(r",\s*([A-Za-z_]\w*)\s*=", stripped))
        for m in re.finditer(r"namespace\s*\{|\{|\}", line):
            tok = m.group(0)
            if tok == "}":
                depth -= 1
                if anon_depths and depth == anon_depths[-1]:
                    anon_depths.pop()
            else:
                if tok != "{":
                    anon_depths.append(depth)
                depth += 1
    return {n for n in names if n not in in_headers}


def objects(build):
    # (target, source, object) from the object files' places in the build folder.
    found = []
    for base, dirs, files in os.walk(build):
        if "CMakeFiles" not in base:
            continue
        m = re.search(r"(.*)/CMakeFiles/([^/]+)\.dir(?:/(.*))?$", base)
        if not m:
            continue
        reldir = os.path.relpath(m.group(1), build)
        target = m.group(2)
        sub = "/".join(".." if c == "__" else c for c in (m.group(3) or "").split("/"))
        for f in files:
            if not f.endswith(".cpp.o"):
                continue
            src = os.path.normpath(os.path.join(ROOT, reldir, sub, f[:-2]))
            if os.path.exists(src):
                found.append((target, src, os.path.join(base, f)))
    return found


def compile_command(build, obj):
    rel = os.path.relpath(obj, build)
    out = run(["ninja", "-C", build, "-t", "commands", rel]).stdout.strip().splitlines()
    if not out:
        return None
    args = shlex.split(out[-1])
    if args and args[0].endswith("ccache"):
        args = args[1:]
    clean = []
    skip = 0
    for i, a in enumerate(args):
        if skip:
            skip -= 1
            continue
        if a in ("-o", "-MT", "-MF"):
            skip = 1
            continue
        if a in ("-c", "-MD"):
            continue
        clean.append(a)
    return [a for a in clean if not a.endswith(".cpp")]


def compiles(cmd, files):
    text = "".join('#include "%s"\n' % f for f in files)
    r = subprocess.run(cmd + ["-fsyntax-only", "-x", "c++", "-"], input=text,
                       capture_output=True, text=True)
    return r.returncode == 0 and "warning:" not in r.stderr


def first_failing(cmd, files):
    # The shortest failing prefix ends with a file that clashes with those before it.
    lo, hi = 1, len(files)
    while lo < hi:
        mid = (lo + hi) // 2
        if compiles(cmd, files[:mid]):
            lo = mid + 1
        else:
            hi = mid
    return lo - 1


def split(items):
    # Greedy: each file joins the first unit it clashes with nowhere.
    groups = []
    for item in items:
        src, lines = item[0], item[2]
        for g in groups:
            if len(g["files"]) < GROUP_FILES and g["lines"] + lines <= GROUP_LINES \
                    and not any(clashes(item, other) for other in g["items"]):
                g["files"].append(src)
                g["items"].append(item)
                g["lines"] += lines
                break
        else:
            groups.append({"files": [src], "items": [item], "lines": lines})
    return [g["files"] for g in groups]


def group_target(args):
    target, items, cmd = args
    result = []
    for files in split(items):
        while cmd and len(files) > 1 and not compiles(cmd, files):
            bad = first_failing(cmd, files)
            files = files[:bad] + files[bad + 1:]
        if len(files) > 1:
            result.append(files)
    return target, result


def describe(src, obj, in_headers):
    with open(src, errors="replace") as fh:
        text = fh.read()
    if LEAKING.search(text):
        return None
    names = declared_names(text, set())
    if obj:
        names |= local_names(obj, set(WORD.findall(text)), in_headers)
    return (src, names, text.count("\n"), closure(src), frozenset(USING.findall(text)))


def target_sources(build):
    # target -> its sources, read from a configured build folder, unity or not: the
    # generated unity units name their sources, the other sources have objects.
    found = {}
    for target, src, obj in objects(build):
        found.setdefault(target, set()).add(src)
    for base, dirs, files in os.walk(build):
        m = re.search(r"/CMakeFiles/([^/]+)\.dir/Unity$", base)
        if not m:
            continue
        for f in files:
            if f.endswith(".cxx"):
                with open(os.path.join(base, f)) as fh:
                    for inc in INCLUDE.findall(fh.read()):
                        found.setdefault(m.group(1), set()).add(os.path.normpath(inc))
    return found


def regroup(build):
    # Group every target's sources by the name rules alone (the build checks them).
    found = target_sources(build)
    uses = {}
    for srcs in found.values():
        for src in srcs:
            uses[src] = uses.get(src, 0) + 1
    print("# Unity groups: <target> <source> ... (generated by cmake/unity_groups.py).")
    for target in sorted(found):
        items = [describe(src, None, set()) for src in sorted(found[target])
                 if uses[src] == 1 and src.endswith(".cpp")]
        for part in split([i for i in items if i]):
            if len(part) > 1:
                print(target, " ".join(os.path.relpath(f, ROOT) for f in part))


def refine(path):
    # Split the units of an existing list again by the name rules alone (no build).
    print("# Unity groups: <target> <source> ... (generated by cmake/unity_groups.py).")
    with open(path) as fh:
        for line in fh:
            if line.startswith("#") or not line.strip():
                continue
            target, *files = line.split()
            items = [describe(os.path.join(ROOT, f), None, set()) for f in files]
            for part in split([i for i in items if i]):
                if len(part) > 1:
                    print(target, " ".join(os.path.relpath(f, ROOT) for f in part))


def main():
    if sys.argv[1] == "--names-only":
        regroup(os.path.abspath(sys.argv[2]))
        return
    if sys.argv[1] == "--refine":
        refine(sys.argv[2])
        return
    build = os.path.abspath(sys.argv[1])
    in_headers = header_words()
    per_target = {}
    found = objects(build)
    uses = {}
    for target, src, obj in found:
        uses[src] = uses.get(src, 0) + 1
    for target, src, obj in found:
        if uses[src] > 1:  # compiled into several targets: left alone
            continue
        item = describe(src, obj, in_headers)
        if item:
            per_target.setdefault(target, []).append((item, obj))
    work = []
    only = os.environ.get("TARGETS")
    for target, items in sorted(per_target.items()):
        if only and target not in only.split(","):
            continue
        if len(items) < 2:
            continue
        items.sort(key=lambda i: i[0][0])
        cmd = compile_command(build, items[0][1])
        if cmd is None:
            continue
        work.append((target, [i for i, _ in items], cmd))
    jobs = int(os.environ.get("JOBS", os.cpu_count() or 2))
    print("# Unity groups: <target> <source> ... (generated by cmake/unity_groups.py).")
    with cf.ProcessPoolExecutor(jobs) as pool:
        for target, groups in pool.map(group_target, work):
            for files in groups:
                print(target, " ".join(os.path.relpath(f, ROOT) for f in files))


if __name__ == "__main__":
    main()
