// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The page before and without its module, the message and the focus: the
// default case with the browser's separator, no result beside a pick it was
// not worked out for (no script, the page in pieces, back from another page,
// the module held or refused), the message exactly when the module's files
// fail, said and described, and the focus the user chose kept.

import { ready, same, sleep, until } from './engines.mjs';

import {
  CAPTIONS, DEFAULT_CASE, boxes, captionsCut, check, engine, messageShown, rewriting, shownTexts,
  wasmGate,
} from './checks.mjs';

// A page that may run no WebAssembly at all keeps a layout in which every
// caption fits, by the style's own scale, and says the calculation is missing.
export async function withoutWebAssembly(page, upstream, shot) {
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
export async function beforeTheModule(page, upstream, language, separator, shot) {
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
export async function heldBack(page, upstream, meanwhile) {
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
export async function withoutScript(page, upstream) {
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
    // It could only send the default case, under any address.
    await check('with no script, no link to the case is offered', async () => {
      const found = await page.eval(() => [document.getElementById('Share').hidden,
        document.getElementById('ShareLink').disabled, document.getElementById('ShareLink').offsetParent === null]);
      return [found.every(Boolean), found];
    });
  } finally {
    gate.stop();
  }
}

// The page arriving in two pieces, the results a while after the lists, as
// Firefox and WebKit may paint it, with the module refused: a pick made
// before the results arrive leaves none of them standing.
export async function inPieces(page, upstream) {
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

// The user puts the focus somewhere before the lists arrive (here a button
// a host or an extension put above the form, reached while the rest of the
// page is on its way): the autofocus of Combo1 does not take it away.
export async function focusKept(page, upstream) {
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
export async function backForward(page, upstream, blocked) {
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
export async function messageExactly(page, upstream) {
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
export async function messageOnPhone(page, upstream, shot) {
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
