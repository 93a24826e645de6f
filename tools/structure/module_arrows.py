#!/usr/bin/env python3
"""Print the include arrows that cross top folders of src/app, and those that run up.

Each #include line counts once, quoted or angle-bracketed, resolved as the
build resolves it (beside the including file first, then below src/app),
from the folder of the including file to the folder of the included one, at this granularity: modules/<m>,
core, shared, shell, onboarding, composition (features/<f> too, while it
exists). Lines within one folder are not arrows. Output: "from -> to: N",
sorted; then "running up: none", or "running up:" and one indented
"from -> to: N" per arrow that runs up, each followed by its file:line list.

Floors, bottom to top (an include may only point at its own floor or below):
  0 core (core/records at its bottom: the records the data layer reads and
    returns, which include nothing of the data layer)
  1 shared (the page kit, shared/widgets)
  2 shell (router, scaffold, window)
  3 modules/<m> and onboarding
  4 composition (builds every module's holders and pages)

Usage: module_arrows.py [SRC_APP_DIR]   (default: src/app next to tools/)
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.cxx')

FLOORS = {'core': 0, 'shared': 1, 'shell': 2, 'modules': 3, 'features': 3, 'onboarding': 3, 'composition': 4}
RECORDS = 'core/records/'
DATA_LAYER = 'core/database/'


def group_of(rel_path):
    parts = rel_path.replace(os.sep, '/').split('/')
    if parts[0] in ('modules', 'features') and len(parts) > 2:
        return parts[0] + '/' + parts[1]
    if len(parts) > 1:
        return parts[0]
    return None


def floor_of(rel_path):
    return FLOORS.get(rel_path.replace(os.sep, '/').split('/')[0])


def runs_up(source_path, target_path):
    source, target = floor_of(source_path), floor_of(target_path)
    if source is None or target is None:
        return False
    if source_path.replace(os.sep, '/').startswith(RECORDS) and target_path.startswith(DATA_LAYER):
        return True
    return target > source


def resolve(root, including_dir, written):
    """The path below `root` an include reaches, or None (a system or generated header)."""
    for base in (including_dir, root):
        candidate = os.path.normpath(os.path.join(base, written))
        if os.path.isfile(candidate):
            rel = os.path.relpath(candidate, root)
            return None if rel.startswith('..') else rel.replace(os.sep, '/')
    return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'src', 'app')
    root = os.path.normpath(root)
    if not os.path.isdir(root):
        sys.exit('module_arrows: no such folder: ' + root)

    counts = collections.Counter()
    up = collections.defaultdict(list)
    for dirpath, _dirs, files in os.walk(root):
        for name in files:
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            source = group_of(rel)
            if source is None:
                continue
            with open(path, encoding='utf-8', errors='replace') as handle:
                for number, line in enumerate(handle, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    written = match.group(1) or match.group(2)
                    target_path = resolve(root, dirpath, written)
                    if target_path is None:
                        continue  # a system header, generated or outside src/app
                    target = group_of(target_path)
                    if target is not None and target != source:
                        counts[(source, target)] += 1
                    if runs_up(rel, target_path):
                        up[(source, target)].append(f'{rel}:{number}: {target_path}')

    for (source, target), n in sorted(counts.items()):
        print(f'{source} -> {target}: {n}')
    if not up:
        print('running up: none')
        return
    print('running up:')
    for (source, target), lines in sorted(up.items()):
        print(f'  {source} -> {target}: {len(lines)}')
        for where in sorted(lines):
            print(f'    {where}')
    sys.exit(1)


if __name__ == '__main__':
    main()
