// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The offline copy's rules (R1 to R7, written in web/sw.js.in and HACKING.md)
// checked against random histories of a host and a browser: the service
// worker's own code, built by the project's own script from the template,
// runs in node against small stand-ins for the host, fetch, Cache Storage,
// the registration and the clock, and fast-check's model-based commands draw
// histories of up to 40 steps over weeks: visits online and offline; the page
// and sw.js answering 200, 404, 410, 403, 500, a redirect, another site's
// page or nothing; a host with no directory index; sw.js sent as another
// JavaScript type; a new build uploaded whole or part-way; the caches cleared
// or one file lost from them;
// Cache API calls rejected; the clock moved. Every rule is checked after every
// step. A failure prints the seed and the shortest history fast-check finds.
//   node offline_rules_test.mjs TOOLS CMAKE MAKE_SERVICE_WORKER_CMAKE SW_TEMPLATE VERSION
// TOOLS holds node_modules (fast-check). TRAFOCALC_SEED and TRAFOCALC_RUNS
// give another seed and another number of histories (2000 by default);
// TRAFOCALC_SKIP=R5,R6 leaves rules unchecked, to see what else breaks.
import { createHash } from 'node:crypto';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import vm from 'node:vm';

const [TOOLS, CMAKE, MAKE_SW, SW_TEMPLATE, VERSION] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(TOOLS), 'node_modules', '.resolve'));
const fc = require('fast-check');
const SEED = Number(process.env.TRAFOCALC_SEED ?? 20261214);
const RUNS = Number(process.env.TRAFOCALC_RUNS ?? 2000);
// Rules left unchecked, to look for what else a worker breaks.
const SKIP = new Set((process.env.TRAFOCALC_SKIP ?? '').split(',').filter(Boolean));

// Addresses only: the stand-ins answer every request, nothing leaves node.
const ORIGIN = 'http://127.0.0.1:8080';
const SCOPE = `${ORIGIN}/`;
const MINUTE = 60 * 1000;
const DAY = 24 * 60 * MINUTE;
const PAGE = 'index.html';
const FILES = [PAGE, 'trafocalc.css', 'trafocalc.js', 'trafocalc-core.js', 'trafocalc-core.wasm'];
const OTHER_SITE = '<!DOCTYPE html><title>Другой сайт</title>';

// Three builds, each a small site written by the build's own script: A; B,
// every file changed; C, B's files with a worker of its own (a release of
// the worker alone).
function makeBuilds() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'trafocalc-rules-'));
  const builds = {};
  try {
    for (const [name, content, extra] of [['A', 'a', ''], ['B', 'b', ''], ['C', 'b', '\n// C\n']]) {
      const site = path.join(scratch, name);
      fs.mkdirSync(site);
      const files = {};
      for (const file of FILES) {
        files[file] = Buffer.from(`${content} ${file}`);
        fs.writeFileSync(path.join(site, file), files[file]);
      }
      let template = SW_TEMPLATE;
      if (extra) {
        template = path.join(scratch, `${name}.sw.js.in`);
        fs.writeFileSync(template, fs.readFileSync(SW_TEMPLATE, 'utf8') + extra);
      }
      const made = spawnSync(CMAKE, [`-DSITE=${site}`, `-DVERSION=${VERSION}`, `-DTEMPLATE=${template}`,
        '-P', MAKE_SW], { encoding: 'utf8' });
      if (made.status !== 0) {
        throw new Error(made.stderr);
      }
      const script = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
      builds[name] = { name, files, script, compiled: new vm.Script(script, { filename: `${name}/sw.js` }) };
    }
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  return builds;
}
const BUILDS = makeBuilds();
const buildOfScript = (text) => Object.values(BUILDS).find((b) => b.script === text) ?? null;

// Answers as the worker sees them: status, headers, type, redirected, and a
// body read at once (every stand-in settles within microtasks, so a
// macrotask later all work that can finish has).
const bytes = (body) => (body == null ? new Uint8Array(0) : typeof body === 'string'
  ? new TextEncoder().encode(body) : new Uint8Array(body instanceof ArrayBuffer ? body : body.buffer
    ? body.buffer.slice(body.byteOffset, body.byteOffset + body.byteLength) : body));
