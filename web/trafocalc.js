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
  trafocalc = await createTrafocalc({
    decimalSeparator: document.documentElement.dataset.decimalSeparator || '.',
  });
  // Form_Load keeps the page's items as they are and selects the defaults;
  // a pick made while the WebAssembly loaded is then applied, not lost.
  const picked = lists.map((list) => list.selectedIndex);
  trafocalc._trafocalc_load();
  lists.forEach((list, i) => {
    if (picked[i] >= 0 && picked[i] !== list.selectedIndex) {
      list.selectedIndex = picked[i];
      trafocalc._trafocalc_click(i + 1);
    }
  });
} catch {
  // The .wasm blocked or refused: the page keeps the default case, says so,
  // and clears the results on a pick (first-paint.js).
  document.dispatchEvent(new Event('trafocalc-unavailable'));
}
if (trafocalc) {
  lists.forEach((list, i) => list.addEventListener('change', () => trafocalc._trafocalc_click(i + 1)));
  performance.mark('trafocalc-ready');
}

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without it the page still works; it only will not open offline.
  });
}
