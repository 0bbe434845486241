// The keys on the screen, for a tablet or a phone: digits, the signs an answer uses, the Hebrew
// letters as the Hebrew keyboard lays them out, the Latin letters, and the keys a lesson needs.
// Each key is the name a keyboard event gives for that key ("א", "7", "Enter"), and a press
// goes where the page's key events go: the codes come from the one translator of the tutor. The
// hint and leave keys give the question's command whatever is typed.
//
// A key is a button. A tap takes no focus and moves no page: the pointer's press is the key, and
// the click after it is not a second press; a click alone (assistive technology, Enter or Space on
// a key that has the focus) is the press. The keys are one stop of the Tab order, the arrow keys
// moving among them, and they stand in the page's order where the layout shows them, so that the
// focus follows the reading order.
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
      [{ command: 'q', text: 'keyLeave', wide: 1 }, { command: 'c', text: 'keyHint', wide: 1 }],
    ],
  };

  let handlers = { press: () => {}, command: () => {} };
  let textOf = key => key;

  function keyElement(spec) {
    const key = typeof spec === 'string' ? { key: spec } : spec;
    const element = document.createElement('button');
    element.type = 'button';
    element.className = 'key';
    element.tabIndex = -1;
    if (key.key !== undefined) element.dataset.key = key.key;
    if (key.action) element.dataset.action = key.action;
    if (key.command) element.dataset.command = key.command;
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

  // The keys that can be pressed now, row by row.
  function shownRows(container) {
    return [...container.querySelectorAll('.key-row')]
      .map(row => [...row.querySelectorAll('.key')].filter(key => key.offsetParent !== null &&
        getComputedStyle(key).visibility !== 'hidden'))
      .filter(row => row.length);
  }

  // The arrow keys among the keys: along a row, and to the nearest key of the row above or below.
  function moveFocus(container, event) {
    const rows = shownRows(container);
    const r = rows.findIndex(row => row.includes(document.activeElement));
    if (r < 0) return;
    const k = rows[r].indexOf(document.activeElement);
    let next = null;
    if (event.key === 'ArrowRight') next = rows[r][Math.min(k + 1, rows[r].length - 1)];
    else if (event.key === 'ArrowLeft') next = rows[r][Math.max(k - 1, 0)];
    else if (event.key === 'Home') next = rows[r][0];
    else if (event.key === 'End') next = rows[r][rows[r].length - 1];
    else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      const to = rows[event.key === 'ArrowUp' ? Math.max(r - 1, 0) : Math.min(r + 1, rows.length - 1)];
      const middle = element => {
        const box = element.getBoundingClientRect();
        return box.left + box.width / 2;
      };
      const x = middle(document.activeElement);
      next = to.reduce((best, key) => (Math.abs(middle(key) - x) < Math.abs(middle(best) - x) ? key : best));
    } else return;
    event.preventDefault();
    takeTabStop(container, next);
    next.focus();
  }

  // The keys after the part of the page that the layout shows them after (the style's
  // --keys-follow: the screen, or the controls beside it), the focus kept.
  function place(container) {
    const follows = document.getElementById(getComputedStyle(container).getPropertyValue('--keys-follow').trim());
    if (!follows || follows.nextElementSibling === container) return;
    const focused = container.contains(document.activeElement) ? document.activeElement : null;
    follows.after(container);
    if (focused) focused.focus({ preventScroll: true });
  }

  function takeTabStop(container, key) {
    for (const other of container.querySelectorAll('.key')) other.tabIndex = other === key ? 0 : -1;
  }

  // The key that holds the Tab stop is one that can be pressed.
  function keepTabStop(container) {
    const rows = shownRows(container);
    if (!rows.length) return;
    const holder = container.querySelector('.key[tabindex="0"]');
    if (!holder || !rows.some(row => row.includes(holder))) takeTabStop(container, rows[0][0]);
  }

  // Builds the keys into the container; text(name) gives the page's text of a key that has one.
  // Returns relabel(), for a change of language.
  function build(container, { text }) {
    textOf = text;
    container.textContent = '';
    container.dir = 'ltr';  // the keys stand as on a keyboard, whatever the page's direction
    for (const name of ['common', 'hebrew', 'latin', 'bottom']) container.append(rowsElement(name, ROWS[name]));
    container.querySelector('[data-group=latin]').hidden = true;
    container.querySelector('.key').tabIndex = 0;

    const switchLetters = () => {
      const hebrew = container.querySelector('[data-group=hebrew]');
      const latin = container.querySelector('[data-group=latin]');
      hebrew.hidden = !hebrew.hidden;
      latin.hidden = !hebrew.hidden;
      const switcher = container.querySelector('[data-action=letters]');
      switcher.dataset.text = hebrew.hidden ? 'keyLettersHebrew' : 'keyLetters';
      switcher.dataset.label = hebrew.hidden ? 'keyLettersHebrewLabel' : 'keyLettersLabel';
      relabel();
      keepTabStop(container);
    };
    const pressKey = key => {
      key.classList.add('down');
      setTimeout(() => key.classList.remove('down'), 120);
      if (key.dataset.action === 'letters') switchLetters();
      else if (key.dataset.command) handlers.command(key.dataset.command);
      else handlers.press(key.dataset.key);
    };

    // A pointer's press is the key: its default (focus, a selection) is kept from happening, and
    // the keys take no touch gestures (the style). The click that follows it is no press.
    let pressedByPointer = null;
    container.addEventListener('pointerdown', event => {
      event.preventDefault();
      const key = event.target.closest('.key');
      pressedByPointer = key && container.contains(key) ? key : null;
      if (pressedByPointer) pressKey(pressedByPointer);
    });
    container.addEventListener('pointercancel', () => { pressedByPointer = null; });
    container.addEventListener('click', event => {
      const key = event.target.closest('.key');
      const byPointer = pressedByPointer;
      pressedByPointer = null;
      if (!key || !container.contains(key) || key === byPointer) return;
      pressKey(key);
    });
    container.addEventListener('keydown', event => moveFocus(container, event));
    container.addEventListener('focusin', event => {
      if (event.target.classList.contains('key')) takeTabStop(container, event.target);
    });
    container.addEventListener('contextmenu', event => event.preventDefault());
    place(container);
    window.addEventListener('resize', () => place(container));
    relabel();
    return { relabel };
  }

  function relabel(container = document.getElementById('touch-keyboard'), text = textOf) {
    textOf = text;
    for (const element of container.querySelectorAll('[data-text]')) element.textContent = text(element.dataset.text);
    for (const element of container.querySelectorAll('[data-label]'))
      element.setAttribute('aria-label', text(element.dataset.label));
  }

  // What a press does: press(name) for a key, command(letter) for the hint and leave keys.
  function connect(given) { handlers = given; }

  // The hint and leave keys stand only while the tutor takes its commands.
  function showCommands(container, shown) {
    for (const key of container.querySelectorAll('[data-command]')) key.classList.toggle('unused', !shown);
    keepTabStop(container);
  }

  return { build, relabel, connect, showCommands, ROWS, PI };
})();
