#!/usr/bin/env python3
"""Checks every #include of the libraries against their declared dependencies.

A library is a source folder whose CMakeLists.txt calls vendra_library (or
builds an executable, as app/ does). It may include headers of its own
folder and of the libraries it lists in DEPS, directly or through their own
DEPS. Each declared dependency must sit lower in the layer list of the
design notes than the library itself, so no DEPS line can quietly point up.

A folder below a library that builds no library of its own (engine/modules/)
is part of that library and checked with it.

Inside the engine, two walls stand besides: only the engine object's own
files include its header (an area is handed what it uses instead), and no
engine header declares a friend. The window never includes that header
either: it reaches the engine through the engine's window face.

The engine's areas stand in one order: an area includes only the areas
below it, a desk service (any other engine file but the engine object's and
those built on the areas) includes no area, and the engine object declares
its area members in that order too.

Usage: layercheck.py SOURCE_ROOT
Prints one line per fault ("file:line: ...") and exits 1 when there is any.
"""

import os
import re
import sys

# The layer list of the design notes, bottom up. A folder below a listed one
# (a driver folder under fiscal/) shares its parent's layer and may use the
# parent's library, and the library of a sibling folder below the same parent
# (the services several drivers share) as long as that one never needs it back.
LAYERS = {
    'platform': 1, 'soap': 1,
    'core': 2,
    'ui/widgets': 3,
    'reportsystem/fields': 4,
    'receipt': 5,
    'discount': 6,
    'fiscal': 7, 'devices': 7, 'reportsystem': 7, 'exchange': 7, 'cardpayment': 7,
    'manzana': 8, 'loyalty': 8, 'loymax': 8, 'supra': 8, 'velmora': 8, 'arifmetika': 8, 'cashcontrol': 8,
    # The dialogs share the models' layer of the design notes but sit on
    # the models, never the other way.
    'ui/models': 9, 'ui/dialogs': 9.5,
    'engine': 10,
    'ui': 11,
    'app': 12,
}

# Folders of the source root that hold no layered code.
SKIPPED = {'build', 'tests', 'bench', 'tools', 'cmake', 'scripts', 'demo', '.git'}

# The engine object's header, and the files that may include it: its own
# (cash.h, cash.cpp, cash_*.cpp, the window's face on it) and the code-entry
# queue, which holds the engine.
ENGINE_HEADER = 'engine/cash.h'
ENGINE_OWN_FILES = re.compile(r'^engine/(cash\.h|cash\.cpp|cash_[^/]*\.cpp|cashwindowengine\.cpp|cashitemqueue\.cpp)$')
FRIEND = re.compile(r'^\s*friend\b')

# The engine's areas, bottom up; an area's files are engine/<class in lower
# case>.h and .cpp. Login and DataActivation use no other area and are asked
# by many (the rights by every operation, the data status by the close); the
# shift and its reports come before anything is sold on it; a line is
# registered before its receipt is booked, the close books the receipt, and
# the payment entry ends in the close. The desk services lie under them all.
AREAS = ['Login', 'DataActivation', 'ShiftReports', 'Registration', 'ReceiptBooking', 'ReceiptClose',
         'PaymentEntry']
AREA_RANK = {name.lower(): rank for rank, name in enumerate(AREAS)}
AREA_MEMBER = re.compile(r'^\s*(%s)\s+(\w+)\s*[;{=]' % '|'.join(AREAS))
# The engine files built on the areas: the engine object's own, the start-up's
# reader, the device input, the code queue, the window face and the modules'
# steps.
ABOVE_AREAS = re.compile(r'^engine/(cash\.h|cash\.cpp|cash_[^/]*\.cpp|(settingsreader|deviceinput|cashitemqueue'
                         r'|cashwindowengine|windowengine)\.(h|cpp)|modules/.*)$')
AREA_FILE = re.compile(r'^engine/([^/]+)\.(h|cpp)$')
WINDOW_FOLDER = 'ui'

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = ('.cpp', '.h', '.hpp', '.cc', '.cxx')


def strip_cmake_comments(text):
    return re.sub(r'#[^\n]*', '', text)


