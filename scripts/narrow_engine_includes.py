#!/usr/bin/env python3
"""Replaces each include of the whole engine with the engine headers the file itself uses.

    scripts/narrow_engine_includes.py              rewrite src, tests, bench and fuzz in place
    scripts/narrow_engine_includes.py --check      say what would change; exit 1 if anything would
    scripts/narrow_engine_includes.py --build DIR  rewrite, then build DIR to show it compiles

A file that includes "platform/engine/Engine.h" gets, in its place, the headers of the engine parts
whose names it uses (a header that only holds the engine by pointer or reference gets
Forward.h). A file that reached the whole engine only through another header that is narrowed
gets the parts it used through it, and any standard header it used through it. Running it again
changes nothing. Only the engine's own headers and the files that reached Engine.h are touched.
"""

import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCAN = ["src", "tests", "bench", "fuzz"]
# Where quoted includes are looked for, after the including file's own folder.
INCLUDE_DIRS = ["src", "tests", "tests/app", "bench", "fuzz"]
EXTENSIONS = (".h", ".hpp", ".cpp", ".cc")

ENG = "platform/engine/"
UMBRELLA = ENG + "Engine.h"
CORE = ENG + "EngineCore.h"
FORWARD = ENG + "Forward.h"


def words(*names):
    return re.compile(r"\b(?:%s)\b" % "|".join(names))


def members(*names):
    """A name reached through an object: `x.Name`, `x->Name`."""
    return re.compile(r"(?:\.|->)\s*(?:%s)\b" % "|".join(names))


# Each part: what naming it looks like. `names` are the part's own names; `hints` are uses that
# need the part complete without naming it (a member reached through a pointer the part's class
# is behind), looked for only in a file that loses the part.
PARTS = {
    ENG + "Scene.h": dict(
        names=words("Scene"),
        hints=re.compile(r"\b(?:GetScene|LoadScene|CreateScene|ActiveScene|Scenes)\s*\(|"
                         r"(?:\.|->)\s*Roots\s*\(")),
    ENG + "Template.h": dict(names=words("Template", "PooledShape")),
    ENG + "Time.h": dict(names=re.compile(r"\bTime\s*::")),
    ENG + "GameObject.h": dict(
        names=re.compile(
            r"\b(?:GameObject|TransformKind)\b|(?<![\w.>:~])Destroy\s*\(|engine::Destroy\b"),
        hints=re.compile(
            r"\bgameObject\s*->|\b(?:GetComponent\w*|AddComponent)\s*<|"
            r"(?:\.|->)\s*(?:SetActive|ActiveSelf|ActiveInHierarchy|CompareTag|GetEngine|GetScene|"
            r"Components|IsDestroyed|Rect)\s*\(")),
    ENG + "Component.h": dict(names=words("Component")),
    ENG + "ComponentCast.h": dict(names=words("ComponentAs", "CastTable")),
    ENG + "Transform.h": dict(
        names=words("Transform", "RectTransform", "Rect", "RectOf"),
        hints=re.compile(
            r"\btransform\s*->|(?:\.|->)\s*(?:SetParent|Parent|Children|ChildCount|GetChild|"
            r"IsChildOf|GetSiblingIndex|SetSiblingIndex|SetAsFirstSibling|SetAsLastSibling|"
            r"LocalPosition|SetLocalPosition|LocalRotation|SetLocalRotation|LocalScale|"
            r"SetLocalScale|LocalEulerAngles|SetLocalEulerAngles|Position|SetPosition|Rotation|"
            r"SetRotation|EulerAngles|SetEulerAngles|TransformPoint|TransformPoints|"
            r"InverseTransformPoint|Rotate|LookAt|AsRect|GetRect|GetWorldCorners|StretchToParent|"
            r"SetSizeWithCurrentAnchors|anchorMin|anchorMax|pivot|anchoredPosition|sizeDelta)\b")),
    ENG + "Math.h": dict(
        names=re.compile(
            r"\b(?:Vector2|Vector3|Quaternion|Color|kDeg2Rad|kRad2Deg|Clamp01|LerpUnclamped)\b|"
            r"\bmath\s*::")),
    ENG + "Input.h": dict(names=words("Input", "Key", "KeyFromName")),
    ENG + "Clock.h": dict(
        names=words("WallClock", "TicksToSeconds", "SecondsToTicks", "kTicksPerSecond",
                    "kFixedStepTicks")),
    ENG + "Random.h": dict(names=words("Random")),
    ENG + "Routine.h": dict(
        names=words("Routine", "RoutineId", "WaitAwaiter", "WaitKind", "Wait", "WaitRealtime",
                    "NextFrame", "EndOfFrame", "WaitUntil", "WaitFor", "co_await", "co_yield",
                    "co_return")),
    CORE: dict(
        names=re.compile(r"\b(?:Phase|Screen|SystemId)\b|\bGetEngine\s*\(\s*\)\s*(?:\.|->)"),
        hints=re.compile(
            r"\bengine\w*\s*(?:\(\s*\)\s*)?(?:\.|->)\s*\w|"
            r"(?:\.|->)\s*(?:input|random|wallClock|screen)\b|"
            + members("Step", "StepFrames", "StepSeconds", "FrameCount", "DeltaTime",
                      "UnscaledDeltaTime", "FixedDeltaTime", "TimeScale", "SetTimeScale",
                      "TimeSeconds", "RealtimeSinceStartup", "ScaledTicks", "RealTicks",
                      "TargetFrameRate", "SetTargetFrameRate", "InFixedStep",
                      "TicksToNextTimedChange", "WantsNextFrame", "SendPause", "SendFocus",
                      "SendQuit", "RequestQuit", "QuitRequested", "CreateObject", "DestroyImmediate",
                      "Find", "FindWithTag", "FindGameObjectsWithTag", "IsAlive", "ObjectById",
                      "ObjectCount", "CreateScene", "ActiveScene", "SetActiveScene", "UnloadScene",
                      "Scenes", "RegisterScene", "LoadScene", "RegisterTemplate", "HasTemplate",
                      "Instantiate", "InstantiatePooled", "KeptCount", "AddSystem", "RemoveSystem",
                      "AddDestroyListener", "MakeCurrent", "StartRoutine", "StopRoutine",
                      "StopRoutinesOf", "IsRoutineRunning", "ScheduleInvoke", "CancelInvokes",
                      "LiveRoutineCount").pattern)),
}

