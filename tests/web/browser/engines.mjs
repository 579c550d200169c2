// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// Debian's three browser engines, driven alike for the page's tests and
// benchmarks: Chromium through chromedriver and WebKitGTK through
// WebKitWebDriver (classic WebDriver, spoken here over HTTP), Firefox ESR
// through WebDriver BiDi with puppeteer-core (from MODULES/node_modules, which
// only Firefox needs). TRAFOCALC_MINIBROWSER names WebKitGTK's MiniBrowser.
// Each page has goto, start (no wait for the load), eval, key, click, pick,
// viewport, turn (the viewport resized with the page kept, as a phone turned),
// screenshot, errors and quit.
import { spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

// In the page: the glue module has taken over.
export const ready = () => performance.getEntriesByName('trafocalc-ready').length > 0;

export const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export async function serve(serveScript, site) {
  const server = spawn('python3', [serveScript, site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const [url] = await once(readline.createInterface({ input: server.stdout }), 'line');
  const exited = once(server, 'exit');
  return { url, stop: () => { server.kill(); return exited; } };
}

export async function until(what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await test().catch(() => false)) {
      return;
    }
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${what}`);
    }
    await sleep(100);
  }
}

export function freePort() {
  return new Promise((done) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

// Classic WebDriver over HTTP, enough for these checks.
export class WebDriverPage {
  static async start(command, args, capabilities, env) {
    const port = await freePort();
    const driver = spawn(command, [...args, `--port=${port}`], {
      env: { ...process.env, ...env }, stdio: ['ignore', 'ignore', 'inherit'] });
    const base = `http://127.0.0.1:${port}`;
    await until(`${command} to listen`, () => fetch(`${base}/status`).then(() => true, () => false));
    const response = await (await fetch(`${base}/session`, {
      method: 'POST', body: JSON.stringify({ capabilities: { alwaysMatch: {
        // The driver waits for no load (a page whose module is held back
        // never loads); goto waits for it instead.
        pageLoadStrategy: 'none', ...capabilities } } }) })).json();
    if (!response.value?.sessionId) {
      driver.kill();
      throw new Error(`no session: ${JSON.stringify(response.value)}`);
    }
    return new WebDriverPage(driver, `${base}/session/${response.value.sessionId}`);
  }

  constructor(driver, session) {
    this.driver = driver;
    this.session = session;
    this.keys = { Down: '\uE015', Up: '\uE013', Tab: '\uE004', Backspace: '\uE003',
      Delete: '\uE017', Control: '\uE009' };
  }

  async call(method, where, body) {
    const response = await fetch(this.session + where,
      { method, body: body === undefined ? undefined : JSON.stringify(body) });
    const { value } = await response.json();
    if (!response.ok) {
      throw new Error(`${where}: ${value?.error}: ${value?.message}`);
    }
    return value;
  }

  async goto(url) {
    await this.eval(() => { window.trafocalcLeaving = true; }).catch(() => {});
    await this.call('POST', '/url', { url });
    await until(`${url} to load`, () => this.eval(
      () => !window.trafocalcLeaving && document.readyState === 'complete'));
  }

  // Navigates without waiting for the load.
  async start(url) {
    await this.eval((to) => { location.href = to; }, url);
  }

  // `fn` runs in the page with `args`; a promise it returns is awaited.
  eval(fn, ...args) {
    return this.call('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments)`, args });
  }

  // One key, or a chord (`key('Control', 'a')`): a name from `keys` or a
  // character, each pressed in turn and released in reverse.
  async key(...names) {
    const keys = names.map((name) => this.keys[name] ?? name);
    await this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard',
      actions: [...keys.map((value) => ({ type: 'keyDown', value })),
        ...keys.reverse().map((value) => ({ type: 'keyUp', value }))] }] });
    await this.call('DELETE', '/actions');
  }

  // A click on an element, by its id.
  async click(id) {
    const element = await this.call('POST', '/element', { using: 'css selector', value: `#${id}` });
    await this.call('POST', `/element/${Object.values(element)[0]}/click`, {});
  }

  // A click on an option of a closed list, as WebDriver defines a pointer's pick.
  async pick(list, index) {
    const option = await this.call('POST', '/element',
      { using: 'css selector', value: `#${list} > option:nth-child(${index + 1})` });
    await this.call('POST', `/element/${Object.values(option)[0]}/click`, {});
  }

  async screenshot(file) {
    fs.writeFileSync(file, Buffer.from(await this.call('GET', '/screenshot'), 'base64'));
  }

  async quit() {
    await this.call('DELETE', '').catch(() => {});
    this.driver.kill();
    await once(this.driver, 'exit');
  }
}