class FakeResponse {
  constructor(body, init = {}) {
    this.body_ = bytes(body);
    this.status = init.status ?? 200;
    this.statusText = '';
    this.headers = new Headers(init.headers ?? {});
    this.type = init.type ?? 'default';
    this.redirected = init.redirected ?? false;
    this.url = init.url ?? '';
  }

  get ok() { return this.status >= 200 && this.status < 300; }

  clone() {
    const copy = Object.create(FakeResponse.prototype);
    Object.assign(copy, this, { headers: new Headers(this.headers) });
    return copy;
  }

  async arrayBuffer() { return this.body_.slice().buffer; }

  async text() { return Buffer.from(this.body_).toString(); }
}
const bodyOf = (response) => Buffer.from(response.body_);

// The world one history runs in.
class World {
  constructor() {
    this.now = Date.UTC(2026, 0, 5, 9); // the true time; the browser's clock is off by `skew`
    this.skew = 0;
    this.timers = [];
    this.host = { files: { ...BUILDS.A.files }, worker: 'A', page: 200, script: 200, noIndex: false, online: true, scriptType: 'text/javascript' };
    this.caches = new Map();
    this.rejections = 0; // Cache API calls still to reject
    this.rejected = false; // one was, during this step
    this.registration = null; // { build, gone }
    // What the rules rest on, from the history alone.
    this.copyExpected = false; // a copy was made, and nothing since took it away
    this.signStands = false; // the worker was told, and recorded, that sw.js is gone or redirected
    this.goneVisits = []; // the true times of the visits that saw sw.js gone since a script
    this.log = [];
  }

  // Host ----------------------------------------------------------------

  answer(url, { redirect = 'follow' } = {}) {
    if (!this.host.online) {
      return Promise.reject(new TypeError('Failed to fetch'));
    }
    const { pathname } = new URL(url, SCOPE);
    const file = pathname === '/' ? PAGE : pathname.slice(1);
    const fault = file === 'sw.js' ? this.host.script : file === PAGE ? this.host.page : 200;
    const date = { Date: new Date(this.now).toUTCString() };
    if (fault === 'none') {
      return new Promise(() => {}); // held: no answer ever
    }
    if (fault === 'redirect') {
      if (redirect === 'manual') {
        return Promise.resolve(new FakeResponse(null, { status: 0, type: 'opaqueredirect', url }));
      }
      if (redirect === 'error') {
        return Promise.reject(new TypeError('redirected'));
      }
      return Promise.resolve(new FakeResponse('<!DOCTYPE html><title>Вход</title>', {
        headers: { 'Content-Type': 'text/html', ...date }, type: 'cors', redirected: true,
        url: 'http://127.0.0.1:8081/login' }));
    }
    const basic = (body, status, type) => Promise.resolve(new FakeResponse(body, {
      status, headers: { 'Content-Type': type, ...date }, type: 'basic', url }));
    if (fault === 'other') {
      return basic(OTHER_SITE, 200, 'text/html; charset=utf-8');
    }
    if (fault !== 200) {
      return basic(`${fault}`, fault, 'text/html');
    }
    if (pathname === '/' && this.host.noIndex) {
      return basic('403', 403, 'text/html');
    }
    if (file === 'sw.js') {
      return basic(BUILDS[this.host.worker].script, 200, this.host.scriptType);
    }
    if (file in this.host.files) {
      return basic(this.host.files[file], 200, file.endsWith('.html') ? 'text/html' : 'text/plain');
    }
    return basic('404', 404, 'text/html');
  }

  // Cache Storage ---------------------------------------------------------

  cacheCall(result) {
    if (this.rejections > 0) {
      this.rejections--;
      this.rejected = true;
      return Promise.reject(new Error('Internal error'));
    }
    return Promise.resolve().then(result);
  }