# What the umbrella brought of the standard library, and the names that need each.
STD = {
    "cstdint": re.compile(r"\b(?:u?int(?:8|16|32|64)_t|u?intptr_t|INT64_MAX|UINT64_MAX)\b"),
    "filesystem": re.compile(r"\bstd\s*::\s*filesystem\b|\bfs\s*::\s*path\b"),
    "functional": re.compile(r"\bstd\s*::\s*(?:function|hash|equal_to|less|ref|cref|invoke)\b"),
    "memory": re.compile(r"\bstd\s*::\s*(?:unique_ptr|make_unique|shared_ptr|make_shared|weak_ptr)\b"),
    "optional": re.compile(r"\bstd\s*::\s*(?:optional|nullopt)\b"),
    "string": re.compile(r"\bstd\s*::\s*(?:string|to_string|stoi|stod|getline)\b"),
    "string_view": re.compile(r"\bstd\s*::\s*string_view\b"),
    "unordered_map": re.compile(r"\bstd\s*::\s*unordered_map\b"),
    "vector": re.compile(r"\bstd\s*::\s*vector\b"),
    "utility": re.compile(r"\bstd\s*::\s*(?:move|pair|exchange|swap|forward)\b"),
}

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def strip(text):
    """The code without comments, string and character literals."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            m = re.match(r'R"([^(]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                i = n if end < 0 else end + len(m.group(1)) + 2
                out.append('""')
            else:
                out.append(c)
                i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append(c + c)
        else:
            out.append(c)
            i += 1
    return "".join(out)


def code_without_includes(text):
    return INCLUDE_RE.sub("", strip(text))


class Tree:
    def __init__(self):
        self.files = {}  # path relative to ROOT -> text
        for top in SCAN:
            for dirpath, dirnames, filenames in os.walk(os.path.join(ROOT, top)):
                dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
                for f in sorted(filenames):
                    if f.endswith(EXTENSIONS):
                        p = os.path.relpath(os.path.join(dirpath, f), ROOT)
                        with open(os.path.join(ROOT, p), encoding="utf-8") as fh:
                            self.files[p] = fh.read()
        self.refresh()

    def resolve(self, frm, name):
        for d in [os.path.dirname(frm)] + INCLUDE_DIRS:
            p = os.path.normpath(os.path.join(d, name))
            if p in self.files:
                return p
        return None

    def refresh(self):
        self.edges, self.system = {}, {}
        for p, text in self.files.items():
            deps, sys_ = [], set()
            for kind, name in INCLUDE_RE.findall(text):
                if kind == "<":
                    sys_.add(name)
                else:
                    r = self.resolve(p, name)
                    if r:
                        deps.append(r)
            self.edges[p], self.system[p] = deps, sys_
        self._reach = {}

    def reach(self, p):
        """Every project file p includes, itself too, and the standard headers among them."""
        if p in self._reach:
            return self._reach[p]
        seen, stack = {p}, [p]
        while stack:
            for d in self.edges.get(stack.pop(), []):
                if d not in seen:
                    seen.add(d)
                    stack.append(d)
        std = set()
        for s in seen:
            std |= self.system.get(s, set())
        self._reach[p] = (seen, std)
        return self._reach[p]


def src_path(part):
    return os.path.join("src", part)


def engine_use(code):
    """None, "forward" (by pointer or reference only) or "complete"."""
    if not re.search(r"\bEngine\b", code):
        return None
    if re.search(r"\bEngine\s*::|\bGetEngine\s*\(\s*\)\s*(?:\.|->)|"
                 r"<\s*(?:vk\s*::\s*)?(?:engine\s*::\s*)?Engine\s*>|"
                 r"\bEngine\s*[({]|\bEngine\s+\w+\s*[;{(=,)]", code):
        return "complete"
    names = set(re.findall(r"\bEngine\s*(?:const\s*)?[&*]+\s*(?:const\s+)?(\w+)", code))
    names |= set(re.findall(r"\bauto\s*[&*]*\s*(\w+)\s*=[^;]*?(?:Current|GetEngine)\s*\(", code))
    for n in names:
        if re.search(r"\b%s\s*(?:\(\s*\)\s*)?(?:\.|->)" % re.escape(n), code):
            return "complete"
    return "forward"


def parts_named(code, with_hints):
    """The engine headers whose parts `code` names (with_hints: or uses through a pointer)."""
    need = set()
    for part, how in PARTS.items():
        if how["names"].search(code) or (with_hints and "hints" in how and how["hints"].search(code)):
            need.add(part)
    use = engine_use(code)
    if use == "complete":
        need.add(CORE)
    elif use == "forward":
        need.add(FORWARD)
    if CORE in need:
        need.discard(FORWARD)
    return need


def fewest(tree, parts):
    """`parts` without those another of them already includes."""
    return sorted(a for a in parts
                  if not any(b != a and src_path(a) in tree.reach(src_path(b))[0] for b in parts))


def include_line(name, system=False):
    return "#include <%s>" % name if system else '#include "%s"' % name


def add_includes(path, text, quoted, system):
    """Puts the includes into the file's include blocks, each in its sorted place."""
    lines = text.split("\n")
    own = own_include(path, lines)
    for name in sorted(system):
        lines, own = insert_sorted(lines, include_line(name, True), True, own)
    for name in sorted(quoted):
        lines, own = insert_sorted(lines, include_line(name), False, own)
    return "\n".join(lines)


