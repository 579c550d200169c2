#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
"""The browser edition in a real browser: Debian's Chromium, headless, over
WebDriver, against the built site served on 127.0.0.1.

    browser_test.py SITE_DIR SERVE_PY CHROMIUM CHROMEDRIVER SCREENSHOT_DIR

Checks what a user meets: the default case with no console error, a keyboard
pick, the focus order, result boxes that cannot be changed, the decimal
separator by the browser's language, captions that fit, the whole window at a
phone's width, the Content-Security-Policy, and the page reloading and
calculating with the server gone. Saves a screenshot at phone and at desktop
width. Ends with a line "N passed, M failed"; exits 1 on any failure.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE, SERVE, CHROMIUM, CHROMEDRIVER, SHOTS = sys.argv[1:6]

DEFAULT_CASE = ["2484", "0,39", "135", "0,48", "4,3"]
# Tab goes from Combo1 through the others by tab index; past Text1 it leaves the
# page for the browser's own controls ("": no element of the page), then comes
# back to Combo1.
FOCUS_ORDER = ["Combo2", "Combo3", "Combo4", "Combo5", "Text2", "Text3", "Text4", "Text5",
               "Text1", "", "Combo1"]
NAMES = (["Frame1", "Frame2"] + [f"Label{n}" for n in range(1, 21)]
         + [f"Combo{n}" for n in range(1, 6)] + [f"Text{n}" for n in range(1, 6)])

results = []


def check(name, ok, detail=""):
    results.append(bool(ok))
    print(("PASS  " if ok else "FAIL  ") + name + ("" if ok else f": {detail}"), flush=True)


def serve():
    server = subprocess.Popen([sys.executable, SERVE, SITE, "0"], stdout=subprocess.PIPE, text=True)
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


def errors(driver):
    return [entry["message"] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]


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


def main():
    os.makedirs(SHOTS, exist_ok=True)
    server, url = serve()
    profile = tempfile.mkdtemp(prefix="trafocalc-chromium-")
    driver = browser(profile=profile)
    try:
        open_page(driver, url)
        check("the default case at load", boxes(driver) == DEFAULT_CASE, boxes(driver))
        check("no console error", not errors(driver), errors(driver))
        check("Combo1 has the focus at load", focused(driver) == "Combo1", focused(driver))
        check("each element's id is its control's name",
              driver.execute_script("return arguments[0].filter(n => !document.getElementById(n))",
                                    NAMES) == [])
        check("the title", driver.title == "Расчёт трансформатора питания", driver.title)
        check("html lang is ru", driver.execute_script("return document.documentElement.lang") == "ru")
        check("the lists have their 217, 227, 114, 158 and 2 items",
              driver.execute_script("return [1,2,3,4,5].map(n => document.getElementById('Combo' + n).length)")
              == [217, 227, 114, 158, 2])
        check("every caption fits at desktop width", captions_fit(driver) == [], captions_fit(driver))
        labelled = driver.execute_script(
            "return [1,2,3,4,5].map(n => document.getElementById('Combo' + n).labels[0].textContent)")
        check("each list is labelled by its caption",
              labelled == ["Входное напряжение", "Выходное напряжение", "Ток нагрузки",
                           "Сечение магнитопровода", "Тип магнитопровода"], labelled)
        check("the result boxes carry the desktop's accessible names",
              driver.find_element("id", "Text2").get_attribute("aria-label")
              == "Первичная обмотка: диаметр провода")
        driver.save_screenshot(os.path.join(SHOTS, "web-desktop.png"))

        combo1 = driver.find_element("id", "Combo1")
        combo1.send_keys(Keys.DOWN)
        check("Down on Combo1 picks 230 and shows 2596",
              combo1.get_attribute("value") == "230" and boxes(driver)[0] == "2596",
              (combo1.get_attribute("value"), boxes(driver)))
        combo1.send_keys(Keys.UP)
        check("Up again shows the default case", boxes(driver) == DEFAULT_CASE, boxes(driver))
        options = driver.execute_script("return [...document.getElementById('Combo1').options].map(o => o.text)")
        combo1.send_keys("x!")
        check("a list takes no typed value",
              combo1.get_attribute("value") in options and boxes(driver) == DEFAULT_CASE,
              (combo1.get_attribute("value"), boxes(driver)))

        order = []
        for _ in FOCUS_ORDER:
            driver.switch_to.active_element.send_keys(Keys.TAB)
            order.append(focused(driver))
        check("Tab follows the tab index", order == FOCUS_ORDER, order)

        text2 = driver.find_element("id", "Text2")
        text2.click()
        for keys in ["7", Keys.BACKSPACE, Keys.DELETE, Keys.CONTROL + "a", "9",
                     Keys.CONTROL + "x", Keys.CONTROL + "v"]:
            text2.send_keys(keys)
        check("typing into a result box changes nothing", boxes(driver) == DEFAULT_CASE, boxes(driver))
        text2.send_keys(Keys.CONTROL + "a")
        selected = driver.execute_script(
            "const t = document.getElementById('Text2'); return t.value.slice(t.selectionStart, t.selectionEnd)")
        check("a result box's text can be selected", selected == "0,39", selected)

        csp = driver.execute_script(
            "return document.querySelector('meta[http-equiv=Content-Security-Policy]')?.content")
        check("the CSP allows only the page's own origin",
              csp and "default-src 'self'" in csp and "unsafe-inline" not in csp, csp)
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
        check("an injected inline script and style attribute are refused",
              blocked[0] is False and blocked[2] is False and len(blocked[1]) >= 2, blocked)
        driver.get_log("browser")  # the refusals just provoked
        origins = driver.execute_script(
            "return performance.getEntriesByType('resource').map(r => new URL(r.name).origin)"
            ".filter(o => o !== location.origin)")
        check("no request to any other origin", origins == [], origins)
        kept = driver.execute_script(
            "return indexedDB.databases().then(dbs => [document.cookie, localStorage.length,"
            " sessionStorage.length, dbs.length])")
        check("no cookies and no storage", kept == ["", 0, 0, 0], kept)

        # Offline: once the service worker holds the files, the page reloads
        # and calculates with no server at all.
        WebDriverWait(driver, 20).until(lambda d: d.execute_script(
            "return navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller"
            " || (location.reload(), false))"))
        open_page(driver, url)
        server.terminate()
        server.wait()
        open_page(driver, url)
        driver.find_element("id", "Combo1").send_keys(Keys.DOWN)
        check("offline, the page reloads and recalculates",
              boxes(driver)[0] == "2596" and not errors(driver), (boxes(driver), errors(driver)))
    finally:
        driver.quit()
        if server.poll() is None:
            server.terminate()
        shutil.rmtree(profile, ignore_errors=True)

    # The separator follows the browser's first language; digits stay Latin.
    server, url = serve()
    try:
        for language, separator in [("ru-RU", ","), ("en-US", "."), ("ar", "٫"), ("de", ",")]:
            driver = browser(language)
            try:
                open_page(driver, url)
                shown = boxes(driver)
                check(f"separator {separator!r} under {language}",
                      shown == [t.replace(",", separator) for t in DEFAULT_CASE], shown)
            finally:
                driver.quit()

        driver = browser(phone=True)
        try:
            open_page(driver, url)
            width = driver.execute_script("return document.documentElement.scrollWidth")
            check("at 360 px the whole window fits without sideways scrolling", width <= 360, width)
            check("every caption fits at phone width", captions_fit(driver) == [], captions_fit(driver))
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
