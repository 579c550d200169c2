// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The page in one browser engine, from Debian's packages, against the built
// site served on 127.0.0.1:
//   node engine_test.mjs chromium|firefox|webkit SITE SERVE_PY TOOLS SHOTS
//        CMAKE MAKE_SERVICE_WORKER_CMAKE SW_TEMPLATE VERSION
// TOOLS holds node_modules; the engines are driven as engines.mjs says. The
// same checks in each: the default case; what the page is (ids, title,
// language, items, labels, units, accessible names, proportions, the least
// scale at which the captions fit at three font sizes, the manifest); a pick in every list by keyboard and one by
// pointer; lists and boxes that take no typed change; the focus order and
// ring; the boxes' borders; the whole CSP, refusing inline script and style;
// one fetch of the WebAssembly, nothing from elsewhere, nothing stored;
// axe-core and the phone layout at desktop and phone width; the separator of
// six language settings (Russian, English, Arabic, German, and two that
// disagree); the page before its module (blocked, held back, a pick made
// meanwhile) and with no WebAssembly allowed; no result beside a pick it was
// not worked out for with no script, with the page in two pieces, back from
// another page, and whenever the module's files fail (and the message then,
// and only then, above the form); a link's case never put over a pick made
// while the page was still arriving; the layout refitted when a phone
// turns, text spacing is set, a caption grows (its text node changed in
// place too) or a web font arrives late (also with no resize observer); 16
// px controls on a touch screen, with a smaller root font too (Chromium);
// the page reloading and calculating offline; the site under a
// sub-path, from a host that caches for ten minutes: a rebuilt site whose
// new worker serves the new file, another app's cache kept, an upload
// part-way refused, and another site at the address shown online at once
// but given up offline only a day later; a table of a host's passing faults
// (sw.js missing, another site's page or a server's error for one visit,
// the first three shown from the network on the next visit, a release of
// the worker alone with a file dropped, a file lost from the copy,
// index.html redirected to the folder or the folder to index.html, every
// path moved, first-paint.js missing,
// another copy of the page at another path), each ending offline; a host
// that adds a script to the page; the focus the user chose before the lists
// were enabled; and the message as it is described and said. Saves
// screenshots at desktop width and at 360 × 740 and 412 × 915 in light and
// dark, of the page with its module blocked (also at 360 px) or no
// WebAssembly allowed, and on a touch screen. Where Firefox loads a page
// again rather than restore it from its back/forward cache (as it did when
// driven through puppeteer's own navigation), that check says so and is not
// run there; Chromium and WebKit must restore it.
// Exceptions, where an engine cannot act it out: headless Firefox never
// gives the page the system's focus, so its focus ring is not checked; Tab
// past the last box leaves the page for each engine's own window, which none
// has alike, so it is not checked; WebKit gives up on a web font after three
// seconds and tells the font set nothing when it then arrives, so a late
// font without a resize observer is not checked there. Each check reports its own failure and the
// rest go on; exits 1 on any failure.
import { spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

import { engines, ready, same, serve as serveSite, sleep, until } from './engines.mjs';

const [engine, SITE, SERVE, MODULES, SHOTS, CMAKE, MAKE_SW, SW_TEMPLATE, VERSION] =
  process.argv.slice(2);
const require = createRequire(path.join(path.resolve(MODULES), 'node_modules', '.resolve'));
const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; " +
  "base-uri 'none'; form-action 'none'";
const DEFAULT_CASE = ['2484', '0,39', '135', '0,48', '4,3'];
const serve = () => serveSite(SERVE, SITE);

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
// The site through a proxy that holds back the module: 'blocked' answers the
// .wasm's request with 403, as a filtering proxy would; 'held' holds the
// module's JavaScript and its .wasm until release(), so nothing of the module
// has run; 'refused' adds a policy to the page that allows no WebAssembly at
// all, as a stricter host or a browser's lockdown would. Another port is
// another origin: no service worker of the others.
async function wasmGate(upstream, mode) {
  let asked = false;
  const gate = await rewriting(upstream, (file) => {
    if (mode === 'refused') {
      asked = true;
      return { headers: { 'content-security-policy': "script-src 'self'" } };
    }
    if (mode === 'blocked' ? file.endsWith('.wasm') : file.startsWith('/trafocalc-core.')) {
      asked = true;
      return mode === 'blocked' ? { status: 403 } : { hold: true };
    }
    return null;
  });
  return { ...gate, asked: () => asked };
}

// The site through a proxy whose `rule(file, url)` may change an answer:
// `status` answers with that alone; `redirect` with { status, to } (an
// address, or a function of the request's address); `body(bytes)` gives the
// body to send instead;
// `headers` are added; `hold` holds the answer back until `release()` is
// called; `split` sends the body in two at the first place the text occurs,
// and the rest once `release()` is called; `serve` answers
// { type, text } for a file the site has not; `drop` closes the
// connection unanswered, as a network that is gone. Another port is
// another origin: no service worker of the others.
async function rewriting(upstream, rule) {
  let release;
  const released = new Promise((done) => { release = done; });
  const proxy = http.createServer(async (request, response) => {
    const file = request.url.split('?')[0];
    const change = rule(file, request.url) ?? {};
    if (change.hold) {
      await released;
    }
    if (change.drop) {
      request.socket.destroy();
      return;
    }
    if (change.redirect) {
      const { status, to } = change.redirect;
      response.writeHead(status, { location: typeof to === 'function' ? to(request.url) : to }).end();
      return;
    }
    if (change.status) {
      response.writeHead(change.status).end();
      return;
    }
    if (change.serve) {
      response.writeHead(200, { 'content-type': change.serve.type }).end(change.serve.text);
      return;
    }
    const answer = await fetch(new URL(request.url, upstream));
    const headers = Object.fromEntries(['content-type', 'cache-control']
      .map((name) => [name, answer.headers.get(name)]).filter(([, value]) => value));
    let body = Buffer.from(await answer.arrayBuffer());
    if (change.body) {
      body = Buffer.from(change.body(body));
    }
    response.writeHead(answer.status, { ...headers, ...change.headers });
    const at = change.split ? body.indexOf(change.split) : -1;
    if (at < 0) {
      response.end(body);
      return;
    }
    response.write(body.subarray(0, at));
    await released;
    response.end(body.subarray(at));
  });
  proxy.listen(0, '127.0.0.1');
  await once(proxy, 'listening');
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    release,
    stop: () => { release(); proxy.closeAllConnections(); proxy.close(); },
  };
}

// The page's own caches: the worker names them by its scope.
const ownCaches = () => caches.keys().then((names) => names.filter((name) => name.startsWith('trafocalc ')));

// In the page -------------------------------------------------------------

const boxes = () => [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value);

// What the page shows: each list's selection and items, and the boxes.
const shownTexts = () => ({
  lists: [...document.querySelectorAll('#Form1 select')]
    .map((list) => [list.selectedIndex, ...[...list.options].map((option) => option.text)]),
  boxes: [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value),
});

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
  // The grid's own row gap: a list's caption is a row of its own above it.
  const gaps = [...document.querySelectorAll('#Form1 label[for]')]
    .map((label) => Math.round((rect(label.htmlFor).top - label.getBoundingClientRect().bottom) * 10) / 10)
    .filter((gap) => gap < 7.5);
  const small = [...document.querySelectorAll('#Form1 [id]:not([hidden]), h1')]
    .filter((e) => parseFloat(getComputedStyle(e).fontSize) < 16 && e.tagName !== 'H1')
    .map((e) => e.id);
  const apart = Object.entries(units).filter(([control, unit]) => {
    const c = rect(control);
    const u = rect(unit);
    return !(u.left >= c.right && u.top < c.bottom && u.bottom > c.top);
  }).map(([control]) => control);
  const column = getComputedStyle(document.getElementById('Frame1')).display === 'grid';
  return { scroll: document.documentElement.scrollWidth - innerWidth, short, tight, gaps, small, apart,
    column };
}

// --------------------------------------------------------------------------

async function load(page, url) {
  await page.goto(url);
  await until('the page to be ready', () => page.eval(ready));
}

const NAMES = ['Frame1', 'Frame2', ...Array.from({ length: 20 }, (_, i) => `Label${i + 1}`),
  ...[1, 2, 3, 4, 5].flatMap((n) => [`Combo${n}`, `Text${n}`])];

// Captions whose text overflows their rectangle: wider than it, or more lines
// than it holds (a glyph's box may pass its line, as in Firefox, and a box's
// height may be its line's rounded down, as in WebKit).
const CAPTIONS = '#Form1 legend, #Form1 fieldset > label, #Form1 fieldset > span:not([hidden])';
function captionsCut(captions) {
  const cut = [];
  for (const caption of document.querySelectorAll(captions)) {
    const text = document.createRange();
    text.selectNodeContents(caption);
    const need = text.getBoundingClientRect();
    const room = caption.getBoundingClientRect();
    const line = parseFloat(getComputedStyle(caption).lineHeight) || need.height;
    const lines = Math.max(1, Math.round(need.height / line));
    if (need.width > room.width + 0.5 || line * lines > room.height + 1) {
      cut.push(caption.id || caption.textContent);
    }
  }
  return cut;
}

