// An observation in the print file's own words: the lines of the chosen
// file from a few before the first of the observation's two lines through
// the second, read by the byte offsets that the scan gave with the pair.
// Whatever the file calls the observation is then in view, with nothing
// assumed of the lines' format.
//
// Takes: ZeptorView (view.js). Gives: ZeptorFileLines, {read(file,
// lines), excerpt(windows, lines)}.
const ZeptorFileLines = ((view) => {
'use strict';

// Bounds that keep the text readable: lines shown in all, of them at most
// CONTEXT_LINES before the observation's, and characters of each.
const MOST_LINES = 8;
const CONTEXT_LINES = 3;
const MOST_CHARACTERS = 100;
// The bytes read of a line from its start: its characters shown, a CR and
// one more, that tells a longer line.
const LINE_BYTES = MOST_CHARACTERS + 2;
// How far before the observation the lines before it are looked for.
const BYTES_BEFORE = CONTEXT_LINES * 1024;
// Lines between the two further apart than this are not read.
const MOST_BYTES_BETWEEN = 16 * 1024;

const LF = 0x0a, CR = 0x0d;

// The text of a line's bytes `bytes` (up to its LF, if any): its first
// MOST_CHARACTERS characters, as the page shows a report, and "…" when it
// has more. A CR before the line end is the line end's.
function lineText(bytes) {
  const end = bytes.indexOf(LF);
  let line = end === -1 ? bytes : bytes.subarray(0, end);
  if (line.length > 0 && line[line.length - 1] === CR) line = line.subarray(0, line.length - 1);
  const text = view.screenText(line.subarray(0, MOST_CHARACTERS));
  return line.length > MOST_CHARACTERS ? text + '…' : text;
}

// The starts of the lines in `bytes`, each after an LF, the first at 0
// when `startsLine`.
function lineStarts(bytes, startsLine) {
  const starts = startsLine && bytes.length > 0 ? [0] : [];
  for (let at = bytes.indexOf(LF); at !== -1 && at + 1 < bytes.length;
       at = bytes.indexOf(LF, at + 1)) {
    starts.push(at + 1);
  }
  return starts;
}

// The lines shown, each {number, text, observed} (number null for a line
// that stands for those left out), from the bytes read:
//   windows.before   the bytes before the first line, and
//   windows.fromFile whether they start at the file's start;
//   windows.between  the bytes from the first line's start to the
//                    second's, or null when they were not read;
//   windows.first, windows.second  each line's bytes from its start;
// and lines.first, lines.second, the two lines' numbers, the first the
// earlier.
function excerpt(windows, lines) {
  const span = [{number: lines.first, text: lineText(windows.first), observed: true}];
  const gap = lines.second - lines.first - 1;
  if (windows.between && gap <= MOST_LINES - 2) {
    lineStarts(windows.between, true).slice(1).forEach((start, i) => span.push(
        {number: lines.first + 1 + i, text: lineText(windows.between.subarray(start)),
         observed: false}));
  } else if (gap > 0) {
    span.push({number: null, text: `⋮ ${gap} lines`, observed: false});
  }
  span.push({number: lines.second, text: lineText(windows.second), observed: true});
  const starts = lineStarts(windows.before, windows.fromFile);
  const shown = starts.slice(Math.max(0, starts.length - Math.min(CONTEXT_LINES,
                                                                   MOST_LINES - span.length)));
  const before = shown.map((start, i) => ({
    number: lines.first - shown.length + i, text: lineText(windows.before.subarray(start)),
    observed: false,
  }));
  return [...before, ...span];
}

// Reads `length` bytes of `file` from `offset`.
const bytesOf = async (file, offset, length) =>
  new Uint8Array(await file.slice(offset, offset + length).arrayBuffer());

// Reads the lines of `file` around an observation: `lines` gives its two
// lines, each {offset, number}. Resolves to excerpt()'s lines; rejects
// when the file can no longer be read.
async function read(file, lines) {
  const [first, second] = [lines.first, lines.second].sort((a, b) => a.offset - b.offset);
  const beforeStart = Math.max(0, first.offset - BYTES_BEFORE);
  const distance = second.offset - first.offset;
  const near = distance <= MOST_BYTES_BETWEEN;
  const [before, fromFirst, fromSecond] = await Promise.all([
    bytesOf(file, beforeStart, first.offset - beforeStart),
    bytesOf(file, first.offset, near ? distance + LINE_BYTES : LINE_BYTES),
    near ? null : bytesOf(file, second.offset, LINE_BYTES),
  ]);
  return excerpt({before, fromFile: beforeStart === 0, first: fromFirst,
                  between: near ? fromFirst.subarray(0, distance) : null,
                  second: near ? fromFirst.subarray(distance) : fromSecond},
                 {first: first.number, second: second.number});
}

return {read, excerpt};
})(typeof ZeptorView !== 'undefined' ? ZeptorView : require('./view.js'));

if (typeof module !== 'undefined') module.exports = ZeptorFileLines;
