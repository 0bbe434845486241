// Every text the page shows, one table a language: Hebrew first, English second. A text is a
// string, where {name} stands for a value the page fills in, or a function of the values.
'use strict';

const TutorTexts = (() => {
  const he = {
    lang: 'he',
    dir: 'rtl',
    otherLanguage: 'English',
    otherLanguageLabel: 'Switch the page to English',
    title: 'מורה למתמטיקה',
    screenLabel: 'מסך המורה',
    consoleLabel: 'הודעות המורה',
    messagesLabel: 'פירוט העצירה',
    filesLabel: 'קורס וציונים',
    description: 'מורה למתמטיקה לבגרות 4–5 יחידות: תרגול, רמזים ופתרונות, ויומן ציונים',
    screenTextLabel: 'הטקסט שעל המסך',

    loading: 'טוען את המורה…',
    playing: 'תורך: הקלידו במקלדת (כשהמסך מסומן; לחצו עליו או הגיעו אליו ב-Tab).',
    playingTouch: 'תורך: הקלידו במקשים שבדף.',
    pause: 'רגע, המורה מראה משהו…',
    ended: 'השיעור הסתיים. לחצו "התחלה מחדש" כדי להתחיל שוב.',
    stopped: 'המורה נעצר: {cause}. (קוד יציאה {status})',
    noScreen: 'לא ניתן לפתוח את המסך בדפדפן הזה.',
    cannotRun: 'המורה אינו יכול לפעול בדפדפן הזה.',
    starting: 'מתחיל מחדש…',

    startAgain: 'התחלה מחדש',
    showKeyboard: 'מקלדת על המסך',
    showText: 'טקסט המסך',
    fullScreen: 'מסך מלא',
    confirmYes: 'כן, להמשיך',
    confirmNo: 'לא, לחזור לפרק',
    askStartAgain: 'פרק באמצע: להתחיל מחדש? מה שנעשה בפרק הזה לא יישמר.',
    askSwitch: 'פרק באמצע: לעבור לקורס אחר? מה שנעשה בפרק הזה לא יישמר.',
    switchCourse: 'מעבר לקורס',
    course: 'קורס:',
    loadedCourse: 'קורס שנטען: {name}',
    // The bundled courses' names on the page; a course not named here is shown by its folder's name.
    courseNames: { sample: '4–5 יחידות', '5-unit': '5 יחידות' },
    loadCourse: 'טעינת קורס אחר…',
    toStudio: 'הסטודיו: כתיבת קורס',
    downloadGrades: 'הורדת קובץ הציונים',
    restoreGrades: 'שחזור קובץ ציונים…',
    restoreAnyway: 'לשחזר בכל זאת',

    stillLoading: 'המורה עדיין נטען.',
    noGrades: 'עדיין אין קובץ ציונים: המורה יוצר אותו אחרי מסך הפתיחה.',
    notGrades: '{name} אינו קובץ ציונים: קובץ ציונים הוא הקובץ בן 60 הבתים שהמורה שומר ליד הקורס, ' +
      'ובקובץ הזה {size} בתים. אפשר לשחזר אותו בכל זאת, והמורה יקרא ממנו מה שיש בו.',
    tooLarge: '{name} אינו קובץ ציונים: קובץ ציונים הוא הקובץ בן 60 הבתים שהמורה שומר ליד הקורס.',
    notWhole: ({ names, count }) => `זה אינו קורס שלם: ${count === 1 ? 'חסר' : 'חסרים'} ${names}.`,
    twice: 'זה יותר מקורס אחד: {names} הגיעו פעמיים.',
    zipUnread: 'לא ניתן לקרוא את {name}: {reason}.',
    courseTooLarge: '{name} גדול מדי לקורס ({size} מגה-בתים; קורס שלם קטן בהרבה מ-{limit} מגה-בתים), ולכן לא נטען.',
    noStorage: 'הדפדפן הזה אינו שומר נתונים לדף: הציונים נשמרים רק כל עוד הדף פתוח.',
    storageFailed: 'שמירת הנתונים בדפדפן נכשלה: {error}',

    // The record of progress: each save of the grade book with its subjects' grades.
    showProgress: 'התקדמות',
    closeProgress: 'סגירה',
    progressTitle: 'התקדמות: ציון כל נושא בכל שמירה',
    progressChart: 'תרשים של ציון כל נושא לאורך השמירות; הטבלה שמתחתיו מפרטת אותו',
    progressSaved: 'נשמר',
    progressSubject: 'נושא {n}',
    progressNone: 'עדיין לא נשמרו ציונים',

    help: [
      'המקלדת פונה למורה כשהמסך מסומן במסגרת צהובה; Tab יוצא ממנו לכפתורי הדף ו-Shift+Tab חוזר. ' +
        'בתפריט בוחרים בספרה אחת; תשובה מסתיימת ב-Enter, ו-Backspace מוחק. <kbd>q</kbd> במקום תשובה ' +
        'יוצא מהפרק, <kbd>c</kbd> קונה רמז ב-5 נקודות. את סימן π מקלידים ב-Alt+P, ב-Alt+239 ' +
        'במקשי המספרים או במקש π שבמקלדת על המסך. Alt+Enter עובר למסך מלא.',
      'קורס נטען מעשרת הקבצים שלו (<span dir="ltr">f_tab.dat, ftx1.que … ftx5.que, forward1.pic, wolf.pic, ' +
        'blank.pic, end.pic</span>) או מקובץ zip שלהם. הציונים נשמרים בדפדפן הזה, יומן ציונים לכל קורס.',
    ],

    helpTitle: 'עזרה: המקשים והקורסים',
    keyLeave: 'q · יציאה מהפרק',
    keyHint: 'c · רמז (5 נקודות)',
    keySpace: 'רווח',
    keyBackspace: 'מחיקה',
    keyEnter: 'Enter',
    keyLetters: 'abc',
    keyLettersLabel: 'אותיות לטיניות',
    keyLettersHebrew: 'אבג',
    keyLettersHebrewLabel: 'אותיות עבריות',
    keyboardLabel: 'מקלדת על המסך',

    // Why the tutor stopped, by its exit status; {file} is the file named in the report.
    causes: {
      2: 'הקובץ {file} חסר בקורס',
      3: 'התיקייה של {file} אינה קיימת',
      4: 'יותר מדי קבצים פתוחים',
      5: 'אין גישה לקובץ {file}: הוא לקריאה בלבד או שאינו קובץ',
      100: 'הקובץ {file} קצר מדי: הוא פגום או קטוע',
      101: 'לא ניתן לכתוב את {file}: האחסון מלא',
      103: 'לא ניתן לפתוח את הקובץ {file}',
      other: 'שגיאת קלט/פלט בקובץ {file}',
    },
    someFile: 'של הקורס',
    zip: {
      noInflate: 'הדפדפן הזה אינו פותח קבצים דחוסים; טענו את הקבצים עצמם',
      notZip: 'זה אינו קובץ zip',
      tooLarge: 'קובץ zip בגודל כזה אינו נקרא כאן',
      tooMuch: 'הקבצים שבו גדולים מכל קורס',
      cutShort: 'קובץ ה-zip קטוע',
      directoryDamaged: 'תוכן העניינים של קובץ ה-zip פגום',
      encrypted: '{entry} מוצפן',
      entryDamaged: '{entry} פגום',
      entryCutShort: '{entry} קטוע',
      method: '{entry} דחוס בשיטה שאינה נקראת כאן',
      checksum: '{entry} פגום (סכום הביקורת שלו שונה)',
      longerThanClaimed: '{entry} נפתח לגודל רב מזה שקובץ ה-zip רושם לו',
    },
  };

  const en = {
    lang: 'en',
    dir: 'ltr',
    otherLanguage: 'עברית',
    otherLanguageLabel: 'העברת הדף לשפה עברית',
    title: 'Mathematics tutor',
    screenLabel: 'The tutor\'s screen',
    consoleLabel: 'The tutor\'s console',
    messagesLabel: 'Why the tutor stopped',
    filesLabel: 'Course and grades',
    description: 'A mathematics tutor for the 4–5 unit matriculation: practice, hints and worked solutions, and a grade book',
    screenTextLabel: 'The text on the screen',

    loading: 'Loading the tutor…',
    playing: 'Your turn: type on the keyboard (while the screen has the focus: click it or Tab to it).',
    playingTouch: 'Your turn: type with the keys on the page.',
    pause: 'A moment, the tutor is showing you something…',
    ended: 'The lesson is over. Press "Start again" to play once more.',
    stopped: 'The tutor stopped: {cause}. (exit status {status})',
    noScreen: 'The screen could not be opened in this browser.',
    cannotRun: 'The tutor could not run in this browser.',
    starting: 'Starting again…',

    startAgain: 'Start again',
    showKeyboard: 'Keyboard on the screen',
    showText: 'Screen text',
    fullScreen: 'Full screen',
    confirmYes: 'Yes, go on',
    confirmNo: 'No, back to the chapter',
    askStartAgain: 'A chapter is in progress: start again? What was done in this chapter is not kept.',
    askSwitch: 'A chapter is in progress: switch to another course? What was done in this chapter is not kept.',
    switchCourse: 'Switch course',
    course: 'Course:',
    loadedCourse: 'Loaded course: {name}',
    courseNames: { sample: '4–5 units', '5-unit': '5 units' },
    loadCourse: 'Load another course…',
    toStudio: 'The studio: write a course',
    downloadGrades: 'Download the grades file',
    restoreGrades: 'Restore a grades file…',
    restoreAnyway: 'Restore it all the same',

    stillLoading: 'The tutor is still loading.',
    noGrades: 'There is no grades file yet: the tutor makes it after its title screen.',
    notGrades: '{name} is not a grades file: a grades file is the 60-byte file the tutor keeps beside the ' +
      'course, and this one has {size} bytes. You may restore it all the same; the tutor reads what it holds.',
    tooLarge: '{name} is not a grades file: a grades file is the 60-byte file the tutor keeps beside the course.',
    notWhole: ({ names, count }) => `That is not a whole course: ${names} ${count === 1 ? 'is' : 'are'} missing.`,
    twice: 'That is more than one course: {names} came twice.',
    zipUnread: '{name} could not be read: {reason}.',
    courseTooLarge: '{name} is too large for a course ({size} MB; a whole course is far below {limit} MB), so it was not loaded.',
    noStorage: 'This browser keeps no storage for the page: the grades last only while it is open.',
    storageFailed: 'The browser\'s storage failed: {error}',

    showProgress: 'Progress',
    closeProgress: 'Close',
    progressTitle: 'Progress: each subject\'s grade at each save',
    progressChart: 'A chart of each subject\'s grade over the saves; the table under it lists them',
    progressSaved: 'Saved',
    progressSubject: 'Subject {n}',
    progressNone: 'No grades saved yet',

    help: [
      'The keys go to the tutor while the screen has its yellow frame; Tab leaves it for the page\'s controls, ' +
        'Shift+Tab comes back. Menus take one digit; an answer ends with Enter, Backspace erases; <kbd>q</kbd> as the answer ' +
        'leaves the chapter, <kbd>c</kbd> buys a hint for 5 points. The sign of pi is Alt+P, Alt+239 on the ' +
        'keypad, or the π key of the keyboard on the screen. Alt+Enter switches to full screen.',
      'A course is loaded as its ten files (f_tab.dat, ftx1.que … ftx5.que, forward1.pic, wolf.pic, ' +
        'blank.pic, end.pic) or as a zip of them. The grades are kept in this browser, one grade book for ' +
        'each course.',
    ],

    helpTitle: 'Help: the keys and the courses',
    keyLeave: 'q · leave the chapter',
    keyHint: 'c · buy a hint (5 points)',
    keySpace: 'space',
    keyBackspace: 'erase',
    keyEnter: 'Enter',
    keyLetters: 'abc',
    keyLettersLabel: 'Latin letters',
    keyLettersHebrew: 'אבג',
    keyLettersHebrewLabel: 'Hebrew letters',
    keyboardLabel: 'Keyboard on the screen',

    causes: {
      2: '{file} is missing from the course',
      3: 'the folder of {file} is missing',
      4: 'too many files are open',
      5: '{file} cannot be used: it is read-only or not a file',
      100: '{file} is too short: it is damaged or cut short',
      101: '{file} could not be written: the storage is full',
      103: '{file} could not be opened',
      other: 'an input/output error in {file}',
    },
    someFile: 'a file of the course',
    zip: {
      noInflate: 'this browser cannot unpack compressed zip entries; load the files themselves',
      notZip: 'it is not a zip archive',
      tooLarge: 'zip archives of that size are not read here',
      tooMuch: 'its files are larger than any course',
      cutShort: 'the zip archive is cut short',
      directoryDamaged: 'the zip archive\'s directory is damaged',
      encrypted: '{entry} is encrypted',
      entryDamaged: 'the zip entry {entry} is damaged',
      entryCutShort: 'the zip entry {entry} is cut short',
      method: '{entry} is packed in a way not read here',
      checksum: '{entry} is damaged (its check sum differs)',
      longerThanClaimed: '{entry} unpacks to more than the size its archive gives it',
    },
  };

  const tables = { he, en };

  // The text of a key in a table (a dotted path for the nested ones), with its values filled in.
  function text(table, key, values = {}) {
    let entry = table;
    for (const part of key.split('.')) entry = entry === undefined ? undefined : entry[part];
    if (typeof entry === 'function') return entry(values);
    if (typeof entry !== 'string') return key;
    return entry.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
  }

  // The page's language: the one chosen on the page, else the browser's first of Hebrew and
  // English, else Hebrew.
  const LANGUAGE_KEY = 'tutor-language';
  function storedLanguage() {
    try {
      return window.localStorage.getItem(LANGUAGE_KEY);
    } catch (err) {
      return null;  // storage the browser denies the page
    }
  }
  function firstLanguage() {
    const stored = storedLanguage();
    if (tables[stored]) return stored;
    for (const tag of navigator.languages || [navigator.language || '']) {
      const base = String(tag).toLowerCase().split('-')[0];
      if (base === 'he' || base === 'iw') return 'he';
      if (base === 'en') return 'en';
    }
    return 'he';
  }
  function keepLanguage(language) {
    try {
      window.localStorage.setItem(LANGUAGE_KEY, language);
    } catch (err) {
      // the choice lasts while the page is open
    }
  }
  const touchScreen = () => window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;

  // A page's own texts in the language, where they stand in the document (the studio's page
  // gives its own tables).
  function applyTexts(doc, language, from = tables) {
    const table = from[language];
    const t = key => text(table, key);
    doc.documentElement.lang = table.lang;
    doc.documentElement.dir = table.dir;
    for (const element of doc.querySelectorAll('[data-text]')) element.textContent = t(element.dataset.text);
    for (const element of doc.querySelectorAll('[data-text-label]'))
      element.setAttribute('aria-label', t(element.dataset.textLabel));
    for (const element of doc.querySelectorAll('[data-text-content]'))
      element.setAttribute('content', t(element.dataset.textContent));
    const help = doc.getElementById('help');
    if (help) {
      help.textContent = '';
      for (const paragraph of table.help) {
        const p = doc.createElement('p');
        p.innerHTML = paragraph;  // the page's own texts, with their <kbd> marks
        help.append(p);
      }
    }
  }

  // Before the first paint: the language and direction of the page, and whether it is for touch
  // (head), then its texts and the keys on the screen (the end of the body), so that nothing
  // moves once shown.
  function settleDocument(root) {
    const table = tables[firstLanguage()];
    root.lang = table.lang;
    root.dir = table.dir;
    if (touchScreen()) root.classList.add('touch');
  }
  function settleBody(doc) {
    applyTexts(doc, firstLanguage());
    const keys = doc.getElementById('touch-keyboard');
    TutorTouchKeyboard.build(keys, { text: key => text(tables[firstLanguage()], key) });
    if (touchScreen()) {
      keys.dataset.touch = 'yes';
      keys.hidden = false;
      doc.getElementById('show-keyboard').setAttribute('aria-pressed', 'true');
      doc.body.classList.add('with-keys');
    }
    doc.getElementById('status').textContent = text(tables[firstLanguage()], 'loading');
    doc.getElementById('full-screen').hidden = !doc.fullscreenEnabled;
    doc.getElementById('screen').focus({ preventScroll: true });
  }

  return { tables, text, firstLanguage, keepLanguage, applyTexts, settleDocument, settleBody };
})();
