// The keys on the screen, for a tablet or a phone: digits, the signs an answer uses, the Hebrew
// letters as the Hebrew keyboard lays them out, the Latin letters, and the keys a lesson needs.
// Each key is the name a keyboard event gives for that key ("א", "7", "Enter"), and a press
// goes where the page's key events go: the codes come from the one translator of the tutor.
// A key takes no focus and moves no page: the pointer's press is the key, nothing after it.
'use strict';

const TutorTouchKeyboard = (() => {
  // The course's sign of pi, code 0xEF: the key π, as a keyboard's π, Alt+P or Alt+239 give it.
  const PI = 'π';
  const ROWS = {
    common: [
      ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0'],
      ['+', '-', '*', '/', '^', '=', '.', ',', '(', ')', PI],
    ],
    hebrew: [
      ['ק', 'ר', 'א', 'ט', 'ו', 'ן', 'ם', 'פ'],
      ['ש', 'ד', 'ג', 'כ', 'ע', 'י', 'ח', 'ל', 'ך', 'ף'],
      ['ז', 'ס', 'ב', 'ה', 'נ', 'מ', 'צ', 'ת', 'ץ'],
    ],
    latin: [
      ['q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p'],
      ['a', 's', 'd', 'f', 'g', 'h', 'j', 'k', 'l'],
      ['z', 'x', 'c', 'v', 'b', 'n', 'm'],
    ],
    // Keys with a name of the page's texts rather than a character of their own.
    bottom: [
      [{ action: 'letters', text: 'keyLetters', label: 'keyLettersLabel' }, { key: ' ', text: 'keySpace', wide: 3 },
        { key: 'Backspace', text: 'keyBackspace', wide: 2 }, { key: 'Enter', text: 'keyEnter', wide: 2 }],
      [{ key: 'q', text: 'keyLeave', wide: 1 }, { key: 'c', text: 'keyHint', wide: 1 }],
    ],
  };

  function keyElement(spec) {
    const key = typeof spec === 'string' ? { key: spec } : spec;
    const element = document.createElement('div');
    element.className = 'key';
    element.setAttribute('role', 'button');
    if (key.key !== undefined) element.dataset.key = key.key;
    if (key.action) element.dataset.action = key.action;
    if (key.text) element.dataset.text = key.text;
    if (key.text && key.label) element.dataset.label = key.label;
    if (key.wide) element.style.flexGrow = key.wide;
    if (!key.text) element.textContent = key.key;  // those with a text get it from relabel()
    return element;
  }

  function rowsElement(name, rows) {
    const group = document.createElement('div');
    group.className = 'key-group';
    group.dataset.group = name;
    for (const row of rows) {
      const line = document.createElement('div');
      line.className = 'key-row';
      for (const key of row) line.append(keyElement(key));
      group.append(line);
    }
    return group;
  }

  // Builds the keys into the container. press(name) is called once for each key pressed;
  // text(name) gives the page's text of a key that has one. Returns relabel(), for a change of
  // language.
  function build(container, { press, text }) {
    container.textContent = '';
    container.dir = 'ltr';  // the keys stand as on a keyboard, whatever the page's direction
    for (const name of ['common', 'hebrew', 'latin', 'bottom']) container.append(rowsElement(name, ROWS[name]));
    container.querySelector('[data-group=latin]').hidden = true;

    const relabel = () => {
      for (const element of container.querySelectorAll('[data-text]')) element.textContent = text(element.dataset.text);
      for (const element of container.querySelectorAll('[data-label]'))
        element.setAttribute('aria-label', text(element.dataset.label));
    };
    const switchLetters = () => {
      const hebrew = container.querySelector('[data-group=hebrew]');
      const latin = container.querySelector('[data-group=latin]');
      hebrew.hidden = !hebrew.hidden;
      latin.hidden = !hebrew.hidden;
      const switcher = container.querySelector('[data-action=letters]');
      switcher.dataset.text = hebrew.hidden ? 'keyLettersHebrew' : 'keyLetters';
      switcher.dataset.label = hebrew.hidden ? 'keyLettersHebrewLabel' : 'keyLettersLabel';
      relabel();
    };

    // The press is the pointer going down; its default (focus, the mouse events after a touch,
    // a selection) is kept from happening, and the keys take no touch gestures (the style).
    container.addEventListener('pointerdown', event => {
      event.preventDefault();
      const key = event.target.closest('.key');
      if (!key || !container.contains(key)) return;
      key.classList.add('down');
      setTimeout(() => key.classList.remove('down'), 120);
      if (key.dataset.action === 'letters') switchLetters();
      else press(key.dataset.key);
    });
    container.addEventListener('contextmenu', event => event.preventDefault());
    relabel();
    return { relabel };
  }

  return { build, ROWS, PI };
})();
