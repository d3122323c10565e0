#!/usr/bin/env python3
"""Checks that #include lines follow the layering of the libraries.

The libraries form one stack, lowest first:

    common, xml, archive, model, state, hostlink/wire, hostlink, platform,
    views, reports, judo, station

A folder may include its own headers and those of any folder below it,
never one above. On top of that:
  * hostlink/wire knows nothing of the model, of state and of the rest of
    hostlink (a test peer links the wire alone);
  * views, reports and judo include nothing of hostlink (neither the wire
    nor the rest), and neither does platform, which they all link: what
    they share with the host link (the notifier, the settings, the report
    settings) is the run's shared state in state/; and their CMakeLists.txt
    link no host-link library (fx_hostlink, fx_hostwire);
  * the GUI-free libraries (common, xml, archive, model, state, hostlink) include
    no QtWidgets header, and neither does platform (it links QtGui only);
    the first library with widgets is views, whose GUI-free folders
    (views/table/data, views/draws/designer, views/draws/data: libraries
    of their own, built without widgets) include no QtWidgets header and
    nothing of views outside those folders;
  * updater includes nothing of the station's libraries but common;
  * no library includes tools, tests or benchmarks;
  * tools use common, xml, archive and hostlink/wire only, except
    tools/sample-tournament, which may also use the model.
Within one folder no two files include each other (a source and its
header count as one: a.cpp including b.h while b.cpp includes a.h is such
a pair), nor do three or more in a circle (a includes b, b includes c, c
includes a); what both need goes into a third file they both take it from. The
model's folders are exempt (its records refer to each other by design).
Inside the station its sub-folders form a stack of their own, lowest first:

    session, controls, host, forms, reports, pages, main

A sub-folder includes its own headers and those of the sub-folders below
it, never one above (a page never includes the main window, a dialog
never the report launcher); a lower one reaches a higher one through
events. Files directly in station/ (the program's main.cpp) may include
any of them. Every sub-folder of station/ must have its place in that
order.
tests/ and bench/ may include anything.

Prints each offending include (or link) as FILE:LINE: RULE and exits with
1 when there is any, 0 when the tree is clean.

    scripts/check_layering.py [--root DIR]
"""

import argparse
import os
import re
import sys

# The stack, lowest first. hostlink/wire is its own layer under hostlink.
LAYERS = [
    "common",
    "xml",
    "archive",
    "model",
    "state",
    "hostlink/wire",
    "hostlink",
    "platform",
    "views",
    "reports",
    "judo",
    "station",
]
RANK = {name: i for i, name in enumerate(LAYERS)}
GUI_FREE = {"common", "xml", "archive", "model", "state", "hostlink/wire", "hostlink"}
# The layers above the host link that need nothing of it (views, reports
# and judo, and the platform layer under them).
WITHOUT_HOSTLINK = ("platform", "views", "reports", "judo")
# The host link's libraries, which those layers' CMakeLists.txt never name.
HOSTLINK_TARGETS = ("fx_hostlink", "fx_hostwire")
# Libraries with QtGui but without widgets.
GUI_WITHOUT_WIDGETS = {"platform"}
# Folders of views built as GUI-free libraries of their own.
VIEWS_GUI_FREE = ("views/table/data/", "views/draws/designer/", "views/draws/data/")
# What the updater may include (besides its own folder).
UPDATER_ALLOWED = {"common"}

# What a tool may include (besides its own folder).
TOOL_ALLOWED = {"common", "xml", "archive", "hostlink/wire"}
TOOL_WITH_MODEL = {"sample-tournament"}
TOOL_WITH_MODEL_ALLOWED = GUI_FREE

# The station's sub-folders, lowest first.
STATION_ORDER = ["session", "controls", "host", "forms", "reports", "pages", "main"]
STATION_RANK = {name: i for i, name in enumerate(STATION_ORDER)}

SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".def", ".c", ".cc", ".cpp", ".cxx")
SKIP_DIRS = {".git", ".cache", "out", "node_modules", "__pycache__"}

