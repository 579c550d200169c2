// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// Browser-edition benchmarks, in headless Chromium (through chromedriver, as
// the page's tests drive it) against the site served on 127.0.0.1. Not tests:
// nothing here fails.
//   node bench/web_benchmarks.mjs SITE_DIR [RUNS] [LATENCY_MS] [QUERY]
// LATENCY_MS (0 by default) delays every answer from the server by that
// much, through a proxy, as a distant host would. QUERY (such as
// '?u1=220&u2=24&i=2&s=6&core=tape') opens a case kept in the address
// instead of the bare address; its results are read from one load first.
// Prints, as Markdown tables:
// - the first visit's first contentful paint against the floor: the same
//   page and style with no code (floor.html, made from the site), RUNS
//   rounds, each a new profile for each, the two in turn; the median of each
//   round's ratio, with its spread, and the ratio of the medians;
// - what the first visit transfers, each file gzip -9 as a server would send
//   it: the page's own files, and everything the service worker keeps;
// - the first contentful paint, the first frame whose boxes show the default
//   results, and the module's taking over (the glue's 'trafocalc-ready'
//   mark), from navigation start, on a first visit (new profile) and a warm
//   one (files from the service worker), medians of RUNS; and the results'
//   frame as a ratio to the first paint, each run's ratio, then the median;
// - what each warm visit asks of sw.js: the browser's update check and the
//   worker's own check, requests and bytes;
// - one selection to five result texts in the page: a change event on Combo2
//   through Form1 and CalculateWindings to the five boxes.
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { ChromiumPage, serve, until } from '../tests/web/browser/engines.mjs';

const [SITE, RUNS = '15', LATENCY_MS = '0', QUERY = ''] = process.argv.slice(2);
const runs = Number(RUNS);
const latency = Number(LATENCY_MS);
const here = path.dirname(fileURLToPath(import.meta.url));
const FIRST_PAINT = ['index.html', 'trafocalc.css', 'trafocalc.js', 'trafocalc-core.js',
  'trafocalc-core.wasm'];

const gzipped = (file) => zlib.gzipSync(fs.readFileSync(path.join(SITE, file)), { level: 9 }).length;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Before the page's own scripts: marks when the five boxes first hold the
// `expected` results (a regular expression's text), and the animation frame
// after that, whose paint shows them. Results in the page by the first
// contentful paint are shown by it.
const watchResults = (expected) => `(() => {
  const expected = new RegExp(${JSON.stringify(expected)});
  const shown = () => expected.test([1, 2, 3, 4, 5]
    .map((n) => document.getElementById('Text' + n)?.value).join(' '));
  let seen = false;
  const see = () => {
    if (!seen && shown()) {
      seen = true;
      performance.mark('results-in-page');
      requestAnimationFrame(() => performance.mark('results-frame'));
    }
  };
  new MutationObserver(see).observe(document, { childList: true, subtree: true, attributes: true });
  // The module sets a box's value, which no mutation reports.
  requestAnimationFrame(function frame() {
    see();
    if (!seen) {
      requestAnimationFrame(frame);
    }
  });
})();`;

async function times(page, url) {
  await page.goto(url);
  let found;
  await until('the results and the module', async () => {
    found = await page.eval(() => {
      const at = (name) => performance.getEntriesByName(name)[0]?.startTime;
      const paint = at('first-contentful-paint');
      const results = at('results-in-page') <= paint ? paint : at('results-frame');
      return [paint, results, at('trafocalc-ready')];
    });
    return found.every((time) => time !== undefined && time !== null);
  });
  return found;
}

// The server's answers, each held back by `latency` before it starts.
async function delayed(upstream) {
  const proxy = http.createServer(async (request, response) => {
    await new Promise((done) => setTimeout(done, latency));
    const headers = Object.fromEntries(['if-none-match', 'if-modified-since']
      .filter((name) => request.headers[name]).map((name) => [name, request.headers[name]]));
    const answer = await fetch(new URL(request.url, upstream), { headers });
    response.writeHead(answer.status, Object.fromEntries([...answer.headers]
      .filter(([name]) => !['connection', 'keep-alive', 'transfer-encoding'].includes(name))))
      .end(Buffer.from(await answer.arrayBuffer()));
  });
  proxy.listen(0, '127.0.0.1');
  await once(proxy, 'listening');
  return { url: `http://127.0.0.1:${proxy.address().port}/`,
    stop: () => { proxy.closeAllConnections(); proxy.close(); } };
}

