#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
"""The browser edition in a real browser: Debian's Chromium, headless, over
WebDriver, against the built site served on 127.0.0.1.

    browser_test.py SITE_DIR SERVE_PY CHROMIUM CHROMEDRIVER SCREENSHOT_DIR \
                    CMAKE MAKE_SERVICE_WORKER_CMAKE SW_TEMPLATE VERSION

Checks what a user meets: the default case with no console error, a keyboard
pick, the focus order, result boxes that cannot be changed, the decimal
separator by the browser's language, captions that fit, the whole window at a
phone's width, the Content-Security-Policy, and the page reloading and
calculating with the server gone. Saves a screenshot at phone and at desktop
width. Each check reports its own failure, an exception included, and the
rest go on. Ends with a line "N passed, M failed"; exits 1 on any failure.
"""
import json
import os
import shutil
import traceback
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE, SERVE, CHROMIUM, CHROMEDRIVER, SHOTS, CMAKE, MAKE_SW, SW_TEMPLATE, VERSION = sys.argv[1:10]
CSP = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; "
       "base-uri 'none'; form-action 'none'")

DEFAULT_CASE = ["2484", "0,39", "135", "0,48", "4,3"]
# Tab goes from Combo1 through the others in the window's order; past Text1 it leaves the
# page for the browser's own controls ("": no element of the page), then comes
# back to Combo1.
FOCUS_ORDER = ["Combo2", "Combo3", "Combo4", "Combo5", "Text2", "Text3", "Text4", "Text5",
               "Text1", "", "Combo1"]
NAMES = (["Frame1", "Frame2"] + [f"Label{n}" for n in range(1, 21)]
         + [f"Combo{n}" for n in range(1, 6)] + [f"Text{n}" for n in range(1, 6)])

results = []


def check(name, ok, detail=""):
    """Records one check. `ok` may be a function returning (ok, detail): an
    exception it raises fails this check alone."""
    if callable(ok):
        try:
            ok, detail = ok()
        except Exception as error:  # noqa: BLE001 - any failure is this check's
            ok, detail = False, "".join(traceback.format_exception_only(error)).strip()
    results.append(bool(ok))
    print(("PASS  " if ok else "FAIL  ") + name + ("" if ok else f": {detail}"), flush=True)


def step(name, action):
    """Runs what later checks build on; a failure is reported, not fatal."""
    check(name, lambda: (action() is not False, "did not happen"))


def serve(site=SITE):
    server = subprocess.Popen([sys.executable, SERVE, site, "0"], stdout=subprocess.PIPE, text=True)
    return server, server.stdout.readline().strip()


def browser(language="ru", phone=False, profile=None):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    # As root Chromium needs --no-sandbox; the others keep it off this
    # machine's closed network.
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-dev-shm-usage", "--window-size=900,800",
                     f"--user-data-dir={profile or tempfile.mkdtemp(prefix='trafocalc-chromium-')}"]:
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    if phone:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 360, "height": 740, "deviceScaleFactor": 2,
                                "mobile": True})
    return driver


def open_page(driver, url):
    driver.get(url)
    WebDriverWait(driver, 20).until(
        lambda d: d.execute_script("return performance.getEntriesByName('trafocalc-ready').length"))


def boxes(driver):
    return driver.execute_script(
        "return [1, 2, 3, 4, 5].map(n => document.getElementById('Text' + n).value)")


def focused(driver):
    return driver.execute_script("return document.activeElement?.id ?? ''")


# Reading the browser's log empties it: what was read is kept here, and
# errors already accounted for are marked seen.
console = {"entries": [], "seen": 0}


def errors(driver):
    console["entries"] += driver.get_log("browser")
    return [entry["message"] for entry in console["entries"][console["seen"]:]
            if entry["level"] == "SEVERE"]


def errors_seen(driver):
    errors(driver)
    console["seen"] = len(console["entries"])


def captions_fit(driver):
    return driver.execute_script("""
        const cut = [];
        for (const caption of document.querySelectorAll('[data-fit]')) {
            const text = document.createRange();
            text.selectNodeContents(caption);
            const need = text.getBoundingClientRect(), room = caption.getBoundingClientRect();
            if (need.width > room.width + 0.5 || need.height > room.height + 0.5)
                cut.push(caption.id || caption.textContent);
        }
        return cut;""")


def boxes_after(driver, combo, key):
    driver.find_element("id", combo).send_keys(key)
    return boxes(driver)