# Headers of the QtWidgets module. The installed module's own header list
# is added at run time when Qt is found; this list covers the classes a
# GUI-free library is most likely to reach for when it is not.
QTWIDGETS_CLASSES = {
    "QAbstractButton", "QAbstractItemView", "QAbstractScrollArea", "QAbstractSlider", "QAbstractSpinBox",
    "QAction", "QActionGroup", "QApplication", "QBoxLayout", "QButtonGroup", "QCheckBox", "QColorDialog",
    "QComboBox", "QCommonStyle", "QCompleter", "QDateEdit", "QDateTimeEdit", "QDesktopWidget", "QDial",
    "QDialog", "QDialogButtonBox", "QDockWidget", "QDoubleSpinBox", "QErrorMessage", "QFileDialog",
    "QFileSystemModel", "QFocusFrame", "QFontComboBox", "QFontDialog", "QFormLayout", "QFrame",
    "QGraphicsItem", "QGraphicsScene", "QGraphicsView", "QGridLayout", "QGroupBox", "QHBoxLayout",
    "QHeaderView", "QInputDialog", "QItemDelegate", "QKeySequenceEdit", "QLCDNumber", "QLabel", "QLayout",
    "QLayoutItem", "QLineEdit", "QListView", "QListWidget", "QMainWindow", "QMdiArea", "QMdiSubWindow",
    "QMenu", "QMenuBar", "QMessageBox", "QPlainTextEdit", "QProgressBar", "QProgressDialog", "QPushButton",
    "QRadioButton", "QRubberBand", "QScrollArea", "QScrollBar", "QShortcut", "QSizeGrip", "QSizePolicy",
    "QSlider", "QSpacerItem", "QSpinBox", "QSplashScreen", "QSplitter", "QStackedLayout", "QStackedWidget",
    "QStatusBar", "QStyle", "QStyleFactory", "QStyleOption", "QStylePainter", "QStyledItemDelegate",
    "QSystemTrayIcon", "QTabBar", "QTabWidget", "QTableView", "QTableWidget", "QTextBrowser", "QTextEdit",
    "QTimeEdit", "QToolBar", "QToolBox", "QToolButton", "QToolTip", "QTreeView", "QTreeWidget",
    "QTreeWidgetItem", "QUndoView", "QVBoxLayout", "QWhatsThis", "QWidget", "QWidgetAction", "QWizard",
    "QWizardPage", "QtWidgets", "QtWidgetsDepends",
}
# QAction and QShortcut moved to QtGui in Qt 6; the installed list decides.
QTWIDGETS_CLASSES_QT6_GUI = {"QAction", "QActionGroup", "QShortcut"}

INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def find_qtwidgets_headers():
    """The header names of the installed QtWidgets module, or an empty set."""
    roots = []
    env = os.environ.get("QT_INCLUDE_DIR")
    if env:
        roots.append(env)
    roots += ["/usr/include/x86_64-linux-gnu/qt6", "/usr/include/aarch64-linux-gnu/qt6", "/usr/include/qt6"]
    for root in roots:
        d = os.path.join(root, "QtWidgets")
        if os.path.isdir(d):
            return {name for name in os.listdir(d) if not name.startswith(".")}
    return set()


def widgets_header_set():
    installed = find_qtwidgets_headers()
    if installed:
        return installed | {"QtWidgets"}
    return QTWIDGETS_CLASSES - QTWIDGETS_CLASSES_QT6_GUI | {n.lower() + ".h" for n in QTWIDGETS_CLASSES}


def is_widgets_include(target, widgets):
    if target.startswith("QtWidgets/") or target == "QtWidgets":
        return True
    return target in widgets


def area_of(rel):
    """The layer or area a path (relative to the root, '/'-separated) belongs to.

    Returns (kind, name): kind is 'layer', 'tool', 'updater', 'aside' (tests,
    bench, scripts, cmake: not checked) or None for anything else."""
    parts = rel.split("/")
    top = parts[0]
    if top == "hostlink" and len(parts) > 1 and parts[1] == "wire":
        return ("layer", "hostlink/wire")
    if top in RANK:
        return ("layer", top)
    if top == "tools":
        return ("tool", parts[1] if len(parts) > 2 else "")
    if top == "updater":
        return ("updater", "updater")
    if top in ("tests", "bench"):
        return ("aside", top)
    return (None, top)