def own_include(path, lines):
    """The line of a .cpp's include of its own header, which stays first and alone."""
    stem = os.path.splitext(os.path.basename(path))[0]
    i = first_code(lines)
    m = INCLUDE_RE.match(lines[i]) if i >= 0 else None
    if m and m.group(1) == '"' and os.path.splitext(os.path.basename(m.group(2)))[0] == stem:
        return i
    return None


def insert_sorted(lines, new, system, own):
    if new in lines:
        return lines, own
    kind = "<" if system else '"'
    idx = [i for i, l in enumerate(lines) if re.match(r"\s*#\s*include\s*" + kind, l) and i != own]
    blocks = []
    for i in idx:
        if blocks and i == blocks[-1][-1] + 1:
            blocks[-1].append(i)
        else:
            blocks.append([i])
    if blocks:
        # The standard library's block (names without a folder or an extension), the engine's.
        if system:
            block = max(blocks, key=lambda b: sum(bool(re.match(r"\s*#\s*include\s*<\w+>", lines[i]))
                                                  for i in b))
        else:
            block = max(reversed(blocks), key=lambda b: sum('"platform/' in lines[i] for i in b))
        at = next((i for i in block if lines[i] > new), block[-1] + 1)
        return lines[:at] + [new] + lines[at:], own if own is None or own < at else own + 1
    # None of this kind yet: a block of its own, the standard library's before the project's
    # (after the own header), the project's after the last include.
    if system:
        later = [i for i, l in enumerate(lines) if INCLUDE_RE.match(l) and i != own]
        if later and (own is None or later[0] > own):
            at = later[0]
            return lines[:at] + [new, ""] + lines[at:], own
        anchor = [i for i, l in enumerate(lines) if re.match(r"\s*#\s*pragma once", l) or i == own]
    else:
        anchor = [i for i, l in enumerate(lines) if re.match(r"\s*#\s*(include|pragma once)", l)]
    at = anchor[-1] + 1 if anchor else 0
    return lines[:at] + ["", new] + lines[at:], own