def on_load(driver, url):
    check("the default case at load", lambda: (boxes(driver) == DEFAULT_CASE, boxes(driver)))
    check("no console error", lambda: (not errors(driver), errors(driver)))
    check("Combo1 has the focus at load", lambda: (focused(driver) == "Combo1", focused(driver)))
    check("each element's id is its control's name", lambda: (driver.execute_script(
        "return arguments[0].filter(n => !document.getElementById(n))", NAMES) == [], ""))
    check("the title", lambda: (driver.title == "Расчёт трансформатора питания", driver.title))
    check("html lang is ru",
          lambda: (driver.execute_script("return document.documentElement.lang") == "ru", ""))
    check("the lists have their 217, 227, 114, 158 and 2 items", lambda: (driver.execute_script(
        "return [1,2,3,4,5].map(n => document.getElementById('Combo' + n).length)")
        == [217, 227, 114, 158, 2], ""))
    check("every caption fits at desktop width", lambda: (captions_fit(driver) == [], captions_fit(driver)))

    def labelled():
        names = driver.execute_script(
            "return [1,2,3,4,5].map(n => document.getElementById('Combo' + n).labels[0].textContent)")
        return names == ["Входное напряжение", "Выходное напряжение", "Ток нагрузки",
                         "Сечение магнитопровода", "Тип магнитопровода"], names
    check("each list is labelled by its caption", labelled)
    def described():
        units = driver.execute_script("""
            return [...document.querySelectorAll('select, input')].map(e => [e.id,
                (e.getAttribute('aria-describedby') || '').split(' ').filter(Boolean)
                    .map(id => document.getElementById(id)?.textContent ?? 'missing ' + id).join(' ')])""")
        expected = {"Combo1": "в вольтах", "Combo2": "в вольтах", "Combo3": "в амперах",
                    "Combo4": "в квадратных сантиметрах", "Combo5": "",
                    "Text1": "", "Text2": "в миллиметрах", "Text3": "", "Text4": "в миллиметрах",
                    "Text5": "в квадратных сантиметрах"}
        return dict(units) == expected, units
    check("each list and box is described by its unit in words", described)
    check("the result boxes carry the desktop's accessible names", lambda: (
        driver.find_element("id", "Text2").get_attribute("aria-label")
        == "Первичная обмотка: диаметр провода", ""))

    # The window's proportions, and the two centred headings.
    def form_size():
        w, h = driver.execute_script(
            "const r = document.getElementById('Form1').getBoundingClientRect(); return [r.width, r.height]")
        return w > h * 0.9 and abs(w / 4455 * 4575 - h) <= 2, (w, h)
    check("the form keeps the window's 4455 × 4575 twips", form_size)

    def centred():
        offsets = driver.execute_script("""
            return ['Label10', 'Label13'].map(id => {
                const label = document.getElementById(id), text = document.createRange();
                text.selectNodeContents(label);
                const t = text.getBoundingClientRect(), r = label.getBoundingClientRect();
                return (t.left + t.right) / 2 - (r.left + r.right) / 2;
            })""")
        return all(abs(o) <= 1 for o in offsets), offsets
    check("the winding headings are centred", centred)

    def manifest():
        data = driver.execute_script("""
            const link = document.querySelector('link[rel=manifest]');
            return fetch(link.href).then(r => r.text()).then(text => [link.href, text])""")
        parsed = json.loads(data[1])
        relative = all(not parsed[k].startswith("/") and "://" not in parsed[k]
                       for k in ("start_url", "scope"))
        return relative, (parsed.get("start_url"), parsed.get("scope"))
    check("the manifest's start and scope are relative", manifest)
    driver.save_screenshot(os.path.join(SHOTS, "web-desktop.png"))


def each_list_reaches_form1(driver):
    # A pick in every list, by keyboard as a user makes it, recalculates.
    for n, key, back in [(1, Keys.DOWN, Keys.UP), (2, Keys.DOWN, Keys.UP), (3, Keys.DOWN, Keys.UP),
                         (4, Keys.DOWN, Keys.UP), (5, Keys.UP, Keys.DOWN)]:
        def picked(n=n, key=key, back=back):
            changed = boxes_after(driver, f"Combo{n}", key)
            restored = boxes_after(driver, f"Combo{n}", back)
            return changed != DEFAULT_CASE and restored == DEFAULT_CASE, (changed, restored)
        check(f"a pick in Combo{n} reaches Form1", picked)
    check("Лента in Combo5 gives 1940 and 105 turns", lambda: (
        boxes_after(driver, "Combo5", Keys.UP)[0::2] == ["1940", "105", "4,3"], boxes(driver)))
    step("back to Пластины", lambda: driver.find_element("id", "Combo5").send_keys(Keys.DOWN))


