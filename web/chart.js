// Charts of the counts as SVG markup, drawn from the counts the program
// hands over.
//
// Takes: nothing. Gives: ZeptorChart, {distributionChart, comparisonChart}.
const ZeptorChart = (() => {
'use strict';

const RANGE_COLOURS = ['#1b5e9e', '#4fa3d9', '#e0913a', '#a33b2b'];
// Patterns laid over a series' colour on paper, so that greyscale still
// tells the series apart: none, hatched, dotted and cross-hatched.
const PATTERNS = [
  '',
  '<path d="M0 6L6 0" stroke="#fff" stroke-width="1.5"/>',
  '<circle cx="3" cy="3" r="1.3" fill="#fff"/>',
  '<path d="M0 0L6 6M0 6L6 0" stroke="#000" stroke-width="1"/>',
];
let chartsDrawn = 0;  // each chart names its patterns apart
const FILE_COLOURS = ['#1b5e9e', '#e0913a', '#3a8f4b', '#a33b2b', '#7b52a8',
                      '#8c6d31', '#d6609a', '#4d4d4d'];

function escapeXml(text) {
  return String(text).replace(/[<>&"]/g, (c) => `&#${c.charCodeAt(0)};`);
}

// The size of a chart in its own units, and of its text: a label is at
// most LABEL_SIZE of them (the style sets it), which the margins leave room
// for. The chart scales with its box.
const WIDTH = 640, HEIGHT = 300, LABEL_SIZE = 20;
// A label's width per character, in LABEL_SIZEs, with room to spare.
const CHARACTER_WIDTH = 0.62;
const MOST_TICKS = 5;

// The value axis's ticks from 0 to at least `max`, a round step apart (1,
// 2 or 5 times a power of ten, and a whole number for `whole` values),
// each with its label; up to 1 when there is nothing to show.
function ticksFor(max, whole) {
  const reach = max > 0 ? max : 1;
  const rough = reach / MOST_TICKS;
  const power = 10 ** Math.floor(Math.log10(rough));
  let step = [1, 2, 5, 10].map((m) => m * power).find((m) => m >= rough);
  if (whole) step = Math.max(1, step);
  const decimals = Math.max(0, -Math.floor(Math.log10(step)));
  const count = Math.ceil(reach / step - 1e-9);
  return Array.from({length: count + 1}, (_, i) => ({
    value: i * step, label: (i * step).toFixed(decimals),
  }));
}

// A bar chart with one group per order class and `series` bars per group
// (`stacked`: one bar of stacked parts). `value(c, s)` gives the value of
// class c in series s, which `format` writes for its tooltip; values are
// whole numbers where `whole`. With `patterned`, each series also has its
// pattern, which only paper shows.
function barChart({labels, series, value, stacked, whole, format, unit, title, colours,
                   patterned}) {
  const id = `chart${++chartsDrawn}-pattern`;
  const fill = (s) => colours[s % colours.length];
  // The rect's pattern over it, where the series has one.
  const pattern = (s, box) => (patterned && PATTERNS[s] ?
    `<rect class="print-pattern" ${box} fill="url(#${id}${s})"/>` : '');
  const groupTotal = (c) => series.reduce((sum, _, s) => sum + value(c, s), 0);
  let max = 0;
  labels.forEach((_, c) => {
    if (stacked) max = Math.max(max, groupTotal(c));
    else series.forEach((_, s) => { max = Math.max(max, value(c, s)); });
  });
  const ticks = ticksFor(max, whole);
  const top = LABEL_SIZE, right = 8, bottom = 2 * LABEL_SIZE;
  const longest = Math.max(...ticks.map((tick) => (tick.label + unit).length));
  const left = Math.ceil(LABEL_SIZE * (CHARACTER_WIDTH * longest + 0.6));
  const plotWidth = WIDTH - left - right, plotHeight = HEIGHT - top - bottom;
  const axisMax = ticks[ticks.length - 1].value;
  const groupWidth = plotWidth / labels.length;
  const y = (v) => top + plotHeight - (plotHeight * v) / axisMax;
  const parts = [];
  for (const tick of ticks) {
    const at = y(tick.value).toFixed(1);
    parts.push(`<line class="grid" x1="${left}" y1="${at}" x2="${WIDTH - right}" ` +
               `y2="${at}"/>`,
               `<text x="${left - 6}" y="${at}" dy="0.35em" text-anchor="end">` +
               `${tick.label}${unit}</text>`);
  }
  labels.forEach((label, c) => {
    const x0 = left + c * groupWidth;
    let base = 0;
    series.forEach((name, s) => {
      const v = value(c, s);
      const barWidth = stacked ? groupWidth * 0.7 : (groupWidth * 0.8) / series.length;
      const x = stacked ? x0 + groupWidth * 0.15 : x0 + groupWidth * 0.1 + s * barWidth;
      const y1 = y(stacked ? base + v : v), y0 = y(stacked ? base : 0);
      base += v;
      const box = `x="${x.toFixed(1)}" y="${y1.toFixed(1)}" ` +
                  `width="${barWidth.toFixed(1)}" height="${(y0 - y1).toFixed(1)}"`;
      parts.push(`<rect ${box} fill="${fill(s)}"><title>` +
                 `${escapeXml(label)}, ${escapeXml(name)}: ${format(v)}` +
                 `</title></rect>` + pattern(s, box));
    });
    parts.push(`<text x="${(x0 + groupWidth / 2).toFixed(1)}" ` +
               `y="${HEIGHT - bottom + 1.2 * LABEL_SIZE}" text-anchor="middle">` +
               `${escapeXml(label)}</text>`);
  });
  parts.push(`<line x1="${left}" y1="${top + plotHeight}" x2="${WIDTH - right}" ` +
             `y2="${top + plotHeight}" stroke="currentColor"/>`);
  const swatchBox = 'width="10" height="10"';
  const legend = series.map((name, s) =>
      `<li><svg class="swatch" viewBox="0 0 10 10" aria-hidden="true">` +
      `<rect ${swatchBox} fill="${fill(s)}"/>${pattern(s, swatchBox)}</svg>` +
      `${escapeXml(name)}</li>`).join('');
  const defs = patterned ? '<defs>' + PATTERNS.map((shape, s) => (shape ?
    `<pattern id="${id}${s}" width="6" height="6" patternUnits="userSpaceOnUse">` +
    `${shape}</pattern>` : '')).join('') + '</defs>' : '';
  return `<figure class="chart"><svg viewBox="0 0 ${WIDTH} ${HEIGHT}" role="img" ` +
         `aria-label="${escapeXml(title)}">${defs}${parts.join('')}</svg>` +
         `<figcaption>${escapeXml(title)}<ul class="legend">${legend}</ul>` +
         `</figcaption></figure>`;
}

// The count of each order class, split into the four spacing ranges.
function distributionChart(tables, rangeNames) {
  return barChart({
    labels: tables.map((row) => row.label), series: rangeNames,
    value: (c, s) => tables[c].bySpacing[s], stacked: true, whole: true,
    format: String, unit: '',
    title: 'Accuracies per order class, by station spacing',
    colours: RANGE_COLOURS, patterned: true,
  });
}

// Each file's share of its pairs per order class, side by side, in percent
// to one decimal as the tables give them.
function comparisonChart(labels, names, sharesPerFile) {
  return barChart({
    labels, series: names, value: (c, s) => sharesPerFile[s][c], stacked: false,
    whole: false, format: (share) => share.toFixed(1) + '%', unit: '%',
    title: 'Share of accuracies per order class',
    colours: FILE_COLOURS,
  });
}

return {distributionChart, comparisonChart};
})();

if (typeof module !== 'undefined') module.exports = ZeptorChart;
