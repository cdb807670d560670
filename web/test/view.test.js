// The page's own logic under node: names, the text shown, the bytes
// downloaded, the shares, the CSV, the charts, the observations and the
// print file's lines around one, with the rules of the built page.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const view = require('../view.js');
const chart = require('../chart.js');
const observations = require('../observations.js');
const fileLines = require('../file_lines.js');
const rules = require('./support/page_rules.js');

// The counts of the bundled example, as the program hands them over.
const TOTALS = [6, 1, 3, 2, 6, 4, 3, 8, 3, 5, 3];
const counts = view.countRows(rules, {
  total: TOTALS,
  bySpacing: [0, 1, 2, 3].map((range) => TOTALS.map((total, c) =>
    (c === 0 ? [0, 2, 0, 4] : [0, 0, 1, total - 1])[range])),
});

test('names a file\'s output and downloads apart from another of its name', () => {
  for (const [input, number, shown, stem, output] of [
         ['survey.prt', 1, 'survey.prt', 'survey', 'survey.rpt'],
         ['survey.prt', 2, 'survey.prt (2)', 'survey (2)', 'survey (2).rpt'],
         ['survey', 1, 'survey', 'survey', 'survey.rpt'],
         ['a.b.c', 3, 'a.b.c (3)', 'a.b (3)', 'a.b (3).rpt'],
         ['.hidden', 1, '.hidden', '.hidden', '.hidden.rpt'],
         ['x.rpt', 1, 'x.rpt', 'x', 'x.rpt'], ['Müller.PRT', 1, 'Müller.PRT', 'Müller', 'Müller.rpt']]) {
    assert.deepStrictEqual(view.namesFor(input, number), {shown, stem, outputName: output});
  }
});

test('shows every byte as a Windows-1252 character', () => {
  const bytes = Uint8Array.from([0x41, 0x00, 0x09, 0x0a, 0x80, 0x81, 0xe9, 0x7f, 0xff]);
  assert.strictEqual(view.screenText(bytes), 'A\u2400\t\n\u20ac\ufffd\u00e9\u2421\u00ff');
});

test('downloads with the line ends of the user\'s system', () => {
  const lf = Uint8Array.from(Buffer.from('a\nb\n\n'));
  assert.strictEqual(view.withLineEnds(lf, false), lf);
  assert.strictEqual(Buffer.from(view.withLineEnds(lf, true)).toString(), 'a\r\nb\r\n\r\n');
});

const RANGES = ['<25km', '25km-100km', '100km-250km', '>=250km'];

test('writes one CSV row per file and order class', () => {
  const csv = view.toCsv([{name: 'a.prt', counts, spacingRanges: RANGES},
                          {name: 'b, "2".prt', counts, spacingRanges: RANGES}]);
  const lines = csv.split('\r\n');
  assert.strictEqual(lines[0], 'file,class,total,<25km,25km-100km,100km-250km,>=250km,' +
                               'share %,cumulative share %');
  assert.strictEqual(lines[1], 'a.prt,11,6,0,2,0,4,13.6,13.6');
  assert.strictEqual(lines[2], 'a.prt,12,1,0,0,1,0,2.3,15.9');
  assert.strictEqual(lines[22], '"b, ""2"".prt",low,3,0,0,1,2,6.8,100.0');
  assert.strictEqual(lines.length, 24);  // the last line end too
  assert.strictEqual(lines[23], '');
});

test('gives each class its share, and that of it and the better ones', () => {
  const shares = view.shares(counts);
  assert.strictEqual(shares[7], 100 * 8 / 44);
  assert.strictEqual(Math.round(shares.reduce((a, b) => a + b)), 100);
  assert.deepStrictEqual(view.cumulativeShares(counts).slice(0, 3),
                         [100 * 6 / 44, 100 * 7 / 44, 100 * 10 / 44]);
  const none = counts.map((row) => ({...row, total: 0}));
  assert.deepStrictEqual(view.shares(none).slice(0, 2), [0, 0]);
  assert.deepStrictEqual(view.cumulativeShares(none).slice(0, 2), [0, 0]);
});

