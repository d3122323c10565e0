#!/usr/bin/env python3
"""Tests of scripts/check_layering.py: a small tree laid out like the
project passes, and each wrong include planted into it fails with the
offending file:line."""

import contextlib
import importlib.util
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "scripts", "check_layering.py")

# One file per folder, each including only what it may.
CLEAN_TREE = {
    "common/fx_error.h": "#pragma once\n#include <QString>\n#include <stdexcept>\n",
    "xml/simple_xml.h": '#pragma once\n#include "common/fx_error.h"\n#include <QIODevice>\n',
    "xml/simple_xml.cpp": '#include "simple_xml.h"\n#include "xml/simple_xml.h"\n',
    "archive/streams.h": '#pragma once\n#include "common/fx_error.h"\n#include <zlib.h>\n',
    "model/base/record.h": '#pragma once\n#include "common/fx_error.h"\n#include "xml/simple_xml.h"\n',
    "model/draws/match.h": '#pragma once\n#include "model/base/record.h"\n#include "../base/record.h"\n',
    "state/tournament_notifier.h": '#pragma once\n#include "model/draws/match.h"\n#include <QObject>\n',
    "hostlink/wire/fxmc_frame.h": (
        '#pragma once\n#include "archive/streams.h"\n#include "xml/simple_xml.h"\n#include <QTcpSocket>\n'
    ),
    "hostlink/wire/fxmc_xml.h": '#pragma once\n#include "fxmc_frame.h"\n#include "hostlink/wire/fxmc_frame.h"\n',
    "hostlink/upload_records.h": (
        '#pragma once\n#include "hostlink/wire/fxmc_xml.h"\n#include "model/draws/match.h"\n'
        '#include "state/tournament_notifier.h"\n'
    ),
    "platform/wmf_player.h": '#pragma once\n#include "common/fx_error.h"\n#include <QPainter>\n',
    "views/draw_sheet.h": (
        '#pragma once\n#include "model/draws/match.h"\n#include "state/tournament_notifier.h"\n#include <QWidget>\n'
    ),
    # Views, reports and judo link the shared state, the station the host link too.
    "views/CMakeLists.txt": "# Not fx_hostlink: the notifier is in fx_state.\nfx_library(fx_views LINKS fx_state fx_model)\n",
    "station/CMakeLists.txt": "fx_library(fx_station LINKS fx_views fx_hostlink fx_hostwire)\n",
    "views/draws/designer/draw_designer.h": '#pragma once\n#include "model/draws/match.h"\n#include <QString>\n',
    "views/table/data/table_data.h": '#pragma once\n#include "model/draws/match.h"\n#include <QPoint>\n',
    "reports/report.h": '#pragma once\n#include "views/draw_sheet.h"\n#include <QPrinter>\n',
    "judo/scoreboard.h": '#pragma once\n#include "views/draw_sheet.h"\n#include <QtWidgets/QLabel>\n',
    "station/main/main_window.h": (
        '#pragma once\n#include "judo/scoreboard.h"\n#include "hostlink/upload_records.h"\n#include <QMainWindow>\n'
        '#include "station/pages/matches_page.h"\n#include "station/reports/report_launcher.h"\n'
    ),
    # The station's sub-folders, each including only lower ones.
    "station/session/station_session.h": '#pragma once\n#include "hostlink/upload_records.h"\n',
    "station/controls/score_edit_box.h": '#pragma once\n#include "station/session/station_session.h"\n',
    "station/host/host_status.h": '#pragma once\n#include "station/controls/score_edit_box.h"\n',
    "station/forms/player_matches.h": (
        '#pragma once\n#include "station/controls/score_edit_box.h"\n#include "station/session/station_session.h"\n'
    ),
    "station/reports/report_launcher.h": '#pragma once\n#include "station/forms/player_matches.h"\n',
    "station/pages/matches_page.h": (
        '#pragma once\n#include "station/forms/player_matches.h"\n#include "match_list_view.h"\n'
    ),
    "station/pages/match_list_view.h": '#pragma once\n#include "station/host/host_status.h"\n',
    # The program may include any sub-folder.
    "station/main.cpp": '#include "station/main/main_window.h"\n#include "station/session/station_session.h"\n',
    "updater/main.cpp": (
        '#include "updater/download.h"\n#include "common/program_folder.h"\n#include <QNetworkAccessManager>\n'
    ),
    "updater/download.h": "#pragma once\n",
    "tools/fixtra-host/fixtra_host.h": '#pragma once\n#include "hostlink/wire/fxmc_xml.h"\n',
    "tools/fixtra-host/main.cpp": '#include "fixtra_host.h"\n#include "tools/fixtra-host/fixtra_host.h"\n',
    "tools/sample-tournament/main.cpp": '#include "model/draws/match.h"\n#include "xml/simple_xml.h"\n',
    "tests/model/test_match.cpp": '#include "model/draws/match.h"\n#include "station/main/main_window.h"\n',
    "bench/bench_xml.cpp": '#include "hostlink/upload_records.h"\n',
    # Commented-out includes do not count.
    "common/notes.h": '#pragma once\n// #include "model/draws/match.h"\n/* #include <QWidget>\n#include "views/x.h" */\n',
}