// How full the fullest caption's room is, by the layout's rule (a label's
// text and padding in its rectangle, a legend's in its frame's width and in
// the 240 twips above the frame's first row), and the scale; the rule takes
// the least scale, at least 1/15 px a twip, at which each fits. After
// `fontSize` on the root, as a user's browser font size would set it, which
// stays for the caller to check and undo.
async function fullest(captions, fontSize) {
  document.documentElement.style.fontSize = fontSize;
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const twip = parseFloat(document.getElementById('Form1').style.getPropertyValue('--twip'));
  let fill = 0;
  const text = document.createRange();
  for (const caption of document.querySelectorAll(captions)) {
    text.selectNodeContents(caption);
    const style = getComputedStyle(caption);
    const width = text.getBoundingClientRect().width + parseFloat(style.paddingLeft) +
      parseFloat(style.paddingRight);
    const line = parseFloat(style.lineHeight);
    const room = caption.localName === 'legend'
      ? [caption.parentElement.getBoundingClientRect().width, 240 * twip]
      : [caption.getBoundingClientRect().width, caption.getBoundingClientRect().height];
    fill = Math.max(fill, width / room[0], line / room[1]);
  }
  return { fill, twip };
}

// What the page is, read from it: names, texts, labels, proportions.
async function pageFacts(page) {
  await check("each element's id is its control's name", async () => {
    const missing = await page.eval((names) => names.filter((n) => !document.getElementById(n)), NAMES);
    return [missing.length === 0, missing];
  });
  await check('the title, and the page in Russian', async () => {
    const found = await page.eval(() => [document.title, document.documentElement.lang]);
    return [same(found, ['Расчёт трансформатора питания', 'ru']), found];
  });
  await check('the lists have their 217, 227, 114, 158 and 2 items', async () => {
    const counts = await page.eval(() => [1, 2, 3, 4, 5]
      .map((n) => document.getElementById(`Combo${n}`).length));
    return [same(counts, [217, 227, 114, 158, 2]), counts];
  });
  for (const fontSize of ['', '8px', '24px']) {
    await check(`the least scale at which every caption fits, with the root's font at ${
      fontSize || 'its default'}`, async () => {
      const found = await page.eval(fullest, CAPTIONS, fontSize);
      found.cut = await page.eval(captionsCut, CAPTIONS);
      await page.eval(() => { document.documentElement.style.fontSize = ''; });
      // A room is whole layout pixels; a text's width is not.
      const least = Math.abs(found.fill - 1) < 0.02 || (found.twip === 1 / 15 && found.fill <= 1.02);
      return [least && found.cut.length === 0, found];
    });
  }
  await check('each list is labelled by its caption', async () => {
    const names = await page.eval(() => [1, 2, 3, 4, 5]
      .map((n) => document.getElementById(`Combo${n}`).labels[0]?.textContent));
    return [same(names, ['Входное напряжение', 'Выходное напряжение', 'Ток нагрузки',
      'Сечение магнитопровода', 'Тип магнитопровода']), names];
  });
  await check('each list and box is described by its unit in words', async () => {
    const units = await page.eval(() => Object.fromEntries([...document
      .querySelectorAll('#Form1 select, #Form1 input')].map((e) => [e.id,
      (e.getAttribute('aria-describedby') || '').split(' ').filter(Boolean)
        .map((id) => document.getElementById(id)?.textContent ?? `missing ${id}`).join(' ')])));
    const sorted = (object) => Object.entries(object).sort();
    return [same(sorted(units), sorted({ Combo1: 'в вольтах', Combo2: 'в вольтах', Combo3: 'в амперах',
      Combo4: 'в квадратных сантиметрах', Combo5: '', Text2: 'в миллиметрах', Text3: '',
      Text4: 'в миллиметрах', Text5: 'в квадратных сантиметрах', Text1: '' })), units];
  });
  await check("the result boxes carry the desktop's accessible names", async () => {
    const names = await page.eval(() => [1, 2, 3, 4, 5]
      .map((n) => document.getElementById(`Text${n}`).getAttribute('aria-label')));
    return [same(names, ['Первичная обмотка: количество витков', 'Первичная обмотка: диаметр провода',
      'Вторичная обмотка: количество витков', 'Вторичная обмотка: диаметр провода',
      'Рекомендуемое сечение магнитопровода']), names];
  });
  await check("the form keeps the window's 4455 × 4575 twips", async () => {
    const [w, h] = await page.eval(() => {
      const r = document.getElementById('Form1').getBoundingClientRect();
      return [r.width, r.height];
    });
    return [Math.abs(w / 4455 * 4575 - h) <= 2, [w, h]];
  });
  await check('the winding headings are centred', async () => {
    const offsets = await page.eval(() => ['Label10', 'Label13'].map((id) => {
      const label = document.getElementById(id);
      const text = document.createRange();
      text.selectNodeContents(label);
      const t = text.getBoundingClientRect();
      const r = label.getBoundingClientRect();
      return (t.left + t.right) / 2 - (r.left + r.right) / 2;
    }));
    return [offsets.every((offset) => Math.abs(offset) <= 1), offsets];
  });
  await check("the manifest's start and scope are the page's own folder", async () => {
    const found = await page.eval(() => {
      const link = document.querySelector('link[rel=manifest]');
      return fetch(link.href).then((r) => r.json()).then((m) => [m.start_url, m.scope]);
    });
    return [same(found, ['./', './']), found];
  });
}

// Every list changed as a user would, by keyboard, reaches Form1.
async function everyList(page) {
  for (const n of [1, 2, 3, 4, 5]) {
    // Combo5's default is its last item.
    const [there, back] = n === 5 ? ['Up', 'Down'] : ['Down', 'Up'];
    await check(`a pick in Combo${n} reaches Form1`, async () => {
      await page.eval((id) => document.getElementById(id).focus(), `Combo${n}`);
      await page.key(there);
      const changed = await page.eval(boxes);
      await page.key(back);
      const restored = await page.eval(boxes);
      return [!same(changed, DEFAULT_CASE) && same(restored, DEFAULT_CASE), { changed, restored }];
    });
  }
  await check('Лента in Combo5 gives 1940 and 105 turns', async () => {
    await page.eval(() => document.getElementById('Combo5').focus());
    await page.key('Up');
    const shown = await page.eval(boxes);
    await page.key('Down');
    return [same([shown[0], shown[2], shown[4]], ['1940', '105', '4,3']), shown];
  });
}

// The lists take only their items; the boxes show, and let one copy, but
// never take a change.
async function readOnly(page) {
  await check('a list takes no typed value', async () => {
    await page.eval(() => document.getElementById('Combo1').focus());
    await page.key('x');
    await page.key('!');
    const found = await page.eval(() => document.getElementById('Combo1').value);
    const shown = await page.eval(boxes);
    return [found === '220' && same(shown, DEFAULT_CASE), [found, shown]];
  });
  await check('typing into a result box changes nothing', async () => {
    await page.click('Text2');
    for (const keys of [['7'], ['Backspace'], ['Delete'], ['Control', 'a'], ['9'], ['Control', 'x'],
      ['Control', 'v']]) {
      await page.key(...keys);
    }
    const shown = await page.eval(boxes);
    return [same(shown, DEFAULT_CASE), shown];
  });
  await check("a result box's text can be selected", async () => {
    await page.click('Text2');
    await page.key('Control', 'a');
    const selected = await page.eval(() => {
      const box = document.getElementById('Text2');
      return box.value.slice(box.selectionStart, box.selectionEnd);
    });
    return [selected === '0,39', selected];
  });
  await check('no request to another origin, and no cookie or storage', async () => {
    const found = await page.eval(() => Promise.all([
      performance.getEntriesByType('resource').map((r) => new URL(r.name).origin)
        .filter((origin) => origin !== location.origin),
      document.cookie, localStorage.length, sessionStorage.length,
      indexedDB.databases ? indexedDB.databases().then((all) => all.length) : 0]));
    return [same(found, [[], '', 0, 0, 0]), found];
  });
}

