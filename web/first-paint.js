// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// Runs before the page's first paint, ahead of everything else: the page comes
// with the default case written in, with a comma; this swaps in the browser's
// separator as the page is parsed, so no other is ever shown, and fits the
// layout to the font before it is first drawn. Until the
// WebAssembly takes over, a pick clears the results, which were not worked out
// for it, and if the calculation cannot run at all the page says so.
(() => {
  // The separator of the browser's first language, by the desktop's rule: a
  // language alone stands for its likely country, as "ar" for Egypt ("٫").
  // The digits stay Latin whatever the language writes, so a separator with a
  // digit in it is not usable (as in NumberText's UsableDecimalSeparator).
  function decimalSeparator() {
    try {
      const { language, region } =
        new Intl.Locale(navigator.languages[0] || navigator.language).maximize();
      const parts = new Intl.NumberFormat(`${language}-${region}`).formatToParts(1.5);
      const separator = parts.find((part) => part.type === 'decimal')?.value ?? '';
      return separator && !/[0-9]/.test(separator) ? separator : '.';
    } catch {
      return '.';
    }
  }

  const separator = decimalSeparator();
  // The glue module hands it to the WebAssembly.
  document.documentElement.dataset.decimalSeparator = separator;

  // Mutation callbacks run before the next paint, so every element is swapped
  // as the parser adds it, whatever the network's pace.
  function swap() {
    for (const control of document.querySelectorAll('[data-decimal]')) {
      const texts = control.localName === 'select' ? control.options : [control];
      for (const text of texts) {
        const from = text.localName === 'option' ? text.text : text.defaultValue;
        if (from.includes(',')) {
          if (text.localName === 'option') {
            text.text = from.replaceAll(',', separator);
          } else {
            text.defaultValue = from.replaceAll(',', separator);
          }
        }
      }
    }
  }
  // As the desktop window does: the smallest scale, at least one pixel for 15
  // twips, at which every caption fits its rectangle with the font in use.
  function fit() {
    const form = document.getElementById('Form1');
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

  // The probe comes last in the page, after every caption. Resize observers
  // report before the paint, at the start and whenever the font's size changes.
  let fitting = false;
  function parsed() {
    if (separator !== ',') {
      swap();
    }
    const probe = document.getElementById('fontProbe');
    if (probe && !fitting) {
      new ResizeObserver(fit).observe(probe);
      fitting = true;
    }
  }
  const parsing = new MutationObserver(parsed);
  parsing.observe(document, { childList: true, subtree: true, characterData: true });
  document.addEventListener('DOMContentLoaded', () => {
    parsed();
    parsing.disconnect();
  });

  const ready = () => performance.getEntriesByName('trafocalc-ready').length > 0;
  function unavailable() {
    const message = document.getElementById('Unavailable');
    if (message) {
      message.hidden = false;
    }
  }
  document.addEventListener('change', (event) => {
    if (!ready() && event.target.matches('#Form1 select')) {
      for (const box of document.querySelectorAll('#Form1 input')) {
        box.value = '';
      }
    }
  }, true);
  // A script that cannot load (the module, blocked) or a browser without
  // WebAssembly: the glue module never runs, or cannot calculate.
  window.addEventListener('error', (event) => {
    if (event.target instanceof HTMLScriptElement) {
      unavailable();
    }
  }, true);
  if (typeof WebAssembly !== 'object') {
    document.addEventListener('DOMContentLoaded', unavailable);
  }
  // The glue module says so where the WebAssembly itself fails.
  document.addEventListener('trafocalc-unavailable', unavailable);
})();
