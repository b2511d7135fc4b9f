#!/usr/bin/env python3
"""Wraps the hand-aligned tables clang-format would disturb in
"// clang-format off" / "// clang-format on", so that a file can be
formatted without losing them. Run it on a file before formatting it:

    tools/guard-tables.py FILE...

A table: a configuration-macro block (..._START to ..._END) or a braced
initializer whose opening line ends in '{' after '=' and whose closing line
is '};' at the same indent. A table is guarded when formatting the file
changes a line in it; tables inside a macro body and tables already guarded
are left alone.
"""
import difflib, re, subprocess, sys

START = re.compile(r'^\s*(static\s+)?[A-Z0-9_]+_START\b')
END = re.compile(r'^\s*[A-Z0-9_]+_END\b')
INIT = re.compile(r'=\s*\{\s*(//.*)?$')
CLOSE = re.compile(r'^\s*\}\s*;')

def changed_lines(path, text):
    out = subprocess.run(['clang-format', '--assume-filename=' + path], input=text,
                         capture_output=True, text=True, check=True).stdout
    a, b = text.splitlines(), out.splitlines()
    changed = set()
    for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(None, a, b, autojunk=False).get_opcodes():
        if tag != 'equal':
            changed.update(range(i1, max(i2, i1 + 1)))
    return changed

def regions(lines):
    i, n = 0, len(lines)
    guarded = False
    while i < n:
        s = lines[i]
        if 'clang-format off' in s:
            guarded = True
        elif 'clang-format on' in s:
            guarded = False
        if not guarded:
            if START.match(s):
                j = i
                while j < n and not END.match(lines[j]):
                    j += 1
                if j < n:
                    yield i, j
                    i = j + 1
                    continue
            elif INIT.search(s) and not s.lstrip().startswith(('//', '#')):
                indent = len(s) - len(s.lstrip())
                j = i + 1
                while j < n and not (CLOSE.match(lines[j]) and len(lines[j]) - len(lines[j].lstrip()) == indent):
                    j += 1
                if j < n and j - i >= 3:
                    yield i, j
                    i = j + 1
                    continue
        i += 1

def main():
    total = 0
    for path in sys.argv[1:]:
        text = open(path).read()
        lines = text.splitlines()
        changed = changed_lines(path, text)
        wrap = [(a, b) for a, b in regions(lines)
                if any(k in changed for k in range(a, b + 1))
                and not (a > 0 and lines[a - 1].rstrip().endswith('\\'))]
        if not wrap:
            continue
        out = []
        k = 0
        for a, b in wrap:
            out.extend(lines[k:a])
            indent = re.match(r'\s*', lines[a]).group(0)
            out.append(indent + '// clang-format off')
            out.extend(lines[a:b + 1])
            out.append(indent + '// clang-format on')
            k = b + 1
        out.extend(lines[k:])
        open(path, 'w').write('\n'.join(out) + ('\n' if text.endswith('\n') else ''))
        total += len(wrap)
        print(f'{path}: {len(wrap)}')
    print(f'{total} tables guarded', file=sys.stderr)

main()
