// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The page in one browser engine, from Debian's packages, against the built
// site served on 127.0.0.1:
//   node engine_test.mjs chromium|firefox|webkit SITE SERVE_PY TOOLS SHOTS
// TOOLS holds node_modules; TRAFOCALC_MINIBROWSER names WebKitGTK's MiniBrowser.
// Chromium through chromedriver and WebKitGTK through WebKitWebDriver (classic
// WebDriver, spoken here over HTTP), Firefox ESR through WebDriver BiDi with
// puppeteer-core. The same checks in each: the default case, a pick by
// keyboard and one by pointer, the separator of two languages, the CSP with
// no violation, axe-core at desktop and phone width, the boxes' borders and
// focus ring, one fetch of the WebAssembly, the phone layout, and the page
// reloading and calculating with the server gone. Saves screenshots at desktop
// width and at 360 × 740 and 412 × 915 in light and dark. Each check reports
// its own failure and the rest go on; exits 1 on any failure.
import { spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

const [engine, SITE, SERVE, MODULES, SHOTS] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(MODULES), 'node_modules', '.resolve'));
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; " +
  "base-uri 'none'; form-action 'none'";
const DEFAULT_CASE = ['2484', '0,39', '135', '0,48', '4,3'];
const MINIBROWSER = process.env.TRAFOCALC_MINIBROWSER;