def keys_and_boxes(driver):
    def down():
        combo1 = driver.find_element("id", "Combo1")
        combo1.send_keys(Keys.DOWN)
        return (combo1.get_attribute("value") == "230" and boxes(driver)[0] == "2596",
                (combo1.get_attribute("value"), boxes(driver)))
    check("Down on Combo1 picks 230 and shows 2596", down)
    check("Up again shows the default case", lambda: (
        boxes_after(driver, "Combo1", Keys.UP) == DEFAULT_CASE, boxes(driver)))

    def untyped():
        combo1 = driver.find_element("id", "Combo1")
        options = driver.execute_script(
            "return [...document.getElementById('Combo1').options].map(o => o.text)")
        combo1.send_keys("x!")
        return (combo1.get_attribute("value") in options and boxes(driver) == DEFAULT_CASE,
                (combo1.get_attribute("value"), boxes(driver)))
    check("a list takes no typed value", untyped)

    def tab_order():
        driver.execute_script("document.getElementById('Combo1').focus()")
        order = []
        for _ in FOCUS_ORDER:
            driver.switch_to.active_element.send_keys(Keys.TAB)
            order.append(focused(driver))
        return order == FOCUS_ORDER, order
    check("Tab follows the window's order, which is the document's", tab_order)

    def unchanged():
        text2 = driver.find_element("id", "Text2")
        text2.click()
        for keys in ["7", Keys.BACKSPACE, Keys.DELETE, Keys.CONTROL + "a", "9",
                     Keys.CONTROL + "x", Keys.CONTROL + "v"]:
            text2.send_keys(keys)
        return boxes(driver) == DEFAULT_CASE, boxes(driver)
    check("typing into a result box changes nothing", unchanged)

    def selectable():
        driver.find_element("id", "Text2").send_keys(Keys.CONTROL + "a")
        selected = driver.execute_script(
            "const t = document.getElementById('Text2'); return t.value.slice(t.selectionStart, t.selectionEnd)")
        return selected == "0,39", selected
    check("a result box's text can be selected", selectable)


def policy_and_privacy(driver):
    check("the CSP is the designed one, whole", lambda: (driver.execute_script(
        "return document.querySelector('meta[http-equiv=Content-Security-Policy]')?.content") == CSP,
        driver.execute_script(
            "return document.querySelector('meta[http-equiv=Content-Security-Policy]')?.content")))

    def refused():
        blocked = driver.execute_script("""
            window.injected = false;
            const violations = [];
            document.addEventListener('securitypolicyviolation', e => violations.push(e.violatedDirective));
            const script = document.createElement('script');
            script.textContent = 'window.injected = true';
            document.body.append(script);
            const style = document.createElement('div');
            style.setAttribute('style', 'color: red');
            document.body.append(style);
            return new Promise(done => setTimeout(() => done([window.injected, violations,
                getComputedStyle(style).color === 'rgb(255, 0, 0)']), 100));""")
        return blocked[0] is False and blocked[2] is False and len(blocked[1]) >= 2, blocked
    check("an injected inline script and style attribute are refused", refused)
    errors_seen(driver)  # the refusals just provoked

    def own_origin():
        origins = driver.execute_script(
            "return performance.getEntriesByType('resource').map(r => new URL(r.name).origin)"
            ".filter(o => o !== location.origin)")
        return origins == [], origins
    check("no request to any other origin", own_origin)

    def nothing_kept():
        kept = driver.execute_script(
            "return indexedDB.databases().then(dbs => [document.cookie, localStorage.length,"
            " sessionStorage.length, dbs.length])")
        return kept == ["", 0, 0, 0], kept
    check("no cookies and no storage", nothing_kept)


def controlled(driver):
    """Waits until the page's service worker controls it (reloading once)."""
    WebDriverWait(driver, 20).until(lambda d: d.execute_script(
        "return navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller"
        " || (location.reload(), false))"))
    return True


def worker_cache(driver):
    return driver.execute_script("return caches.keys()")


