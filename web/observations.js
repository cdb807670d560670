// A run's worst observations as the program lists them: their ranking, how
// the run meets a required class, and the CSV of those worse than it. The
// rows are zeptor-pairs's own bytes; nothing here writes a number.
//
// Takes: ZeptorView (view.js). Gives: ZeptorObservations, the functions
// below.
const ZeptorObservations = ((view) => {
'use strict';

// The observations of a run, as the worker hands them over: `csv`, the
// header and a row per observation in file order, `rowStarts` and
// `rowClasses`, where each row starts and its order class, `worstFirst`,
// the rows worst first, `distanceOffsets` and `errorOffsets`, each row's
// byte offsets of its two lines, and `limit`, how many a run keeps.
const count = (observations) => observations.rowStarts.length;

// Where row `row` ends, after its line end.
const rowEnd = (observations, row) => (row + 1 < count(observations) ?
  observations.rowStarts[row + 1] : observations.csv.length);

// The bytes of row `row`, without its line end.
const rowBytes = (observations, row) =>
  observations.csv.subarray(observations.rowStarts[row], rowEnd(observations, row) - 2);

// The `n` worst observations, worst first: each one's row, order class
// and fields, by the names of the CSV's `columns`.
function worst(observations, n, columns) {
  const decoder = new TextDecoder();
  return Array.from(observations.worstFirst.subarray(0, n), (row) => {
    const values = decoder.decode(rowBytes(observations, row)).split(',');
    return {row, orderClass: observations.rowClasses[row],
            fields: Object.fromEntries(columns.map((name, i) => [name, values[i]]))};
  });
}

// The CSV of every observation kept, and of those whose order class is
// worse than a required one, `worse[c]` for each class c: its parts, for a
// Blob.
const allCsv = (observations) => [observations.csv];
function worseThanCsv(observations, worse) {
  const {csv, rowStarts, rowClasses} = observations;
  const parts = [csv.subarray(0, count(observations) ? rowStarts[0] : csv.length)];
  for (let row = 0; row < count(observations); ++row) {
    if (!worse[rowClasses[row]]) continue;
    parts.push(csv.subarray(rowStarts[row], rowEnd(observations, row)));
  }
  return parts;
}

// What a listing of `all` observations adds when the run kept fewer.
const keptNote = (observations, all) => (all > observations.limit ?
  ` (the worst ${observations.limit} of ${all}; zeptor-pairs lists them all)` : '');

// How a run's counts (of view.countRows()) meet the required class `c`.
function requirement(counts, c) {
  const all = view.countedIn(counts);
  const met = view.countedInOrBetter(counts, c);
  const share = view.percentOf(met, all);
  return {all, met, worse: all - met, share,
          sentence: `${met} of ${all} observations (${share.toFixed(1)}%) are class ` +
                    `${counts[c].label} or better; ${all - met} are worse.`};
}

return {worst, allCsv, worseThanCsv, keptNote, requirement};
})(typeof ZeptorView !== 'undefined' ? ZeptorView : require('./view.js'));

if (typeof module !== 'undefined') module.exports = ZeptorObservations;