let passed = 0;
let failed = 0;
function report(name, ok, detail) {
  if (ok) {
    passed++;
  } else {
    failed++;
  }
  console.log(`${ok ? 'PASS' : 'FAIL'}  ${engine}: ${name}${ok ? '' : `: ${detail}`}`);
}
// One check: `test` returns [ok, detail]; an exception fails this check alone.
async function check(name, test) {
  try {
    const [ok, detail] = await test();
    report(name, ok, JSON.stringify(detail));
  } catch (error) {
    report(name, false, String(error?.stack ?? error).split('\n').slice(0, 3).join(' | '));
  }
}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function serve(site = SITE) {
  const server = spawn('python3', [SERVE, site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const [url] = await once(readline.createInterface({ input: server.stdout }), 'line');
  const exited = once(server, 'exit');
  return { url, stop: () => { server.kill(); return exited; } };
}

async function until(what, test, seconds = 20) {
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

function freePort() {
  return new Promise((done) => {
    const probe = require('node:net').createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

// Classic WebDriver over HTTP, enough for these checks.
class WebDriverPage {
  static async start(command, args, capabilities, env) {
    const port = await freePort();
    const driver = spawn(command, [...args, `--port=${port}`], {
      env: { ...process.env, ...env }, stdio: ['ignore', 'ignore', 'inherit'] });
    const base = `http://127.0.0.1:${port}`;
    await until(`${command} to listen`, () => fetch(`${base}/status`).then(() => true, () => false));
    const response = await (await fetch(`${base}/session`, {
      method: 'POST', body: JSON.stringify({ capabilities: { alwaysMatch: capabilities } }) })).json();
    if (!response.value?.sessionId) {
      driver.kill();
      throw new Error(`no session: ${JSON.stringify(response.value)}`);
    }
    return new WebDriverPage(driver, `${base}/session/${response.value.sessionId}`);
  }

  constructor(driver, session) {
    this.driver = driver;
    this.session = session;
    this.keys = { Down: '\uE015', Up: '\uE013', Tab: '\uE004' };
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

  goto(url) {
    return this.call('POST', '/url', { url });
  }

  // `fn` runs in the page with `args`; a promise it returns is awaited.
  eval(fn, ...args) {
    return this.call('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments)`, args });
  }

  async key(name) {
    const key = this.keys[name];
    await this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard',
      actions: [{ type: 'keyDown', value: key }, { type: 'keyUp', value: key }] }] });
    await this.call('DELETE', '/actions');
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

class ChromiumPage extends WebDriverPage {
  static async open({ language, dark }) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'trafocalc-chromium-'));
    const page = await WebDriverPage.start('chromedriver', [], {
      'goog:chromeOptions': {
        binary: '/usr/bin/chromium',
        // As root Chromium needs --no-sandbox.
        args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
          '--disable-background-networking', '--disable-component-update', '--disable-sync',
          '--disable-dev-shm-usage', `--lang=${language}`, `--user-data-dir=${profile}`,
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

  async errors() {
    const entries = await this.call('POST', '/se/log', { type: 'browser' });
    return entries.filter((entry) => entry.level === 'SEVERE').map((entry) => entry.message);
  }

  async quit() {
    await super.quit();
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class WebKitPage extends WebDriverPage {
  static async open({ language, dark }) {
    // WebKitGTK takes the languages from the environment and the dark scheme
    // from the GTK theme.
    const locale = language.replace('-', '_');
    const locales = fs.mkdtempSync(path.join(os.tmpdir(), 'trafocalc-locale-'));
    spawnSync('localedef', ['-i', locale, '-f', 'UTF-8', path.join(locales, `${locale}.UTF-8`)]);
    const page = await WebDriverPage.start('WebKitWebDriver', [], {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
    }, { LOCPATH: locales, LANGUAGE: locale, LANG: `${locale}.UTF-8`, ...(dark ? { GTK_THEME: 'Adwaita:dark' } : {}) });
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
    await this.call('POST', '/window/rect', { width, height });
    const [w, h] = await this.eval(() => [innerWidth, innerHeight]);
    await this.call('POST', '/window/rect', { width: 2 * width - w, height: 2 * height - h });
    if (await this.eval(() => innerWidth) === width) {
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
    await until('the page in its frame', () => this.eval(ready));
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

class FirefoxPage {
  static async open({ language, dark }) {
    const puppeteer = require('puppeteer-core');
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
    this.keys = { Down: 'ArrowDown', Up: 'ArrowUp', Tab: 'Tab' };
    page.on('console', (message) => message.type() === 'error' && this.logged.push(message.text()));
    page.on('pageerror', (error) => this.logged.push(String(error)));
  }

  goto(url) {
    return this.page.goto(url);
  }

  eval(fn, ...args) {
    return this.page.evaluate(`(${fn}).apply(null, ${JSON.stringify(args)})`);
  }

  key(name) {
    return this.page.keyboard.press(this.keys[name]);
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

const engines = { chromium: ChromiumPage, webkit: WebKitPage, firefox: FirefoxPage };

// In the page -------------------------------------------------------------

const ready = () => performance.getEntriesByName('trafocalc-ready').length > 0;
const boxes = () => [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value);

// CSP violations and errors from now on, counted in the page.
function watch() {
  window.trafocalcTrouble = [];
  document.addEventListener('securitypolicyviolation',
    (e) => window.trafocalcTrouble.push(`CSP ${e.violatedDirective} ${e.blockedURI}`));
  window.addEventListener('error', (e) => window.trafocalcTrouble.push(String(e.message)));
  window.addEventListener('unhandledrejection', (e) => window.trafocalcTrouble.push(String(e.reason)));
}

// Each result box's border as the engine paints it, against the page just
// outside it: the contrast ratio of the most contrasting pixel column about
// the box's left edge, halfway down (the computed style is not what a native
// control paints). Pixels read from a screenshot with ImageMagick.
async function paintedBorders(page, file) {
  const where = () => page.eval(() => [1, 2, 3, 4, 5].map((n) => {
    const r = document.getElementById(`Text${n}`).getBoundingClientRect();
    return [Math.floor(r.left), Math.round((r.top + r.bottom) / 2)];
  }));
  // The same places before and after the screenshot: the layout had settled.
  let rects = await where();
  for (let tries = 0; tries < 10; tries++) {
    await page.screenshot(file);
    const after = await where();
    if (same(after, rects)) {
      break;
    }
    rects = after;
    await sleep(200);
  }
  const points = rects.flatMap(([x, y]) => [-4, -2, -1, 0, 1, 2].map((dx) => [x + dx, y]));
  const format = points.map(([x, y]) => ['r', 'g', 'b']
    .map((c) => `%[fx:round(255*p{${x},${y}}.${c})]`).join(',')).join(' ');
  const read = spawnSync('convert', [file, '-format', format, 'info:'], { encoding: 'utf8' });
  const colours = read.stdout.trim().split(' ').map((rgb) => rgb.split(',').map(Number));
  const luminance = (rgb) => rgb.map((v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  }).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
  const contrast = (a, b) => {
    const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
  };
  return rects.map((_, i) => {
    const [outside, ...edge] = colours.slice(6 * i, 6 * i + 6);
    return Math.round(Math.max(...edge.map((pixel) => contrast(pixel, outside))) * 100) / 100;
  });
}

function phoneLayout() {
  const rect = (id) => document.getElementById(id).getBoundingClientRect();
  const controls = [...document.querySelectorAll('#Form1 select, #Form1 input')].map((c) => c.id);
  const units = { Combo1: 'Label6', Combo2: 'Label7', Combo3: 'Label8', Combo4: 'Label9',
    Text2: 'Label18', Text4: 'Label19', Text5: 'Label20' };
  const short = controls.filter((id) => rect(id).height < 44);
  const tops = controls.map(rect).sort((a, b) => a.top - b.top);
  const tight = tops.slice(1).filter((r, i) => r.top - tops[i].bottom < 8).length;
  const small = [...document.querySelectorAll('#Form1 [id]:not([hidden]), h1')]
    .filter((e) => parseFloat(getComputedStyle(e).fontSize) < 16 && e.tagName !== 'H1')
    .map((e) => e.id);
  const apart = Object.entries(units).filter(([control, unit]) => {
    const c = rect(control);
    const u = rect(unit);
    return !(u.left >= c.right && u.top < c.bottom && u.bottom > c.top);
  }).map(([control]) => control);
  const column = getComputedStyle(document.getElementById('Frame1')).display === 'grid';
  return { scroll: document.documentElement.scrollWidth - innerWidth, short, tight, small, apart, column };
}

// --------------------------------------------------------------------------

async function load(page, url) {
  await page.goto(url);
  await until('the page to be ready', () => page.eval(ready));
}

async function axe(page, width) {
  // Inside the function the driver runs, not through eval, which the CSP
  // refuses in some engines.
  await page.eval(`() => { if (!window.axe) {\n${AXE}\n} }`);
  const violations = await page.eval(`() => axe.run(document, { runOnly: { type: 'tag',
      values: ['wcag2a', 'wcag2aa', 'wcag21aa', 'wcag22aa', 'best-practice'] } })
    .then((r) => r.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target).join(' ')))`);
  await check(`axe-core finds no violation at ${width} px`, () => [violations.length === 0, violations]);
}

async function main() {
  fs.mkdirSync(SHOTS, { recursive: true });
  const Engine = engines[engine];
  let xvfb;
  if (engine === 'webkit') {
    xvfb = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1600x1200x24'],
      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    const [display] = await once(readline.createInterface({ input: xvfb.stdio[3] }), 'line');
    process.env.DISPLAY = `:${display.trim()}`;
  }
  let server = await serve();
  const shot = (page, name) => page.screenshot(path.join(SHOTS, `web-${engine}-${name}.png`));
  try {
    // Russian, light: the functional checks, desktop then phone, then offline.
    let page = await Engine.open({ language: 'ru-RU', dark: false });
    try {
      await page.viewport(900, 700);
      await check('the page loads', () => load(page, server.url).then(() => [true]));
      await page.eval(watch);
      await check('the default case, with a comma', async () => {
        const shown = await page.eval(boxes);
        return [same(shown, DEFAULT_CASE), shown];
      });
      await check('Combo1 has the focus', async () => {
        // WebKit may give the autofocus a moment after the page is ready.
        await until('the autofocus', () => page.eval(() => document.activeElement.id === 'Combo1'), 3)
          .catch(() => {});
        const id = await page.eval(() => document.activeElement.id);
        return [id === 'Combo1', id];
      });
      await check('Down on Combo1 picks 230 and shows 2596; Up restores', async () => {
        await page.eval(() => document.getElementById('Combo1').focus());
        await page.key('Down');
        const down = [await page.eval(() => document.getElementById('Combo1').value), ...await page.eval(boxes)];
        await page.key('Up');
        const up = await page.eval(boxes);
        return [down[0] === '230' && down[1] === '2596' && same(up, DEFAULT_CASE), [down, up]];
      });
      await check('a pointer pick of 24 V in Combo2 shows 270 turns and 6,1 cm²', async () => {
        const [at24, at12] = await page.eval(() => ['24', '12'].map((text) => [...document
          .getElementById('Combo2').options].findIndex((o) => o.text === text)));
        await page.pick('Combo2', at24);
        const shown = await page.eval(boxes);
        await page.pick('Combo2', at12);
        const back = await page.eval(boxes);
        return [shown[2] === '270' && shown[4] === '6,1' && same(back, DEFAULT_CASE), [shown, back]];
      });
      await check('Tab goes through the lists, then the boxes, Text1 last', async () => {
        await page.eval(() => document.getElementById('Combo1').focus());
        const order = [];
        for (let i = 0; i < 9; i++) {
          await page.key('Tab');
          order.push(await page.eval(() => document.activeElement.id));
        }
        return [same(order, ['Combo2', 'Combo3', 'Combo4', 'Combo5', 'Text2', 'Text3', 'Text4',
          'Text5', 'Text1']), order];
      });
      // Headless Firefox never gives the page the system's focus
      // (document.hasFocus() stays false), so no focus style ever applies there.
      if (engine !== 'firefox') {
        await check('a result box focused by keyboard shows a focus ring', async () => {
          const ring = await page.eval(() => {
            const style = getComputedStyle(document.activeElement);
            return [document.activeElement.id, style.outlineStyle, parseFloat(style.outlineWidth)];
          });
          return [ring[0] === 'Text1' && ring[1] !== 'none' && ring[2] >= 1, ring];
        });
      }
      await check('every result box shows a border of at least 3:1', async () => {
        const ratios = await paintedBorders(page, path.join(SHOTS, `web-${engine}-borders.png`));
        return [ratios.length === 5 && ratios.every((ratio) => ratio >= 3), ratios];
      });
      await check('the CSP is the designed one and refuses an inline script', async () => {
        const found = await page.eval(() => {
          window.injected = false;
          const script = document.createElement('script');
          script.textContent = 'window.injected = true';
          document.body.append(script);
          return new Promise((done) => setTimeout(() => done([document.querySelector(
            'meta[http-equiv=Content-Security-Policy]').content, window.injected,
          window.trafocalcTrouble.splice(0).filter((t) => t.startsWith('CSP script-src')).length]), 200));
        });
        return [found[0] === CSP && found[1] === false && found[2] >= 1, found];
      });
      await check('the WebAssembly is fetched once', async () => {
        const fetched = await page.eval(() => performance.getEntriesByType('resource')
          .filter((r) => r.name.endsWith('.wasm')).length);
        return [fetched === 1, fetched];
      });
      await check('a heading of the first level names the page', async () => {
        const h1 = await page.eval(() => [...document.querySelectorAll('h1')].map((h) => h.textContent));
        return [same(h1, ['Расчёт трансформатора питания']), h1];
      });
      await axe(page, 900);
      await shot(page, 'desktop');

      await check('no error and no CSP violation from the page', async () => {
        const trouble = [...await page.eval(() => window.trafocalcTrouble), ...await page.errors()]
          .filter((t) => !t.includes('window.injected') && !/inline|script-src/.test(t));
        return [trouble.length === 0, trouble];
      });

      for (const [width, height] of [[360, 740], [412, 915]]) {
        await page.viewport(width, height);
        await sleep(300);
        const [shown] = await page.eval(() => [innerWidth]);
        await check(`at ${width} px: one column that fits, 44 px controls 8 px apart, 16 px text, units beside`,
          async () => {
            const found = await page.eval(phoneLayout);
            return [found.scroll <= 0 && !found.short.length && !found.tight &&
              !found.small.length && !found.apart.length && found.column && shown === width, { shown, ...found }];
          });
        await axe(page, width);
        await shot(page, `${width}x${height}-light`);
      }

      await page.viewport(900, 700);
      await check('offline, the page reloads and recalculates', async () => {
        await until('the service worker to control the page', () => page.eval(() => navigator.serviceWorker
          .ready.then(() => !!navigator.serviceWorker.controller || (location.reload(), false))));
        await server.stop();
        await load(page, server.url);
        await page.eval(() => document.getElementById('Combo1').focus());
        await page.key('Down');
        const shown = await page.eval(boxes);
        return [shown[0] === '2596', shown];
      });
    } finally {
      await page.quit();
    }

    // English: the other separator. Dark: how the page looks.
    server = await serve();
    page = await Engine.open({ language: 'en-US', dark: false });
    try {
      await check('the default case, with a point, in English', async () => {
        await load(page, server.url);
        const shown = await page.eval(boxes);
        return [same(shown, DEFAULT_CASE.map((t) => t.replace(',', '.'))), shown];
      });
    } finally {
      await page.quit();
    }
    page = await Engine.open({ language: 'ru-RU', dark: true });
    try {
      await page.viewport(900, 700);
      await load(page, server.url);
      await check('in dark, every result box shows a border of at least 3:1', async () => {
        const ratios = await paintedBorders(page, path.join(SHOTS, `web-${engine}-borders-dark.png`));
        return [ratios.length === 5 && ratios.every((ratio) => ratio >= 3), ratios];
      });
      for (const [width, height] of [[360, 740], [412, 915]]) {
        await page.viewport(width, height);
        await sleep(300);
        await shot(page, `${width}x${height}-dark`);
      }
    } finally {
      await page.quit();
    }
  } finally {
    await server.stop().catch(() => {});
    xvfb?.kill();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed || !passed ? 1 : 0;
}

await main();
