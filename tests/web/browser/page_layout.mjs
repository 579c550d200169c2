// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The page and its layout: what the page is (ids, texts, labels, units,
// names, proportions), a pick in every list, what takes no typed change, the
// boxes' borders, the phone layout, the fit refitted when the captions' size
// changes (a phone turned, text spacing, a caption, a late font), a touch
// screen's 16 px, and axe-core.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';

import { ready, same, sleep, until } from './engines.mjs';

import {
  AXE, CAPTIONS, DEFAULT_CASE, boxes, captionsCut, check, engine, fullest, load, rewriting,
  withFirstPaint,
} from './checks.mjs';

// Each result box's border as the engine paints it, against the page just
// outside it: the contrast ratio of the most contrasting pixel column about
// the box's left edge, halfway down (the computed style is not what a native
// control paints). Pixels read from a screenshot with ImageMagick.
export async function paintedBorders(page, file) {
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

export function phoneLayout() {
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

export const NAMES = ['Frame1', 'Frame2', ...Array.from({ length: 20 }, (_, i) => `Label${i + 1}`),
  ...[1, 2, 3, 4, 5].flatMap((n) => [`Combo${n}`, `Text${n}`])];

// What the page is, read from it: names, texts, labels, proportions.
export async function pageFacts(page) {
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
export async function everyList(page) {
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
export async function readOnly(page) {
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

// A web font that arrives late (held back here until the page is ready),
// 30 % larger than the captions' own, changes every caption's size:
// the layout is fitted again once it is there. Also where the engine has no
// resize observer (acted out by taking it away as first-paint.js starts),
// where only the font set's event can tell; not in WebKit, which gives up
// on a font after three seconds and says nothing when it then arrives.
export async function lateFont(page, upstream) {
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
      return (file === '/' || file === '/index.html') && !observer
        ? { body: (html) => withFirstPaint(html, (js) => `delete window.ResizeObserver;\n${js}`) } : null;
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

// first-paint.js runs before the style has come. Where the engine has no
// resize observer (acted out as above), the form is parsed and fitted
// without it, so the style's arrival must fit it again: held back here
// until the form is there.
export async function lateStyle(page, upstream) {
  const gate = await rewriting(upstream, (file) => {
    if (file === '/trafocalc.css') {
      return { hold: true };
    }
    return file === '/' || file === '/index.html'
      ? { body: (html) => withFirstPaint(html, (js) => `delete window.ResizeObserver;\n${js}`) } : null;
  });
  try {
    await check('a style that arrives after the form is fitted once it is there, in an engine without resize observers', async () => {
      await page.start(gate.url);
      await until('the form parsed', () => page.eval(() => !!document.getElementById('fontProbe')));
      await sleep(300);
      gate.release();
      await until('the page to be ready', () => page.eval(ready));
      await sleep(300);
      const found = { observer: await page.eval(() => typeof ResizeObserver),
        ...await page.eval(fullest, CAPTIONS, '') };
      found.cut = await page.eval(captionsCut, CAPTIONS);
      return [found.observer === 'undefined' && Math.abs(found.fill - 1) < 0.02 && found.cut.length === 0, found];
    });
  } finally {
    gate.stop();
  }
}

// The layout refits whenever a caption's size changes, not only the font's:
// after each of these no caption is cut and the fullest fills its room.
export async function refits(page, url) {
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
export async function touchScreen(page, url, shot) {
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

export async function axe(page, width) {
  // Inside the function the driver runs, not through eval, which the CSP
  // refuses in some engines.
  await page.eval(`() => { if (!window.axe) {\n${AXE}\n} }`);
  const violations = await page.eval(`() => axe.run(document, { runOnly: { type: 'tag',
      values: ['wcag2a', 'wcag2aa', 'wcag21aa', 'wcag22aa', 'best-practice'] } })
    .then((r) => r.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target).join(' ')))`);
  await check(`axe-core finds no violation at ${width} px`, () => [violations.length === 0, violations]);
}