def main():
    os.makedirs(SHOTS, exist_ok=True)
    server, url = serve()
    profile = tempfile.mkdtemp(prefix="trafocalc-chromium-")
    driver = browser(profile=profile)
    try:
        step("the page loads", lambda: open_page(driver, url))
        on_load(driver, url)
        each_list_reaches_form1(driver)
        keys_and_boxes(driver)
        policy_and_privacy(driver)

        # Offline: once the service worker holds the files, the page reloads
        # and calculates with no server at all.
        step("the service worker takes control", lambda: controlled(driver))
        step("the page reloads", lambda: open_page(driver, url))
        server.terminate()
        server.wait()

        def offline():
            open_page(driver, url)
            driver.find_element("id", "Combo1").send_keys(Keys.DOWN)
            return boxes(driver)[0] == "2596" and not errors(driver), (boxes(driver), errors(driver))
        check("offline, the page reloads and recalculates", offline)
    finally:
        driver.quit()
        if server.poll() is None:
            server.terminate()
        shutil.rmtree(profile, ignore_errors=True)

    # A rebuilt site, one byte changed: a new worker, with a new cache, that
    # serves the new file once it has taken over.
    copy = tempfile.mkdtemp(prefix="trafocalc-site-")
    site = os.path.join(copy, "site")
    shutil.copytree(SITE, site)
    server, url = serve(site)
    driver = browser()
    try:
        step("a copy of the site, controlled by its worker",
             lambda: open_page(driver, url) or controlled(driver))
        first = worker_cache(driver)
        with open(os.path.join(site, "trafocalc.css"), "a") as css:
            css.write("\n")
        subprocess.run([CMAKE, f"-DSITE={site}", f"-DVERSION={VERSION}", f"-DTEMPLATE={SW_TEMPLATE}",
                        "-P", MAKE_SW], check=True)

        def updated():
            driver.execute_script("return navigator.serviceWorker.getRegistration().then(r => r.update())")
            WebDriverWait(driver, 20).until(lambda d: worker_cache(d) != first and len(worker_cache(d)) == 1)
            served = driver.execute_script(
                "return fetch('trafocalc.css').then(r => r.text()).then(t => t.endsWith('\\n\\n'))")
            return served and worker_cache(driver) != first, (first, worker_cache(driver), served)
        check("a changed file makes a new worker that serves it", updated)
    finally:
        driver.quit()
        server.terminate()

    # The page from a sub-path, as a host may serve it and an installed app
    # opens it: everything it loads and keeps stays under that path.
    os.mkdir(os.path.join(copy, "sub"))
    for name in os.listdir(SITE):
        os.symlink(os.path.join(SITE, name), os.path.join(copy, "sub", name))
    server, url = serve(copy)
    driver = browser()
    try:
        def from_sub_path():
            open_page(driver, url + "sub/")
            scope = driver.execute_script(
                "return navigator.serviceWorker.ready.then(r => new URL(r.scope).pathname)")
            start = driver.execute_script("""
                const link = document.querySelector('link[rel=manifest]');
                return fetch(link.href).then(r => r.json())
                    .then(m => new URL(m.start_url, link.href).pathname)""")
            paths = driver.execute_script(
                "return performance.getEntriesByType('resource').map(r => new URL(r.name).pathname)")
            return (boxes(driver) == DEFAULT_CASE and scope == "/sub/" and start == "/sub/"
                    and all(p.startswith("/sub/") for p in paths), (boxes(driver), scope, start, paths))
        check("served under /sub/, the page, its worker and its start stay there", from_sub_path)
    finally:
        driver.quit()
        server.terminate()
        shutil.rmtree(copy, ignore_errors=True)

    # The separator follows the browser's first language; digits stay Latin.
    server, url = serve()
    try:
        for language, separator in [("ru-RU", ","), ("en-US", "."), ("ar", "٫"), ("de", ","),
                                    ("en-US,ru-RU", "."), ("ru-RU,en-US", ",")]:
            driver = browser(language)
            try:
                def shown(separator=separator):
                    open_page(driver, url)
                    return boxes(driver) == [t.replace(",", separator) for t in DEFAULT_CASE], boxes(driver)
                check(f"separator {separator!r} under {language}", shown)
            finally:
                driver.quit()

        driver = browser(phone=True)
        try:
            step("the page loads at phone width", lambda: open_page(driver, url))
            check("at 360 px the whole window fits without sideways scrolling", lambda: (
                driver.execute_script("return document.documentElement.scrollWidth") <= 360,
                driver.execute_script("return document.documentElement.scrollWidth")))
            check("every caption fits at phone width", lambda: (captions_fit(driver) == [], captions_fit(driver)))
            driver.save_screenshot(os.path.join(SHOTS, "web-phone.png"))
        finally:
            driver.quit()
    finally:
        server.terminate()

    passed = sum(results)
    print(f"{passed} passed, {len(results) - passed} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
