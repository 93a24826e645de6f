#!/usr/bin/env python3
"""Print the include arrows that cross top folders of src/app.

Each #include "x/y.h" line counts once, from the folder of the including
file to the folder of the included one, at this granularity: modules/<m>,
core, shared, shell, onboarding (features/<f> too, while it exists).
Lines within one folder are not arrows. Output: "from -> to: N", sorted.

Usage: module_arrows.py [SRC_APP_DIR]   (default: src/app next to tools/)
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.cxx')


def group_of(rel_path):
    parts = rel_path.replace(os.sep, '/').split('/')
    if parts[0] in ('modules', 'features') and len(parts) > 2:
        return parts[0] + '/' + parts[1]
    if len(parts) > 1:
        return parts[0]
    return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'src', 'app')
    root = os.path.normpath(root)
    if not os.path.isdir(root):
        sys.exit('module_arrows: no such folder: ' + root)

    counts = collections.Counter()
    for dirpath, _dirs, files in os.walk(root):
        for name in files:
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            source = group_of(os.path.relpath(path, root))
            if source is None:
                continue
            with open(path, encoding='utf-8', errors='replace') as handle:
                for line in handle:
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target_path = match.group(1)
                    if not os.path.isfile(os.path.join(root, target_path)):
                        continue  # generated or outside src/app
                    target = group_of(target_path)
                    if target is not None and target != source:
                        counts[(source, target)] += 1

    for (source, target), n in sorted(counts.items()):
        print(f'{source} -> {target}: {n}')


if __name__ == '__main__':
    main()