def strip_block_comments(lines):
    """Blanks out /* */ comments, keeping the line count."""
    out = []
    in_comment = False
    for line in lines:
        result = ""
        i = 0
        while i < len(line):
            if in_comment:
                end = line.find("*/", i)
                if end < 0:
                    i = len(line)
                else:
                    in_comment = False
                    i = end + 2
            else:
                start = line.find("/*", i)
                line_comment = line.find("//", i)
                if start < 0 or (0 <= line_comment < start):
                    result += line[i:]
                    i = len(line)
                else:
                    result += line[i:start]
                    in_comment = True
                    i = start + 2
        out.append(result)
    return out


def resolve(root, including_rel, quote, target):
    """The include's path relative to the root, or None when it is not a file of the project."""
    candidates = []
    if quote == '"':
        candidates.append(os.path.normpath(os.path.join(os.path.dirname(including_rel), target)))
    candidates.append(os.path.normpath(target))
    for c in candidates:
        if c.startswith(".."):
            continue
        if os.path.isfile(os.path.join(root, c)):
            return c.replace(os.sep, "/")
    # A project path that does not exist (yet) still says which layer it wants.
    first = target.split("/")[0]
    if "/" in target and (first in RANK or first in ("tools", "tests", "bench", "updater")):
        return os.path.normpath(target).replace(os.sep, "/")
    return None


def views_gui_free_folder(rel):
    """The GUI-free folder of views that rel lies in, or None."""
    for folder in VIEWS_GUI_FREE:
        if rel.startswith(folder):
            return folder.rstrip("/")
    return None


def check_include(src_area, dst_rel):
    """The rule an include from src_area of dst_rel breaks, or None."""
    kind, name = src_area
    dst_kind, dst_name = area_of(dst_rel)
    if dst_kind is None:
        return None
    if kind == "layer":
        if dst_kind in ("tool", "aside"):
            return f"the {name} library includes {dst_name}/ (libraries never include tools, tests or benchmarks)"
        if dst_kind == "updater":
            return f"the {name} library includes the updater"
        if name == "hostlink/wire" and dst_name == "model":
            return "hostlink/wire includes the model (the wire is model-free: a test peer links it alone)"
        if name == "hostlink/wire" and dst_name == "state":
            return "hostlink/wire includes state (the wire is model-free: a test peer links it alone)"
        if name in WITHOUT_HOSTLINK and dst_name in ("hostlink", "hostlink/wire"):
            return (
                f"{name} includes {dst_name} (views, reports, judo and platform need nothing of the host link: "
                "the run's shared state is in state/)"
            )
        if name == "hostlink/wire" and dst_name == "hostlink":
            return "hostlink/wire includes hostlink outside wire/ (the wire is below the rest of hostlink)"
        if RANK[dst_name] > RANK[name]:
            return f"{name} includes {dst_name}, a higher layer (dependencies point down the layer table)"
        return None
    if kind == "updater":
        if dst_kind == "updater" or (dst_kind == "layer" and dst_name in UPDATER_ALLOWED):
            return None
        return "the updater includes a station library or tool (it links QtCore, QtNetwork and at most fx_common)"
    if kind == "tool":
        if dst_kind == "tool":
            if dst_name != name:
                return f"tools/{name} includes another tool (tools/{dst_name})"
            return None
        if dst_kind == "layer":
            allowed = TOOL_WITH_MODEL_ALLOWED if name in TOOL_WITH_MODEL else TOOL_ALLOWED
            if dst_name in allowed:
                return None
            if dst_name == "model":
                return f"tools/{name} includes the model (only tools/sample-tournament may use it)"
            if dst_name == "hostlink":
                return f"tools/{name} includes hostlink outside wire/ (that brings the model; use hostlink/wire)"
            return f"tools/{name} includes {dst_name} (tools are not part of the station)"
        if dst_kind in ("aside", "updater"):
            return f"tools/{name} includes {dst_name}/"
    return None


def station_folder(rel):
    """The station sub-folder a path lies in, or None (outside the station,
    or directly in station/)."""
    parts = rel.split("/")
    if len(parts) > 2 and parts[0] == "station":
        return parts[1]
    return None