// The site served from a folder below the root, as a host may serve it and
// an installed app opens it: all it loads and keeps stays under that folder.
// Every file but the page carries ten minutes of max-age, as GitHub Pages
// sends it. Then
// the site rebuilt as a host receives it: a changed file, past the HTTP cache,
// with another app's cache on the origin; an upload part-way (a new sw.js
// before its glue); and another site put at the same address.
async function elsewhere(Engine) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'trafocalc-site-'));
  const site = path.join(copy, 'sub');
  fs.cpSync(SITE, site, { recursive: true });
  const server = await serveSite(SERVE, copy);
  // The page itself as serve.py sends it, so that the last check sees the
  // host's change and not the browser's HTTP cache.
  const host = await faultyHost(server.url);
  host.fault = (file) => (file === '/sub/' ? null : { headers: { 'cache-control': 'max-age=600' } });
  const url = `${host.url}sub/`;
  const page = await Engine.open({ language: 'ru-RU', dark: false, modules: MODULES });
  const makeWorker = () => spawnSync(CMAKE, [`-DSITE=${site}`, `-DVERSION=${VERSION}`,
    `-DTEMPLATE=${SW_TEMPLATE}`, '-P', MAKE_SW], { encoding: 'utf8' });
  const served = (file) => page.eval((f) => fetch(f).then((r) => r.text()), file);
  try {
    await check('served under /sub/, the page, its worker and its start stay there', async () => {
      await load(page, url);
      const found = await page.eval(() => Promise.all([
        [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value),
        navigator.serviceWorker.ready.then((r) => new URL(r.scope).pathname),
        fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json())
          .then((m) => new URL(m.start_url, document.querySelector('link[rel=manifest]').href).pathname),
        performance.getEntriesByType('resource').map((r) => new URL(r.name).pathname)
          .filter((where) => !where.startsWith('/sub/'))]));
      return [same(found[0], DEFAULT_CASE) && found[1] === '/sub/' && found[2] === '/sub/' &&
        found[3].length === 0, found];
    });
    await check("a changed file makes a new worker that serves it, past the HTTP cache; another app's cache stays",
      async () => {
        await controlled(page);
        await page.eval(() => caches.open('another-app')
          .then((cache) => cache.put('kept', new Response('kept'))));
        const first = await page.eval(ownCaches);
        fs.appendFileSync(path.join(site, 'trafocalc.css'), '\n');
        const made = makeWorker();
        if (made.status !== 0) {
          return [false, made.stderr];
        }
        await update(page);
        let now = first;
        await until('the new worker\'s cache alone', async () => {
          now = await page.eval(ownCaches);
          return now.length === 1 && !same(now, first);
        }).catch(() => {});
        const css = (await served('trafocalc.css')).endsWith('\n\n');
        const kept = await page.eval(() => caches.has('another-app'));
        return [css && kept && now.length === 1 && !same(now, first), { first, now, css, kept }];
      });
    await check('a new sw.js ahead of its glue leaves the version before, whole, online and offline', async () => {
      const glue = path.join(site, 'trafocalc-core.js');
      const before = fs.readFileSync(glue);
      fs.appendFileSync(glue, '\n// the next build\n');
      const made = makeWorker();
      fs.writeFileSync(glue, before);
      if (made.status !== 0) {
        return [false, made.stderr];
      }
      const first = await page.eval(ownCaches);
      await update(page);
      const found = { caches: same(await page.eval(ownCaches), first) };
      found.online = await calculatesAt(page, url) &&
        (await served('trafocalc-core.js')).length === before.length;
      host.offline = true;
      found.offline = await calculatesAt(page, url);
      host.offline = false;
      // The upload done: the next update takes it.
      fs.appendFileSync(glue, '\n// the next build\n');
      await update(page);
      await until('the new glue', async () => (await served('trafocalc-core.js')).length > before.length)
        .then(() => { found.completed = true; }, () => { found.completed = false; });
      return [found.caches && found.online && found.offline && found.completed, found];
    });
    // The address given up: another site there, with no sw.js. Online the
    // other site shows by the second visit; offline this copy stays until
    // sw.js has been missing at visits a day apart (the first sign's time,
    // kept in the cache, moved back a day here), and then the worker and its
    // files go.
    await check('another site later at the same address: shown online by the second visit, ' +
      'offline this copy until a day has passed, then the worker and its files go', async () => {
      fs.rmSync(site, { recursive: true });
      fs.mkdirSync(site);
      fs.writeFileSync(path.join(site, 'index.html'), OTHER_PAGE);
      const registered = () => page.eval(() => navigator.serviceWorker.getRegistration()
        .then((r) => r !== undefined));
      await visit(page, url, host);
      const found = { second: await title(page, url), kept: await registered() };
      host.offline = true;
      found.offline = await calculatesAt(page, url);
      host.offline = false;
      found.moved = await page.eval(() => caches.keys().then((names) => Promise.all(names
        .filter((name) => name.startsWith('trafocalc ')).map((name) => caches.open(name)
          .then((cache) => cache.match('.trafocalc-gone-since').then((since) => since &&
            cache.put('.trafocalc-gone-since', new Response(String(Date.now() - 25 * 3600 * 1000)))
              .then(() => true)))))).then((all) => all.includes(true)));
      await visit(page, url, host);
      await until('the worker to go', async () => !(await registered()), 10).catch(() => {});
      found.registered = await registered();
      found.left = await page.eval(ownCaches);
      found.after = await title(page, url);
      return [found.second === 'Другой сайт' && found.kept && found.offline && found.moved &&
        !found.registered && found.left.length === 0 && found.after === 'Другой сайт', found];
    });
  } finally {
    await page.quit();
    host.stop();
    await server.stop();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// A host in front of the site at `upstream`, as a row of the fault table
// acts it out: `fault(file, url)` changes answers as rewriting's rule does,
// for as long as it is set; `offline` drops every connection, as a network
// that is gone. `asked(file)` counts the requests for a file. Each host is
// another port, so another origin, with a worker of its own.
async function faultyHost(upstream) {
  const counts = {};
  const host = { fault: null, offline: false, asked: (file) => counts[file] ?? 0 };
  const proxy = await rewriting(upstream, (file, url) => {
    counts[file] = host.asked(file) + 1;
    return host.offline ? { drop: true } : host.fault?.(file, url) ?? null;
  });
  return Object.assign(host, proxy);
}

// In the page: the worker controls it; a page it does not yet control is
// loaded again.
const controlled = (page) => until('the worker to control the page', () => page.eval(
  () => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller ||
    (location.reload(), false))));

// Whether the page at `url` opens and takes a pick: Combo1's next item gives
// 2596 turns.
async function calculatesAt(page, url) {
  try {
    await page.goto(url);
    await until('the page to be ready', () => page.eval(ready), 10);
    await page.eval(() => document.getElementById('Combo1').focus());
    await page.key('Down');
    const shown = await page.eval(boxes);
    await page.key('Up');
    return shown[0] === '2596';
  } catch {
    return false;
  }
}

// One visit, with the worker given the time to ask for its sw.js.
async function visit(page, url, host) {
  const worker = new URL('sw.js', url).pathname;
  const before = host.asked(worker);
  await page.goto(url);
  await until('the worker to ask for sw.js', async () => host.asked(worker) > before, 10).catch(() => {});
  await sleep(1500);
}

// Asks the worker for an update and waits until its install has ended,
// either way.
const update = (page) => page.eval(() => navigator.serviceWorker.getRegistration()
  .then((r) => r.update().catch(() => {}).then(() => new Promise((done) => {
    const settled = () => (r.installing ? setTimeout(settled, 100) : done());
    settled();
  }))));

const title = async (page, url) => {
  await page.goto(url);
  return page.eval(() => document.title);
};
const OTHER_PAGE = '<!DOCTYPE html><html lang="ru"><title>Другой сайт</title><p>Другой сайт</p></html>';

// sw.js answered with `answer` (a status, or another site's page) for one
// visit, then the host back: the offline copy stays, then and after the next
// visit, whatever a worker might still do later.
// The next visit, with the host's page changed meanwhile, is then shown
// from the network: the answer was taken as a sign.
const signFor = (answer) => async (page, host, url) => {
  host.fault = (file) => (file === '/sw.js' ? answer : null);
  await visit(page, url, host);
  host.fault = (file) => (file === '/' ? { body: (html) => String(html)
    .replace(/<title>[^<]*/, '<title>Страница хоста') } : null);
  const found = { next: await title(page, url) };
  host.fault = null;
  await sleep(15000);
  host.offline = true;
  found.later = await calculatesAt(page, url);
  host.offline = false;
  await visit(page, url, host);
  host.offline = true;
  found.again = await calculatesAt(page, url);
  return [found.next === 'Страница хоста' && found.later && found.again, found];
};