def call_arguments(text, command):
    """Argument lists of every call of a CMake command, as word lists."""
    calls = []
    for m in re.finditer(r'\b' + re.escape(command) + r'\s*\(', text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {'(': 1, ')': -1}.get(text[i], 0)
            i += 1
        calls.append(text[m.end():i - 1].split())
    return calls


def read_library(folder, cmake_file):
    """(target name, declared vendra_ dependencies) or None."""
    with open(cmake_file, encoding='utf-8') as f:
        text = strip_cmake_comments(f.read())
    for args in call_arguments(text, 'vendra_library'):
        if not args:
            continue
        deps, in_deps = [], False
        for word in args[1:]:
            if word in ('DEPS', 'DIR', 'RESOURCES'):
                in_deps = word == 'DEPS'
            elif in_deps and word.startswith('vendra_'):
                deps.append(word)
        return 'vendra_' + args[0], deps
    executables = [a[0] for a in call_arguments(text, 'add_executable') if a]
    for args in call_arguments(text, 'target_link_libraries'):
        if args and args[0] in executables:
            return args[0], [w for w in args[1:] if w.startswith('vendra_')]
    return None


def find_libraries(root):
    """{folder: (target, deps)} for every library folder under root."""
    libraries = {}
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root).replace(os.sep, '/')
        if rel == '.':
            dirnames[:] = [d for d in dirnames if d not in SKIPPED]
            continue
        if 'CMakeLists.txt' in filenames:
            lib = read_library(rel, os.path.join(dirpath, 'CMakeLists.txt'))
            if lib:
                libraries[rel] = lib
    return libraries


def layer_of(folder):
    """(layer, listed folder) of a folder, or (None, None)."""
    probe = folder
    while probe:
        if probe in LAYERS:
            return LAYERS[probe], probe
        probe = probe.rpartition('/')[0]
    return None, None


def owning_folder(path, folders):
    """The library folder a root-relative path lies in (the deepest one)."""
    best = None
    for folder in folders:
        if path.startswith(folder + '/') and (best is None or len(folder) > len(best)):
            best = folder
    return best


def library_files(root, folder, folders):
    """Root-relative source files of a library folder, with those of its
    sub-folders that build no library of their own, in a fixed order."""
    files = []
    for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
        rel = os.path.relpath(dirpath, root).replace(os.sep, '/')
        dirnames[:] = sorted(d for d in dirnames if rel + '/' + d not in folders)
        files.extend(rel + '/' + name for name in sorted(filenames) if name.endswith(SOURCE_SUFFIXES))
    return files


def engine_wall_faults(rel_file, lines):
    """Faults of the engine's two walls in one file of the engine library."""
    faults = []
    for number, line in enumerate(lines, 1):
        m = INCLUDE.match(line)
        if (m and os.path.normpath(m.group(2)).replace(os.sep, '/') == ENGINE_HEADER
                and not ENGINE_OWN_FILES.match(rel_file)):
            faults.append('%s:%d: #include "%s": only the engine object\'s own files include it'
                          % (rel_file, number, m.group(2)))
        m = FRIEND.match(line)
        if m and rel_file.endswith('.h'):
            faults.append('%s:%d: an engine header declares a friend' % (rel_file, number))
    return faults


def area_of(rel_file):
    """The area class whose file this is, or None."""
    m = AREA_FILE.match(rel_file)
    return AREAS[AREA_RANK[m.group(1)]] if m and m.group(1) in AREA_RANK else None


def area_order_faults(rel_file, lines):
    """Includes of an area above the file's own area, of any area in a desk
    service, and of a file built on the areas in either."""
    if ABOVE_AREAS.match(rel_file):
        return []
    own = area_of(rel_file)
    faults = []
    for number, line in enumerate(lines, 1):
        m = INCLUDE.match(line)
        if not m or m.group(1) != '"':
            continue
        name = m.group(2) if '/' in m.group(2) else os.path.dirname(rel_file) + '/' + m.group(2)
        name = os.path.normpath(name).replace(os.sep, '/')
        # The engine object's header has its own wall, reported above.
        if ABOVE_AREAS.match(name) and name != ENGINE_HEADER:
            faults.append('%s:%d: #include "%s": %s includes a file built on the areas'
                          % (rel_file, number, m.group(2), own or 'a desk service'))
            continue
        included = area_of(name)
        if included is None or included == own:
            continue
        if own is None:
            faults.append('%s:%d: #include "%s": a desk service includes no area (%s)'
                          % (rel_file, number, m.group(2), included))
        elif AREAS.index(included) > AREAS.index(own):
            faults.append('%s:%d: #include "%s": %s includes %s, which stands above it in the area order'
                          % (rel_file, number, m.group(2), own, included))
    return faults