def check_station_include(src_rel, dst_rel):
    """The rule an include inside the station breaks, or None."""
    src, dst = station_folder(src_rel), station_folder(dst_rel)
    if src is None or dst is None or src == dst:
        return None
    if src not in STATION_RANK or dst not in STATION_RANK:
        # The folder itself is reported by check_station_folders.
        return None
    if STATION_RANK[dst] > STATION_RANK[src]:
        return (
            f"station/{src} includes station/{dst}, a higher station sub-folder "
            f"(the station's sub-folders point down: {', '.join(STATION_ORDER)})"
        )
    return None


def check_station_folders(root):
    """The sub-folders of station/ without a place in STATION_ORDER, as
    (rel, line, rule)."""
    station = os.path.join(root, "station")
    if not os.path.isdir(station):
        return []
    problems = []
    for name in sorted(os.listdir(station)):
        if name.startswith(".") or name in SKIP_DIRS or not os.path.isdir(os.path.join(station, name)):
            continue
        if name not in STATION_RANK:
            problems.append(
                (f"station/{name}", 0,
                 f"station/{name} is not in the station's sub-folder order ({', '.join(STATION_ORDER)})")
            )
    return problems


def source_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        # Build trees (anything CMake configured) and hidden folders are not sources.
        dirnames[:] = sorted(
            d
            for d in dirnames
            if d not in SKIP_DIRS
            and not d.startswith(".")
            and not d.startswith("build")
            and not os.path.isfile(os.path.join(dirpath, d, "CMakeCache.txt"))
        )
        for f in sorted(filenames):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, f)


CMAKE_TARGET_RE = re.compile(r"\b(fx_hostlink|fx_hostwire)\b")


def check_links(root):
    """The host-link libraries named in the CMakeLists.txt of the layers that
    need nothing of the host link, as (rel, line, target, rule)."""
    problems = []
    for layer in WITHOUT_HOSTLINK:
        folder = os.path.join(root, layer)
        for dirpath, dirnames, filenames in os.walk(folder):
            dirnames[:] = sorted(d for d in dirnames if d not in SKIP_DIRS and not d.startswith("."))
            if "CMakeLists.txt" not in filenames:
                continue
            path = os.path.join(dirpath, "CMakeLists.txt")
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as fh:
                for number, line in enumerate(fh.read().splitlines(), 1):
                    code = line.split("#", 1)[0]
                    for m in CMAKE_TARGET_RE.finditer(code):
                        problems.append(
                            (rel, number, m.group(1), f"{layer} links {m.group(1)} (it needs nothing of the host link)")
                        )
    return problems


def unit_of(rel):
    """A file's unit: its path without the extension (a header and its source are one)."""
    return os.path.splitext(rel)[0]


# Folders whose files may include each other: the model's records refer
# to each other by design (one library).
CIRCLES_ALLOWED_IN = ("model/",)


def check_folder_circles(edges):
    """The pairs of units of one folder that include each other, as (rel,
    line, include, rule). edges maps a unit to {included unit: (rel, line, include)} for the
    includes of another unit of its own folder."""
    problems = []
    for unit in sorted(edges):
        if unit.startswith(CIRCLES_ALLOWED_IN):
            continue
        for other in sorted(edges[unit]):
            if other <= unit or unit not in edges.get(other, {}):
                continue
            rel, line, shown = edges[unit][other]
            back_rel, back_line, back_shown = edges[other][unit]
            folder = os.path.dirname(unit)
            rule = (
                f"{os.path.basename(unit)} and {os.path.basename(other)} of {folder}/ include each other "
                f"({back_rel}:{back_line} includes {back_shown}): what both need goes into a third file"
            )
            problems.append((rel, line, shown, rule))
    return problems + check_longer_folder_circles(edges)


