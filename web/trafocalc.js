// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The page's glue, and nothing more: it fits the layout to the font, loads
// Form1 compiled to WebAssembly with the browser's decimal separator, passes
// each change of a list to it, and keeps the page for use offline. Every
// number, list item and result comes from the C++ code.
import createTrafocalc from './trafocalc-core.js';

const form = document.getElementById('Form1');

// As the desktop window does: the smallest scale, at least one pixel for 15
// twips, at which every caption fits its rectangle with the font in use.
function fit() {
  let pixelsPerTwip = 1 / 15;
  const text = document.createRange();
  for (const caption of form.querySelectorAll('[data-fit]')) {
    const [width, height] = caption.dataset.fit.split(' ').map(Number);
    text.selectNodeContents(caption);
    const need = text.getBoundingClientRect();
    const style = getComputedStyle(caption);
    const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const lineHeight = parseFloat(style.lineHeight) || need.height;
    pixelsPerTwip = Math.max(pixelsPerTwip, (need.width + padding) / width, lineHeight / height);
  }
  form.style.setProperty('--twip', `${pixelsPerTwip}px`);
}

// The separator of the browser's first language, by the desktop's rule: a
// language alone stands for its likely country, as "ar" for Egypt ("٫"). The
// digits stay Latin whatever the language writes.
function decimalSeparator() {
  try {
    const { language, region } =
      new Intl.Locale(navigator.languages[0] || navigator.language).maximize();
    const parts = new Intl.NumberFormat(`${language}-${region}`).formatToParts(1.5);
    return parts.find((part) => part.type === 'decimal')?.value ?? '.';
  } catch {
    return '.';
  }
}

// The observer fits once at the start, before the first paint, and again
// whenever the font's size changes.
new ResizeObserver(fit).observe(document.getElementById('fontProbe'));

const trafocalc = await createTrafocalc({ decimalSeparator: decimalSeparator() });
trafocalc._trafocalc_load();
for (let list = 1; list <= 5; ++list) {
  document.getElementById(`Combo${list}`)
    .addEventListener('change', () => trafocalc._trafocalc_click(list));
}
performance.mark('trafocalc-ready');

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without it the page still works; it only will not open offline.
  });
}
