// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// What every check of the page in an engine shares: the arguments, one
// check and its report, the proxies that act out a host (rewriting,
// wasmGate), and the small functions run in the page.
import { createHash } from 'node:crypto';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

import { ready, serve as serveSite, until } from './engines.mjs';

export const [engine, SITE, SERVE, MODULES, SHOTS, CMAKE, MAKE_SW, SW_TEMPLATE, VERSION] =
  process.argv.slice(2);

const require = createRequire(path.join(path.resolve(MODULES), 'node_modules', '.resolve'));

export const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// first-paint.js, the page's one inline script, and the digest by which its
// CSP allows it and nothing else inline.
const FIRST_PAINT = /<script>([\s\S]*?)<\/script>/;
const digest = (js) => createHash('sha256').update(js).digest('base64');

export const CSP = "default-src 'self'; script-src 'self' " +
  `'sha256-${digest(FIRST_PAINT.exec(fs.readFileSync(path.join(SITE, 'index.html'), 'utf8'))[1])}' ` +
  "'wasm-unsafe-eval'; object-src 'none'; base-uri 'none'; form-action 'none'";

// The page with first-paint.js changed by `change`, and its CSP with it, as
// a build of it would be.
export const withFirstPaint = (html, change) => {
  const js = FIRST_PAINT.exec(String(html))[1];
  return String(html).replace(`'sha256-${digest(js)}'`, `'sha256-${digest(change(js))}'`)
    .replace(FIRST_PAINT, () => `<script>${change(js)}</script>`);
};

export const DEFAULT_CASE = ['2484', '0,39', '135', '0,48', '4,3'];

export const serve = () => serveSite(SERVE, SITE);

let passed = 0;

let failed = 0;

export function report(name, ok, detail) {
  if (ok) {
    passed++;
  } else {
    failed++;
  }
  console.log(`${ok ? 'PASS' : 'FAIL'}  ${engine}: ${name}${ok ? '' : `: ${detail}`}`);
}

// One check: `test` returns [ok, detail]; an exception fails this check alone.
export async function check(name, test) {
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
export async function wasmGate(upstream, mode) {
  let asked = false;
  const gate = await rewriting(upstream, (file) => {
    if (mode === 'refused') {
      asked = true;
      // The page's own policy, less WebAssembly.
      return { headers: { 'content-security-policy': CSP.replace(" 'wasm-unsafe-eval'", '') } };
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
export async function rewriting(upstream, rule) {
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
export const ownCaches = () => caches.keys().then((names) => names.filter((name) => name.startsWith('trafocalc ')));

// In the page -------------------------------------------------------------

export const boxes = () => [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value);

// What the page shows: each list's selection and items, and the boxes.
export const shownTexts = () => ({
  lists: [...document.querySelectorAll('#Form1 select')]
    .map((list) => [list.selectedIndex, ...[...list.options].map((option) => option.text)]),
  boxes: [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value),
});

// CSP violations and errors from now on, counted in the page.
export function watch() {
  window.trafocalcTrouble = [];
  document.addEventListener('securitypolicyviolation',
    (e) => window.trafocalcTrouble.push(`CSP ${e.violatedDirective} ${e.blockedURI}`));
  window.addEventListener('error', (e) => window.trafocalcTrouble.push(String(e.message)));
  window.addEventListener('unhandledrejection', (e) => window.trafocalcTrouble.push(String(e.reason)));
}

export async function load(page, url) {
  await page.goto(url);
  await until('the page to be ready', () => page.eval(ready));
}

// Captions whose text overflows their rectangle: wider than it, or more lines
// than it holds (a glyph's box may pass its line, as in Firefox, and a box's
// height may be its line's rounded down, as in WebKit).
export const CAPTIONS = '#Form1 legend, #Form1 fieldset > label, #Form1 fieldset > span:not([hidden])';

export function captionsCut(captions) {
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
export async function fullest(captions, fontSize) {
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

// Whether the page says the calculation cannot run, within ten seconds.
export const messageShown = (page) => until('the message', () => page.eval(
  () => !document.getElementById('Unavailable').hidden), 10).then(() => true, () => false);

// In the page: each list's selected index, the boxes, and the address's query.
export const shownCase = () => ({
  picks: [1, 2, 3, 4, 5].map((n) => document.getElementById(`Combo${n}`).selectedIndex),
  boxes: [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value),
  query: location.search,
});

// In the page: the worker controls it; a page it does not yet control is
// loaded again.
export const controlled = (page) => until('the worker to control the page', () => page.eval(
  () => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller ||
    (location.reload(), false))));

// Whether the page at `url` opens and takes a pick: Combo1's next item gives
// 2596 turns. Given `within` seconds, the navigation is not awaited: a page
// the host holds back is given up on then.
export async function calculatesAt(page, url, within) {
  try {
    if (within) {
      await page.start(url);
      await until('the page at its address', async () => (await page.eval(() => location.href)) === url,
        within);
    } else {
      await page.goto(url);
    }
    await until('the page to be ready', () => page.eval(ready), within ?? 10);
    await page.eval(() => document.getElementById('Combo1').focus());
    await page.key('Down');
    const shown = await page.eval(boxes);
    await page.key('Up');
    return shown[0] === '2596';
  } catch {
    return false;
  }
}

// The checks so far, for the summary line.
export const summary = () => ({ passed, failed });
