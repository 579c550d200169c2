#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
"""What a screen reader gets from the running program over the accessibility
bus (AT-SPI): every list labelled by its caption, every result box named and
read-only, the five results, and a new result after a key press on a list.

    accessibility_probe.py   (with the program running on the same buses)
"""
import sys
import time

import pyatspi

LIST_CAPTIONS = ["Входное напряжение", "Выходное напряжение", "Ток нагрузки",
                 "Сечение магнитопровода", "Тип магнитопровода"]
RESULT_NAMES = ["Первичная обмотка: количество витков", "Первичная обмотка: диаметр провода",
                "Вторичная обмотка: количество витков", "Вторичная обмотка: диаметр провода",
                "Рекомендуемое сечение магнитопровода"]
DEFAULT_RESULTS = ["2484", "0,39", "135", "0,48", "4,3"]

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def wait_for(find, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "trafocalc":
            return app
    return None


def controls(node, found):
    """The tree below node, without the lists' hundreds of items."""
    found.append(node)
    if node.getRole() != pyatspi.ROLE_LIST:
        for child in node:
            if child is not None:
                controls(child, found)
    return found


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def text(node):
    return node.queryText().getText(0, -1)


def main():
    app = wait_for(application)
    if app is None:
        print("FAIL the program did not appear on the accessibility bus")
        return 1
    nodes = controls(app, [])
    lists = [n for n in nodes if n.getRole() == pyatspi.ROLE_COMBO_BOX]
    boxes = [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT]

    check(len(lists) == 5, "five lists (found %d)" % len(lists))
    for combo, caption in zip(lists, LIST_CAPTIONS):
        check(caption in labelled_by(combo),
              "list '%s' labelled by '%s' (%s)" % (combo.name, caption, labelled_by(combo)))

    check(len(boxes) == 5, "five result boxes (found %d)" % len(boxes))
    for box, name in zip(boxes, RESULT_NAMES):
        states = box.getState()
        check(box.name == name, "result box named '%s' (%s)" % (name, box.name))
        # (Qt also reports every line edit as editable; read-only is what counts.)
        check(states.contains(pyatspi.STATE_READ_ONLY), "'%s' is read-only" % name)
    shown = [text(box) for box in boxes]
    check(shown == DEFAULT_RESULTS, "the default results %s (%s)" % (DEFAULT_RESULTS, shown))

    # A key on the first list, as a user presses it: one item down, 230 V.
    first = lists[0]
    first.queryComponent().grabFocus()
    wait_for(lambda: first.getState().contains(pyatspi.STATE_FOCUSED), 5)
    pyatspi.Registry.generateKeyboardEvent(0xff54, None, pyatspi.KEY_SYM)  # Down
    turns = wait_for(lambda: text(boxes[0]) != DEFAULT_RESULTS[0] and text(boxes[0]), 10)
    check(first.name == "230", "the first list shows 230 (%s)" % first.name)
    check(turns == "2596", "the primary turns read 2596 after the key (%s)" % turns)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