def member_order_faults(rel_file, lines):
    """Area members of the engine object declared after an area above them:
    members are built in declaration order, so a reference to a later one is
    to an object not built yet."""
    faults, highest = [], None  # (rank, class, member) of the highest area so far
    for number, line in enumerate(lines, 1):
        m = AREA_MEMBER.match(line)
        if not m:
            continue
        rank = AREAS.index(m.group(1))
        if highest and rank < highest[0]:
            faults.append('%s:%d: %s (%s) is declared after %s (%s), which stands above it in the area order'
                          % (rel_file, number, m.group(2), m.group(1), highest[2], highest[1]))
        else:
            highest = (rank, m.group(1), m.group(2))
    return faults


def window_wall_faults(rel_file, lines):
    """Includes of the engine object's header in a file of the window library."""
    faults = []
    for number, line in enumerate(lines, 1):
        m = INCLUDE.match(line)
        if m and os.path.normpath(m.group(2)).replace(os.sep, '/') == ENGINE_HEADER:
            faults.append('%s:%d: #include "%s": the window reaches the engine through its window face'
                          % (rel_file, number, m.group(2)))
    return faults


def depends_on(libraries, by_target, start, wanted):
    """Whether target start needs target wanted, directly or through its dependencies."""
    seen, todo = set(), [start]
    while todo:
        target = todo.pop()
        for dep in libraries[by_target[target]][1] if target in by_target else []:
            if dep == wanted:
                return True
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return False


def check(root):
    faults = []
    libraries = find_libraries(root)
    by_target = {target: folder for folder, (target, _) in libraries.items()}

    for folder, (target, deps) in sorted(libraries.items()):
        cmake_file = folder + '/CMakeLists.txt'
        layer, listed = layer_of(folder)
        if layer is None:
            faults.append('%s: %s is not in the layer list' % (cmake_file, folder))
            continue
        for dep in deps:
            dep_folder = by_target.get(dep)
            if dep_folder is None:
                faults.append('%s: %s depends on %s, which no folder builds' % (cmake_file, target, dep))
                continue
            dep_layer, dep_listed = layer_of(dep_folder)
            if dep_layer is None:
                continue  # reported at its own folder
            inside_parent = folder.startswith(dep_folder + '/') and listed == dep_listed
            sibling = (listed == dep_listed and folder != listed and dep_folder != listed
                       and not depends_on(libraries, by_target, dep, target))
            if dep_layer >= layer and not inside_parent and not sibling:
                faults.append('%s: %s (layer %g) depends on %s (layer %g), which is not below it'
                              % (cmake_file, target, layer, dep, dep_layer))

    def closure(target, seen):
        for dep in libraries[by_target[target]][1]:
            if dep in by_target and dep not in seen:
                seen.add(dep)
                closure(dep, seen)
        return seen

    for folder, (target, _) in sorted(libraries.items()):
        allowed = closure(target, set())
        for rel_file in library_files(root, folder, libraries):
            with open(os.path.join(root, rel_file), encoding='utf-8', errors='replace') as f:
                lines = f.readlines()
            if folder == 'engine':
                faults.extend(engine_wall_faults(rel_file, lines))
                faults.extend(area_order_faults(rel_file, lines))
                if rel_file == ENGINE_HEADER:
                    faults.extend(member_order_faults(rel_file, lines))
            elif folder == WINDOW_FOLDER:
                faults.extend(window_wall_faults(rel_file, lines))
            for number, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m or '/' not in m.group(2):
                    continue  # own folder, generated files and system headers
                path = os.path.normpath(m.group(2)).replace(os.sep, '/')
                target_folder = owning_folder(path, libraries)
                if target_folder is None:
                    if m.group(1) == '"' and os.path.exists(os.path.join(root, path.split('/')[0])):
                        faults.append('%s:%d: #include "%s": %s is not a library'
                                      % (rel_file, number, m.group(2), path.rpartition('/')[0]))
                    continue
                if target_folder == folder:
                    continue
                included = libraries[target_folder][0]
                if included not in allowed:
                    faults.append('%s:%d: #include "%s": %s does not depend on %s (folder %s/)'
                                  % (rel_file, number, m.group(2), target, included, target_folder))
    return faults


def main(argv):
    if len(argv) != 2:
        print('usage: layercheck.py SOURCE_ROOT', file=sys.stderr)
        return 2
    faults = check(argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print('%d include fault(s)' % len(faults))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