  cacheStorage() {
    const world = this;
    const key = (request) => new URL(typeof request === 'string' ? request : request.url, SCOPE).href;
    const bare = (url) => url.split('?')[0];
    const lookup = (entries, request, options = {}) => {
      const wanted = key(request);
      for (const [url, response] of entries) {
        if (url === wanted || (options.ignoreSearch && bare(url) === bare(wanted))) {
          return response.clone();
        }
      }
      return undefined;
    };
    const cacheOf = (entries) => ({
      match: (request, options) => world.cacheCall(() => lookup(entries, request, options)),
      put: (request, response) => world.cacheCall(() => { entries.set(key(request), response.clone()); }),
      delete: (request) => world.cacheCall(() => entries.delete(key(request))),
      keys: () => world.cacheCall(() => [...entries.keys()].map((url) => ({ url }))),
    });
    return {
      has: (name) => world.cacheCall(() => world.caches.has(name)),
      open: (name) => world.cacheCall(() => {
        if (!world.caches.has(name)) {
          world.caches.set(name, new Map());
        }
        return cacheOf(world.caches.get(name));
      }),
      delete: (name) => world.cacheCall(() => world.caches.delete(name)),
      keys: () => world.cacheCall(() => [...world.caches.keys()]),
      match: (request, options = {}) => world.cacheCall(() => {
        const entries = world.caches.get(options.cacheName);
        return entries ? lookup(entries, request, options) : undefined;
      }),
    };
  }

  // A worker's global scope, started afresh as a browser starts it for each
  // visit: the build's sw.js run with the stand-ins as its globals.
  startWorker(build) {
    const world = this;
    const listeners = {};
    const registration = this.registration ?? { gone: false };
    const scope = {
      registration: {
        scope: SCOPE,
        unregister: async () => { registration.gone = true; return true; },
        get active() { return null; },
      },
      serviceWorker: undefined,
      location: { href: `${SCOPE}sw.js`, origin: ORIGIN },
      caches: this.cacheStorage(),
      fetch: (input, init = {}) => world.answer(typeof input === 'string' ? input : input.url,
        { redirect: init.redirect ?? (typeof input === 'string' ? 'follow' : input.redirect) }),
      Response: FakeResponse,
      Headers,
      URL,
      crypto: { subtle: { digest: (_, body) => Promise.resolve(
        Uint8Array.from(createHash('sha256').update(bytes(body)).digest()).buffer) } },
      setTimeout: (action, delay, ...args) => { world.timers.push({ at: world.now + delay, action, args }); },
      Date: class extends Date { static now() { return world.now + world.skew; } },
      addEventListener: (type, listener) => { listeners[type] = listener; },
      skipWaiting: () => Promise.resolve(),
      clients: { claim: () => Promise.resolve() },
      console,
    };
    scope.self = scope;
    vm.createContext(scope);
    build.compiled.runInContext(scope);
    return { build, listeners, registration };
  }

  // Lets every stand-in settle, then runs the timers due, until `promises`
  // have settled or nothing more can happen (an answer held for ever).
  async settle(promises) {
    let pending = promises.length;
    const results = promises.map((promise) => {
      const result = { done: false };
      Promise.resolve(promise).then((value) => { Object.assign(result, { done: true, value }); pending--; },
        (error) => { Object.assign(result, { done: true, error }); pending--; });
      return result;
    });
    for (let round = 0; round < 200 && pending > 0; round++) {
      await new Promise((done) => { setImmediate(done); });
      if (pending > 0 && round % 4 === 3 && this.timers.length) {
        this.timers.sort((a, b) => a.at - b.at);
        const timer = this.timers.shift();
        this.now = Math.max(this.now, timer.at);
        timer.action(...timer.args);
      }
    }
    return results;
  }

  dispatch(worker, type, init) {
    const waits = [];
    let response = null;
    // Handled at once, as the browser does: a rejection is the event's, not the process's.
    const event = { ...init,
      waitUntil: (p) => { waits.push(p); Promise.resolve(p).catch(() => {}); },
      respondWith: (p) => { response = p; Promise.resolve(p).catch(() => {}); } };
    worker.listeners[type]?.(event);
    return { waits, response };
  }

  // Browser -----------------------------------------------------------------

  // The browser's own fetch of sw.js for a registration or an update: no
  // redirect, a success, a JavaScript type; the build it is, or null.
  async scriptFound() {
    const [found] = await this.settle([this.answer(`${SCOPE}sw.js`, { redirect: 'error' })]);
    const response = found.value;
    if (!found.done || found.error || !response.ok ||
      !/^(text|application)\/(x-)?(java|ecma)script$/.test(response.headers.get('Content-Type')
        .split(';')[0].trim().toLowerCase())) {
      return null;
    }
    return buildOfScript(bodyOf(response).toString());
  }