def first_code(lines):
    for i, l in enumerate(lines):
        if l.strip() and not l.strip().startswith("//"):
            return i
    return -1


def drop_repeats(text):
    """A second include of the same header goes."""
    seen, out = set(), []
    for line in text.split("\n"):
        m = INCLUDE_RE.match(line)
        if m and m.group(2) in seen:
            continue
        if m:
            seen.add(m.group(2))
        out.append(line)
    return "\n".join(out)


def include_key(line):
    """The project's include order within a block: <x.h>, then <x>, then "x", each by name."""
    kind, name = INCLUDE_RE.match(line).groups()
    return (3 if kind == '"' else 1 if name.endswith(".h") else 2, name)


def tidy(text):
    """Sorts each include block that holds an engine header; one blank line between blocks."""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        j = i
        while j < len(lines) and INCLUDE_RE.match(lines[j]):
            j += 1
        if j > i and any('"platform/engine/' in l for l in lines[i:j]):
            lines[i:j] = sorted(lines[i:j], key=include_key)
            k = j
            while k + 1 < len(lines) and not lines[k].strip() and not lines[k + 1].strip():
                del lines[k]
        i = max(j, i + 1)
    return "\n".join(lines)


def rewrite(tree):
    before = {p: tree.reach(p) for p in tree.files}
    umbrella = src_path(UMBRELLA)
    reached = [p for p in tree.files if umbrella in before[p][0] and p != umbrella]
    code = {p: code_without_includes(tree.files[p]) for p in reached}
    changed = {}

    # 1. The umbrella's include, in place, becomes the parts the file names.
    umbrella_line = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"platform/engine/Engine\.h"[^\n]*\n?',
                               re.M)
    for p in reached:
        text = tree.files[p]
        if not umbrella_line.search(text):
            continue
        need = parts_named(code[p], with_hints=True)
        need -= {os.path.relpath(p, "src")}
        lines = "".join(include_line(x) + "\n" for x in fewest(tree, need))
        text = umbrella_line.sub(lambda m: lines, text, count=1)
        text = drop_repeats(umbrella_line.sub("", text))
        changed[p] = text
        tree.files[p] = text
    tree.refresh()

    # 2. What a file reached through the umbrella and uses, it keeps: until nothing is missing.
    while True:
        additions = {}
        for p in reached:
            seen, std = tree.reach(p)
            lost = set()
            for part in parts_named(code[p], with_hints=True):
                if src_path(part) in before[p][0] and src_path(part) not in seen:
                    lost.add(part)
            lost_std = {h for h, rx in STD.items()
                        if h in before[p][1] and h not in std and rx.search(code[p])}
            if lost or lost_std:
                additions[p] = (fewest(tree, lost), lost_std)
        if not additions:
            break
        # Headers first: what they regain, their includers need not.
        heads = {p: a for p, a in additions.items() if p.endswith((".h", ".hpp"))}
        for p, (quoted, system) in (heads or additions).items():
            text = add_includes(p, tree.files[p], quoted, system)
            changed[p] = text
            tree.files[p] = text
        tree.refresh()
    return changed


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="change nothing; exit 1 if it would")
    ap.add_argument("--build", metavar="DIR", help="build this tree afterwards")
    ap.add_argument("--root", help="the source tree (default: the one this script is in)")
    args = ap.parse_args()
    global ROOT
    if args.root:
        ROOT = os.path.abspath(args.root)

    tree = Tree()
    original = dict(tree.files)
    changed = {p: tidy(t) for p, t in rewrite(tree).items()}
    changed = {p: t for p, t in changed.items() if t != original[p]}
    for p in sorted(changed):
        print(("would change " if args.check else "narrowed ") + p)
    if args.check:
        return 1 if changed else 0
    for p, text in changed.items():
        with open(os.path.join(ROOT, p), "w", encoding="utf-8") as fh:
            fh.write(text)
    left = [p for p in tree.files if re.search(r'#\s*include\s*"platform/engine/Engine\.h"',
                                                tree.files[p]) and p != src_path(UMBRELLA)]
    print("%d files changed; %d still include the whole engine" % (len(changed), len(left)))
    if args.build:
        jobs = os.environ.get("JOBS", "3")
        going = ["-k", "0"] if os.path.exists(os.path.join(args.build, "build.ninja")) else ["-k"]
        return subprocess.call(["cmake", "--build", args.build, "-j" + jobs, "--"] + going)
    return 0


if __name__ == "__main__":
    sys.exit(main())
