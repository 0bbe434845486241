// Every text the studio's page shows, one table a language: Hebrew first, English second, as the
// pupils' page keeps its own (page-texts.js, whose way of choosing the language, and whose words
// for a damaged zip, the studio shares). A text is a string, where {name} stands for a value the
// page fills in, or a function of the values.
'use strict';

const StudioTexts = (() => {
  const he = {
    lang: 'he',
    dir: 'rtl',
    otherLanguage: 'English',
    otherLanguageLabel: 'Switch the page to English',
    title: 'הסטודיו: כתיבת קורס',
    description: 'כתיבת קורס למורה למתמטיקה בדפדפן: המקור, הבדיקה, כל מסך כפי שהוא נכתב, והקורס הבנוי לתלמידים',
    toPupils: 'לדף התלמידים',
    mainLabel: 'הסטודיו',

    coursesLabel: 'הקורסים בדפדפן הזה',
    course: 'קורס:',
    rename: 'שינוי שם…',
    renameLabel: 'השם החדש:',
    renameYes: 'שמירת השם',
    cancel: 'ביטול',
    remove: 'מחיקה…',
    askDelete: 'למחוק מהדפדפן הזה את הקורס "{name}", את המקור שלו ואת התמונות שלו?',
    deleteYes: 'כן, למחוק',
    deleteNo: 'לא, להשאיר',
    nameTaken: 'כבר יש קורס בשם "{name}".',
    newName: 'קורס חדש',

    openLabel: 'פתיחה',
    newCourse: 'קורס חדש מהתבנית',
    openSource: 'מקור (.toml) ותמונות…',
    openFolder: 'תיקייה של מקור…',
    openBuilt: 'קורס בנוי (zip או עשרת הקבצים)…',
    bundledLabel: 'קורס מצורף:',
    openBundled: 'פתיחת הקורס המצורף',
    bundledNames: { 'sample-course': '4–5 יחידות', 'five-unit-course': '5 יחידות' },

    keepLabel: 'הורדה, הדפסה וניגון',
    downloadSource: 'הורדת המקור (.toml)',
    downloadZip: 'הורדת הקורס הבנוי (zip)',
    printSheet: 'הדפסת דף הגהה',
    play: 'ניגון הקורס',

    editorLabel: 'מקור הקורס',
    checkLabel: 'בדיקת הקורס',
    checking: 'בודק…',
    lineOf: 'שורה {line}',
    courseWhole: 'הקורס כולו',

    previewLabel: 'המסך של השורה',
    previewOf: 'המסך: {screen}',
    previewNone: 'אין מסך לשורה הזאת; מוצג המסך האחרון',
    screensLabel: 'מסכי הקורס:',
    wrongReply: 'התשובה השגויה במסך התיקון:',
    tryLabel: 'ניסיון תשובה לשאלה {question}:',
    tryNone: 'ניסיון תשובה (הסמן בשאלה):',
    tryButton: 'ניסיון',
    tryNoQuestion: 'הציבו את הסמן בשאלה, או בחרו אותה ברשימה, כדי לנסות תשובה לה.',
    accepted: 'המורה מקבל את התשובה.',
    refused: 'המורה אינו מקבל את התשובה.',
    screenNames: {
      title: 'מסך הפתיחה', intro1: 'הקדמה, מסך 1', intro2: 'הקדמה, מסך 2', menu: 'תפריט הנושאים',
      menuOf: 'תפריט נושא {n}', question: 'שאלה {n}', correction: 'תיקון {n}', hint: 'רמז {n}',
      reportOf: 'דוח נושא {n}', report: 'הדוח הכללי',
    },

    engineLoading: 'טוען את כלי הקורס…',
    engineFailed: 'כלי הקורס אינו נטען בדפדפן הזה ({error}); המקור נשמר כפי שהוא נכתב.',
    saved: 'נשמר בדפדפן.',
    noStorage: 'הדפדפן הזה אינו שומר נתונים לדף: הורידו את המקור לפני שסוגרים אותו.',
    storageFailed: 'השמירה בדפדפן נכשלה ({error}): הורידו את המקור כדי לא לאבד אותו.',
    readFailed: 'הקורס "{name}" לא נקרא מהאחסון ({error}); העותק השמור נשאר כפי שהוא.',
    opened: 'נפתח "{name}".',
    notUtf8: '{name} אינו טקסט UTF-8: שמרו אותו בקידוד UTF-8 ופתחו שוב.',
    notOpened: '{name} לא נפתח: {why}',
    tooLarge: '{name} גדול מדי ({size} מגה-בתים; {kind} שלם קטן בהרבה מ-{limit} מגה-בתים), ולכן לא נפתח.',
    aSource: 'מקור של קורס',
    aCourse: 'קורס בנוי',
    oneSource: 'בחרו קובץ מקור אחד (.toml), ולצדו את התמונות שלו.',
    zipUnread: 'לא ניתן לקרוא את {name}: {reason}.',
    dumpFailed: 'הקורס הבנוי לא נקרא: {error}',
    notBuilt: 'במקור יש שגיאות, ולכן הקורס אינו נבנה: תקנו את השורות המסומנות.',
    bundledFailed: 'הקורס המצורף לא נטען ({error}).',

    playTitle: 'הקורס בדף התלמידים',
    playNote: 'המורה מנגן את הקורס כפי שהוא עכשיו; שום דבר לא הורד, והציונים של התלמידים לא נגעו.',
    closePlay: 'סגירה',

    proofTitle: 'דף הגהה: {name}',
    proofChapter: 'פרק {c} בנושא {s}',
    proofQuestion: 'שאלה {place}',
    proofScreens: { question: 'השאלה', correction: 'התיקון', hint: 'הרמז' },
    answerKey: 'מפתח התשובות',
    proofMaking: 'מכין את דף ההגהה…',

    // The editor's search and its other boxes, in the editor's own phrases.
    editorPhrases: {
      'Search:': 'חיפוש:', '(Use /re/ syntax for regexp search)': '(ביטוי רגולרי בין קווים נטויים: /ביטוי/)',
      'Replace:': 'החלפה:', 'Replace all:': 'החלפת הכול:', 'With:': 'ב:', 'Replace with:': 'להחליף ב:',
      'Replace?': 'להחליף?', Yes: 'כן', No: 'לא', All: 'הכול', Stop: 'עצירה',
      'Jump to line:': 'מעבר לשורה:', '(Use line:column or scroll% syntax)': '(שורה:עמודה, או אחוז של גלילה%)',
    },

    helpTitle: 'עזרה: הסטודיו',
    help: [
      'המקור נשמר בדפדפן הזה תוך כדי הקלדה, כל קורס בשמו. הבדיקה מסמנת כל בעיה בשורה שלה, ' +
        'במילים של <span dir="ltr">coursetool check</span>, ושורת הסיכום עומדת מתחת לעורך. ' +
        '<kbd>Ctrl+F</kbd> מחפש בעורך, <kbd>Alt+G</kbd> עובר לשורה, ו-<kbd>Tab</kbd> יוצא מהעורך לשאר הדף.',
      'המסך שליד העורך הוא המסך של השורה שהסמן בה: שאלה, התיקון שלה (אחרי התשובה השגויה שבתיבה), ' +
        'הרמז, התפריטים, ההקדמה והדוחות — כפי שהמורה מצייר אותם. הקורס הבנוי שמורידים הוא הקורס ' +
        'שדף התלמידים טוען ב"טעינת קורס אחר…".',
    ],
  };

  const en = {
    lang: 'en',
    dir: 'ltr',
    otherLanguage: 'עברית',
    otherLanguageLabel: 'העברת הדף לשפה עברית',
    title: 'The studio: write a course',
    description: 'Write a course of the mathematics tutor in the browser: its source, its check, every screen as it is typed, and the built course for the pupils',
    toPupils: 'To the pupils\' page',
    mainLabel: 'The studio',

    coursesLabel: 'The courses in this browser',
    course: 'Course:',
    rename: 'Rename…',
    renameLabel: 'The new name:',
    renameYes: 'Keep the name',
    cancel: 'Cancel',
    remove: 'Delete…',
    askDelete: 'Delete the course "{name}", its source and its pictures, from this browser?',
    deleteYes: 'Yes, delete it',
    deleteNo: 'No, keep it',
    nameTaken: 'There is a course named "{name}" already.',
    newName: 'new course',

    openLabel: 'Open',
    newCourse: 'A new course from the template',
    openSource: 'A source (.toml) and its pictures…',
    openFolder: 'A source\'s folder…',
    openBuilt: 'A built course (a zip or its ten files)…',
    bundledLabel: 'A bundled course:',
    openBundled: 'Open the bundled course',
    bundledNames: { 'sample-course': '4–5 units', 'five-unit-course': '5 units' },

    keepLabel: 'Download, print and play',
    downloadSource: 'Download the source (.toml)',
    downloadZip: 'Download the built course (zip)',
    printSheet: 'Print a proof sheet',
    play: 'Play the course',

    editorLabel: 'The course source',
    checkLabel: 'The course check',
    checking: 'Checking…',
    lineOf: 'line {line}',
    courseWhole: 'the course',

    previewLabel: 'The screen of the line',
    previewOf: 'The screen: {screen}',
    previewNone: 'This line has no screen; the last one stays',
    screensLabel: 'The course\'s screens:',
    wrongReply: 'The wrong reply a correction shows:',
    tryLabel: 'Try a reply to question {question}:',
    tryNone: 'Try a reply (the cursor in a question):',
    tryButton: 'Try it',
    tryNoQuestion: 'Put the cursor in a question, or pick it in the list, to try a reply to it.',
    accepted: 'The tutor takes this reply.',
    refused: 'The tutor does not take this reply.',
    screenNames: {
      title: 'the title screen', intro1: 'the introduction, screen 1', intro2: 'the introduction, screen 2',
      menu: 'the subject menu', menuOf: 'the menu of subject {n}', question: 'question {n}',
      correction: 'correction {n}', hint: 'hint {n}', reportOf: 'the report of subject {n}', report: 'the overall report',
    },

    engineLoading: 'Loading the course tool…',
    engineFailed: 'The course tool could not load in this browser ({error}); the source is kept as it is typed.',
    saved: 'Saved in this browser.',
    noStorage: 'This browser keeps no storage for the page: download the source before you close it.',
    storageFailed: 'The browser\'s storage failed ({error}): download the source so as not to lose it.',
    readFailed: 'The course "{name}" could not be read from the storage ({error}); the saved copy is left as it is.',
    opened: 'Opened "{name}".',
    notUtf8: '{name} is not UTF-8 text: save it as UTF-8 and open it again.',
    notOpened: '{name} was not opened: {why}',
    tooLarge: '{name} is too large ({size} MB; {kind} is far below {limit} MB), so it was not opened.',
    aSource: 'a whole course\'s source',
    aCourse: 'a whole built course',
    oneSource: 'Pick one source (.toml), and its pictures beside it.',
    zipUnread: '{name} could not be read: {reason}.',
    dumpFailed: 'The built course could not be read: {error}',
    notBuilt: 'The source has errors, so the course is not built: mend the lines marked.',
    bundledFailed: 'The bundled course could not be loaded ({error}).',

    playTitle: 'The course on the pupils\' page',
    playNote: 'The tutor plays the course as it stands now; nothing was downloaded, and the pupils\' grades are not touched.',
    closePlay: 'Close',

    proofTitle: 'Proof sheet: {name}',
    proofChapter: 'Chapter {c} of subject {s}',
    proofQuestion: 'Question {place}',
    proofScreens: { question: 'The question', correction: 'The correction', hint: 'The hint' },
    answerKey: 'The answer key',
    proofMaking: 'Making the proof sheet…',

    editorPhrases: {},

    helpTitle: 'Help: the studio',
    help: [
      'The source is kept in this browser as it is typed, each course under its name. The check marks each ' +
        'problem at its line, in the words of coursetool check, with its summary line under the editor. ' +
        '<kbd>Ctrl+F</kbd> searches the editor, <kbd>Alt+G</kbd> goes to a line, and <kbd>Tab</kbd> leaves the editor for the page.',
      'The screen beside the editor is the screen of the line the cursor is in: a question, its correction ' +
        '(after the wrong reply in the box), its hint, the menus, the introduction and the reports — as the ' +
        'tutor draws them. The built course downloaded is what the pupils\' page takes with "Load another course…".',
    ],
  };

  const tables = { he, en };

  // A text of the studio's table, else of the pupils' page's (its words for a damaged zip).
  function text(language, key, values = {}) {
    const own = TutorTexts.text(tables[language], key, values);
    return own === key ? TutorTexts.text(TutorTexts.tables[language], key, values) : own;
  }

  // The name of a screen, from its words ("question 1.2.3", "menu 2", "report").
  function screenName(language, words) {
    const [kind, place] = String(words).split(' ');
    const key = place === undefined ? kind : { menu: 'menuOf', report: 'reportOf' }[kind] || kind;
    const name = text(language, `screenNames.${key}`, { n: place });
    return name.startsWith('screenNames.') ? words : name;
  }

  // Before the first paint: the language and direction (head), then the texts (end of the body).
  function settleDocument(root) {
    const table = tables[TutorTexts.firstLanguage()];
    root.lang = table.lang;
    root.dir = table.dir;
  }
  function settleBody(doc) { TutorTexts.applyTexts(doc, TutorTexts.firstLanguage(), tables); }

  return { tables, text, screenName, settleDocument, settleBody };
})();