// The floor: the same page and style with no code at all (every script,
// the module's preload and the render-blocking link taken out), written as
// floor.html beside the page in a copy of the site, so that one server
// sends both.
const served = fs.mkdtempSync(path.join(os.tmpdir(), 'trafocalc-floor-'));
fs.cpSync(SITE, served, { recursive: true });
fs.writeFileSync(path.join(served, 'floor.html'), fs.readFileSync(path.join(SITE, 'index.html'), 'utf8')
  .replace(/<script[^>]*>[\s\S]*?<\/script>\n?/g, '')
  .replace(/<link rel="(modulepreload|expect)"[^>]*>\n?/g, ''));

// A first visit's first contentful paint, in a new profile.
async function firstPaint(url) {
  const page = await ChromiumPage.open({ language: 'ru-RU', dark: false });
  try {
    await page.goto(url);
    let paint;
    await until('the first paint', async () => {
      paint = await page.eval(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime);
      return typeof paint === 'number';
    });
    return paint;
  } finally {
    await page.quit();
  }
}

const site = await serve(path.join(here, '..', 'web', 'serve.py'), served);
const proxy = latency ? await delayed(site.url) : null;
const server = { url: proxy ? proxy.url : site.url,
  stop: () => { proxy?.stop(); return site.stop(); } };
const files = fs.readdirSync(SITE, { recursive: true })
  .filter((file) => fs.statSync(path.join(SITE, file)).isFile());
const page0 = FIRST_PAINT.reduce((sum, file) => sum + gzipped(file), 0);
const everything = files.reduce((sum, file) => sum + gzipped(file), 0);
const cold = [];
const warm = [];
const pick = [];
const floorRounds = [];
const address = `${server.url}${QUERY}`;
try {
  // The page against its floor, first visits in turn (each goes first in
  // every other round).
  for (let round = 0; round < runs; round++) {
    const pair = [['page', address], ['floor', `${server.url}floor.html${QUERY}`]];
    const found = {};
    for (const [which, url] of round % 2 ? pair.reverse() : pair) {
      found[which] = await firstPaint(url);
    }
    floorRounds.push(found);
  }
  // The default case's results, or the case's as one load shows them.
  let expected = '^2484 0[^0-9]39 135 0[^0-9]48 4[^0-9]3$';
  if (QUERY) {
    const page = await ChromiumPage.open({ language: 'ru-RU', dark: false });
    try {
      await page.goto(address);
      await until('the module', () => page.eval(() => performance.getEntriesByName('trafocalc-ready').length > 0));
      const shown = await page.eval(() => [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value));
      expected = `^${shown.map((text) => text.replace(/[^0-9]/g, '[^0-9]')).join(' ')}$`;
    } finally {
      await page.quit();
    }
  }
  for (let run = 0; run < runs; run++) {
    const page = await ChromiumPage.open({ language: 'ru-RU', dark: false });
    try {
      await page.call('POST', '/goog/cdp/execute',
        { cmd: 'Page.addScriptToEvaluateOnNewDocument', params: { source: watchResults(expected) } });
      cold.push(await times(page, address));
      await until('the service worker', () => page.eval(
        () => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller ||
          (location.reload(), false))));
      warm.push(await times(page, address));
      pick.push(await page.eval(() => {
        const list = document.getElementById('Combo2');
        const spent = [];
        for (let i = 0; i < 2000; ++i) {
          list.selectedIndex = 20 + i % 100;
          const start = performance.now();
          list.dispatchEvent(new Event('change'));
          spent.push(performance.now() - start);
        }
        return spent.reduce((a, b) => a + b) / spent.length;
      }));
    } finally {
      await page.quit();
    }
  }
} finally {
  await server.stop();
  fs.rmSync(served, { recursive: true, force: true });
}

