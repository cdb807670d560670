// What the page makes of a run's results: the output file's name, the text
// shown on screen, the bytes downloaded, and the shares and the CSV of the
// counts of several runs. Every number comes from the program; nothing
// here reads a print file or a report.
//
// Takes: nothing. Gives: ZeptorView, the functions and constants below.
const ZeptorView = (() => {
'use strict';

// The input's name without its extension.
function stemOf(inputName) {
  const dot = inputName.lastIndexOf('.');
  return dot > 0 ? inputName.slice(0, dot) : inputName;
}

// What the page calls the `number`th file of its name among the runs
// (1 for the first), so that two of the same name are told apart: the
// name shown ("survey.prt (2)"), the stem that the downloads' names start
// with ("survey (2)") and the output file's name, the stem with ".rpt".
function namesFor(inputName, number) {
  const suffix = number > 1 ? ` (${number})` : '';
  const stem = stemOf(inputName) + suffix;
  return {shown: inputName + suffix, stem, outputName: stem + '.rpt'};
}

// The local time `ms` (since 1970) as "2003-01-09 18:51:48".
function localTime(ms) {
  const date = new Date(ms);
  const two = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())} ` +
         `${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}`;
}

// A run's counts as the page shows them, one row per order class: the
// class's rules (label, bounds, which classes are worse) with its
// `total` and its count in each spacing range, `bySpacing`. `counts` are
// the worker's: {total, bySpacing: [per range, per class]}.
function countRows(rules, counts) {
  return rules.classes.map((orderClass, c) => ({
    ...orderClass, total: counts.total[c], bySpacing: counts.bySpacing.map((range) => range[c]),
  }));
}

// The Windows-1252 character of each byte, so that every byte of a report
// shows as something: controls but tab and line feed as their pictures,
// the five bytes that code page leaves undefined as U+FFFD.
const CP1252_80_TO_9F =
    '\u20ac\ufffd\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160' +
    '\u2039\u0152\ufffd\u017d\ufffd\ufffd\u2018\u2019\u201c\u201d\u2022' +
    '\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\ufffd\u017e\u0178';
const SCREEN_CHARACTERS = Array.from({length: 256}, (_, b) => {
  if (b === 0x09 || b === 0x0a) return String.fromCharCode(b);
  if (b < 0x20) return String.fromCharCode(0x2400 + b);
  if (b === 0x7f) return '\u2421';
  if (b >= 0x80 && b <= 0x9f) return CP1252_80_TO_9F[b - 0x80];
  return String.fromCharCode(b);
});
function screenText(bytes) {
  let text = '';
  for (const b of bytes) text += SCREEN_CHARACTERS[b];
  return text;
}

// The report's bytes with the line ends zeptor writes on the user's
// system: CR LF on Windows, LF elsewhere.
function withLineEnds(bytes, windows) {
  if (!windows) return bytes;
  let lines = 0;
  for (const b of bytes) lines += b === 0x0a;
  const out = new Uint8Array(bytes.length + lines);
  let o = 0;
  for (const b of bytes) {
    if (b === 0x0a) out[o++] = 0x0d;
    out[o++] = b;
  }
  return out;
}

function csvField(text) {
  return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
}

// The number of observations a run's counts count.
const countedIn = (counts) => counts.reduce((sum, row) => sum + row.total, 0);

// `part` of `all` in percent, 0 when there are none.
const percentOf = (part, all) => (all === 0 ? 0 : (100 * part) / all);

// Each class's share of all counted pairs, in percent.
function shares(counts) {
  const all = countedIn(counts);
  return counts.map((row) => percentOf(row.total, all));
}

// The pairs of `counts` that are in class `c` or a better one, the class
// a job must meet: in no class worse than it.
const countedInOrBetter = (counts, c) =>
  counts.reduce((sum, row, k) => sum + (counts[c].worse[k] ? 0 : row.total), 0);

// Each class's cumulative share: of the pairs in this class or a better
// one, in percent.
function cumulativeShares(counts) {
  const all = countedIn(counts);
  return counts.map((_, c) => percentOf(countedInOrBetter(counts, c), all));
}

// One row per file and order class: file, class, total, the spacing
// ranges, the share and the cumulative share in percent to one decimal,
// and with a required class `required` (an index, or null) the file's
// share of that class or better; lines end in CR LF, as spreadsheets
// expect. Each run has its `name` (as the page shows it), `counts` (of
// countRows()) and `spacingRanges`, as the program names them.
function toCsv(runs, required = null) {
  const extra = required === null ? [] :
    [`class ${runs[0].counts[required].label} or better %`];
  const lines = [['file', 'class', 'total', ...runs[0].spacingRanges, 'share %',
                  'cumulative share %', ...extra].join(',')];
  for (const run of runs) {
    const share = shares(run.counts);
    const cumulative = cumulativeShares(run.counts);
    const met = required === null ? [] : [cumulative[required].toFixed(1)];
    run.counts.forEach((row, c) => {
      lines.push([csvField(run.name), row.label, row.total, ...row.bySpacing,
                  share[c].toFixed(1), cumulative[c].toFixed(1), ...met].join(','));
    });
  }
  return lines.join('\r\n') + '\r\n';
}

return {
  namesFor, localTime, countRows, screenText, withLineEnds, toCsv, countedIn,
  percentOf, shares, countedInOrBetter, cumulativeShares,
};
})();

if (typeof module !== 'undefined') module.exports = ZeptorView;
