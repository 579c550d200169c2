// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The page's side of WebControls (web/WebControls.cpp): the few DOM operations
// Form1 needs, linked into the WebAssembly's JavaScript by emcc --js-library.
// Controls are found by their names, which are the elements' ids.

mergeInto(LibraryManager.library, {
  // The page comes with the lists filled: items already there as given are
  // kept, so taking over changes nothing on screen, the focus included.
  trafocalc_set_options: function (list, texts, size) {
    const items = UTF8ToString(texts, size).split('\n');
    items.pop(); // after the last newline
    const select = document.getElementById('Combo' + list);
    const shown = Array.from(select.options, (option) => option.text);
    if (shown.length === items.length && shown.every((text, i) => text === items[i])) {
      return;
    }
    select.replaceChildren(...items.map((text) => new Option(text)));
  },

  trafocalc_select_option: function (list, index) {
    document.getElementById('Combo' + list).selectedIndex = index;
  },

  trafocalc_selected_option: function (list) {
    return document.getElementById('Combo' + list).selectedIndex;
  },

  trafocalc_set_box_text: function (box, text, size) {
    document.getElementById('Text' + box).value = UTF8ToString(text, size);
  },

  // The glue module hands the separator over when it creates the module.
  trafocalc_decimal_separator: function (buffer, size) {
    return stringToUTF8(Module['decimalSeparator'] || '.', buffer, size);
  },
});