def folder_components(edges):
    """The strongly connected groups of two or more units of edges (Tarjan's
    walk, without recursion), each sorted."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, {}))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, {})))))
                elif child in on_stack:
                    low[unit] = min(low[unit], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[unit])
            if low[unit] == index[unit]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == unit:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return groups


def check_longer_folder_circles(edges):
    """Circles of three or more units of one folder (a includes b, b
    includes c, c includes a), as (rel, line, include, rule): one for each
    group of units that reach one another, told at the first include of its
    shortest circle through its first unit. Pairs are told on their own."""
    problems = []
    for group in folder_components(edges):
        if len(group) < 3 or group[0].startswith(CIRCLES_ALLOWED_IN):
            continue
        members = set(group)
        first = group[0]
        # The shortest way back to the first unit, breadth first.
        came_from = {}
        queue = [first]
        while queue and first not in came_from:
            unit = queue.pop(0)
            for other in sorted(edges.get(unit, {})):
                if other in members and other not in came_from:
                    came_from[other] = unit
                    queue.append(other)
        circle = [first]
        unit = came_from[first]
        while unit != first:
            circle.append(unit)
            unit = came_from[unit]
        circle.reverse()
        circle = [first] + circle[:-1]
        if len(circle) < 3:
            # Its shortest circle is a pair, told on its own; once that is
            # mended the check finds what circle is left.
            continue
        folder = os.path.dirname(first)
        names = ", ".join(os.path.basename(unit) for unit in circle)
        rel, line, shown = edges[circle[0]][circle[1]]
        rule = (
            f"{names} of {folder}/ include one another in a circle "
            f"({len(group)} files): what they share goes into a file none of them includes back"
        )
        problems.append((rel, line, shown, rule))
    return problems


def check_tree(root):
    """Every offence in the tree as (rel, line, include, rule)."""
    widgets = widgets_header_set()
    problems = []
    # Includes between units of one folder: unit -> {unit: (rel, line, include)}.
    folder_edges = {}
    for path in source_files(root):
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        src_area = area_of(rel)
        if src_area[0] not in ("layer", "tool", "updater"):
            continue
        with open(path, encoding="utf-8", errors="replace") as fh:
            lines = strip_block_comments(fh.read().splitlines())
        for number, line in enumerate(lines, 1):
            m = INCLUDE_RE.match(line)
            if not m:
                continue
            quote, target = m.group(1), m.group(2).strip()
            shown = f"{quote}{target}{'>' if quote == '<' else chr(34)}"
            if src_area[0] == "layer" and src_area[1] in GUI_FREE and is_widgets_include(target, widgets):
                problems.append(
                    (rel, number, shown, f"a QtWidgets header in the GUI-free {src_area[1]} library")
                )
                continue
            gui_free_views = views_gui_free_folder(rel)
            if gui_free_views and is_widgets_include(target, widgets):
                problems.append((rel, number, shown, f"a QtWidgets header in the GUI-free {gui_free_views} library"))
                continue
            if src_area[0] == "layer" and src_area[1] in GUI_WITHOUT_WIDGETS and is_widgets_include(target, widgets):
                problems.append(
                    (rel, number, shown, f"a QtWidgets header in {src_area[1]}, which links QtGui only")
                )
                continue
            dst = resolve(root, rel, quote, target)
            if dst is None:
                continue
            if os.path.dirname(dst) == os.path.dirname(rel) and unit_of(dst) != unit_of(rel):
                folder_edges.setdefault(unit_of(rel), {}).setdefault(unit_of(dst), (rel, number, shown))
            rule = check_include(src_area, dst)
            if not rule:
                rule = check_station_include(rel, dst)
            if not rule and gui_free_views and dst.startswith("views/") and not views_gui_free_folder(dst):
                rule = f"the GUI-free {gui_free_views} library includes {dst} (views with widgets)"
            if rule:
                problems.append((rel, number, shown, rule))
    circles = check_folder_circles(folder_edges)
    return problems + circles


def main(argv):
    parser = argparse.ArgumentParser(description="Check #include lines against the library layering.")
    parser.add_argument(
        "--root",
        default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
        help="the source tree to check (default: this checkout)",
    )
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    problems = check_tree(root)
    for rel, number, shown, rule in problems:
        print(f"{rel}:{number}: {rule}: #include {shown}")
    links = check_links(root)
    for rel, number, target, rule in links:
        print(f"{rel}:{number}: {rule}")
    problems += links
    folders = check_station_folders(root)
    for rel, _number, rule in folders:
        print(f"{rel}: {rule}")
    problems += folders
    if problems:
        print(f"layering: {len(problems)} include(s) or link(s) against the layering", file=sys.stderr)
        return 1
    print("layering: clean")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
