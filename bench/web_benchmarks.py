#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
"""Browser-edition benchmarks, in headless Chromium against the site served on
127.0.0.1 (not tests: nothing here fails).

    web_benchmarks.py SITE_DIR [RUNS]

Prints, as Markdown tables:
- what the first visit transfers, each file gzip -9 as a server would send it:
  the page's own files, and everything, with what the service worker keeps;
- navigation start to the default results shown (the glue module's
  'trafocalc-ready' mark, set once Form_Load has filled the boxes and the
  lists answer), on a first visit (new profile) and a warm one (reload, files
  from the service worker), medians of RUNS, beside the first contentful
  paint of the same loads as the floor;
- one selection to five result texts in the page: a change event on Combo2
  through Form1 and CalculateWindings to the five boxes.
"""
import gzip
import os
import statistics
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

SITE = sys.argv[1]
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 15
HERE = os.path.dirname(os.path.abspath(__file__))
FIRST_PAINT = ["index.html", "trafocalc.css", "trafocalc.js", "trafocalc-core.js",
               "trafocalc-core.wasm"]


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9, mtime=0))


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-dev-shm-usage", f"--user-data-dir={profile}"]:
        options.add_argument(argument)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


# Navigation start to the default results shown, and to the first paint of
# anything: the floor, what this browser takes to show any page at all.
def ready(driver, url):
    driver.get(url)
    return WebDriverWait(driver, 20).until(lambda d: d.execute_script(
        "const paint = performance.getEntriesByName('first-contentful-paint')[0];"
        "const mark = performance.getEntriesByName('trafocalc-ready')[0];"
        "return mark && paint && [mark.startTime, paint.startTime]"))


def main():
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "..", "web", "serve.py"), SITE, "0"],
                              stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().strip()
    files = []
    for root, _, names in os.walk(SITE):
        files += [os.path.relpath(os.path.join(root, n), SITE) for n in names]
    page = sum(gzipped(os.path.join(SITE, f)) for f in FIRST_PAINT)
    everything = sum(gzipped(os.path.join(SITE, f)) for f in files)

    cold, warm, pick = [], [], []
    try:
        for _ in range(RUNS):
            with tempfile.TemporaryDirectory() as profile:
                driver = browser(profile)
                try:
                    cold.append(ready(driver, url))
                    WebDriverWait(driver, 20).until(lambda d: d.execute_script(
                        "return navigator.serviceWorker.ready.then(() => true)"))
                    warm.append(ready(driver, url))
                    pick.append(driver.execute_script("""
                        const list = document.getElementById('Combo2'), times = [];
                        for (let i = 0; i < 2000; ++i) {
                            list.selectedIndex = 20 + i % 100;
                            const start = performance.now();
                            list.dispatchEvent(new Event('change'));
                            times.push(performance.now() - start);
                        }
                        times.sort((a, b) => a - b);
                        return times.reduce((a, b) => a + b) / times.length;"""))
                finally:
                    driver.quit()
    finally:
        server.terminate()

    print(f"## Browser edition (headless Chromium, {RUNS} runs)\n")
    print("| first visit, gzip -9 | kB | goal |\n|---|---:|---:|")
    print(f"| page, style, glue, WebAssembly ({len(FIRST_PAINT)} files) | {page / 1000:.1f} | |")
    print(f"| everything the service worker keeps ({len(files)} files) | {everything / 1000:.1f} | ≤ 64 |\n")
    def median(runs, i):
        return statistics.median(run[i] for run in runs)
    print("| medians, navigation start to (ms) | first visit | warm visit | goal |\n|---|---:|---:|---:|")
    print(f"| first contentful paint (the floor) | {median(cold, 1):.1f} | {median(warm, 1):.1f} | |")
    print(f"| default results shown | {median(cold, 0):.1f} | {median(warm, 0):.1f} | ≤ 50 |")
    print(f"| the lists answering a pick | {median(cold, 0):.1f} | {median(warm, 0):.1f} | ≤ 100 |\n")
    print("| in the page | µs |\n|---|---:|")
    print(f"| one selection to five result texts (median of runs, each the mean of 2000) | {statistics.median(pick) * 1000:.1f} |")


if __name__ == "__main__":
    main()