// sw.js answered with a server's error for one visit: no answer, never a
// sign that the page is gone. The next visit is still answered from the
// copy (the host's page changed meanwhile is not shown), and offline it opens.
const serverError = (status) => async (page, host, url) => {
  host.fault = (file) => (file === '/sw.js' ? { status } : null);
  await visit(page, url, host);
  host.fault = (file) => (file === '/' ? { body: (html) => String(html)
    .replace(/<title>[^<]*/, '<title>Страница хоста') } : null);
  const found = { next: await title(page, url) };
  host.fault = null;
  host.offline = true;
  found.offline = await calculatesAt(page, url);
  return [found.next === 'Расчёт трансформатора питания' && found.offline, found];
};

// The host's faults, one row each, every row on a host of its own that ends
// taken away, the page then loaded again. Each row starts once the page has
// been visited and its worker controls it, but for those on their `own`.
async function hostFaults(Engine, upstream) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'trafocalc-release-'));
  const rows = [
    { name: 'sw.js 404 for one visit, then back', run: signFor({ status: 404 }) },
    { name: 'sw.js 410 for one visit, then back', run: signFor({ status: 410 }) },
    { name: "sw.js another site's page for one visit, then back",
      run: signFor({ serve: { type: 'text/html; charset=utf-8', text: OTHER_PAGE } }) },
    { name: 'sw.js 500 for one visit', run: serverError(500) },
    { name: 'sw.js 503 for one visit', run: serverError(503) },
    { name: "a release of the worker alone, its update's trafocalc-core.wasm dropped", run: async (page, host, url) => {
      // The next release's sw.js: this template with a comment more, kept
      // beside the site's copy, not in it.
      const site = path.join(scratch, 'site');
      fs.cpSync(SITE, site, { recursive: true });
      const template = path.join(scratch, 'sw.js.in');
      fs.writeFileSync(template, `${fs.readFileSync(SW_TEMPLATE, 'utf8')}\n// the next release\n`);
      const made = spawnSync(CMAKE, [`-DSITE=${site}`, `-DVERSION=${VERSION}`, `-DTEMPLATE=${template}`,
        '-P', MAKE_SW], { encoding: 'utf8' });
      if (made.status !== 0) {
        return [false, made.stderr];
      }
      const next = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
      const first = await page.eval(ownCaches);
      host.fault = (file) => {
        if (file === '/sw.js') {
          return { serve: { type: 'text/javascript', text: next } };
        }
        return file.endsWith('.wasm') ? { drop: true } : null;
      };
      await update(page);
      const found = { kept: same(await page.eval(ownCaches), first) };
      host.fault = null;
      host.offline = true;
      found.offline = await calculatesAt(page, url);
      return [found.kept && found.offline, { first, ...found }];
    } },
    // A storage fault or a cleaner took one file out of the copy: the
    // next visit online fetches it, checks it and puts it back.
    { name: 'a file lost from the offline copy: put back by the next visit online', run: async (page, host, url) => {
      const lost = await page.eval(() => caches.keys().then((names) => Promise.all(names
        .filter((name) => name.startsWith('trafocalc ')).map((name) => caches.open(name)
          .then((cache) => cache.delete('trafocalc-core.wasm'))))).then((all) => all.includes(true)));
      await load(page, url);
      await sleep(1000);
      host.offline = true;
      const found = { lost, offline: await calculatesAt(page, url) };
      return [found.lost && found.offline, found];
    } },
    { name: 'index.html redirected to the folder by the host: it opens, online and offline',
      fault: (file) => (file === '/index.html' ? { redirect: { status: 308, to: '/' } } : null),
      run: async (page, host, url) => {
        const found = { online: await calculatesAt(page, `${url}index.html`) };
        host.offline = true;
        found.offline = await calculatesAt(page, `${url}index.html`);
        return [found.online && found.offline, found];
      } },
    // The navigation is then never given a redirected answer, which
    // browsers refuse: the copy is kept as a fresh answer.
    { name: 'the folder redirected to index.html by the host: it opens, online and offline',
      fault: (file) => (file === '/' ? { redirect: { status: 301, to: '/index.html' } } : null),
      run: async (page, host, url) => {
        const found = { online: await calculatesAt(page, url) };
        host.offline = true;
        found.offline = await calculatesAt(page, url);
        return [found.online && found.offline, found];
      } },
    { name: 'every path moved with 301: the second visit is at the new address, and offline the old opens',
      run: async (page, host, url) => {
        const moved = await faultyHost(upstream);
        try {
          host.fault = () => ({ redirect: { status: 301, to: (where) => new URL(where, moved.url).href } });
          await visit(page, url, host);
          await page.goto(url);
          const found = { second: await page.eval(() => location.origin) };
          host.offline = true;
          moved.offline = true;
          found.offline = await calculatesAt(page, url);
          return [found.second === new URL(moved.url).origin && found.offline, found];
        } finally {
          moved.stop();
        }
      } },
    { name: 'another copy of the page at another path on the origin keeps its offline copy through an update of this one',
      own: true, run: async (page) => {
        const copies = fs.mkdtempSync(path.join(os.tmpdir(), 'trafocalc-copies-'));
        for (const copy of ['a', 'b']) {
          fs.cpSync(SITE, path.join(copies, copy), { recursive: true });
        }
        const server = await serveSite(SERVE, copies);
        const host = await faultyHost(server.url);
        try {
          for (const copy of ['b', 'a']) {
            await load(page, `${host.url}${copy}/`);
            await controlled(page);
          }
          const scope = (copy) => `trafocalc ${host.url}${copy}/ `;
          const before = await page.eval(ownCaches);
          fs.appendFileSync(path.join(copies, 'a', 'trafocalc.css'), '\n');
          const made = spawnSync(CMAKE, [`-DSITE=${path.join(copies, 'a')}`, `-DVERSION=${VERSION}`,
            `-DTEMPLATE=${SW_TEMPLATE}`, '-P', MAKE_SW], { encoding: 'utf8' });
          if (made.status !== 0) {
            return [false, made.stderr];
          }
          await update(page);
          const found = {};
          await until("a's new cache alone", async () => {
            found.a = (await page.eval(ownCaches)).filter((name) => name.startsWith(scope('a')));
            return found.a.length === 1 && !before.includes(found.a[0]);
          }).catch(() => {});
          found.b = (await page.eval(ownCaches)).filter((name) => name.startsWith(scope('b')));
          host.offline = true;
          found.offline = await calculatesAt(page, `${host.url}b/`);
          return [found.a.length === 1 && !before.includes(found.a[0]) && found.b.length === 1 && found.offline,
            { before, ...found }];
        } finally {
          host.stop();
          await server.stop();
          fs.rmSync(copies, { recursive: true, force: true });
        }
      } },
    // A first visit: the install, which wants every file, fails too.
    { name: 'first-paint.js missing: a pick calculates once the module is ready', own: true,
      fault: (file) => (file === '/first-paint.js' ? { status: 404 } : null),
      run: async (page, host, url) => [await calculatesAt(page, url)] },
  ];
  const page = await Engine.open({ language: 'ru-RU', dark: false, modules: MODULES });
  try {
    for (const row of rows) {
      const host = await faultyHost(upstream);
      try {
        await check(`host fault: ${row.name}`, async () => {
          host.fault = row.fault ?? null;
          if (!row.own) {
            await load(page, host.url);
            await controlled(page);
          }
          return row.run(page, host, host.url);
        });
      } finally {
        host.stop();
      }
    }
    // A host that adds its own script to every page it serves (as some
    // CDNs' bot protection does) changes the page's bytes: the install
    // refuses them, as it refuses any file not this build's, so such a host
    // gets no offline copy; the page still calculates online.
    const host = await faultyHost(upstream);
    try {
      host.fault = (file) => {
        if (file === '/') {
          return { body: (html) => String(html).replace('</body>', '<script defer src="host.js"></script>$&') };
        }
        return file === '/host.js' ? { serve: { type: 'text/javascript', text: 'window.trafocalcHost = true;' } }
          : null;
      };
      await check("a host that adds a script to the page: it calculates online, with no offline copy", async () => {
        const found = { online: await calculatesAt(page, host.url) };
        found.script = await page.eval(() => window.trafocalcHost === true);
        await sleep(3000);
        found.caches = await page.eval(ownCaches);
        found.controlled = await page.eval(() => !!navigator.serviceWorker.controller);
        return [found.online && found.script && found.caches.length === 0 && !found.controlled, found];
      });
    } finally {
      host.stop();
    }
  } finally {
    await page.quit();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// A calculation in the page's address. Each list's items as the page gives
// them, written as the address writes them: the point for the separator,
// the core by its word.
const addressValue = (n, text) => (n === 5 ? { Лента: 'tape', Пластины: 'plates' }[text]
  : text.replace(/[^0-9]+/, '.'));
const addressOf = (items, picks) => `?${['u1', 'u2', 'i', 's', 'core']
  .map((name, i) => `${name}=${addressValue(i + 1, items[i][picks[i]])}`).join('&')}`;

// In the page: each list's selected index, the boxes, and the address's query.
const shownCase = () => ({
  picks: [1, 2, 3, 4, 5].map((n) => document.getElementById(`Combo${n}`).selectedIndex),
  boxes: [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value),
  query: location.search,
});

// The same picks made by hand on the page as it is: each list that differs
// changed, in order, as a pick changes it.
const byHand = (picks) => {
  picks.forEach((index, i) => {
    const list = document.getElementById(`Combo${i + 1}`);
    if (list.selectedIndex !== index) {
      list.selectedIndex = index;
      list.dispatchEvent(new Event('change', { bubbles: true }));
    }
  });
  return [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value);
};

async function sharedAddresses(page, url, shot) {
  await load(page, url);
  const items = await page.eval(() => [1, 2, 3, 4, 5].map((n) => [...document
    .getElementById(`Combo${n}`).options].map((option) => option.text)));
  const defaults = await page.eval(() => [1, 2, 3, 4, 5]
    .map((n) => document.getElementById(`Combo${n}`).selectedIndex));
  const at = (n, index) => defaults.map((d, i) => (i === n - 1 ? index : d));
  const index = (n, text) => items[n - 1].indexOf(text);
  // Every list's first, middle and last item, the default case, and a case
  // from a forum: 220 to 24 V at 2 A on a 6 cm² core of tape.
  const cases = [
    { name: 'the default case, written out', picks: defaults },
    ...[1, 2, 3, 4, 5].flatMap((n) => [...new Set([0, Math.floor(items[n - 1].length / 2),
      items[n - 1].length - 1])].map((i) => ({ name: `Combo${n}'s item ${i + 1}`, picks: at(n, i) }))),
    { name: '220 V to 24 V at 2 A on 6 cm² of tape',
      picks: [index(1, '220'), index(2, '24'), index(3, '2'), index(4, '6'), 0] },
  ];
  const reference = await page.eval(shownCase);
  const wrong = [];
  for (const c of cases) {
    const address = addressOf(items, c.picks);
    await load(page, `${url}${address}`);
    const shown = await page.eval(shownCase);
    await load(page, url);
    const hand = await page.eval(byHand, c.picks);
    const bare = same(c.picks, defaults);
    if (!same(shown.picks, c.picks) || !same(shown.boxes, hand) || shown.query !== (bare ? '' : address)) {
      wrong.push({ case: c.name, address, shown, hand });
    }
  }
  await check(`an address with a case opens it, as the same picks by hand give it (${cases.length} cases)`,
    () => [wrong.length === 0 && same(reference.boxes, DEFAULT_CASE), wrong]);

  // Each list's default where the address does not name one of its items
  // once and readably; read where it does, in another form too. The address
  // is then what is shown.
  const forum = addressOf(items, at(2, index(2, '24')));
  const bad = [
    { name: 'an unknown name', query: '?x=1', picks: defaults },
    { name: 'a value not in the list', query: '?u1=221&u2=24', picks: at(2, index(2, '24')) },
    { name: 'a name given twice', query: '?u1=230&u1=240', picks: defaults },
    { name: 'a query too long', query: `?u2=24&pad=${'x'.repeat(300)}`, picks: defaults },
    { name: 'a value not even text', query: '?u1=%E0%A4%A&u2=24', picks: at(2, index(2, '24')) },
    { name: 'the other separator', query: '?i=1,5', picks: at(3, index(3, '1,5')) },
    { name: 'a number written longer', query: '?u2=24.0', picks: at(2, index(2, '24')) },
    { name: 'the core in capitals', query: '?core=TAPE', picks: at(5, 0) },
    { name: 'markup', query: `?u1=${encodeURIComponent('<img src=x id=injected>')}&core=%3Cb%3Ex`,
      picks: defaults },
  ];
  for (const b of bad) {
    await check(`an address with ${b.name}: ${same(b.picks, defaults) ? 'the default case, at the bare address'
      : 'the rest read, and the address rewritten'}`, async () => {
      await load(page, `${url}${b.query}`);
      const shown = await page.eval(shownCase);
      shown.injected = await page.eval(() => !!document.getElementById('injected') ||
        document.querySelectorAll('#Form1 b, #Form1 img').length > 0);
      const query = same(b.picks, defaults) ? '' : addressOf(items, b.picks);
      return [same(shown.picks, b.picks) && shown.query === query && !shown.injected &&
        shown.boxes.every((text) => text !== ''), { query, ...shown }];
    });
  }
  await check('a pick rewrites the address in place, a reload keeps it, and the default case is the bare address',
    async () => {
      await load(page, url);
      const before = await page.eval(() => history.length);
      await page.eval(() => document.getElementById('Combo1').focus());
      await page.key('Down');
      const picked = await page.eval(shownCase);
      await load(page, await page.eval(() => location.href));
      const reloaded = await page.eval(shownCase);
      await page.eval(() => document.getElementById('Combo1').focus());
      await page.key('Up');
      const back = await page.eval(shownCase);
      const after = await page.eval(() => history.length);
      const expected = addressOf(items, at(1, defaults[0] + 1));
      return [picked.query === expected && reloaded.query === expected && reloaded.boxes[0] === '2596' &&
        reloaded.picks[0] === defaults[0] + 1 && back.query === '' && same(back.boxes, DEFAULT_CASE) && after === before,
      { expected, picked, reloaded, back, history: [before, after] }];
    });
  await load(page, `${url}${forum}`);
  await shot(page, 'shared-desktop');
  await page.viewport(360, 740);
  if (page.framed) {
    await until('the page in its frame to be ready', () => page.eval(ready));
  }
  await shot(page, 'shared-360x740');
  await page.viewport(900, 700);
  await load(page, url);
  return { items, defaults, forum };
}

// With the module refused, an address with a case shows its picks with the
// boxes empty and the message: never the default results beside them.
async function sharedWithoutModule(page, upstream, shared) {
  const gate = await wasmGate(upstream, 'blocked');
  try {
    await page.goto(`${gate.url}${addressOf(shared.items, shared.defaults.map((d, i) => (i === 1 ? d + 1 : d)))}`);
    await check('an address with a case and the module refused: its picks, empty boxes and the message', async () => {
      const found = { message: await messageShown(page), ...await page.eval(shownCase) };
      return [found.message && found.picks[1] === shared.defaults[1] + 1 &&
        found.boxes.every((text) => text === ''), found];
    });
  } finally {
    gate.stop();
  }
}

// Whether the page says the calculation cannot run, within ten seconds.
const messageShown = (page) => until('the message', () => page.eval(
  () => !document.getElementById('Unavailable').hidden), 10).then(() => true, () => false);

// A page that may run no WebAssembly at all keeps a layout in which every
// caption fits, by the style's own scale, and says the calculation is missing.
async function withoutWebAssembly(page, upstream, shot) {
  const gate = await wasmGate(upstream, 'refused');
  try {
    await page.goto(gate.url);
    await check('with no WebAssembly allowed, every caption fits and the message shows', async () => {
      const found = { message: await messageShown(page), cut: await page.eval(captionsCut, CAPTIONS) };
      return [gate.asked() && found.message && found.cut.length === 0, found];
    });
    await shot(page, 'no-webassembly');
  } finally {
    gate.stop();
  }
}

// The page before its WebAssembly: written whole, in the browser's separator,
// from the first paint; never a result beside a pick it was not worked out
// for; and taken over by the module with nothing changed but a pick applied.
async function beforeTheModule(page, upstream, language, separator, shot) {
  const expected = DEFAULT_CASE.map((t) => t.replace(',', separator));
  const gate = await wasmGate(upstream, 'blocked');
  try {
    await page.goto(gate.url);
    await check(`with the WebAssembly blocked, the default case with "${separator}" and a message`,
      async () => {
        const found = [await messageShown(page),
          ...await page.eval(() => [document.getElementById('Combo2').options[0].text,
            [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value)])];
        return [gate.asked() && found[0] && found[1] === `0${separator}5` &&
          same(found[2], expected), found];
      });
    await shot(page, `blocked-${language}`);
    await check('with the WebAssembly blocked, a pick leaves no result standing', async () => {
      await page.eval(() => document.getElementById('Combo1').focus());
      await page.key('Down');
      const shown = await page.eval(boxes);
      return [shown.every((text) => text === ''), shown];
    });
  } finally {
    gate.stop();
  }

  // Each option node marked before the module: the same nodes after it,
  // so that an open list, or a screen reader's place in it, is kept.
  const held = await heldBack(page, upstream, async () => {
    await page.eval(() => document.querySelectorAll('#Form1 option')
      .forEach((option) => { option.trafocalcKept = true; }));
    return page.eval(shownTexts);
  });
  const after = await page.eval(shownTexts);
  const replaced = await page.eval(() => [...document.querySelectorAll('#Form1 option')]
    .filter((option) => !option.trafocalcKept).length);
  await check('before its module the page shows the default case; the module changes no text and no option',
    async () => [same(held, after) && same(after.boxes, expected) && replaced === 0, {
      before: held.boxes, after: after.boxes, replaced,
      lists: held.lists.map((list, i) => same(list, after.lists[i])) }]);

  const meanwhile = await heldBack(page, upstream, async () => {
    await page.eval(() => document.getElementById('Combo1').focus());
    await page.key('Down');
    return page.eval(boxes);
  });
  await check('a pick made before the module is ready is worked out once it is', async () => {
    const found = [...await page.eval(() => [document.getElementById('Combo1').value,
      document.activeElement.id]), await page.eval(boxes)];
    return [meanwhile.every((text) => text === '') && found[0] === '230' && found[1] === 'Combo1' &&
      found[2][0] === '2596', { meanwhile, found }];
  });
}

// Opens the page through a gate that holds its module back (the page then
// never loads: no WebDriver wait for it), runs `meanwhile` once the page is
// parsed, then lets the module through and waits for it; returns what
// `meanwhile` gave.
async function heldBack(page, upstream, meanwhile) {
  const gate = await wasmGate(upstream, 'held');
  try {
    await page.start(gate.url);
    await until('the page parsed', () => page.eval(
      (to) => location.href === to && !!document.getElementById('fontProbe'), gate.url));
    await until('the module asked for', async () => gate.asked());
    const seen = await meanwhile();
    gate.release();
    await until('the page to be ready', () => page.eval(ready));
    return seen;
  } finally {
    gate.stop();
  }
}

// With no script at all (here a policy that refuses every script, as a
// browser with JavaScript off runs none), no list can be changed: the
// default results never stand beside another pick.
async function withoutScript(page, upstream) {
  const gate = await rewriting(upstream, (file) => (file === '/' ? {
    headers: { 'content-security-policy': "script-src 'none'" } } : null));
  try {
    await page.goto(gate.url);
    await check('with no script, no pick can stand beside the default results', async () => {
      await page.eval(() => document.getElementById('Combo1').focus());
      await page.key('Down');
      await page.click('Combo2').catch(() => {});
      await page.key('Down');
      const found = await page.eval(() => [[...document.querySelectorAll('#Form1 select')]
        .filter((list) => !list.options[list.selectedIndex].defaultSelected).map((list) => list.id),
      [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value)]);
      return [found[0].length === 0 && same(found[1], DEFAULT_CASE), found];
    });
  } finally {
    gate.stop();
  }
}

// The page arriving in two pieces, the results a while after the lists, as
// Firefox and WebKit may paint it, with the module refused: a pick made
// before the results arrive leaves none of them standing.
async function inPieces(page, upstream) {
  const gate = await rewriting(upstream, (file) => {
    if (file === '/') {
      return { split: '<fieldset id="Frame2"' };
    }
    return file === '/trafocalc-core.js' ? { status: 403 } : null;
  });
  try {
    await check('a pick made before the results arrive leaves none standing', async () => {
      await page.start(gate.url);
      await until('the lists, before the results', () => page.eval((to) => location.href === to &&
        !!document.getElementById('Combo1') && !document.getElementById('Combo1').disabled &&
        !document.getElementById('Text1'), gate.url));
      await page.eval(() => document.getElementById('Combo1').focus());
      await page.key('Down');
      gate.release();
      await until('the page whole', () => page.eval(() => document.readyState === 'complete'));
      const found = [await messageShown(page), ...await page.eval(() => [
        document.getElementById('Combo1').value, [1, 2, 3, 4, 5]
          .map((n) => document.getElementById(`Text${n}`).value)])];
      return [found[0] && found[1] === '230' && found[2].every((text) => text === ''), found];
    });
  } finally {
    gate.stop();
  }
}

// A link with a case opened on a slow network: the user picks in Combo1
// before the list is whole (the page held right after it); the pick stays,
// and the address then names it, not the link's.
async function linkInPieces(page, upstream) {
  const gate = await rewriting(upstream, (file) => (file === '/' ? { split: '<span id="Combo1-unit"' } : null));
  try {
    await check("a link opened on a page still arriving: a pick made before the list is whole stays", async () => {
      const link = `${gate.url}?u1=240`;
      await page.start(link);
      await until('Combo1, before what follows it', () => page.eval((to) => location.href === to &&
        !!document.getElementById('Combo1') && !document.getElementById('Combo1').disabled &&
        !document.getElementById('Combo1-unit'), link));
      await page.eval(() => document.getElementById('Combo1').focus());
      await page.key('Down');
      const picked = await page.eval(() => document.getElementById('Combo1').value);
      gate.release();
      await until('the page to be ready', () => page.eval(ready));
      const found = { picked, ...await page.eval(() => ({ shown: document.getElementById('Combo1').value,
        turns: document.getElementById('Text1').value, query: location.search })) };
      return [picked === '230' && found.shown === '230' && found.turns === '2596' && found.query === '?u1=230&u2=12&i=0.5&s=3&core=plates', found];
    });
  } finally {
    gate.stop();
  }
}

// A web font that arrives late (held back here until the page is ready),
// 30 % larger than the captions' own, changes every caption's size:
// the layout is fitted again once it is there. Also where the engine has no
// resize observer (acted out by taking it away before first-paint.js runs),
// where only the font set's event can tell; not in WebKit, which gives up
// on a font after three seconds and says nothing when it then arrives.
async function lateFont(page, upstream) {
  const font = fs.readFileSync('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf');
  const late = () => [...document.fonts].find((face) => face.family.replace(/"/g, '') === 'Late')?.status;
  for (const [observer, name] of [[true, ''], [false, ' in an engine without resize observers']]) {
    if (!observer && engine === 'webkit') {
      continue;
    }
    const gate = await rewriting(upstream, (file) => {
      if (file === '/trafocalc.css') {
        return { body: (css) => `${css}\n@font-face { font-family: Late; src: url(late.ttf); ` +
          'font-display: swap; size-adjust: 130%; }\n#Form1 { font-family: Late, system-ui, sans-serif; }\n' };
      }
      if (file === '/late.ttf') {
        return { hold: true, serve: { type: 'font/ttf', text: font } };
      }
      return file === '/first-paint.js' && !observer ? { body: (js) => `delete window.ResizeObserver;\n${js}` } : null;
    });
    try {
      await check(`a font that arrives late refits the layout once it is there${name}`, async () => {
        await page.start(gate.url);
        await until('the page to be ready', () => page.eval(ready));
        await sleep(300);
        const twip = () => page.eval(() => parseFloat(document.getElementById('Form1').style.getPropertyValue('--twip')));
        const before = { twip: await twip(), late: await page.eval(late),
          observer: await page.eval(() => typeof ResizeObserver) };
        gate.release();
        await until('the font', async () => (await page.eval(late)) === 'loaded');
        await sleep(300);
        const found = { before, twip: await twip(), ...await page.eval(fullest, CAPTIONS, '') };
        found.cut = await page.eval(captionsCut, CAPTIONS);
        return [before.late !== 'loaded' && (before.observer === 'function') === observer &&
          found.twip > 1.2 * before.twip && Math.abs(found.fill - 1) < 0.02 && found.cut.length === 0, found];
      });
    } finally {
      gate.stop();
    }
  }
}

// The user puts the focus somewhere before the lists arrive (here a button
// a host or an extension put above the form, reached while the rest of the
// page is on its way): the autofocus of Combo1 does not take it away.
async function focusKept(page, upstream) {
  const gate = await rewriting(upstream, (file) => (file === '/' ? {
    body: (html) => String(html).replace(/<body[^>]*>/, '$&<button type="button" id="Before">Другое</button>'),
    split: '<select id="Combo1"' } : null));
  try {
    await check('a focus the user gave before the lists are enabled stays where it is', async () => {
      await page.start(gate.url);
      await until('the link, before the lists', () => page.eval((to) => location.href === to &&
        !!document.getElementById('Before') && !document.getElementById('Combo1'), gate.url));
      const before = await page.eval(() => {
        document.getElementById('Before').focus();
        return document.activeElement.id;
      });
      gate.release();
      await until('the page to be ready', () => page.eval(ready));
      await sleep(300);
      const found = await page.eval(() => [document.activeElement.id,
        document.getElementById('Combo1').disabled]);
      return [before === 'Before' && found[0] === 'Before' && !found[1], { before, found }];
    });
  } finally {
    gate.stop();
  }
}

// A pick, away and back: the page restored from the back/forward cache, as
// WebKit restores it, with its boxes reset once the page's own listeners
// have run (acted out in every engine), shows results for the lists it shows: worked out if
// the module is ready, none if it is not.
async function backForward(page, upstream, blocked) {
  const gate = await rewriting(upstream, (file) => {
    if (file === '/away.html') {
      return { serve: { type: 'text/html; charset=utf-8',
        text: '<!DOCTYPE html><html lang="ru"><title>Другая страница</title></html>' } };
    }
    return blocked && file === '/trafocalc-core.js' ? { status: 403 } : null;
  });
  const name = `back from another page, the results agree with the lists (${
    blocked ? 'the module refused' : 'the module ready'})`;
  // Each way by the page itself: no driver waits on a history move.
  const reach = async (to) => {
    await page.start(to);
    await until(to, () => page.eval((at) => location.href === at && document.readyState === 'complete', to));
  };
  try {
    await reach(gate.url);
    // A worker that takes the page over while it is cached would evict it.
    await (blocked ? messageShown(page) : until('the page to be ready and its worker in control',
      () => page.eval(() => performance.getEntriesByName('trafocalc-ready').length > 0 &&
        !!navigator.serviceWorker.controller)));
    await page.eval(() => {
      window.trafocalcStayed = true;
      // After the page's own listeners, as WebKit resets after the event.
      window.addEventListener('pageshow', (event) => {
        if (event.persisted) {
          document.querySelectorAll('#Form1 input').forEach((box) => { box.value = box.defaultValue; });
        }
      });
    });
    await page.eval(() => document.getElementById('Combo1').focus());
    await page.key('Down');
    await reach(`${gate.url}away.html`);
    // Back at the page, whose address the pick gave its case. A Back that has
    // not arrived in 10 s (WebKit once, on a loaded machine) is pressed once
    // more if the other page still stands, as a user would: the same entry.
    const isBack = () => page.eval((to) => location.href.split('?')[0] === to &&
      document.readyState === 'complete', gate.url);
    await page.eval(() => history.back());
    await until('the page back', isBack, 10).catch(async () => {
      console.log(`NOTE  ${engine}: Back pressed again`);
      await page.eval(() => location.pathname.endsWith('/away.html') &&
        document.readyState === 'complete' && history.back());
      await until('the page back, Back pressed again', isBack, 30).catch(async (error) => {
        throw new Error(`${error.message}: ${JSON.stringify(await page.eval(() =>
          [location.href, document.readyState]).catch((e) => e.message))}`);
      });
    });
    await sleep(300);
    const found = await page.eval(() => [!!window.trafocalcStayed, document.getElementById('Combo1').value,
      [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value)]);
    if (!found[0] && engine === 'firefox') {
      console.log(`NOTE  ${engine}: ${name}: not run, Firefox loaded the page again`);
      return;
    }
    await check(name, () => {
      const agree = found[1] === '220' ? same(found[2], DEFAULT_CASE)
        : blocked ? found[2].every((text) => text === '') : found[2][0] === '2596';
      return [found[0] && agree, found];
    });
  } finally {
    gate.stop();
  }
}

// The message shows exactly when the calculation cannot run: when the
// module's own files fail to arrive, parse, compile or start, and never
// when another script fails. A pick then clears the results.
async function messageExactly(page, upstream) {
  const cases = [
    { name: 'its glue refused', rule: (file) => (file === '/trafocalc-core.js' ? { status: 403 } : null) },
    { name: 'its glue not parsing', rule: (file) => (file === '/trafocalc-core.js'
      ? { body: () => 'export default (;' } : null) },
    { name: 'its WebAssembly not compiling', rule: (file) => (file.endsWith('.wasm')
      ? { body: () => 'not WebAssembly' } : null) },
    { name: 'its start failing', rule: (file) => (file === '/'
      ? { body: (html) => String(html).replace('id="Text3"', 'id="Text3-elsewhere"') } : null) },
    { name: 'another script failing', calculates: true, rule: (file) => {
      if (file === '/') {
        // Where an extension adds its own: after the page's last element.
        // One from another origin (another port here) is refused by the CSP.
        return { body: (html) => String(html).replace('</body>',
          '<script src="http://127.0.0.1:9/x.js"></script><script src="missing.js"></script>' +
          '<script src="throws.js"></script>$&') };
      }
      return file === '/throws.js'
        ? { serve: { type: 'text/javascript', text: 'throw new Error("not the calculation")' } } : null;
    } },
  ];
  for (const c of cases) {
    const gate = await rewriting(upstream, c.rule);
    try {
      await page.goto(gate.url);
      await check(`${c.name}: ${c.calculates ? 'no message, and it calculates' : 'the message, and a pick clears'}`,
        async () => {
          if (c.calculates) {
            await until('the page to be ready', () => page.eval(ready)).catch(() => {});
          }
          const message = c.calculates
            ? await page.eval(() => !document.getElementById('Unavailable').hidden)
            : await messageShown(page);
          await page.eval(() => document.getElementById('Combo1').focus());
          await page.key('Down');
          const shown = await page.eval(() => [...document.querySelectorAll('#Form1 input')]
            .map((box) => box.value));
          const ok = c.calculates ? !message && shown.includes('2596')
            : message && shown.every((text) => text === '');
          return [ok, { message, shown }];
        });
    } finally {
      gate.stop();
    }
  }
}

// At a phone's width, with the module blocked: the message above the results,
// on screen, describing each box, and said again on the first pick that
// clears them.
async function messageOnPhone(page, upstream, shot) {
  const gate = await wasmGate(upstream, 'blocked');
  try {
    await page.goto(gate.url);
    await page.viewport(360, 740);
    await until('the message', () => page.eval(() => !document.getElementById('Unavailable').hidden), 10);
    await check('at 360 px, the message shows above the results and is added to each box\'s own description',
      async () => {
        const found = await page.eval(() => {
          const message = document.getElementById('Unavailable').getBoundingClientRect();
          return [message.top >= 0 && message.bottom <= innerHeight,
            message.bottom <= document.getElementById('Frame2').getBoundingClientRect().top,
            Object.fromEntries([...document.querySelectorAll('#Form1 input')].map((box) => [box.id,
              box.getAttribute('aria-describedby')]))];
        });
        const described = { Text1: 'Unavailable', Text2: 'Text2-unit Unavailable', Text3: 'Unavailable',
          Text4: 'Text4-unit Unavailable', Text5: 'Text5-unit Unavailable' };
        const sorted = (object) => Object.entries(object).sort();
        return [found[0] && found[1] && same(sorted(found[2]), sorted(described)), found];
      });
    await shot(page, 'blocked-phone');
    // Each time the message's text comes back is one announcement. The
    // boxes are filled again between the picks, as WebKit's back/forward
    // reset fills them, so that the later picks clear them too.
    await check('the message is said again on the first pick that clears the results, and never after',
      async () => {
        await page.eval(() => {
          window.trafocalcSaid = 0;
          new MutationObserver(() => {
            window.trafocalcSaid += document.getElementById('Unavailable').textContent === '' ? 0 : 1;
          }).observe(document.getElementById('Unavailable'),
            { childList: true, subtree: true, characterData: true });
        });
        // Picks as the page sees them (WebKit's phone is a frame, which keys
        // from the driver do not reach).
        for (const index of [1, 2, 3]) {
          await page.eval((i) => {
            document.querySelectorAll('#Form1 input').forEach((box) => { box.value = box.defaultValue; });
            const list = document.getElementById('Combo1');
            list.selectedIndex = i;
            list.dispatchEvent(new Event('change', { bubbles: true }));
          }, index);
          await sleep(400);
        }
        const found = await page.eval(() => [window.trafocalcSaid,
          document.getElementById('Unavailable').textContent,
          [...document.querySelectorAll('#Form1 input')].map((box) => box.value)]);
        return [found[0] === 1 && found[1].startsWith('Модуль расчёта') &&
          found[2].every((text) => text === ''), found];
      });
  } finally {
    gate.stop();
    await page.viewport(900, 700);
  }
}

// The layout refits whenever a caption's size changes, not only the font's:
// after each of these no caption is cut and the fullest fills its room.
async function refits(page, url) {
  const fits = async () => {
    const found = await page.eval(fullest, CAPTIONS, '');
    found.cut = await page.eval(captionsCut, CAPTIONS);
    return [Math.abs(found.fill - 1) < 0.02 && found.cut.length === 0, found];
  };
  // Loaded at the phone's size (WebKit's phone, a frame, loads it there).
  await load(page, url);
  await page.viewport(412, 915);
  if (!page.framed) {
    await load(page, url);
  }
  await until('the page ready', () => page.eval(ready));
  await check('a phone turned from 412 × 915 to 915 × 412 refits', async () => {
    await page.turn(915, 412);
    await sleep(300);
    return fits();
  });
  // A rule added to the page's style sheet (as a user's style adds one,
  // which the CSP allows), the fit checked, and the rule taken out again.
  const styled = async (rule) => {
    await page.eval((text) => document.styleSheets[0].insertRule(text,
      document.styleSheets[0].cssRules.length), rule);
    await sleep(300);
    const found = await fits();
    await page.eval(() => document.styleSheets[0].deleteRule(document.styleSheets[0].cssRules.length - 1));
    return found;
  };
  await check('the text spacing of WCAG 1.4.12, added after load, refits', () => styled(
    '#Form1, #Form1 * { line-height: 1.5 !important; letter-spacing: 0.12em !important; ' +
    'word-spacing: 0.16em !important; }'));
  // Lines three times the font: the line, not the width, decides the scale,
  // and the line is the style's, not the text's box.
  await check('captions whose line decides the scale fit by their line', () => styled(
    '#Form1 * { line-height: 3 !important; }'));
  // A translation extension or a user script changes a caption's text node
  // in place: no element is added, only the node's data changes.
  await check("a caption's text node changed in place after load refits", async () => {
    await page.eval(() => { document.getElementById('Label3').firstChild.data += ' и ещё гораздо длиннее любой другой'; });
    await sleep(300);
    return fits();
  });
  await check("a caption's text made longer after load refits", async () => {
    await page.eval(() => { document.getElementById('Label11').textContent += ' и ещё длиннее'; });
    await sleep(300);
    return fits();
  });
  await page.viewport(900, 700);
}

// A touch screen turned sideways: the wide layout, with no control under
// 16 px, below which a phone's browser zooms in on a tap, and every caption
// whole; also where the root's font is smaller than 16 px (a user's or a
// site's setting), which must not take the controls below it.
async function touchScreen(page, url, shot) {
  await page.touch(true);
  await page.viewport(915, 412);
  await load(page, url);
  for (const [root, name] of [['', "the browser's root font"], ['12px', 'a 12 px root font']]) {
    await check(`on a touch screen at 915 × 412 with ${name}, every list and box at 16 px or more, every caption whole`,
      async () => {
        await page.eval((size) => { document.documentElement.style.fontSize = size; }, root);
        await sleep(300);
        const found = await page.eval(() => [matchMedia('(pointer: coarse)').matches,
          [...document.querySelectorAll('#Form1 select, #Form1 input')]
            .filter((control) => parseFloat(getComputedStyle(control).fontSize) < 16).map((c) => c.id),
          getComputedStyle(document.getElementById('Frame1')).display]);
        found.push(await page.eval(captionsCut, CAPTIONS));
        return [found[0] && found[1].length === 0 && found[2] !== 'grid' && found[3].length === 0, found];
      });
    if (!root) {
      await shot(page, 'touch-915x412');
    }
  }
  await page.eval(() => { document.documentElement.style.fontSize = ''; });
  await page.touch(false);
  await page.viewport(900, 700);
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
    let page = await Engine.open({ language: 'ru-RU', dark: false, modules: MODULES });
    try {
      await page.viewport(900, 700);
      await check('the page loads', () => load(page, server.url).then(() => [true]));
      await page.eval(watch);
      await check('the default case, with a comma', async () => {
        const shown = await page.eval(boxes);
        return [same(shown, DEFAULT_CASE), shown];
      });
      // The page as it opens, before any check has touched it.
      await shot(page, 'desktop');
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
      await pageFacts(page);
      await everyList(page);
      await readOnly(page);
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
        await check('a result box focused by the pointer shows a focus ring too', async () => {
          await page.click('Text3');
          const ring = await page.eval(() => {
            const style = getComputedStyle(document.activeElement);
            return [document.activeElement.id, style.outlineStyle, parseFloat(style.outlineWidth)];
          });
          return [ring[0] === 'Text3' && ring[1] !== 'none' && ring[2] >= 1, ring];
        });
      }
      await check('every result box shows a border of at least 3:1', async () => {
        const ratios = await paintedBorders(page, path.join(SHOTS, `web-${engine}-borders.png`));
        return [ratios.length === 5 && ratios.every((ratio) => ratio >= 3), ratios];
      });
      await check('the CSP is the designed one, whole, and refuses an inline script and style', async () => {
        const found = await page.eval(() => {
          window.injected = false;
          const script = document.createElement('script');
          script.textContent = 'window.injected = true';
          document.body.append(script);
          const styled = document.createElement('div');
          styled.setAttribute('style', 'color: rgb(255, 0, 0)');
          document.body.append(styled);
          return new Promise((done) => setTimeout(() => done([document.querySelector(
            'meta[http-equiv=Content-Security-Policy]').content, window.injected,
          getComputedStyle(styled).color === 'rgb(255, 0, 0)',
          window.trafocalcTrouble.splice(0).filter((t) => t.startsWith('CSP script-src')).length]), 200));
        });
        return [found[0] === CSP && found[1] === false && found[2] === false && found[3] >= 1, found];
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

      await check('no error and no CSP violation from the page', async () => {
        const trouble = [...await page.eval(() => window.trafocalcTrouble), ...await page.errors()]
          .filter((t) => !t.includes('window.injected') && !/inline|script-src/.test(t));
        return [trouble.length === 0, trouble];
      });

      const shared = await sharedAddresses(page, server.url, shot);
      for (const [width, height] of [[360, 740], [412, 915]]) {
        await page.viewport(width, height);
        await sleep(300);
        const [shown] = await page.eval(() => [innerWidth]);
        await check(`at ${width} px: one column that fits, 44 px controls 8 px apart, 16 px text, units beside`,
          async () => {
            const found = await page.eval(phoneLayout);
            return [found.scroll <= 0 && !found.short.length && !found.tight && !found.gaps.length &&
              !found.small.length && !found.apart.length && found.column && shown === width, { shown, ...found }];
          });
        await check(`every caption fits at ${width} px`, async () => {
          const cut = await page.eval(captionsCut, CAPTIONS);
          return [cut.length === 0, cut];
        });
        await axe(page, width);
        await shot(page, `${width}x${height}-light`);
      }

      await page.viewport(900, 700);
      await beforeTheModule(page, server.url, 'ru', ',', shot);
      await sharedWithoutModule(page, server.url, shared);
      await withoutWebAssembly(page, server.url, shot);
      await load(page, server.url);
      await check('offline, the page reloads and recalculates', async () => {
        await controlled(page);
        await server.stop();
        // As a shared link opens it: the worker answers whatever the query.
        await load(page, `${server.url}?from=a-shared-link`);
        await page.eval(() => document.getElementById('Combo1').focus());
        await page.key('Down');
        const shown = await page.eval(boxes);
        return [shown[0] === '2596', shown];
      });
      await check('offline, an address with a case opens it', async () => {
        await load(page, `${server.url}${shared.forum}`);
        const found = await page.eval(shownCase);
        return [found.query === shared.forum && found.boxes[2] === '270' && found.boxes[4] === '6,1', found];
      });
    } finally {
      await page.quit();
    }

    // Every state a browser can leave the page in, and what can change its
    // captions, in a profile of their own.
    server = await serve();
    page = await Engine.open({ language: 'ru-RU', dark: false, modules: MODULES });
    try {
      await page.viewport(900, 700);
      await withoutScript(page, server.url);
      await inPieces(page, server.url);
      await linkInPieces(page, server.url);
      await focusKept(page, server.url);
      await backForward(page, server.url, false);
      await backForward(page, server.url, true);
      await messageExactly(page, server.url);
      await messageOnPhone(page, server.url, shot);
      await refits(page, server.url);
      await lateFont(page, server.url);
      if (page.touch) {
        await touchScreen(page, server.url, shot);
      }
    } finally {
      await page.quit();
    }

    // English: the other separator. Dark: how the page looks.

    page = await Engine.open({ language: 'en-US', dark: false, modules: MODULES });
    try {
      await check('the default case, with a point, in English', async () => {
        await load(page, server.url);
        const shown = await page.eval(boxes);
        return [same(shown, DEFAULT_CASE.map((t) => t.replace(',', '.'))), shown];
      });
      await page.viewport(900, 700);
      await beforeTheModule(page, server.url, 'en', '.', shot);
    } finally {
      await page.quit();
    }
    // The separator follows the browser's first language, whatever the next
    // ones write; a language alone stands for its likely country.
    for (const [language, separator] of [['ar-EG', '٫'], ['de-DE', ','], ['en-US,ru-RU', '.'],
      ['ru-RU,en-US', ',']]) {
      page = await Engine.open({ language, dark: false, modules: MODULES });
      try {
        await check(`the separator "${separator}" under ${language}`, async () => {
          await load(page, server.url);
          const shown = await page.eval(boxes);
          return [same(shown, DEFAULT_CASE.map((t) => t.replace(',', separator))), shown];
        });
      } finally {
        await page.quit();
      }
    }
    await elsewhere(Engine);
    await hostFaults(Engine, server.url);
    page = await Engine.open({ language: 'ru-RU', dark: true, modules: MODULES });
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
