// What the page shows of its runs: a section per file with its progress,
// outcome, report, chart and downloads, its observations against the
// required class, each openable to the print file's own lines, and with
// several reports a comparison.
//
// Takes: ZeptorView (view.js), ZeptorObservations (observations.js),
// ZeptorChart (chart.js), ZeptorFileLines (file_lines.js). Gives:
// ZeptorRender, {element, runSection, endSection, showOutcome,
// showObservations, showComparison}.
const ZeptorRender = ((view, observations, chart, fileLines) => {
'use strict';

// The observations a run's table shows.
const TABLE_ROWS = 20;
// The table's columns after the one that opens a row: the pair CSV's
// column each shows, by the program's name for it, and its heading.
const WORST_COLUMNS = [
  ['distance_line', 'Distance line'], ['error_line', 'Error line'],
  ['distance_m', 'Distance (m)'], ['standard_error_m', 'Standard error (m)'],
  ['accuracy_mm', 'Accuracy (mm)'], ['ratio', 'Ratio'], ['class', 'Class'],
  ['spacing_range', 'Spacing'],
];
// The columns that the table shows to two decimals.
const TWO_DECIMALS = new Set(['accuracy_mm', 'ratio']);

function element(tag, attributes = {}, text = '') {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    node.setAttribute(name, value);
  }
  if (text) node.textContent = text;
  return node;
}

function downloadLink(bytesOrText, name, type, label) {
  const link = element('a', {download: name, class: 'download'}, label);
  link.href = URL.createObjectURL(new Blob([bytesOrText], {type}));
  return link;
}

// A CSV download whose bytes are gathered when it is first asked for: a
// run keeps many observations, whose listings need not be held until then.
function lazyCsvLink(name, label, makeParts) {
  const link = element('a', {download: name, class: 'download', href: '#'}, label);
  link.addEventListener('click', () => {
    if (link.dataset.made) return;
    link.href = URL.createObjectURL(new Blob(makeParts(), {type: 'text/csv'}));
    link.dataset.made = 'true';
  });
  return link;
}

// A table's head: one row of the column headings `columns`, which a
// printed table repeats on each page.
function headRow(columns) {
  const head = element('thead');
  const row = element('tr');
  for (const column of columns) row.append(element('th', {scope: 'col'}, column));
  head.append(row);
  return head;
}

let tablesTitled = 0;  // each table's title has an id of its own

// `table` under its `title`, in a box that scrolls sideways where the
// table is wider than the page, so that the title stays whole: the nodes
// to add.
function titledTable(table, title) {
  const id = `table-title-${++tablesTitled}`;
  table.setAttribute('aria-labelledby', id);
  const box = element('div', {class: 'table-box', role: 'region', tabindex: '0',
                              'aria-labelledby': id});
  box.append(table);
  return [element('p', {class: 'table-title', id}, title), box];
}

// A section for `file`, shown as `shownName`, with its size and time, its
// progress bar and a button that calls onRemove(). Returns its elements,
// {article, facts, progress, status}, which the functions below take.
function runSection(file, shownName, onRemove) {
  const article = element('article', {class: 'run', 'aria-busy': 'true'});
  const heading = element('div', {class: 'run-heading'});
  const remove = element('button', {type: 'button', class: 'remove',
                                    'aria-label': 'Remove ' + shownName}, 'Remove');
  remove.addEventListener('click', onRemove);
  heading.append(element('h3', {}, shownName), remove);
  const facts = element('p', {class: 'file-facts'},
                        `${file.size} bytes, last modified ${view.localTime(file.lastModified)}`);
  const progress = element('progress', {max: String(file.size || 1), value: '0',
                                        'aria-label': 'Reading ' + shownName});
  const status = element('p', {class: 'status'}, 'Waiting…');
  article.append(heading, facts, progress, status);
  return {article, facts, progress, status};
}

// Ends the file's section with one sentence in place of its progress.
function endSection(section, sentence) {
  section.article.removeAttribute('aria-busy');
  section.progress.value = section.progress.max;
  section.progress.hidden = true;
  section.status.textContent = sentence;
}

// Shows the finished run of `file` in its `section`, by the page's
// `names` for it and the program's `rules`; returns what the page keeps
// of one with a report: {name, stem, file, counts (of view.countRows()),
// spacingRanges, columns, observations, and the elements for them and for
// the requirement on paper}.
function showOutcome(section, file, names, result, rules, onWindows) {
  section.article.dataset.status = String(result.status);
  if (result.status !== 0) {
    endSection(section, `Exit status ${result.status}: no report.`);
    section.article.append(element('pre', {class: 'errors'}, view.screenText(result.errors)));
    const sentence = rules.statusSentences[result.status];
    if (sentence) section.article.append(element('p', {class: 'plain'}, sentence));
    return null;
  }
  endSection(section, 'Exit status 0: report written to ' + result.outputName + '.');
  const counts = view.countRows(rules, result.counts);
  const all = view.countedIn(counts);
  section.facts.append(`; ${all} observations counted.`);
  const graph = element('div');
  graph.innerHTML = chart.distributionChart(counts, rules.spacingRanges);
  const body = element('div', {class: 'run-body'});
  body.append(element('pre', {class: 'report', tabindex: '0',
                              'aria-label': 'Report ' + result.outputName},
                      view.screenText(result.report)),
              graph);
  const observationsArea = element('div', {class: 'observations'});
  // On paper the requirement also heads the section.
  const printedRequirement = element('p', {class: 'print-requirement print-only'});
  section.article.append(printedRequirement);
  if (all === 0) {
    section.article.append(element('p', {class: 'notice', role: 'note'},
                                 rules.noObservationNotice));
  }
  section.article.append(
      downloadLink(view.withLineEnds(result.report, onWindows), result.outputName,
                   'text/plain', 'Download ' + result.outputName),
      body, observationsArea);
  return {name: names.shown, stem: names.stem, file, counts, spacingRanges: rules.spacingRanges,
          columns: rules.pairCsvColumns, observations: result.observations,
          observationsArea, printedRequirement};
}

// A number of the CSV to two decimals, as the table shows it; one that is
// none ("nan", "inf") as it stands.
const twoDecimals = (text) => {
  const value = Number(text);
  return Number.isFinite(value) ? value.toFixed(2) : text;
};

// Shows `lines` (of ZeptorFileLines) in `pre`, each after its number, the
// observation's own two marked.
function showLines(pre, lines) {
  const width = Math.max(...lines.map((line) => String(line.number || '').length));
  pre.replaceChildren(...lines.map((line) => element(
      line.observed ? 'mark' : 'span', {},
      `${String(line.number || '').padStart(width)} │ ${line.text}\n`)));
}

// The button that opens the table row of `observation` (of
// observations.worst()) to the print file's lines around it, in a row of
// its own under it, and closes it again.
function linesButton(run, observation, columnCount) {
  const {fields, row} = observation;
  const button = element('button', {
    type: 'button', class: 'open-lines', 'aria-expanded': 'false',
    'aria-label': `The print file's lines ${fields.distance_line} and ${fields.error_line}`,
  }, '▸');
  let linesRow = null;
  button.addEventListener('click', () => {
    const opening = linesRow === null;
    button.setAttribute('aria-expanded', String(opening));
    button.textContent = opening ? '▾' : '▸';
    if (!opening) {
      linesRow.remove();
      linesRow = null;
      return;
    }
    const pre = element('pre', {class: 'file-lines'}, 'Reading…');
    const cell = element('td', {colspan: String(columnCount)});
    cell.append(pre);
    linesRow = element('tr', {class: 'file-lines-row'});
    linesRow.append(cell);
    button.closest('tr').after(linesRow);
    fileLines.read(run.file, {
      first: {offset: run.observations.distanceOffsets[row], number: Number(fields.distance_line)},
      second: {offset: run.observations.errorOffsets[row], number: Number(fields.error_line)},
    }).then((lines) => showLines(pre, lines), () => {
      pre.classList.add('error');
      pre.textContent = 'The print file can no longer be read: it was changed or removed ' +
                        'since it was chosen.';
    });
  });
  return button;
}

// The table of the run's worst observations, those worse than the
// required class `required` (an index, or null) marked, under its title.
function worstTable(run, required) {
  const all = view.countedIn(run.counts);
  const worst = observations.worst(run.observations, TABLE_ROWS, run.columns);
  const table = element('table', {class: 'worst'});
  const headings = ['Lines', ...WORST_COLUMNS.map(([, heading]) => heading)];
  if (required !== null) headings.push(`Worse than ${run.counts[required].label}`);
  const body = element('tbody');
  table.append(headRow(headings), body);
  for (const observation of worst) {
    const worse = required !== null && run.counts[required].worse[observation.orderClass];
    const row = element('tr', worse ? {class: 'worse'} : {});
    const opener = element('td');
    opener.append(linesButton(run, observation, headings.length));
    row.append(opener);
    for (const [name] of WORST_COLUMNS) {
      const text = observation.fields[name];
      row.append(element('td', {}, TWO_DECIMALS.has(name) ? twoDecimals(text) : text));
    }
    if (required !== null) row.append(element('td', {}, worse ? 'worse' : ''));
    body.append(row);
  }
  return titledTable(table, `The ${worst.length} observations with the highest ratios, ` +
                            `of ${all}${observations.keptNote(run.observations, all)}`);
}

// Fills the run's observations part for the required class `required`.
function showObservations(run, required) {
  const parts = [];
  run.printedRequirement.textContent = '';
  if (required !== null) {
    const meets = observations.requirement(run.counts, required);
    run.printedRequirement.textContent = meets.sentence;
    const label = run.counts[required].label;
    parts.push(element('p', {class: 'requirement'}, meets.sentence),
               lazyCsvLink(`${run.stem}-worse-than-${label}.csv`,
                           `Download the ${meets.worse} observations worse than class ` +
                           `${label} (CSV)${observations.keptNote(run.observations, meets.worse)}`,
                           () => observations.worseThanCsv(run.observations,
                                                           run.counts[required].worse)));
  }
  const all = view.countedIn(run.counts);
  parts.push(...worstTable(run, required),
             lazyCsvLink(`${run.stem}-observations.csv`,
                         `Download all ${all} observations (CSV)` +
                         observations.keptNote(run.observations, all),
                         () => observations.allCsv(run.observations)));
  run.observationsArea.replaceChildren(...parts);
}

// The comparison of several runs in `area`, with a row for the required
// class `required` when there is one.
function showComparison(area, runs, required) {
  area.replaceChildren();
  if (runs.length < 2) return;
  area.append(element('h2', {}, 'Comparison'));
  const table = element('table');
  const body = element('tbody');
  table.append(headRow(['Order class', ...runs.map((run) => run.name)]), body);
  const allShares = runs.map((run) => view.shares(run.counts));
  const cumulative = runs.map((run) => view.cumulativeShares(run.counts));
  runs[0].counts.forEach((row, c) => {
    const line = element('tr');
    line.append(element('th', {scope: 'row'}, row.label));
    runs.forEach((run, f) => line.append(element(
        'td', {}, `${run.counts[c].total} (${allShares[f][c].toFixed(1)}%; ` +
                  `${cumulative[f][c].toFixed(1)}%)`)));
    body.append(line);
  });
  if (required !== null) {
    const line = element('tr', {class: 'required'});
    line.append(element('th', {scope: 'row'},
                        `class ${runs[0].counts[required].label} or better`));
    runs.forEach((run, f) => line.append(element(
        'td', {}, `${cumulative[f][required].toFixed(1)}%`)));
    body.append(line);
  }
  const graph = element('div');
  graph.innerHTML = chart.comparisonChart(runs[0].counts.map((row) => row.label),
                                          runs.map((run) => run.name), allShares);
  area.append(...titledTable(table, 'Accuracies per order class: count (share; this class ' +
                                    'or better)'),
              graph,
              downloadLink(view.toCsv(runs, required), 'zeptor-counts.csv', 'text/csv',
                           'Download all counts (CSV)'));
}

return {element, runSection, endSection, showOutcome, showObservations, showComparison};
})(ZeptorView, ZeptorObservations, ZeptorChart, ZeptorFileLines);
