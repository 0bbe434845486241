// The record of progress for a parent to read: each subject's grade over the saves of the grade
// history that the tutor keeps beside the grades file in the browser's storage, drawn as a chart
// and listed in a table. The program reads the history (tutor_grade_history) and gives each save
// as "date time,g1,g2,g3,g4,g5", a grade empty for none.
'use strict';

const TutorProgress = (() => {
  // Told apart also by the colour-blind; the course tool's chart has the same.
  const COLOURS = ['#0072b2', '#d55e00', '#009e73', '#cc79a7', '#8a8a8a'];
  const SUBJECTS = 5;

  function parse(text) {
    return text.split('\n').filter(Boolean).map(line => {
      const [saved, ...cells] = line.split(',');
      return { saved, grades: cells.slice(0, SUBJECTS).map(c => (c === '' ? null : Number(c))) };
    });
  }

  // words: { subject(n), saved, none }
  function drawChart(canvas, saves, words) {
    const g = canvas.getContext('2d');
    const { width, height } = canvas;
    const left = 36, right = width - 110, top = 14, bottom = height - 30;
    g.fillStyle = '#101010';
    g.fillRect(0, 0, width, height);
    g.font = '12px system-ui, sans-serif';
    g.direction = 'ltr';
    g.lineWidth = 1;
    for (let grade = 0; grade <= 100; grade += 20) {
      const y = bottom - (bottom - top) * grade / 100;
      g.strokeStyle = '#333';
      g.beginPath();
      g.moveTo(left, y);
      g.lineTo(right, y);
      g.stroke();
      g.fillStyle = '#aaa';
      g.textAlign = 'right';
      g.fillText(String(grade), left - 6, y + 4);
    }
    if (!saves.length) {
      g.textAlign = 'left';
      g.fillText(words.none, left + 12, (top + bottom) / 2);
      return;
    }
    const times = saves.map(save => Date.parse(save.saved.replace(' ', 'T')));
    const first = Math.min(...times), last = Math.max(...times);
    const xOf = i => (last > first ? left + 10 + (right - left - 20) * (times[i] - first) / (last - first)
      : (left + right) / 2);
    const firstLabel = saves[times.indexOf(first)].saved.slice(0, 16);
    const lastLabel = saves[times.indexOf(last)].saved.slice(0, 16);
    g.textAlign = 'left';
    g.fillText(firstLabel, left, bottom + 20);
    if (lastLabel !== firstLabel) {
      g.textAlign = 'right';
      g.fillText(lastLabel, right, bottom + 20);
    }
    for (let s = 0; s < SUBJECTS; s++) {
      g.strokeStyle = g.fillStyle = COLOURS[s];
      g.lineWidth = 2.5;
      const points = saves.flatMap((save, i) => (save.grades[s] === null ? []
        : [[xOf(i), bottom - (bottom - top) * save.grades[s] / 100]]));
      g.beginPath();
      points.forEach(([x, y], i) => (i ? g.lineTo(x, y) : g.moveTo(x, y)));
      g.stroke();
      for (const [x, y] of points) {
        g.beginPath();
        g.arc(x, y, 3.5, 0, 2 * Math.PI);
        g.fill();
      }
      const y = top + 8 + 20 * s;
      g.fillRect(right + 14, y - 8, 14, 9);
      g.fillStyle = '#ddd';
      g.textAlign = 'left';
      g.fillText(words.subject(s + 1), right + 34, y);
    }
  }

  function fillTable(table, saves, words) {
    table.textContent = '';
    const head = table.createTHead().insertRow();
    for (const label of [words.saved, ...Array.from({ length: SUBJECTS }, (_, s) => words.subject(s + 1))]) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = label;
      head.append(th);
    }
    const body = table.createTBody();
    for (const save of saves) {
      const row = body.insertRow();
      row.insertCell().textContent = save.saved;
      for (const grade of save.grades) row.insertCell().textContent = grade === null ? '–' : String(grade);
    }
  }

  function show(canvas, table, text, words) {
    const saves = parse(text);
    drawChart(canvas, saves, words);
    fillTable(table, saves, words);
    return saves;
  }

  return { parse, show };
})();