export class ChromiumPage extends WebDriverPage {
  static async open({ language, dark }) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'trafocalc-chromium-'));
    const page = await WebDriverPage.start('chromedriver', [], {
      'goog:chromeOptions': {
        binary: '/usr/bin/chromium',
        // As root Chromium needs --no-sandbox.
        args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
          '--disable-background-networking', '--disable-component-update', '--disable-sync',
          '--disable-dev-shm-usage', `--lang=${language.split(',')[0]}`, `--user-data-dir=${profile}`,
          `--blink-settings=preferredColorScheme=${dark ? 0 : 1}`],
        prefs: { 'intl.accept_languages': language },
      },
      'goog:loggingPrefs': { browser: 'ALL' },
    });
    Object.setPrototypeOf(page, ChromiumPage.prototype);
    page.profile = profile;
    return page;
  }

  // Headless Chromium's window is at least 500 px wide: a phone is emulated.
  viewport(width, height) {
    return this.call('POST', '/goog/cdp/execute', { cmd: 'Emulation.setDeviceMetricsOverride',
      params: { width, height, deviceScaleFactor: 1, mobile: width < 500 } });
  }

  turn(width, height) {
    return this.viewport(width, height);
  }

  // A touch screen as the primary pointer, or none.
  touch(enabled) {
    return this.call('POST', '/goog/cdp/execute', { cmd: 'Emulation.setTouchEmulationEnabled',
      params: { enabled, maxTouchPoints: enabled ? 5 : 1 } });
  }

  async errors() {
    const entries = await this.call('POST', '/se/log', { type: 'browser' });
    return entries.filter((entry) => entry.level === 'SEVERE').map((entry) => entry.message);
  }

  async quit() {
    await super.quit();
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

export class WebKitPage extends WebDriverPage {
  static async open({ language, dark }) {
    // WebKitGTK takes the languages from the environment (LANGUAGE, in order
    // of preference) and the dark scheme from the GTK theme.
    const wanted = language.split(',').map((one) => one.replace('-', '_'));
    const locales = fs.mkdtempSync(path.join(os.tmpdir(), 'trafocalc-locale-'));
    for (const locale of wanted) {
      spawnSync('localedef', ['-i', locale, '-f', 'UTF-8', path.join(locales, `${locale}.UTF-8`)]);
    }
    const page = await WebDriverPage.start('WebKitWebDriver', [], {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: process.env.TRAFOCALC_MINIBROWSER, args: ['--automation'] },
    }, { LOCPATH: locales, LANGUAGE: wanted.join(':'), LANG: `${wanted[0]}.UTF-8`,
      ...(dark ? { GTK_THEME: 'Adwaita:dark' } : {}) });
    Object.setPrototypeOf(page, WebKitPage.prototype);
    page.locales = locales;
    return page;
  }

  async quit() {
    await super.quit();
    fs.rmSync(this.locales, { recursive: true, force: true });
  }

  // The window's size is the page's plus what the window adds. MiniBrowser's
  // window is never narrower than its header bar (about 445 px): a phone's
  // width is then a frame of that size, on a blank page, with the page in it.
  async viewport(width, height) {
    if (this.framed) {
      await this.call('POST', '/frame', { id: null });
      await this.goto(this.framed.url);
      this.framed = null;
    }
    // The window manager resizes in its own time: each size is read once it
    // holds for a tenth of a second.
    const settled = async () => {
      let last;
      for (let tries = 0; tries < 30; tries++) {
        const now = await this.eval(() => [innerWidth, innerHeight]);
        if (same(now, last)) {
          break;
        }
        last = now;
        await sleep(100);
      }
      return last;
    };
    await this.call('POST', '/window/rect', { width, height });
    const [w, h] = await settled();
    await this.call('POST', '/window/rect', { width: 2 * width - w, height: 2 * height - h });
    if ((await settled())[0] === width) {
      return;
    }
    const url = await this.eval(() => location.href);
    await this.call('POST', '/window/rect', { width: width + 200, height: height + 200 });
    await this.goto('about:blank');
    await this.eval((src, w, h) => new Promise((done) => {
      const frame = Object.assign(document.createElement('iframe'), { src, width: w, height: h });
      frame.style.border = '0';
      document.body.style.margin = '0';
      frame.onload = done;
      document.body.append(frame);
    }), url, width, height);
    const frame = await this.call('POST', '/element', { using: 'css selector', value: 'iframe' });
    await this.call('POST', '/frame', { id: frame });
    this.framed = { url, frame, width, height };
    await until('the page in its frame', () => this.eval(() => document.readyState === 'complete'));
  }

  // A page in its frame is turned by resizing the frame, not loaded again.
  async turn(width, height) {
    if (!this.framed) {
      await this.viewport(width, height);
      return;
    }
    await this.call('POST', '/window/rect', { width: width + 200, height: height + 200 });
    await this.call('POST', '/frame', { id: null });
    await this.eval((w, h) => {
      const frame = document.querySelector('iframe');
      frame.width = w;
      frame.height = h;
    }, width, height);
    await this.call('POST', '/frame', { id: this.framed.frame });
    Object.assign(this.framed, { width, height });
  }

  // Of the frame: the blank page's viewport cut to the frame's size.
  async screenshot(file) {
    await super.screenshot(file);
    if (this.framed) {
      spawnSync('convert', [file, '-crop', `${this.framed.width}x${this.framed.height}+0+0`,
        '+repage', file]);
    }
  }

  // WebDriver gives no console of WebKit's: errors and CSP violations are
  // caught in the page instead.
  async errors() {
    return [];
  }
}

