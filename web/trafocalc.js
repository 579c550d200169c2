// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The page's glue, and nothing more: it loads Form1 compiled to WebAssembly
// with the browser's decimal separator (chosen by first-paint.js), lets it
// take over the page, which already shows the default case, passes each
// change of a list to it, and keeps the page for use offline. Every number,
// list item and result comes from the C++ code.
import createTrafocalc from './trafocalc-core.js';

const lists = [1, 2, 3, 4, 5].map((n) => document.getElementById(`Combo${n}`));
let trafocalc;
try {
  const started = await createTrafocalc({
    // The page's own comma where first-paint.js did not choose one: the
    // items shown then keep it.
    decimalSeparator: document.documentElement.dataset.decimalSeparator || ',',
  });
  // Form_Load keeps the page's items as they are and selects the defaults;
  // a pick made while the WebAssembly loaded is then applied, not lost.
  const picked = lists.map((list) => list.selectedIndex);
  started._trafocalc_load();
  // The lists come disabled, so that with no script no pick can be made;
  // first-paint.js enables them as they are parsed. Should it not have run
  // (refused by the CSP where a host rewrote the page, or failed in an old
  // engine), they are enabled here, with the autofocus it would have given,
  // unless the user chose a place.
  lists.forEach((list) => {
    if (list.disabled) {
      list.disabled = false;
      const focused = document.activeElement;
      if (list.hasAttribute('data-autofocus') && (!focused || focused === document.body)) {
        list.focus();
      }
    }
  });
  // Without first-paint.js no case was read from the address, nor will
  // picks be written to it: an address naming a case the lists do not show
  // is put back to the bare one, so that a bookmark never sends a case that
  // was not seen.
  if (!document.documentElement.hasAttribute('data-decimal-separator') && location.search) {
    try {
      history.replaceState(history.state, '', location.pathname + location.hash);
    } catch {
      // An address the browser will not change (a sandboxed frame): it stays.
    }
  }
  lists.forEach((list, i) => {
    if (picked[i] >= 0 && picked[i] !== list.selectedIndex) {
      list.selectedIndex = picked[i];
      started._trafocalc_click(i + 1);
    }
  });
  // Only a module that has started calculates: one that failed on the way
  // leaves the page to first-paint.js, which clears the results on a pick.
  trafocalc = started;
} catch {
  // The .wasm blocked or refused, or the start failed: the page keeps the
  // default case, says so, and clears the results on a pick (first-paint.js).
  document.dispatchEvent(new Event('trafocalc-unavailable'));
}
if (trafocalc) {
  lists.forEach((list, i) => list.addEventListener('change', () => trafocalc._trafocalc_click(i + 1)));
  // A page back from the back/forward cache may have its lists or boxes reset
  // (WebKit resets the boxes, after this event) with no change event: the
  // results are worked out again from the lists shown, now and a task later.
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) {
      trafocalc._trafocalc_click(1);
      setTimeout(() => trafocalc._trafocalc_click(1));
    }
  });
  performance.mark('trafocalc-ready');
}

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without it the page still works; it only will not open offline.
  });
}