  // Installs and activates `build`'s worker; whether it did.
  async install(build) {
    const worker = this.startWorker(build);
    const installed = this.dispatch(worker, 'install', {});
    const results = await this.settle(installed.waits);
    if (!results.every((r) => r.done && !r.error)) {
      return false;
    }
    this.registration = { build: build.name, gone: false };
    const activated = this.dispatch(worker, 'activate', {});
    await this.settle(activated.waits);
    return true;
  }

  // One visit to the page: the navigation (through the worker, if one is
  // registered), then the page's own files; then what the page and the
  // browser do after it: the page registers the worker, or the browser
  // checks for an update of it. What the visit showed, and whether it
  // calculated, for the rules.
  async visit() {
    const address = `${SCOPE}${this.host.noIndex ? PAGE : ''}`;
    const worker = this.registration ? this.startWorker(BUILDS[this.registration.build]) : null;
    let answered;
    let waits = [];
    if (worker) {
      const event = this.dispatch(worker, 'fetch', { request: { url: address, method: 'GET', mode: 'navigate',
        redirect: 'manual' }, clientId: '', resultingClientId: 'page' });
      waits = event.waits;
      [answered] = await this.settle([event.response ?? this.answer(address)]);
    } else {
      [answered] = await this.settle([this.answer(address, { redirect: 'manual' })]);
    }
    const response = answered.done && !answered.error ? answered.value : null;
    const seen = { address, shown: 'nothing', build: null, calculates: false, mixed: [] };
    if (response?.type === 'opaqueredirect') {
      seen.shown = 'redirect';
    } else if (response) {
      const body = bodyOf(response);
      const build = Object.values(BUILDS).find((b) => b.files[PAGE].equals(body));
      seen.shown = build ? 'ours' : body.toString() === OTHER_SITE ? 'other' : `${response.status}`;
      seen.build = build?.name ?? null;
    }
    if (seen.shown === 'ours') {
      const files = FILES.filter((file) => file !== PAGE);
      const asked = files.map((file) => {
        const url = `${SCOPE}${file}`;
        if (!worker) {
          return this.answer(url);
        }
        const event = this.dispatch(worker, 'fetch', { request: { url, method: 'GET', mode: 'cors',
          redirect: 'follow' }, clientId: 'page' });
        waits.push(...event.waits);
        return event.response ?? this.answer(url);
      });
      const got = await this.settle(asked);
      seen.calculates = got.every((r, i) => r.done && !r.error && r.value.ok &&
        bodyOf(r.value).equals(BUILDS[seen.build].files[files[i]]));
      seen.mixed = got.map((r, i) => (r.done && !r.error && r.value.ok && Object.values(BUILDS).some((b) =>
        b.files[files[i]].equals(bodyOf(r.value)) && !b.files[files[i]].equals(BUILDS[seen.build].files[files[i]]))
        ? files[i] : null)).filter(Boolean);
    }
    await this.settle(waits);
    seen.gaveUp = !!this.registration?.gone;
    if (seen.gaveUp) {
      this.registration = null;
    }
    if (this.host.online && seen.shown === 'ours') {
      const build = await this.scriptFound();
      if (build && (!this.registration || this.registration.build !== build.name)) {
        await this.install(build);
      }
    }
    return seen;
  }

  // The worker's copy: whether its cache holds every file of its build, as built.
  copyWhole() {
    if (!this.registration) {
      return false;
    }
    const build = BUILDS[this.registration.build];
    const cache = [...this.caches.entries()].find(([name]) => name.startsWith(`trafocalc ${SCOPE} `) &&
      name.endsWith(this.cacheSuffix(build)))?.[1];
    return !!cache && FILES.every((file) => {
      const names = file === PAGE ? [`${SCOPE}`, `${SCOPE}${PAGE}`] : [`${SCOPE}${file}`];
      return names.every((name) => cache.get(name) && bodyOf(cache.get(name)).equals(build.files[file]) &&
        !cache.get(name).redirected);
    });
  }