def load_check():
    spec = importlib.util.spec_from_file_location("check_layering", CHECK)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


CHECK_MODULE = load_check()


def run_check(root):
    """The check's exit code and what it printed, run in this process."""
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        rc = CHECK_MODULE.main(["--root", root])
    return rc, out.getvalue()


def run_check_as_program(root):
    proc = subprocess.run(
        [sys.executable, CHECK, "--root", root], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True
    )
    return proc.returncode, proc.stdout


class LayeringCheckTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="fx-layering-")
        for rel, text in CLEAN_TREE.items():
            self.write(rel, text)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)

    def plant(self, rel, include, expect_rule):
        """Appends include to rel (creating it), runs the check and expects it to
        fail on exactly that file:line with a message containing expect_rule."""
        path = os.path.join(self.root, rel)
        old = ""
        if os.path.exists(path):
            with open(path, encoding="utf-8") as fh:
                old = fh.read()
        self.write(rel, old + "\n#include " + include + "\n")
        line = old.count("\n") + 2
        rc, out = run_check(self.root)
        self.assertEqual(rc, 1, out)
        self.assertIn(f"{rel}:{line}: ", out)
        self.assertIn(expect_rule, out)
        self.assertEqual(len(out.strip().splitlines()), 1, out)

    def test_clean_tree_passes(self):
        rc, out = run_check(self.root)
        self.assertEqual(rc, 0, out)

    def test_program_exit_codes(self):
        rc, out = run_check_as_program(self.root)
        self.assertEqual(rc, 0, out)
        self.write("model/draws/match.h", CLEAN_TREE["model/draws/match.h"] + '#include "views/draw_sheet.h"\n')
        rc, out = run_check_as_program(self.root)
        self.assertEqual(rc, 1, out)
        self.assertIn("model/draws/match.h:4: model includes views, a higher layer", out)

    def test_build_trees_are_not_sources(self):
        self.write("build-asan/CMakeCache.txt", "")
        self.write("build-asan/common/gen.h", '#include "model/draws/match.h"\n')
        self.write("out-of-tree/CMakeCache.txt", "")
        self.write("out-of-tree/model/gen.h", '#include "views/draw_sheet.h"\n')
        rc, out = run_check(self.root)
        self.assertEqual(rc, 0, out)

    def test_common_including_model(self):
        self.plant("common/fx_error.h", '"model/draws/match.h"', "higher layer")

    def test_xml_including_model(self):
        self.plant("xml/simple_xml.cpp", '"model/base/record.h"', "higher layer")

    def test_archive_including_model(self):
        self.plant("archive/streams.h", '"model/base/record.h"', "higher layer")

    def test_xml_including_archive(self):
        self.plant("xml/simple_xml.h", '"archive/streams.h"', "xml includes archive, a higher layer")

    def test_model_including_hostlink(self):
        self.plant("model/draws/match.h", '"hostlink/upload_records.h"', "model includes hostlink")

    def test_model_including_wire(self):
        self.plant("model/draws/match.h", '"hostlink/wire/fxmc_xml.h"', "model includes hostlink/wire")

    def test_relative_include_of_a_higher_layer(self):
        self.plant("model/draws/match.h", '"../../hostlink/upload_records.h"', "model includes hostlink")

    def test_wire_including_model(self):
        self.plant("hostlink/wire/fxmc_xml.h", '"model/draws/match.h"', "the wire is model-free")

    def test_wire_including_rest_of_hostlink(self):
        self.plant("hostlink/wire/fxmc_frame.h", '"hostlink/upload_records.h"', "hostlink outside wire/")

    def test_wire_including_rest_of_hostlink_relatively(self):
        self.plant("hostlink/wire/fxmc_frame.h", '"../upload_records.h"', "hostlink outside wire/")

    def test_wire_including_state(self):
        self.plant("hostlink/wire/fxmc_xml.h", '"state/tournament_notifier.h"', "wire includes state")

    def test_state_including_hostlink(self):
        self.plant("state/tournament_notifier.h", '"hostlink/upload_records.h"', "state includes hostlink")

    def test_views_reports_judo_and_platform_including_hostlink(self):
        for rel in ("views/draw_sheet.h", "views/table/data/table_data.h", "reports/report.h", "judo/scoreboard.h",
                    "platform/wmf_player.h"):
            for include in ('"hostlink/upload_records.h"', '"hostlink/wire/fxmc_xml.h"'):
                with self.subTest(rel=rel, include=include):
                    self.plant(rel, include, "need nothing of the host link")
                    self.write(rel, CLEAN_TREE[rel])

    def test_views_reports_judo_and_platform_linking_hostlink(self):
        for rel in ("views/CMakeLists.txt", "views/table/CMakeLists.txt", "reports/CMakeLists.txt",
                    "judo/CMakeLists.txt", "platform/CMakeLists.txt"):
            for target in ("fx_hostlink", "fx_hostwire"):
                with self.subTest(rel=rel, target=target):
                    before = CLEAN_TREE.get(rel)
                    self.write(rel, (before or "") + f"target_link_libraries(x PUBLIC fx_model {target})\n")
                    line = (before or "").count("\n") + 1
                    rc, out = run_check(self.root)
                    self.assertEqual(rc, 1, out)
                    self.assertIn(f"{rel}:{line}: ", out)
                    self.assertIn(f"links {target} (it needs nothing of the host link)", out)
                    self.assertEqual(len(out.strip().splitlines()), 1, out)
                    if before is None:
                        os.remove(os.path.join(self.root, rel))
                    else:
                        self.write(rel, before)
        # A comment naming the library is no link.
        self.write("judo/CMakeLists.txt", "fx_library(fx_judo LINKS fx_state) # not fx_hostlink\n")
        rc, out = run_check(self.root)
        self.assertEqual(rc, 0, out)

    def test_widgets_in_gui_free_libraries(self):
        for rel in ("common/fx_error.h", "xml/simple_xml.cpp", "archive/streams.h", "model/base/record.h",
                    "state/tournament_notifier.h", "hostlink/upload_records.h", "hostlink/wire/fxmc_xml.h"):
            for include in ("<QWidget>", "<QDialog>", "<QMainWindow>", "<QApplication>", "<QMessageBox>",
                            "<QtWidgets/QLabel>", "<QtWidgets>", "<qwidget.h>"):
                with self.subTest(rel=rel, include=include):
                    with open(os.path.join(self.root, rel), encoding="utf-8") as fh:
                        before = fh.read()
                    self.plant(rel, include, "QtWidgets header in the GUI-free")
                    self.write(rel, before)

    def test_widgets_in_gui_free_views_folders(self):
        for rel in ("views/draws/designer/draw_designer.h", "views/table/data/table_data.h"):
            for include in ("<QWidget>", "<QtWidgets/QLabel>"):
                with self.subTest(rel=rel, include=include):
                    self.plant(rel, include, "QtWidgets header in the GUI-free views/")
                    self.write(rel, CLEAN_TREE[rel])
            with self.subTest(rel=rel, include="views/draw_sheet.h"):
                self.plant(rel, '"views/draw_sheet.h"', "includes views/draw_sheet.h (views with widgets)")
                self.write(rel, CLEAN_TREE[rel])
        # One GUI-free folder may use the other.
        self.write("views/draws/designer/draw_designer.h",
                   CLEAN_TREE["views/draws/designer/draw_designer.h"] + '#include "views/table/data/table_data.h"\n')
        rc, out = run_check(self.root)
        self.assertEqual(rc, 0, out)

    def test_gui_headers_of_qtgui_are_allowed_in_platform(self):
        rc, out = run_check(self.root)
        self.assertEqual(rc, 0, out)
        self.assertNotIn("platform/", out)

    def test_widgets_in_platform(self):
        for include in ("<QWidget>", "<QApplication>", "<QtWidgets/QLabel>"):
            with self.subTest(include=include):
                self.plant("platform/wmf_player.h", include, "QtWidgets header in platform")
                self.write("platform/wmf_player.h", CLEAN_TREE["platform/wmf_player.h"])

    def test_lower_gui_layer_including_higher(self):
        self.plant("views/draw_sheet.h", '"reports/report.h"', "views includes reports")
        self.write("views/draw_sheet.h", CLEAN_TREE["views/draw_sheet.h"])
        self.plant("platform/wmf_player.h", '"views/draw_sheet.h"', "platform includes views")
        self.write("platform/wmf_player.h", CLEAN_TREE["platform/wmf_player.h"])
        self.plant("judo/scoreboard.h", '"station/main/main_window.h"', "judo includes station")

    def test_station_page_including_main_window(self):
        self.plant("station/pages/matches_page.h", '"station/main/main_window.h"',
                   "station/pages includes station/main, a higher station sub-folder")

    def test_station_lower_folder_including_higher(self):
        cases = [
            ("station/forms/player_matches.h", '"station/reports/report_launcher.h"', "station/forms includes station/reports"),
            ("station/session/station_session.h", '"station/pages/matches_page.h"', "station/session includes station/pages"),
            ("station/controls/score_edit_box.h", '"station/forms/player_matches.h"', "station/controls includes station/forms"),
            ("station/reports/report_launcher.h", '"station/main/main_window.h"', "station/reports includes station/main"),
            ("station/pages/match_list_view.h", '"../main/main_window.h"', "station/pages includes station/main"),
        ]
        for rel, include, rule in cases:
            with self.subTest(rel=rel, include=include):
                self.plant(rel, include, rule)
                self.write(rel, CLEAN_TREE[rel])

    def test_station_folder_without_a_place(self):
        self.write("station/widgets/busy_light.h", '#pragma once\n#include "station/controls/score_edit_box.h"\n')
        rc, out = run_check(self.root)
        self.assertEqual(rc, 1, out)
        self.assertIn("station/widgets is not in the station's sub-folder order", out)
        self.assertEqual(len(out.strip().splitlines()), 1, out)

    def test_hostlink_including_gui(self):
        self.plant("hostlink/upload_records.h", '"platform/wmf_player.h"', "hostlink includes platform")

    def test_library_including_tests_or_tools(self):
        self.plant("model/draws/match.h", '"tests/model/test_match.cpp"', "never include tools, tests")
        self.write("model/draws/match.h", CLEAN_TREE["model/draws/match.h"])
        self.plant("hostlink/upload_records.h", '"tools/fixtra-host/fixtra_host.h"', "never include tools")

    def test_tool_including_model(self):
        self.plant("tools/fixtra-host/main.cpp", '"model/draws/match.h"', "only tools/sample-tournament")

    def test_tool_including_hostlink_outside_wire(self):
        self.plant("tools/fixtra-host/fixtra_host.h", '"hostlink/upload_records.h"', "hostlink outside wire/")

    def test_tool_including_gui(self):
        self.plant("tools/fxarchive/main.cpp", '"views/draw_sheet.h"', "tools are not part of the station")

    def test_updater_including_station_libraries(self):
        for include in ('"xml/simple_xml.h"', '"hostlink/upload_records.h"', '"platform/wmf_player.h"'):
            with self.subTest(include=include):
                self.plant("updater/main.cpp", include, "the updater includes")
                self.write("updater/main.cpp", CLEAN_TREE["updater/main.cpp"])

    def test_two_files_of_one_folder_including_each_other(self):
        # The sender's source takes the refresh's header while the refresh's
        # source takes the sender's: a pair, told once at the first include.
        self.write("hostlink/send_thread.h", "#pragma once\n")
        self.write("hostlink/send_thread.cpp", '#include "hostlink/send_thread.h"\n#include "hostlink/tournament_refresh.h"\n')
        self.write("hostlink/tournament_refresh.h", "#pragma once\n")
        self.write("hostlink/tournament_refresh.cpp",
                   '#include "tournament_refresh.h"\n#include "send_thread.h"\n')
        rc, out = run_check(self.root)
        self.assertEqual(rc, 1, out)
        self.assertEqual(len(out.strip().splitlines()), 1, out)
        self.assertIn("hostlink/send_thread.cpp:2: send_thread and tournament_refresh of hostlink/ include each other "
                      "(hostlink/tournament_refresh.cpp:2 includes \"send_thread.h\")", out)
        # Both taking the wording from a third file is clean.
        self.write("hostlink/send_thread.cpp", '#include "hostlink/send_thread.h"\n#include "hostlink/refused_changes.h"\n')
        self.write("hostlink/refused_changes.h", "#pragma once\n")
        self.write("hostlink/tournament_refresh.h", '#pragma once\n#include "hostlink/refused_changes.h"\n')
        rc, out = run_check(self.root)
        self.assertEqual(rc, 0, out)

    def test_three_files_of_one_folder_in_a_circle(self):
        # No two include each other, but the three go round: told once, at
        # the first include of the circle, naming it in order.
        for unit in ("background_call", "log_files", "save_hooks"):
            self.write(f"hostlink/{unit}.h", "#pragma once\n")
        self.write("hostlink/background_call.cpp",
                   '#include "hostlink/background_call.h"\n#include "hostlink/save_hooks.h"\n')
        self.write("hostlink/save_hooks.cpp", '#include "hostlink/save_hooks.h"\n#include "log_files.h"\n')
        self.write("hostlink/log_files.h", '#pragma once\n#include "hostlink/background_call.h"\n')
        rc, out = run_check(self.root)
        self.assertEqual(rc, 1, out)
        self.assertEqual(len(out.strip().splitlines()), 1, out)
        self.assertIn("hostlink/background_call.cpp:2: background_call, save_hooks, log_files of hostlink/ include "
                      "one another in a circle (3 files)", out)
        # Broken at one place, the rest is a chain, which is clean.
        self.write("hostlink/log_files.h", "#pragma once\n")
        rc, out = run_check(self.root)
        self.assertEqual(rc, 0, out)
        # The model's records may go round.
        self.write("model/draws/draw.h", '#pragma once\n#include "model/draws/match.h"\n')
        self.write("model/draws/match.h", '#pragma once\n#include "model/draws/entry.h"\n')
        self.write("model/draws/entry.h", '#pragma once\n#include "model/draws/draw.h"\n')
        rc, out = run_check(self.root)
        self.assertEqual(rc, 0, out)

    def test_two_headers_including_each_other_and_other_folders(self):
        self.write("station/host/host_status.h", '#pragma once\n#include "station/host/host_word.h"\n')
        self.write("station/host/host_word.h", '#pragma once\n#include "host_status.h"\n')
        rc, out = run_check(self.root)
        self.assertEqual(rc, 1, out)
        self.assertIn("host_status and host_word of station/host/ include each other", out)
        os.remove(os.path.join(self.root, "station/host/host_word.h"))
        self.write("station/host/host_status.h", CLEAN_TREE["station/host/host_status.h"])
        # Files of two folders may (the layers decide), and so may the
        # model's records, which refer to each other by design.
        self.write("model/draws/draw.h", '#pragma once\n#include "model/draws/match.h"\n')
        self.write("model/draws/match.cpp", '#include "model/draws/match.h"\n#include "model/draws/draw.h"\n')
        rc, out = run_check(self.root)
        self.assertEqual(rc, 0, out)

    def test_missing_project_header_still_counts(self):
        self.plant("xml/simple_xml.h", '"model/not_there_yet.h"', "higher layer")


class ProjectTreeTest(unittest.TestCase):
    def test_project_tree_is_clean(self):
        rc, out = run_check(os.path.join(HERE, "..", ".."))
        self.assertEqual(rc, 0, out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
