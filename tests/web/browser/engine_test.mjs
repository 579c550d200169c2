// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The page in one browser engine, from Debian's packages, against the built
// site served on 127.0.0.1:
//   node engine_test.mjs chromium|firefox|webkit SITE SERVE_PY TOOLS SHOTS
//        CMAKE MAKE_SERVICE_WORKER_CMAKE SW_TEMPLATE VERSION
// TOOLS holds node_modules; the engines are driven as engines.mjs says. The
// checks live by concern: page_layout.mjs (the page and its layout),
// message_focus.mjs (the page before and without its module, the message,
// the focus), address.mjs (the case in the address), offline_copy.mjs (the
// offline copy and the host's faults), with what they share in checks.mjs;
// this file runs them in order, in the profiles they need. The same checks
// in each engine: the default case; what the page is (ids, title,
// language, items, labels, units, accessible names, proportions, the least
// scale at which the captions fit at three font sizes, the manifest); a pick in every list by keyboard and one by
// pointer; lists and boxes that take no typed change; the focus order and
// ring; the boxes' borders; the whole CSP, refusing any inline script but
// first-paint.js, and inline style;
// one fetch of the WebAssembly, nothing from elsewhere, nothing stored;
// axe-core and the phone layout at desktop and phone width; the separator of
// six language settings (Russian, English, Arabic, German, and two that
// disagree); the page before its module (blocked, held back, a pick made
// meanwhile) and with no WebAssembly allowed; no result beside a pick it was
// not worked out for with no script, with the page in two pieces, back from
// another page, and whenever the module's files fail (and the message then,
// and only then, above the form); a link's case never put over a pick made
// while the page was still arriving; the link to the case below the form,
// shared, copied or shown selected to copy (the browser's share and
// clipboard stubbed), absent with no script; the layout refitted when a phone
// turns, text spacing is set, a caption grows (its text node changed in
// place too) or a web font arrives late (also with no resize observer), and
// with no resize observer when the style arrives after the form; 16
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
// path moved, first-paint.js changed by the host and refused by the CSP,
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
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';

import { engines, same, sleep, until } from './engines.mjs';

import {
  CAPTIONS, CSP, DEFAULT_CASE, MODULES, SHOTS, boxes, captionsCut, check, controlled, engine, load,
  serve, shownCase, summary, watch,
} from './checks.mjs';
import {
  axe, everyList, lateFont, lateStyle, pageFacts, paintedBorders, phoneLayout, readOnly, refits,
  touchScreen,
} from './page_layout.mjs';
import {
  backForward, beforeTheModule, focusKept, inPieces, messageExactly, messageOnPhone, withoutScript,
  withoutWebAssembly,
} from './message_focus.mjs';
import { linkInPieces, sendingTheCase, sharedAddresses, sharedWithoutModule } from './address.mjs';
import { elsewhere, hostFaults } from './offline_copy.mjs';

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
      await sendingTheCase(page, server.url, shot);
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
      await lateStyle(page, server.url);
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
  const { passed, failed } = summary();
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed || !passed ? 1 : 0;
}

await main();
