// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The case kept in the page's address: a link opens its case as the same
// picks by hand would, a bad one leaves the default, a pick rewrites the
// address, and a link never takes back a pick the user made while the page
// arrived.

import { ready, same, sleep, until } from './engines.mjs';

import { DEFAULT_CASE, check, load, messageShown, rewriting, shownCase, wasmGate } from './checks.mjs';

// A calculation in the page's address. Each list's items as the page gives
// them, written as the address writes them: the point for the separator,
// the core by its word.
export const addressValue = (n, text) => (n === 5 ? { Лента: 'tape', Пластины: 'plates' }[text]
  : text.replace(/[^0-9]+/, '.'));

export const addressOf = (items, picks) => `?${['u1', 'u2', 'i', 's', 'core']
  .map((name, i) => `${name}=${addressValue(i + 1, items[i][picks[i]])}`).join('&')}`;

// The same picks made by hand on the page as it is: each list that differs
// changed, in order, as a pick changes it.
export const byHand = (picks) => {
  picks.forEach((index, i) => {
    const list = document.getElementById(`Combo${i + 1}`);
    if (list.selectedIndex !== index) {
      list.selectedIndex = index;
      list.dispatchEvent(new Event('change', { bubbles: true }));
    }
  });
  return [1, 2, 3, 4, 5].map((n) => document.getElementById(`Text${n}`).value);
};

export async function sharedAddresses(page, url, shot) {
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
export async function sharedWithoutModule(page, upstream, shared) {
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

// A link with a case opened on a slow network: the user picks in Combo1
// before the list is whole (the page held right after it); the pick stays,
// and the address then names it, not the link's.
export async function linkInPieces(page, upstream) {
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

// The case sent from the page itself, as an installed app with no address
// bar needs: a pick made, then the control. The browser's share and
// clipboard stubbed in the page, a row for each way they answer. The
// address sent is the one written after the pick; what is said is said in
// the status, which screen readers read out; a share the user closed says
// nothing; a refused clipboard leaves the address selected in a field,
// until the next pick.
const SENDING = [
  { name: 'shared where the browser shares', share: 'resolve', clipboard: 'resolve',
    shared: true, copied: false, said: '', field: false },
  { name: 'a share the user closed says nothing and copies nothing', share: 'abort', clipboard: 'resolve',
    shared: true, copied: false, said: '', field: false },
  { name: 'copied where the browser cannot share, and said', share: null, clipboard: 'resolve',
    shared: false, copied: true, said: 'Ссылка скопирована', field: false },
  { name: 'a refused clipboard leaves the address selected in a field', share: null, clipboard: 'reject',
    shared: false, copied: true, said: 'Скопируйте ссылку из поля ниже', field: true },
];

// In the page: the browser's share and clipboard as a row has them.
const stubSending = ({ share, clipboard }) => {
  window.sent = { shared: null, copied: null };
  Object.defineProperty(navigator, 'share', { configurable: true, value: share === null ? undefined
    : (data) => {
      window.sent.shared = { title: data.title, url: data.url };
      return share === 'abort' ? Promise.reject(new DOMException('closed', 'AbortError')) : Promise.resolve();
    } });
  Object.defineProperty(navigator, 'clipboard', { configurable: true, value: { writeText: (text) => {
    window.sent.copied = text;
    return clipboard === 'reject' ? Promise.reject(new DOMException('denied', 'NotAllowedError'))
      : Promise.resolve();
  } } });
};

// In the page: what sending did and shows.
const sendingSeen = () => {
  const field = document.getElementById('ShareAddress');
  const status = document.getElementById('ShareStatus');
  return { sent: window.sent, address: location.href, title: document.title, said: status.textContent,
    role: status.getAttribute('role'), field: !field.hidden && field.offsetParent !== null,
    value: field.value, selected: document.activeElement === field && field.selectionStart === 0 &&
      field.selectionEnd === field.value.length };
};

export async function sendingTheCase(page, url, shot) {
  for (const row of SENDING) {
    await check(`the link to this case: ${row.name}`, async () => {
      await load(page, url);
      await page.eval(() => document.getElementById('Combo2').focus());
      await page.key('Down');
      await page.eval(stubSending, { share: row.share, clipboard: row.clipboard });
      const form = () => page.eval(() => {
        const r = document.getElementById('Form1').getBoundingClientRect();
        return [r.left + scrollX, r.top + scrollY, r.width, r.height];
      });
      const before = await form();
      await page.click('ShareLink');
      await sleep(400);
      const seen = await page.eval(sendingSeen);
      // What it shows and says sits below the form, which stays where it was.
      seen.formMoved = !same(before, await form());
      const picked = new URL(seen.address).searchParams.get('u2') !== null;
      // The next pick is another case: the address shown or said goes.
      await page.eval(() => document.getElementById('Combo2').focus());
      await page.key('Down');
      seen.after = await page.eval(sendingSeen);
      const ok = picked && !seen.formMoved && !seen.after.field && seen.after.said === '' &&
        (row.shared ? seen.sent.shared?.url === seen.address && seen.sent.shared?.title === seen.title
          : seen.sent.shared === null) &&
        (row.copied ? seen.sent.copied === seen.address : seen.sent.copied === null) &&
        seen.said === row.said && seen.role === 'status' && seen.field === row.field &&
        (!row.field || (seen.value === seen.address && seen.selected));
      return [ok, seen];
    });
  }
  // The address to copy by hand, at desktop and phone width.
  await page.eval(stubSending, { share: null, clipboard: 'reject' });
  await page.click('ShareLink');
  await sleep(300);
  await shot(page, 'share-desktop');
  await page.viewport(360, 740);
  if (page.framed) {
    await until('the page in its frame to be ready', () => page.eval(ready));
    await page.eval(stubSending, { share: null, clipboard: 'reject' });
    await page.click('ShareLink');
    await sleep(300);
  }
  await page.eval(() => document.getElementById('ShareAddress').scrollIntoView({ block: 'end' }));
  await shot(page, 'share-360x740');
  await page.viewport(900, 700);
}
