// SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
// SPDX-License-Identifier: MIT

// The page's side of WebControls (web/WebControls.cpp): the few DOM operations
// Form1 needs, linked into the WebAssembly's JavaScript by emcc --js-library.
// Controls are found by their names, which are the elements' ids.

mergeInto(LibraryManager.library, {
  trafocalc_append_options: function (list, texts, size) {
    const items = UTF8ToString(texts, size).split('\n');
    items.pop(); // after the last newline
    const options = document.createDocumentFragment();
    for (const text of items) {
      options.appendChild(new Option(text));
    }
    document.getElementById('Combo' + list).appendChild(options);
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