  cacheSuffix(build) {
    return build.script.match(/const CACHE = `\$\{PREFIX\}([^`]+)`/)[1];
  }
}

// The commands ------------------------------------------------------------

// Online, every answer good, and every file the worker's build's.
const hostWhole = (w) => FILES.every((file) => w.host.files[file].equals(BUILDS[w.host.worker].files[file]));
const hostHealthy = (w) => w.host.online && w.host.page === 200 && w.host.script === 200 && hostWhole(w);

class Visit {
  constructor(online, after) {
    this.online = online;
    this.after = after;
  }

  check() { return true; }

  async run(_, w) {
    w.now += this.after;
    w.host.online = this.online;
    w.rejected = false;
    const healthy = hostHealthy(w);
    const hadWorker = !!w.registration;
    const hadCopy = w.copyExpected && !!w.registration;
    const signBefore = w.signStands && hadCopy;
    const script = w.host.script;
    const whole = hostWhole(w);
    const seen = await w.visit();
    const fail = (rule, what) => {
      if (!SKIP.has(rule)) {
        throw new Error(`${rule}: ${what} (saw ${JSON.stringify(seen)})`);
      }
    };
    // A host part-way through an upload mixes builds by itself; offline, or
    // from a whole host, only the worker could.
    if (seen.mixed.length && (whole || !this.online)) {
      fail('R4', `builds mixed: ${seen.mixed.join(', ')}`);
    }
    // R2: given up only as the rule allows.
    if (seen.gaveUp) {
      const gone = [...w.goneVisits, ...(this.online && ['other', 404, 410].includes(script) ? [w.now] : [])];
      if (gone.length < 3 || gone[gone.length - 1] - gone[0] < 7 * DAY) {
        fail('R2', `given up after ${gone.length} signs over ${((gone.at(-1) ?? 0) - (gone[0] ?? 0)) / DAY} days`);
      }
      if (seen.shown === 'ours' && w.host.page !== 200) {
        fail('R2', 'given up on a visit answered from the copy');
      }
      w.copyExpected = false;
    }
    if (!this.online) {
      // R1: offline, the copy opens and calculates.
      if (hadCopy && !seen.gaveUp && !w.rejected && !(seen.shown === 'ours' && seen.calculates)) {
        fail('R1', 'offline, the copy did not open and calculate');
      }
    } else {
      // R3: with a sign standing, a good answer from the network is shown,
      // any other the copy.
      if (signBefore && !seen.gaveUp && !w.rejected) {
        const page = w.host.page;
        const good = page === 200 || page === 'redirect' || page === 'other';
        if (page === 'other' && seen.shown !== 'other') {
          fail('R3', "another site's page not shown online while a sign stands");
        }
        if (page === 'redirect' && seen.shown !== 'redirect') {
          fail('R3', 'a redirect not followed while a sign stands');
        }
        if (!good && !(seen.shown === 'ours' && seen.calculates)) {
          fail('R3', `the copy not shown for a page answering ${page} while a sign stands`);
        }
      }
      // R6 and R7: a healthy host's page opens and calculates, Cache API
      // failures or not, with or without a directory index.
      if (healthy && !(seen.shown === 'ours' && seen.calculates)) {
        fail('R6', 'the page did not open and calculate online from a healthy host');
      }
      // R4, R5, R7: after a visit to a healthy host with no Cache API
      // failure, the worker is the host's build's, with its whole copy.
      if (healthy && !w.rejected) {
        if (w.registration?.build !== w.host.worker) {
          fail('R4', `worker ${w.registration?.build ?? 'none'} after a visit to a whole build ${w.host.worker}`);
        }
        if (!w.copyWhole()) {
          fail('R5', 'no whole copy after a visit to a healthy host');
        }
        w.copyExpected = true;
      }
    }
    // What the worker now knows of sw.js, as far as the history tells.
    if (this.online && hadWorker && w.registration) {
      if (script === 200) {
        w.signStands = false;
        w.goneVisits = [];
      } else if (['other', 404, 410, 'redirect'].includes(script)) {
        w.signStands = w.signStands || (!w.rejected && w.copyExpected);
        if (script !== 'redirect') {
          w.goneVisits.push(w.now);
        }
      }
    }
    if (!w.registration) {
      w.signStands = false;
      w.goneVisits = [];
    }
  }

  toString() {
    const after = this.after >= DAY ? `${Math.round(this.after / DAY * 10) / 10} d` : `${Math.round(this.after / MINUTE)} min`;
    return `visit ${this.online ? 'online' : 'offline'} after ${after}`;
  }
}

const simple = (describe, change) => ({
  check: () => true,
  async run(_, w) { change(w); },
  toString: () => describe,
});

const ANSWERS = [200, 404, 410, 403, 500, 'redirect', 'other', 'none'];
// Visits are most of a history: four times as likely as any other step.
const visit = fc.tuple(fc.boolean(), fc.oneof(fc.integer({ min: 1, max: 120 }).map((m) => m * MINUTE),
  fc.integer({ min: 1, max: 9 * 24 }).map((h) => h * 60 * MINUTE)))
  .map(([online, after]) => new Visit(online, after));
const commands = [
  visit, visit, visit, visit,
  // A host back to normal as often as it fails in one of the ways.
  fc.constantFrom(...ANSWERS.map((a) => [200, a]).flat()).map((a) => simple(`the page answers ${a}`,
    (w) => { w.host.page = a; })),
  fc.constantFrom(...ANSWERS.map((a) => [200, a]).flat()).map((a) => simple(`sw.js answers ${a}`,
    (w) => { w.host.script = a; })),
  fc.boolean().map((b) => simple(b ? 'the host has no directory index' : 'the host has a directory index',
    (w) => { w.host.noIndex = b; })),
  fc.constantFrom('text/javascript', 'Text/JavaScript', 'text/ecmascript', 'application/javascript; charset=utf-8')
    .map((t) => simple(`sw.js sent as ${t}`, (w) => { w.host.scriptType = t; })),
  fc.tuple(fc.constantFrom('A', 'B', 'C'), fc.subarray([...FILES, 'sw.js'], { minLength: 1 }))
    .map(([name, files]) => {
      const whole = files.length === FILES.length + 1;
      return simple(`build ${name} uploaded ${whole ? 'whole' : `part-way (${files.join(' ')})`}`, (w) => {
        for (const file of files) {
          if (file === 'sw.js') {
            w.host.worker = name;
          } else {
            w.host.files[file] = BUILDS[name].files[file];
          }
        }
      });
    }),
  fc.constant(simple('the caches cleared with the worker kept', (w) => {
    w.caches.clear();
    w.copyExpected = false;
    w.signStands = false;
  })),
  fc.constantFrom(...FILES).map((file) => simple(`${file} lost from the copy`, (w) => {
    for (const entries of w.caches.values()) {
      entries.delete(`${SCOPE}${file}`);
    }
    w.copyExpected = false;
  })),
  fc.integer({ min: 1, max: 3 }).map((n) => simple(`the next ${n} Cache API calls rejected`,
    (w) => { w.rejections = n; })),
  fc.constantFrom(-2 * DAY, -MINUTE * 30, DAY, 8 * DAY).map((d) => simple(
    `the clock moved ${d > 0 ? 'forward' : 'back'} ${Math.abs(d) >= DAY ? `${d / DAY} d` : `${Math.abs(d) / MINUTE} min`}`,
    (w) => { w.skew += d; })),
];

const started = Date.now();
const property = fc.asyncProperty(fc.commands(commands, { maxCommands: 40, size: 'max' }), async (history) => {
  await fc.asyncModelRun(() => ({ model: {}, real: new World() }), history);
});
const outcome = await fc.check(property, { seed: SEED, numRuns: RUNS });
const seconds = ((Date.now() - started) / 1000).toFixed(1);
if (outcome.failed) {
  console.log(`FAIL  the offline copy's rules, seed ${SEED}, after ${outcome.numRuns} histories ` +
    `(${outcome.numShrinks} shrinks):`);
  console.log(`  ${String(outcome.errorInstance?.message ?? outcome.error).split('\n')[0]}`);
  console.log('  shortest history found:');
  const [steps, replay] = String(outcome.counterexample?.[0] ?? '').split(' /*');
  for (const step of steps.split(',')) {
    console.log(`    ${step.trim()}`);
  }
  console.log(`  (fast-check's replay path: /*${replay ?? ''})`);
  console.log(`  run again: TRAFOCALC_SEED=${SEED} TRAFOCALC_RUNS=${RUNS}`);
  console.log('0 passed, 1 failed');
  process.exitCode = 1;
} else {
  console.log(`PASS  the offline copy's rules over ${outcome.numRuns} histories, seed ${SEED}, in ${seconds} s`);
  console.log('1 passed, 0 failed');
}