export class FirefoxPage {
  static async open({ language, dark, modules }) {
    const puppeteer = createRequire(path.join(path.resolve(modules), 'node_modules', '.resolve'))('puppeteer-core');
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
      headless: true,
      extraPrefsFirefox: {
        'intl.accept_languages': language,
        'layout.css.prefers-color-scheme.content-override': dark ? 0 : 1,
      },
    });
    const page = new FirefoxPage(browser, (await browser.pages())[0] ?? await browser.newPage());
    return page;
  }

  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
    this.logged = [];
    this.keys = { Down: 'ArrowDown', Up: 'ArrowUp', Tab: 'Tab', Backspace: 'Backspace',
      Delete: 'Delete', Control: 'Control' };
    page.on('console', (message) => message.type() === 'error' && this.logged.push(message.text()));
    page.on('pageerror', (error) => this.logged.push(String(error)));
  }

  // As the WebDriver engines do it: puppeteer's own wait for a navigation
  // can miss its end after a move through the history.
  async goto(url) {
    await this.eval(() => { window.trafocalcLeaving = true; }).catch(() => {});
    await this.start(url);
    await until(`${url} to load`, () => this.eval(
      () => !window.trafocalcLeaving && document.readyState === 'complete'));
  }

  start(url) {
    return this.eval((to) => { location.href = to; }, url).catch(() => {});
  }

  eval(fn, ...args) {
    return this.page.evaluate(`(${fn}).apply(null, ${JSON.stringify(args)})`);
  }

  async key(...names) {
    const keys = names.map((name) => this.keys[name] ?? name);
    for (const key of keys) {
      await this.page.keyboard.down(key);
    }
    for (const key of keys.reverse()) {
      await this.page.keyboard.up(key);
    }
  }

  click(id) {
    return this.page.click(`#${id}`);
  }

  // Firefox gives a closed list's options no box to click: the pointer opens
  // the list, and the option is then chosen in the open list, by keys.
  async pick(list, index) {
    await this.page.click(`#${list}`);
    const from = await this.eval((id) => document.getElementById(id).selectedIndex, list);
    for (let i = from; i !== index; i += Math.sign(index - from)) {
      await this.page.keyboard.press(index > from ? 'ArrowDown' : 'ArrowUp');
    }
    await this.page.keyboard.press('Enter');
  }

  // An older Firefox ESR has no screen orientation override, which
  // puppeteer sends along; the viewport is set all the same, and the phone
  // checks read its width back.
  viewport(width, height) {
    return this.page.setViewport({ width, height }).catch((error) => {
      if (!String(error.message).includes('unknown command')) {
        throw error;
      }
    });
  }

  turn(width, height) {
    return this.viewport(width, height);
  }

  screenshot(file) {
    return this.page.screenshot({ path: file });
  }

  errors() {
    return this.logged.splice(0);
  }

  quit() {
    return this.browser.close();
  }
}

export const engines = { chromium: ChromiumPage, webkit: WebKitPage, firefox: FirefoxPage };