// What each warm visit asks of sw.js beyond the page: the browser's own
// update check (its request says `Service-Worker: script`) and the worker's
// check that the page is still served, in bytes on the wire (status line,
// headers and body), through a proxy that counts them; 5 visits.
async function scriptChecks(upstream) {
  const seen = { browser: [], worker: [] };
  let counting = false;
  const proxy = http.createServer(async (request, response) => {
    const headers = Object.fromEntries(['if-none-match', 'if-modified-since', 'service-worker']
      .filter((name) => request.headers[name]).map((name) => [name, request.headers[name]]));
    const answer = await fetch(new URL(request.url, upstream), { headers, redirect: 'manual' });
    const body = Buffer.from(await answer.arrayBuffer());
    const sent = Object.fromEntries([...answer.headers]
      .filter(([name]) => !['connection', 'keep-alive', 'transfer-encoding'].includes(name)));
    if (counting && request.url.split('?')[0].endsWith('/sw.js')) {
      const head = `HTTP/1.1 ${answer.status} ${answer.statusText}\r\n${Object.entries(sent)
        .map(([name, value]) => `${name}: ${value}\r\n`).join('')}\r\n`;
      seen[request.headers['service-worker'] ? 'browser' : 'worker'].push(Buffer.byteLength(head) + body.length);
    }
    response.writeHead(answer.status, sent).end(body);
  });
  proxy.listen(0, '127.0.0.1');
  await once(proxy, 'listening');
  const url = `http://127.0.0.1:${proxy.address().port}/`;
  const page = await ChromiumPage.open({ language: 'ru-RU', dark: false });
  const visits = 5;
  try {
    await page.goto(url);
    await until('the service worker', () => page.eval(
      () => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller ||
        (location.reload(), false))));
    await new Promise((done) => setTimeout(done, 1000));
    counting = true;
    for (let i = 0; i < visits; i++) {
      await page.goto(url);
      await new Promise((done) => setTimeout(done, 1500));
    }
  } finally {
    counting = false;
    await page.quit();
    proxy.closeAllConnections();
    proxy.close();
  }
  const per = (sizes) => `${(sizes.length / visits).toFixed(1)} | ${Math.round(sizes.reduce((a, b) => a + b, 0) / visits)}`;
  return `| sw.js on each warm visit (${visits} visits) | requests | bytes |\n|---|---:|---:|\n` +
    `| the browser's update check | ${per(seen.browser)} |\n| the worker's check that the page is still served | ${per(seen.worker)} |\n`;
}
const checks = await (async () => {
  const again = await serve(path.join(here, '..', 'web', 'serve.py'), SITE);
  try {
    return await scriptChecks(again.url);
  } finally {
    await again.stop();
  }
})();

const ms = (values) => median(values).toFixed(1);
const column = (loads, i) => loads.map((load) => load[i]);
const ratios = (loads) => loads.map(([paint, results]) => results / paint);
console.log(`## Browser edition (headless Chromium, ${runs} runs, ${latency} ms added latency${
  QUERY ? `, at ${QUERY}` : ''})\n`);
console.log('| first visit, gzip -9 | kB | goal |\n|---|---:|---:|');
console.log(`| page, style, scripts, WebAssembly (${FIRST_PAINT.length} files) | ${(page0 / 1000).toFixed(1)} | |`);
console.log(`| everything the service worker keeps (${files.length} files) | ${(everything / 1000).toFixed(1)} | ≤ 64 |\n`);
console.log('| medians, navigation start to (ms) | first visit | warm visit | goal |\n|---|---:|---:|---:|');
console.log(`| first contentful paint | ${ms(column(cold, 0))} | ${ms(column(warm, 0))} | |`);
console.log(`| the ${QUERY ? "case's" : 'default'} results shown | ${ms(column(cold, 1))} | ${ms(column(warm, 1))} | |`);
console.log(`| the module taking over | ${ms(column(cold, 2))} | ${ms(column(warm, 2))} | |`);
console.log(`| results shown / first paint, median of each run's | ${median(ratios(cold)).toFixed(2)}× | ${median(ratios(warm)).toFixed(2)}× | ≤ 1.05× |\n`);
console.log(checks);
const floorRatios = floorRounds.map(({ page, floor }) => page / floor).sort((a, b) => a - b);
console.log(`| first visit against its floor (${runs} rounds in turn) | page | floor | page / floor | goal |\n` +
  '|---|---:|---:|---:|---:|');
console.log(`| first contentful paint, median (ms) | ${ms(floorRounds.map((r) => r.page))} | ${
  ms(floorRounds.map((r) => r.floor))} | ${(median(floorRounds.map((r) => r.page)) /
  median(floorRounds.map((r) => r.floor))).toFixed(2)}× (ratio of the medians) | |`);
console.log(`| each round's ratio: median (lowest, quartiles, highest) | | | ${median(floorRatios).toFixed(2)}× (${
  [0, 0.25, 0.75, 1].map((q) => floorRatios[Math.round(q * (floorRatios.length - 1))].toFixed(2)).join(', ')}) | ≤ 1.05× |\n`);
console.log('| in the page | µs |\n|---|---:|');
console.log(`| one selection to five result texts (median of runs, each the mean of 2000) | ${(median(pick) * 1000).toFixed(1)} |`);
