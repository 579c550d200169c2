#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
"""Presses keys in the running program and judges what Orca says, read from
the lines "SPEECH OUTPUT: '...'" of Orca's debug file.

    orca_probe.py wait-for-orca ORCA_LOG   until Orca listens for events
    orca_probe.py wait-for-app ORCA_LOG    until Orca has seen the program
    orca_probe.py count ORCA_LOG           prints how many utterances so far
    orca_probe.py listen ORCA_LOG FIRST    the keys and the judgement, from
                                           utterance FIRST on

For each step a listener must hear the control's caption, its whole value as
an utterance of its own, said once, and its unit; no selection announced; and
Orca's words in Russian, role names included.
"""
import re
import sys
import time

KEYS = {"Down": 0xff54, "Tab": 0xff09}

# (what happens, key, caption, value, unit)
STEPS = [
    ("the window gets the focus", None, "Входное напряжение", "220", "в вольтах"),
    ("Down on Combo1", "Down", None, "230", None),
    ("Tab to Combo2", "Tab", "Выходное напряжение", "12", "в вольтах"),
    ("Tab to Combo3", "Tab", "Ток нагрузки", "0,5", "в амперах"),
    ("Tab to Combo4", "Tab", "Сечение магнитопровода", "3", "в квадратных сантиметрах"),
    ("Tab to Combo5", "Tab", "Тип магнитопровода", "Пластины", None),
    ("Tab to Text2", "Tab", "Первичная обмотка: диаметр провода", "0,39", "в миллиметрах"),
    ("Tab to Text3", "Tab", "Вторичная обмотка: количество витков", "135", None),
    ("Tab to Text4", "Tab", "Вторичная обмотка: диаметр провода", "0,48", "в миллиметрах"),
    ("Tab to Text5", "Tab", "Рекомендуемое сечение магнитопровода", "4,3",
     "в квадратных сантиметрах"),
    ("Tab to Text1", "Tab", "Первичная обмотка: количество витков", "2596", None),
]
ENGLISH_ROLES = re.compile(r"\b(combo box|panel|text|label|list item|filler)\b")
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(\{.*\})?\s*$")


def utterances(log):
    with open(log, encoding="utf-8", errors="replace") as f:
        return [m.group(1).strip() for m in map(SPEECH.search, f) if m]


def normal(utterance):
    return utterance.rstrip(". ").strip()


def heard_all(said, caption, value, unit):
    words = [normal(u) for u in said]
    return (value in words and (caption is None or any(caption in u for u in said))
            and (unit is None or unit in words))


def judge(name, said, caption, value, unit):
    words = [normal(u) for u in said]
    problems = []
    if caption is not None and not any(caption in u for u in said):
        problems.append(f"no caption '{caption}'")
    if words.count(value) != 1:
        problems.append(f"value '{value}' said {words.count(value)} times, whole")
    cut = [u for u in said
           if (n := normal(u.replace("выделен", ""))) and n != value and value.startswith(n)]
    if cut:
        problems.append(f"the value cut off: {cut}")
    if unit is not None and unit not in words:
        problems.append(f"no unit '{unit}'")
    if any("выделен" in u for u in said):
        problems.append("a selection announced")
    english = [u for u in said if ENGLISH_ROLES.search(u)]
    if english:
        problems.append(f"English role names: {english}")
    print(("ok   " if not problems else "FAIL ") + name + ": " + " | ".join(said), flush=True)
    for problem in problems:
        print("       " + problem, flush=True)
    return not problems


def wait_in_log(log, text, what):
    end = time.time() + 60
    while time.time() < end:
        try:
            with open(log, encoding="utf-8", errors="replace") as f:
                if text in f.read():
                    time.sleep(1)
                    return 0
        except FileNotFoundError:
            pass
        time.sleep(0.2)
    print(f"FAIL {what} within 60 s")
    return 1


# Orca finishes starting only once an application shows up, so the program
# starts as soon as Orca has subscribed to the window events; and the window
# gets the focus only once Orca has taken the program in, or, on a busy
# machine, Orca may miss it.
def wait_for_orca(log):
    return wait_in_log(log, "registering listener for: window:", "Orca did not start listening")


def wait_for_app(log):
    return wait_in_log(log, "[application | trafocalc]", "Orca did not see the program")


def count(log):
    print(len(utterances(log)))
    return 0


def listen(log, first):
    # Only here: a client on the accessibility bus while Orca starts holds it
    # up. And while it waits, it keeps answering the bus from its main loop:
    # Orca may ask it something and would otherwise stall until it timed out.
    import pyatspi
    from gi.repository import GLib

    results = []
    step = {"index": -1}

    def begin(index):
        name, key, caption, value, unit = STEPS[index]
        # The first step's words may come before this starts listening: they
        # count from the moment the window was given the focus.
        before = int(first) if index == 0 else len(utterances(log))
        step.update(index=index, before=before, end=time.time() + 30,
                    quiet_since=time.time(), count=0)
        if key:
            pyatspi.Registry.generateKeyboardEvent(KEYS[key], None, pyatspi.KEY_SYM)

    def tick():
        name, key, caption, value, unit = STEPS[step["index"]]
        said = utterances(log)[step["before"]:]
        if len(said) != step["count"]:
            step.update(count=len(said), quiet_since=time.time())
        # Until everything expected is heard and Orca has been quiet a moment.
        heard = heard_all(said, caption, value, unit) and time.time() - step["quiet_since"] > 0.8
        if not heard and time.time() < step["end"]:
            return True
        results.append(judge(name, said, caption, value, unit))
        if step["index"] + 1 < len(STEPS):
            begin(step["index"] + 1)
            return True
        pyatspi.Registry.stop()
        return False

    begin(0)
    GLib.timeout_add(100, tick)
    pyatspi.Registry.start()
    passed = sum(results)
    print(f"{passed} passed, {len(results) - passed} failed")
    return 0 if results and all(results) else 1


if __name__ == "__main__":
    modes = {"wait-for-orca": (wait_for_orca, 1), "wait-for-app": (wait_for_app, 1),
             "count": (count, 1), "listen": (listen, 2)}
    if len(sys.argv) < 2 or sys.argv[1] not in modes or len(sys.argv) != 2 + modes[sys.argv[1]][1]:
        sys.exit(__doc__)
    sys.exit(modes[sys.argv[1]][0](*sys.argv[2:]))