test('draws a bar per class and spacing range, names escaped', () => {
  const svg = chart.distributionChart(counts, RANGES);
  assert.strictEqual((svg.match(/<rect x=/g) || []).length, 44);
  // Three ranges patterned for paper, on the bars and in the legend.
  assert.strictEqual((svg.match(/class="print-pattern"/g) || []).length, 3 * 11 + 3);
  assert.match(svg, /<title>42, &#62;=250km: 7<\/title>/);
  const compared = chart.comparisonChart(['11'], ['<a&b>', 'c'], [[50], [25]]);
  assert.match(compared, /&#60;a&#38;b&#62;/);
  assert.doesNotMatch(compared, /<a&b>/);
  assert.match(compared, /<title>11, c: 25.0%<\/title>/);
});

test('gives a chart\'s value axis a few round ticks that reach its highest value', () => {
  const ticks = (svg) => [...svg.matchAll(/text-anchor="end">([^<]*)</g)].map((m) => m[1]);
  assert.deepStrictEqual(ticks(chart.distributionChart(counts, RANGES)),
                         ['0', '2', '4', '6', '8']);
  assert.deepStrictEqual(ticks(chart.comparisonChart(['11'], ['a'], [[18.18]])),
                         ['0%', '5%', '10%', '15%', '20%']);
  assert.deepStrictEqual(ticks(chart.comparisonChart(['11'], ['a'], [[0.7]])),
                         ['0.0%', '0.2%', '0.4%', '0.6%', '0.8%']);
  const many = counts.map((row) => ({...row, bySpacing: [12345, 0, 0, 0]}));
  assert.deepStrictEqual(ticks(chart.distributionChart(many, RANGES)),
                         ['0', '5000', '10000', '15000']);
  const none = counts.map((row) => ({...row, bySpacing: [0, 0, 0, 0]}));
  assert.deepStrictEqual(ticks(chart.distributionChart(none, RANGES)), ['0', '1']);
});

// Observations as the worker hands them over: the program's rows (here
// without numbers of interest), worst first as `worstFirst` gives them.
function listed(classes, worstFirst, limit = 50000) {
  const header = 'header\r\n';
  const rows = classes.map((c, i) => `${i + 3},${i + 4},1000,0.0005,0.98,${c},${c},<25km\r\n`);
  const rowStarts = Uint32Array.from(rows, (_, i) =>
    header.length + rows.slice(0, i).join('').length);
  return {limit, csv: Uint8Array.from(Buffer.from(header + rows.join(''))), rowStarts,
          rowClasses: Uint8Array.from(classes), worstFirst: Uint32Array.from(worstFirst)};
}
const csvText = (parts) => Buffer.concat(parts.map((part) => Buffer.from(part))).toString();

test('cuts the observations worse than a class out of the program\'s rows', () => {
  const kept = listed([2, 0, 10, 3], [2, 3, 0, 1]);
  const worseThan = (c) => rules.classes[c].worse;
  assert.strictEqual(csvText(observations.worseThanCsv(kept, worseThan(2))),
                     'header\r\n5,6,1000,0.0005,0.98,10,10,<25km\r\n' +
                     '6,7,1000,0.0005,0.98,3,3,<25km\r\n');
  assert.strictEqual(csvText(observations.worseThanCsv(kept, worseThan(10))), 'header\r\n');
  assert.strictEqual(csvText(observations.allCsv(kept)), Buffer.from(kept.csv).toString());
  assert.strictEqual(csvText(observations.worseThanCsv(listed([], []), worseThan(0))),
                     'header\r\n');
  const fields = (values) => Object.fromEntries(rules.pairCsvColumns.map((name, i) =>
    [name, values[i]]));
  assert.deepStrictEqual(observations.worst(kept, 2, rules.pairCsvColumns), [
    {row: 2, orderClass: 10, fields: fields(['5', '6', '1000', '0.0005', '0.98', '10', '10',
                                             '<25km'])},
    {row: 3, orderClass: 3, fields: fields(['6', '7', '1000', '0.0005', '0.98', '3', '3',
                                            '<25km'])}]);
});

test('notes a listing cut short only past the number kept', () => {
  const kept = listed([], []);
  assert.strictEqual(observations.keptNote(kept, 50000), '');
  assert.strictEqual(observations.keptNote(kept, 50001),
                     ' (the worst 50000 of 50001; zeptor-pairs lists them all)');
});

test('says how a run meets a required class, in the sentence and the CSV', () => {
  assert.strictEqual(observations.requirement(counts, 3).sentence,
                     '12 of 44 observations (27.3%) are class 22 or better; 32 are worse.');
  assert.strictEqual(observations.requirement(counts, 9).sentence,
                     '41 of 44 observations (93.2%) are class 52 or better; 3 are worse.');
  const none = counts.map((row) => ({...row, total: 0}));
  assert.strictEqual(observations.requirement(none, 0).sentence,
                     '0 of 0 observations (0.0%) are class 11 or better; 0 are worse.');
  const lines = view.toCsv([{name: 'a.prt', counts, spacingRanges: RANGES}], 3)
                    .split('\r\n');
  assert.match(lines[0], /,cumulative share %,class 22 or better %$/);
  assert.strictEqual(lines[1], 'a.prt,11,6,0,2,0,4,13.6,13.6,27.3');
  assert.strictEqual(lines[11], 'a.prt,low,3,0,0,1,2,6.8,100.0,27.3');
});

test('gives a reused slice buffer and a new one sizes that tell them apart', () => {
  const protocol = require('../protocol.js');
  assert.ok(protocol.NEW_BUFFER_SLICE_BYTES < protocol.SLICE_BYTES);
  assert.strictEqual(new Set(Object.values(protocol.MESSAGES)).size,
                     Object.keys(protocol.MESSAGES).length);
});

// A print file of `lines` (each ended by `end`), as the chosen file that
// notes the most bytes read of it at once in `file.mostRead`, and each
// line's {offset, number}.
function printFile(lines, end = '\n') {
  const at = [];
  let offset = 0;
  lines.forEach((line, i) => {
    at.push({offset, number: i + 1});
    offset += Buffer.byteLength(line + end, 'latin1');
  });
  const blob = new Blob([Buffer.from(lines.join(end) + end, 'latin1')]);
  const file = {mostRead: 0, slice(start, end) {
    file.mostRead = Math.max(file.mostRead, end - start);
    return blob.slice(start, end);
  }};
  return {file, at};
}
const numbered = (count, text = (n) => `line ${n}`) =>
  Array.from({length: count}, (_, i) => text(i + 1));

test('shows the print file\'s own lines around an observation, within bounds', async () => {
  const shown = (lines) => lines.map(({number, text, observed}) =>
    `${number === null ? '' : number}${observed ? '*' : ''} ${text}`);
  const cases = [
    // [what, lines of the file, the pair's two line numbers (distance,
    //  error), line end, what is shown]
    ['three before, and the line between', numbered(10), [5, 7], '\n',
     ['2 line 2', '3 line 3', '4 line 4', '5* line 5', '6 line 6', '7* line 7']],
    ['the error line first in the file', numbered(10), [7, 5], '\n',
     ['2 line 2', '3 line 3', '4 line 4', '5* line 5', '6 line 6', '7* line 7']],
    ['none before the first line', numbered(3), [1, 2], '\n', ['1* line 1', '2* line 2']],
    ['at most eight lines', numbered(12), [4, 10], '\n',
     ['3 line 3', '4* line 4', '5 line 5', '6 line 6', '7 line 7', '8 line 8', '9 line 9',
      '10* line 10']],
    ['the lines between left out when more than fit', numbered(30), [3, 20], '\n',
     ['1 line 1', '2 line 2', '3* line 3', ' ⋮ 16 lines', '20* line 20']],
    ['far apart: the bytes between not read', numbered(400, (n) => 'x'.repeat(60) + n),
     [390, 2], '\n', ['1 ' + 'x'.repeat(60) + '1', '2* ' + 'x'.repeat(60) + '2', ' ⋮ 387 lines',
                      '390* ' + 'x'.repeat(60) + '390']],
    ['a long line cut, CR LF ends and control bytes', ['a\x01b', 'y'.repeat(150), 'z'], [2, 3],
     '\r\n', ['1 a\u2401b', '2* ' + 'y'.repeat(100) + '…', '3* z']],
    ['no line whose start lies too far before', ['w'.repeat(5000), 'b', 'c', 'd'], [3, 4], '\n',
     ['2 b', '3* c', '4* d']],
  ];
  for (const [what, lines, [distance, error], end, expected] of cases) {
    const {file, at} = printFile(lines, end);
    const read = await fileLines.read(file, {first: at[distance - 1], second: at[error - 1]});
    assert.deepStrictEqual(shown(read), expected, what);
    // Bytes enough for a few lines, whatever lies between.
    assert.ok(file.mostRead <= 4096, `${what}: ${file.mostRead} bytes read at once`);
  }
});
