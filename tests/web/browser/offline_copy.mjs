// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The offline copy and the host's faults: the site under a sub-path and its
// updates, another site later at the address, and the fault table, one
// host a row, each ending offline (web/sw.js.in's rules R1 to R7).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { ready, same, serve as serveSite, sleep, until } from './engines.mjs';

import {
  CMAKE, DEFAULT_CASE, MAKE_SW, MODULES, SERVE, SITE, SW_TEMPLATE, VERSION, calculatesAt,
  check, controlled, load, ownCaches, rewriting, shownCase,
} from './checks.mjs';

// The page with one byte more in first-paint.js, as a host that rewrites
// pages may leave it: the script is then not the one the CSP allows.
const hostChangesFirstPaint = (file) => (file === '/' || file === '/index.html'
  ? { body: (html) => String(html).replace('<script>', '<script> ') } : null);

// The site served from a folder below the root, as a host may serve it and
// an installed app opens it: all it loads and keeps stays under that folder.
// Every file but the page carries ten minutes of max-age, as GitHub Pages
// sends it. Then
// the site rebuilt as a host receives it: a changed file, past the HTTP cache,
// with another app's cache on the origin; an upload part-way (a new sw.js
// before its glue); and another site put at the same address.
export async function elsewhere(Engine) {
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
    // sw.js has been gone on three visits spanning seven days (the first
    // sign's time, kept in the cache, moved back eight days here), and then
    // the worker and its files go.
    await check('another site later at the same address: shown online by the second visit, ' +
      'offline this copy until sw.js has been gone on three visits over seven days, then the worker and its files go',
    async () => {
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
      found.moved = await page.eval(signsMovedBack, 8);
      await visit(page, url, host);
      await until('the worker to go', async () => !(await registered()), 10).catch(() => {});
      found.registered = await registered();
      found.left = await page.eval(ownCaches);
      found.after = await title(page, url);
      return [found.second === 'Другой сайт' && found.kept && found.offline && found.moved === 2 &&
        !found.registered && found.left.length === 0 && found.after === 'Другой сайт', found];
    });
  } finally {
    await page.quit();
    host.stop();
    await server.stop();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

// In the page: the worker's signs that sw.js is gone, kept in its cache,
// made `days` older, as if the first and the last had come that long ago;
// how many visits they count, or null where there are none.
export const signsMovedBack = (days) => caches.keys().then((names) => Promise.all(names
  .filter((name) => name.startsWith('trafocalc ')).map((name) => caches.open(name)
    .then((cache) => cache.match('.trafocalc-signs').then((kept) => kept && kept.json().then((signs) => cache
      .put('.trafocalc-signs', new Response(JSON.stringify({ ...signs, first: signs.first - days * 864e5,
        last: signs.last - days * 864e5 })))
      .then(() => signs.visits)))))))
  .then((all) => all.find((visits) => visits) ?? null);

// A host in front of the site at `upstream`, as a row of the fault table
// acts it out: `fault(file, url)` changes answers as rewriting's rule does,
// for as long as it is set; `offline` drops every connection, as a network
// that is gone. `asked(file)` counts the requests for a file. Each host is
// another port, so another origin, with a worker of its own.
export async function faultyHost(upstream) {
  const counts = {};
  const host = { fault: null, offline: false, asked: (file) => counts[file] ?? 0 };
  const proxy = await rewriting(upstream, (file, url) => {
    counts[file] = host.asked(file) + 1;
    return host.offline ? { drop: true } : host.fault?.(file, url) ?? null;
  });
  return Object.assign(host, proxy);
}

// One visit, with the worker given the time to ask for its sw.js.
export async function visit(page, url, host) {
  const worker = new URL('sw.js', url).pathname;
  const before = host.asked(worker);
  await page.goto(url);
  await until('the worker to ask for sw.js', async () => host.asked(worker) > before, 10).catch(() => {});
  await sleep(1500);
}

// Asks the worker for an update and waits until its install has ended,
// either way.
export const update = (page) => page.eval(() => navigator.serviceWorker.getRegistration()
  .then((r) => r.update().catch(() => {}).then(() => new Promise((done) => {
    const settled = () => (r.installing ? setTimeout(settled, 100) : done());
    settled();
  }))));

export const title = async (page, url) => {
  await page.goto(url);
  return page.eval(() => document.title);
};

export const OTHER_PAGE = '<!DOCTYPE html><html lang="ru"><title>Другой сайт</title><p>Другой сайт</p></html>';

// sw.js answered with `answer` (a status, or another site's page) for one
// visit, then the host back: the offline copy stays, then and after the next
// visit, whatever a worker might still do later.
// The next visit, with the host's page changed meanwhile, is then shown
// from the network: the answer was taken as a sign.
export const signFor = (answer) => async (page, host, url) => {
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
export const serverError = (status) => async (page, host, url) => {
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
export async function hostFaults(Engine, upstream) {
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
    // While a sign stands (sw.js gone for one visit), the network's page is
    // shown only if it is a good answer: the host's 404, or no answer, shows
    // the copy.
    { name: 'the page answering 404 while a sign stands: the copy, online and offline', run: async (page, host, url) => {
      host.fault = (file) => (file === '/sw.js' ? { status: 404 } : null);
      await visit(page, url, host);
      host.fault = (file) => (file === '/sw.js' || file === '/' ? { status: 404 } : null);
      const found = { online: await calculatesAt(page, url) };
      host.offline = true;
      found.offline = await calculatesAt(page, url);
      return [found.online && found.offline, found];
    } },
    { name: 'the page held with no answer while a sign stands: the copy within seconds', run: async (page, host, url) => {
      host.fault = (file) => (file === '/sw.js' ? { status: 404 } : null);
      await visit(page, url, host);
      host.fault = (file) => (file === '/sw.js' ? { status: 404 } : file === '/' ? { hold: true } : null);
      return [await calculatesAt(page, url, 15)];
    } },
    // Signs on two visits three days apart (the first moved back three days)
    // are not enough to give the address up: offline the copy opens.
    { name: 'sw.js gone on two visits three days apart: offline the copy still opens', run: async (page, host, url) => {
      host.fault = (file) => (file === '/sw.js' ? { status: 404 } : null);
      await visit(page, url, host);
      const found = { moved: await page.eval(signsMovedBack, 3) };
      await visit(page, url, host);
      host.offline = true;
      found.offline = await calculatesAt(page, url);
      return [found.moved === 1 && found.offline, found];
    } },
    { name: 'a host with no directory index (./ refused, index.html served): kept offline', own: true,
      fault: (file) => (file === '/' ? { status: 403 } : null),
      run: async (page, host, url) => {
        await load(page, `${url}index.html`);
        await controlled(page);
        host.offline = true;
        return [await calculatesAt(page, `${url}index.html`)];
      } },
    // Safari's "Empty Caches", a cleaning tool, or the cache evicted alone:
    // the worker stays, and the next visit online makes the copy again.
    { name: 'the caches cleared with the worker kept: made again online, then offline it opens',
      run: async (page, host, url) => {
        const cleared = await page.eval(() => caches.keys()
          .then((names) => Promise.all(names.map((name) => caches.delete(name)))).then((all) => all.length));
        await visit(page, url, host);
        await visit(page, url, host);
        host.offline = true;
        const found = { cleared, offline: await calculatesAt(page, url) };
        return [found.cleared > 0 && found.offline, found];
      } },
    // Text/JavaScript is JavaScript to the browser, which installs and
    // updates such a worker: no sign, so the next visit is still the copy's
    // (not the host's changed page).
    { name: 'sw.js sent as Text/JavaScript: no sign, the next visit is the copy',
      fault: (file) => (file === '/sw.js' ? { headers: { 'content-type': 'Text/JavaScript' } } : null),
      run: async (page, host, url) => {
        await visit(page, url, host);
        host.fault = (file) => {
          if (file === '/sw.js') {
            return { headers: { 'content-type': 'Text/JavaScript' } };
          }
          return file === '/' ? { body: (html) => String(html).replace(/<title>[^<]*/, '<title>Страница хоста') } : null;
        };
        const found = { next: await title(page, url) };
        return [found.next === 'Расчёт трансформатора питания', found];
      } },
    // A host that changes the page's own script (a minifier, a rewriting
    // proxy) makes it one the CSP refuses. Without it no case is read from
    // the address: the address is then made the bare one, never left naming
    // a case the lists do not show.
    { name: "first-paint.js changed by the host, refused by the CSP, with a case in the address: the default case at the bare address", own: true,
      fault: hostChangesFirstPaint,
      run: async (page, host, url) => {
        await load(page, `${url}?u2=24`);
        const found = { ...await page.eval(shownCase),
          refused: await page.eval(() => !document.documentElement.hasAttribute('data-decimal-separator')) };
        return [found.refused && found.query === '' && same(found.boxes, DEFAULT_CASE), found];
      } },
    // A first visit: the install, which wants every file as built, fails too.
    { name: 'first-paint.js changed by the host, refused by the CSP: a pick calculates once the module is ready', own: true,
      fault: hostChangesFirstPaint,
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
        if (file === '/' || file === '/index.html') {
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
